// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/SearchBudget.h"
#include "lexicon/SlipModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace dawgdic {
class Dictionary;
class Guide;
} // namespace dawgdic

namespace lexicon {

// A key of a DAWG near the typed text, with its value and the price of the slips between them
// (lexicon/SlipModel.h).
struct FuzzyMatch {
    std::string key;
    int value = 0;
    int cost = 0;
};

// Every key of the DAWG within `maxCost` of `typed` (lowercased Windows-1251 bytes) by the
// slips of `model`, and at most kMaxShift letters longer or shorter, cheapest first and then in
// byte order. Once `enough` keys are found at some cost, dearer ones are no longer looked for,
// which keeps short texts, near to thousands of words, fast. A text longer than kMaxTyped bytes
// finds nothing. Each transition followed takes a step of `budget` (a default one when null):
// once it is spent, the walk ends with what it found, so that no DAWG, however it branches or
// loops, keeps it going.
std::vector<FuzzyMatch> fuzzyWalk(const dawgdic::Dictionary& dawg, const dawgdic::Guide& guide,
                                  std::string_view typed, std::size_t enough, int maxCost,
                                  SearchBudget* budget = nullptr,
                                  const SlipModel& model = SlipModel::fitted());

inline constexpr std::size_t kMaxTyped = 40;
inline constexpr std::size_t kMaxShift = 3;

} // namespace lexicon
