// SPDX-License-Identifier: GPL-3.0-or-later
// The check of standard input with other limits for its rules, for choosing them on the
// training sentences (bench/check_rules.py): prints each sentence with each reported word
// replaced by its first suggestion.
//   check_rules_try [SPLIT_IPM [SLIP_COST [COMMON_IPM [NEAR_COST [NEAR_SHARE [SPLIT_NAMES
//                   [NAME_NEAR_COST [NAME_NEAR_IPM]]]]]]]]
#include "check/Checker.h"
#include "check/Speller.h"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    check::CheckRules rules;
    if (argc > 1)
        rules.splitIpm = std::atof(argv[1]);
    if (argc > 2)
        rules.slipCost = std::atoi(argv[2]);
    if (argc > 3)
        rules.commonIpm = std::atof(argv[3]);
    if (argc > 4)
        rules.nearCost = std::atoi(argv[4]);
    if (argc > 5)
        rules.nearShare = std::atof(argv[5]);
    if (argc > 6)
        rules.splitNames = std::atoi(argv[6]) != 0;
    if (argc > 7)
        rules.nameNearCost = std::atoi(argv[7]);
    if (argc > 8)
        rules.nameNearIpm = std::atof(argv[8]);

    const auto speller = check::openDefaultSpeller();
    check::Checker checker(*speller, rules);
    std::string line;
    while (std::getline(std::cin, line)) {
        const text::Scan scan = text::scanWords(line);
        std::string out;
        std::size_t at = 0;
        for (const check::Finding& f : checker.check(line, scan.words, true)) {
            // The finding's bytes: from its word's first letter to the last of its last word.
            std::size_t begin = 0;
            std::size_t end = 0;
            for (const text::ScannedWord& w : scan.words)
                if (w.line == f.line && w.column == f.column) {
                    begin = w.begin;
                    end = w.end;
                }
            if (f.word.find(' ') != std::string::npos)
                for (const text::ScannedWord& w : scan.words)
                    if (w.begin == end + 1)
                        end = w.end;
            if (f.suggestions.empty() || begin < at)
                continue;
            out += line.substr(at, begin - at) + f.suggestions.front();
            at = end;
        }
        std::cout << out << line.substr(at) << '\n';
    }
}
