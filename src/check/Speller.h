// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// A word the dictionary holds a slip or two from another, with the price of those slips in
// tenths of a nat (the units of the suggestions' slip model).
struct NearWord {
    std::string word;
    int cost = 0;
};

// What a spelling check needs of the dictionary, over UTF-8 words as the text spells them
// (hyphens inside, no stress marks). Implementations only read, so one serves any number of
// checks at once.
class Speller {
public:
    virtual ~Speller() = default;

    // Whether the word is a headword or a form, е standing for ё as the dictionary has it. A
    // word in small letters must be spelt so in the dictionary (москва is no word, Москва is);
    // one with capitals is taken whatever the dictionary's case.
    virtual bool knows(std::string_view word) const = 0;

    // What the word may have meant, best first, at most `max`, as bare spellings.
    virtual std::vector<std::string> suggest(std::string_view word, std::size_t max) const = 0;

    // Whether every reading of a word the dictionary holds is labelled a distortion or an
    // error of usage (што, ето): what it stands for is written otherwise.
    virtual bool nonStandard(std::string_view word) const = 0;

    // How common the word is, in instances per million words of running text; 0 when the
    // dictionary has no figure for it.
    virtual double frequency(std::string_view word) const = 0;

    // The words at most `maxCost` from the word (itself left out), cheapest first.
    virtual std::vector<NearWord> nearWords(std::string_view word, int maxCost) const = 0;

    // Whether the dictionary's form index was found damaged and left out: a word that is no
    // headword may then be a form of one, and knows() cannot tell.
    virtual bool formsLost() const { return false; }
    // What was found damaged in the dictionary and answered around, as the message that tells
    // it (a headword index built anew from the volumes, a form index left out); empty for none.
    virtual std::string damage() const { return {}; }
};

// The default dictionary (found as the window finds it) for checking. Throws
// std::runtime_error, saying why, when it cannot be opened. The one place that knows which
// code reads the dictionary (LegacySpeller.cpp).
std::unique_ptr<Speller> openDefaultSpeller();
// Whether a default dictionary is installed, without opening it.
bool defaultSpellerInstalled();

} // namespace check
