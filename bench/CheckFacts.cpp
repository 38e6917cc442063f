// SPDX-License-Identifier: GPL-3.0-or-later
// What the dictionary tells the check of each word of standard input, one a line, as
// tab-separated fields: the word, whether it is known, whether it is labelled non-standard,
// its frequency (ipm), and its near words within 60 tenths of a nat as word/cost/ipm. The
// figures the check's rules on known words were chosen by (bench/check_rules.py).
#include "check/Speller.h"

#include <cstdio>
#include <iostream>
#include <string>

int main() {
    const auto speller = check::openDefaultSpeller();
    std::string word;
    while (std::getline(std::cin, word)) {
        std::cout << word << '\t' << speller->knows(word) << '\t' << speller->nonStandard(word)
                  << '\t' << speller->frequency(word);
        for (const check::NearWord& n : speller->nearWords(word, 60))
            std::cout << '\t' << n.word << '/' << n.cost << '/' << speller->frequency(n.word);
        std::cout << '\n';
    }
}
