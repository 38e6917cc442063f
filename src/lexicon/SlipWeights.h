// SPDX-License-Identifier: GPL-3.0-or-later
// Written by tarvel-fit-slips (src/tools/slips/FitSlips.cpp) from 559 real misspellings;
// run it again rather than edit this file.
#pragma once

#include "lexicon/SlipModel.h"

#include <utility>

namespace lexicon::slip_weights {

// The price of each kind of slip, in tenths of a nat.
inline constexpr std::pair<Slip, int> kCosts[] = {
    {Slip::YoAsE, 5},
    {Slip::VowelAO, 31},
    {Slip::VowelEI, 29},
    {Slip::VowelYa, 54},
    {Slip::VowelE, 41},
    {Slip::ShortI, 39},
    {Slip::Signs, 34},
    {Slip::Voicing, 48},
    {Slip::Hushing, 40},
    {Slip::Vowel, 58},
    {Slip::KeyNeighbour, 66},
    {Slip::Letter, 92},
    {Slip::DroppedSign, 25},
    {Slip::DroppedDouble, 19},
    {Slip::DroppedVowel, 33},
    {Slip::DroppedConsonant, 36},
    {Slip::DroppedHyphen, 28},
    {Slip::AddedDouble, 54},
    {Slip::AddedSign, 73},
    {Slip::AddedNeighbour, 69},
    {Slip::AddedLetter, 83},
    {Slip::Swap, 46},
    {Slip::SignAfterHushing, 3},
    {Slip::TsyaForTsya, 10},
    {Slip::TsyaForTsa, 6},
    {Slip::Shch, 30},
    {Slip::Tch, 53},
    {Slip::Silent, 11},
    {Slip::YAfterHushing, 18},
    {Slip::OAfterHushing, 7},
    {Slip::Ts, 46},
    {Slip::Ogo, 31},
    {Slip::RepeatedPart, 76},
};

// How far the walks for near words reach, for a text of up to 4 letters, of 5 to 8 and longer.
inline constexpr int kReach[] = {102, 97, 152};

// The weights of the ranking (lexicon::Ranking).
inline constexpr double kPriorWeight = 1.00;
inline constexpr double kUnlistedShare = 0.050;
inline constexpr double kRareIpm = 0.010;
inline constexpr double kCorpusIpm = 0.300;
inline constexpr int kNamePenalty = 10;
inline constexpr int kFormMargin = 0;

} // namespace lexicon::slip_weights
