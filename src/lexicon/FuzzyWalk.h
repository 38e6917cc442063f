// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/SearchBudget.h"
#include "lexicon/TypoCost.h"

#include <string>
#include <string_view>
#include <vector>

namespace dawgdic {
class Dictionary;
class Guide;
} // namespace dawgdic

namespace lexicon {

// A key of a DAWG near the typed text, with its value and the price of the edits between them
// (lexicon/TypoCost.h).
struct FuzzyMatch {
    std::string key;
    int value = 0;
    int cost = 0;
};

// Every key of the DAWG within `maxCost` (at most typo_cost::kMaxCost) of `typed` (lowercased
// Windows-1251 bytes) by inserting, deleting and substituting letters and swapping neighbours,
// cheapest first and then in byte order. Once `enough` keys are found at some cost, dearer ones are
// no longer looked for, which keeps short texts, near to thousands of words, fast. A text longer
// than kMaxTyped bytes finds nothing. Each transition followed takes a step of `budget` (a
// default one when null): once it is spent, the walk ends with what it found, so that no DAWG,
// however it branches or loops, keeps it going.
std::vector<FuzzyMatch> fuzzyWalk(const dawgdic::Dictionary& dawg, const dawgdic::Guide& guide,
                                  std::string_view typed, std::size_t enough = 40,
                                  int maxCost = typo_cost::kMaxCost,
                                  SearchBudget* budget = nullptr);

inline constexpr std::size_t kMaxTyped = 40;

} // namespace lexicon
