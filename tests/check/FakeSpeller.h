// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/Speller.h"
#include "text/WordScanner.h"

#include <map>
#include <string>

// A dictionary of a few words given with their figures, for the rules of the check.
class FakeSpeller final : public check::Speller {
public:
    struct Word {
        double ipm = 0;
        bool nonStandard = false;
    };
    std::map<std::string, Word> words;
    // What suggest() offers for a word (whatever it is), and the near words of a word.
    std::map<std::string, std::vector<std::string>> offers;
    std::map<std::string, std::vector<check::NearWord>> near;

    bool knows(std::string_view word) const override {
        if (words.count(std::string(word)))
            return true;
        // In small letters only as the dictionary spells it; with a capital, either way.
        if (text::letterCase(word) == text::LetterCase::Lower)
            return false;
        for (const auto& [w, _] : words)
            if (text::lower(w) == text::lower(word))
                return true;
        return false;
    }
    std::vector<std::string> suggest(std::string_view word, std::size_t max) const override {
        auto it = offers.find(std::string(word));
        std::vector<std::string> out = it == offers.end() ? std::vector<std::string>{} : it->second;
        if (out.size() > max)
            out.resize(max);
        return out;
    }
    bool nonStandard(std::string_view word) const override {
        auto it = words.find(std::string(word));
        return it != words.end() && it->second.nonStandard;
    }
    double frequency(std::string_view word) const override {
        auto it = words.find(std::string(word));
        return it == words.end() ? 0 : it->second.ipm;
    }
    std::vector<check::NearWord> nearWords(std::string_view word, int maxCost) const override {
        std::vector<check::NearWord> out;
        if (auto it = near.find(std::string(word)); it != near.end())
            for (const check::NearWord& n : it->second)
                if (n.cost <= maxCost)
                    out.push_back(n);
        return out;
    }
};
