// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/FuzzyWalk.h"

#include "lexicon/TypoCost.h"

#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>

#include <algorithm>
#include <array>

namespace lexicon {
namespace {

using typo_cost::kMaxCost;

// The most insertions or deletions within the price, and a price beyond every limit.
constexpr std::size_t kBand = kMaxCost / typo_cost::kSlip;
constexpr int kOutOfReach = 4 * kMaxCost;

// A depth-first walk that keeps one row of the edit table per letter of the path: row j holds
// the price of turning the first i typed letters into the path's first j letters.
class Walk {
public:
    Walk(const dawgdic::Dictionary& dawg, const dawgdic::Guide& guide, std::string_view typed,
         std::size_t enough, SearchBudget& budget)
        : dawg_(dawg), guide_(guide), typed_(typed), width_(typed.size() + 1), enough_(enough),
          budget_(budget) {
        // The prices that depend on the typed text alone, looked up in the inner loop.
        removeCost_.resize(typed.size());
        substituteCost_.resize(typed.size() * 256);
        for (std::size_t i = 0; i < typed.size(); ++i) {
            removeCost_[i] = static_cast<unsigned char>(typo_cost::remove(typed_, i));
            for (int t = 0; t < 256; ++t)
                substituteCost_[i * 256 + static_cast<std::size_t>(t)] =
                    static_cast<unsigned char>(typo_cost::substitute(
                        static_cast<unsigned char>(typed_[i]), static_cast<unsigned char>(t)));
        }
        rows_.resize(width_);
        rows_[0] = 0;
        for (std::size_t i = 1; i < width_; ++i)
            rows_[i] = rows_[i - 1] + removeCost_[i - 1];
    }

    std::vector<FuzzyMatch> run(int limit) {
        limit_ = limit;
        descend(dawg_.root(), 0);
        std::vector<FuzzyMatch> kept;
        for (FuzzyMatch& m : found_)
            if (m.cost <= limit_)
                kept.push_back(std::move(m));
        std::sort(kept.begin(), kept.end(), [](const FuzzyMatch& a, const FuzzyMatch& b) {
            return a.cost != b.cost ? a.cost < b.cost : a.key < b.key;
        });
        return kept;
    }

private:
    const int* row(std::size_t depth) const { return rows_.data() + depth * width_; }

    void descend(dawgdic::BaseType index, std::size_t depth) {
        // A key is never longer than the typed text plus the insertions the price allows.
        if (depth >= typed_.size() + kMaxCost / typo_cost::kSlip)
            return;
        for (auto label = guide_.child(index); label != 0;) {
            // A damaged guide can chain siblings in a circle: the budget ends any walk.
            if (!budget_.spend())
                return;
            dawgdic::BaseType next = index;
            if (!dawg_.Follow(static_cast<char>(label), &next))
                break;
            if (path_.size() <= depth)
                path_.resize(depth + 1);
            path_[depth] = static_cast<char>(label);
            if (fill(depth + 1)) {
                const int cost = row(depth + 1)[width_ - 1];
                if (cost <= limit_ && dawg_.has_value(next))
                    record(std::string(path_.data(), depth + 1), dawg_.value(next), cost);
                descend(next, depth + 1);
            }
            label = guide_.sibling(next);
        }
    }

    // Computes row `depth` from those above; false when every entry is above the limit, so
    // that no longer path can come within it either.
    bool fill(std::size_t depth) {
        if (rows_.size() < (depth + 1) * width_)
            rows_.resize((depth + 1) * width_);
        const std::string_view word(path_.data(), depth);
        const int* up = row(depth - 1);
        int* cur = rows_.data() + depth * width_;
        const auto t = static_cast<unsigned char>(word[depth - 1]);
        const int insertCost = typo_cost::insert(word, depth - 1);
        cur[0] = up[0] + insertCost;
        int best = cur[0];
        const unsigned char* substitute = substituteCost_.data() + t;
        const char before = depth >= 2 ? word[depth - 2] : '\0';
        // Only a band around the diagonal can stay within the price: a cell further off needs
        // more insertions or deletions than the price allows. The cells just outside the band
        // read as out of reach, for the rows below.
        const std::size_t lo = depth > kBand ? depth - kBand : 1;
        const std::size_t hi = std::min(width_ - 1, depth + kBand);
        if (lo > 1)
            cur[lo - 1] = kOutOfReach;
        if (hi + 1 < width_) {
            cur[hi + 1] = kOutOfReach;
            cur[width_ - 1] = kOutOfReach; // the whole text, read when the path is a key
        }
        for (std::size_t i = lo; i <= hi; ++i) {
            int v = up[i - 1] + substitute[(i - 1) * 256];
            v = std::min(v, cur[i - 1] + removeCost_[i - 1]);
            v = std::min(v, up[i] + insertCost);
            if (i >= 2 && depth >= 2 && typed_[i - 1] == before &&
                static_cast<unsigned char>(typed_[i - 2]) == t && typed_[i - 1] != typed_[i - 2])
                v = std::min(v, row(depth - 2)[i - 2] + typo_cost::kSwap);
            cur[i] = v;
            best = std::min(best, v);
        }
        return best <= limit_;
    }

    void record(std::string key, int value, int cost) {
        found_.push_back({std::move(key), value, cost});
        ++atCost_[static_cast<std::size_t>(cost)];
        // Enough keys at this price or cheaper: stop looking for dearer ones.
        std::size_t count = 0;
        for (int c = 0; c <= limit_; ++c) {
            count += atCost_[static_cast<std::size_t>(c)];
            if (count >= enough_) {
                limit_ = c;
                break;
            }
        }
    }

    const dawgdic::Dictionary& dawg_;
    const dawgdic::Guide& guide_;
    std::string_view typed_;
    std::size_t width_;
    std::size_t enough_;
    SearchBudget& budget_;
    int limit_ = kMaxCost;
    std::vector<unsigned char> removeCost_;
    std::vector<unsigned char> substituteCost_; // [typed position][letter of the word]
    std::vector<int> rows_;
    std::vector<char> path_;
    std::vector<FuzzyMatch> found_;
    std::array<std::size_t, kMaxCost + 1> atCost_{};
};

} // namespace

std::vector<FuzzyMatch> fuzzyWalk(const dawgdic::Dictionary& dawg, const dawgdic::Guide& guide,
                                  std::string_view typed, std::size_t enough, int maxCost,
                                  SearchBudget* budget) {
    if (typed.empty() || typed.size() > kMaxTyped || dawg.size() == 0)
        return {};
    SearchBudget own;
    return Walk(dawg, guide, typed, std::max<std::size_t>(enough, 1), budget ? *budget : own)
        .run(std::min(maxCost, kMaxCost));
}

} // namespace lexicon
