// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/IndexBytes.h"
#include "lexicon/SearchBudget.h"
#include "lexicon/SlipModel.h"

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dawgdic {
class Dictionary;
class Guide;
} // namespace dawgdic

namespace lexicon {

// A DAWG of an index as its table reads it (index_layout::Dawg: where the bytes lie, the rows
// of a mapped file included, every unit read checked to lie inside), under the names the walks
// read dawgdic's by, so that one walk serves both. A read outside the DAWG (bytes that changed
// under it: a file cut short) throws Damaged, which the walks take as the end of what they find.
class StoredDawg {
public:
    StoredDawg() = default;
    explicit StoredDawg(const index_layout::Dawg& dawg) : dawg_(&dawg) {}

    std::uint32_t root() const { return index_layout::Dawg::kRoot; }
    std::size_t size() const { return dawg_ ? dawg_->units() : 0; }
    bool Follow(char label, std::uint32_t* index) const {
        return dawg_->follow(static_cast<unsigned char>(label), *index);
    }
    bool has_value(std::uint32_t index) const { return dawg_->hasValue(index); }
    int value(std::uint32_t index) const { return dawg_->value(index); }
    unsigned char child(std::uint32_t index) const { return dawg_->child(index); }
    unsigned char sibling(std::uint32_t index) const { return dawg_->sibling(index); }

private:
    const index_layout::Dawg* dawg_ = nullptr;
};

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
// loops, keeps it going. `tails`, the DAWG's keyTails() (or empty), lets the walk leave a node
// early when more typed letters are left than any key below it goes on for: each letter too
// many is one the word lacks, whatever the path. It finds the same keys either way.
std::vector<FuzzyMatch> fuzzyWalk(const dawgdic::Dictionary& dawg, const dawgdic::Guide& guide,
                                  std::string_view typed, std::size_t enough, int maxCost,
                                  SearchBudget* budget = nullptr,
                                  const SlipModel& model = SlipModel::fitted(),
                                  std::span<const unsigned char> tails = {});
// The same over a DAWG read where its index's bytes lie.
std::vector<FuzzyMatch> fuzzyWalk(const StoredDawg& dawg, std::string_view typed,
                                  std::size_t enough, int maxCost, SearchBudget* budget = nullptr,
                                  const SlipModel& model = SlipModel::fitted(),
                                  std::span<const unsigned char> tails = {});

// For each unit of the DAWG, how many letters the longest key below it has past it, at most
// kLongestTail. A unit on a cycle (which no sound DAWG has) or past the work the reading may
// take gets kLongestTail, which leaves a walk as it would be without the table.
std::vector<unsigned char> keyTails(const dawgdic::Dictionary& dawg, const dawgdic::Guide& guide);
std::vector<unsigned char> keyTails(const StoredDawg& dawg);
inline constexpr unsigned char kLongestTail = 255;

// A DAWG's keyTails(), worked out on the first walk that asks for them, once whatever thread
// asks (about 15 ms for the default dictionary's forms, which most look-ups never need), and
// shared by copies. The indexes keep one beside their DAWG (HeadwordIndex::keyTails(),
// FormIndex::keyTails()): of() is given that DAWG each time.
class KeyTails {
public:
    std::span<const unsigned char> of(const StoredDawg& dawg) const;

private:
    struct Lazy {
        std::once_flag once;
        std::vector<unsigned char> tails;
    };
    std::shared_ptr<Lazy> lazy_ = std::make_shared<Lazy>();
};

inline constexpr std::size_t kMaxTyped = 40;
inline constexpr std::size_t kMaxShift = 3;

} // namespace lexicon
