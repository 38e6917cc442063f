// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/FuzzyWalk.h"

#include "lookup/TypoCost.h"

#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>

#include <algorithm>
#include <array>

namespace lookup {
namespace {

using typo_cost::kMaxCost;

// A depth-first walk that keeps one row of the edit table per letter of the path: row j holds
// the price of turning the first i typed letters into the path's first j letters.
class Walk {
public:
    Walk(const dawgdic::Dictionary& dawg, const dawgdic::Guide& guide, std::string_view typed,
         std::size_t enough)
        : dawg_(dawg), guide_(guide), typed_(typed), width_(typed.size() + 1), enough_(enough) {
        rows_.resize(width_);
        rows_[0] = 0;
        for (std::size_t i = 1; i < width_; ++i)
            rows_[i] = rows_[i - 1] + typo_cost::remove(typed_, i - 1);
    }

    std::vector<FuzzyMatch> run() {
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
        for (std::size_t i = 1; i < width_; ++i) {
            const auto s = static_cast<unsigned char>(typed_[i - 1]);
            int v = up[i - 1] + typo_cost::substitute(s, t);
            v = std::min(v, cur[i - 1] + typo_cost::remove(typed_, i - 1));
            v = std::min(v, up[i] + insertCost);
            if (i >= 2 && depth >= 2 && s == static_cast<unsigned char>(word[depth - 2]) &&
                static_cast<unsigned char>(typed_[i - 2]) == t && s != t)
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
    int limit_ = kMaxCost;
    std::vector<int> rows_;
    std::vector<char> path_;
    std::vector<FuzzyMatch> found_;
    std::array<std::size_t, kMaxCost + 1> atCost_{};
};

} // namespace

std::vector<FuzzyMatch> fuzzyWalk(const dawgdic::Dictionary& dawg, const dawgdic::Guide& guide,
                                  std::string_view typed, std::size_t enough) {
    if (typed.empty() || typed.size() > kMaxTyped || dawg.size() == 0)
        return {};
    return Walk(dawg, guide, typed, std::max<std::size_t>(enough, 1)).run();
}

} // namespace lookup
