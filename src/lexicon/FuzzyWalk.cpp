// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/FuzzyWalk.h"

#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>

#include <algorithm>
#include <array>
#include <limits>

namespace lexicon {
namespace {

// A price beyond every limit, that a few more slips cannot overflow.
constexpr int kOutOfReach = std::numeric_limits<int>::max() / 4;

// A depth-first walk that keeps one row of the slip table per letter of the path: row j holds
// the price of turning the path's first j letters into the first i typed letters. Only the band
// of kMaxShift cells either side of the diagonal is filled: a cell further off needs more letters
// left out or added than a suggestion may have.
class Walk {
public:
    Walk(const dawgdic::Dictionary& dawg, const dawgdic::Guide& guide, std::string_view typed,
         std::size_t enough, SearchBudget& budget, const SlipModel& model)
        : dawg_(dawg), guide_(guide), typed_(typed), width_(typed.size() + 1), enough_(enough),
          budget_(budget), model_(model) {
        // The prices that depend on the typed text alone, looked up in the inner loop.
        addedCost_.resize(typed.size());
        substituteRow_.resize(typed.size());
        for (std::size_t i = 0; i < typed.size(); ++i) {
            addedCost_[i] = static_cast<unsigned char>(model.addedCost(typed_, i));
            substituteRow_[i] = model.substituteRow(static_cast<unsigned char>(typed_[i]));
        }
        // The slips over several letters whose typed side the text holds, with the places
        // where it ends; the others can never apply.
        for (const SlipRule& r : model.rules()) {
            Active a{&r, {}};
            for (std::size_t i = r.typed.size(); i < width_; ++i)
                if (typed_.substr(i - r.typed.size(), r.typed.size()) == r.typed)
                    a.ends.push_back(i);
            if (!a.ends.empty())
                active_.push_back(std::move(a));
        }
        cheapestRule_ = kOutOfReach;
        for (const Active& a : active_)
            if (a.rule->meant.size() > 1)
                cheapestRule_ = std::min(cheapestRule_, a.rule->cost);
        rows_.assign(width_, kOutOfReach);
        rows_[0] = 0;
        for (std::size_t i = 1; i < width_ && i <= kMaxShift; ++i)
            rows_[i] = rows_[i - 1] + addedCost_[i - 1];
        applyRules(0, rows_.data());
        bestOf_.assign(1, 0);
    }

    std::vector<FuzzyMatch> run(int limit) {
        limit_ = limit;
        atCost_.assign(std::size_t(limit) + 1, 0);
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
        // A key is never longer than the typed text plus the letters a suggestion may add.
        if (depth >= typed_.size() + kMaxShift)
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

    // Lowers the cells of row `depth` that a slip over several letters reaches more cheaply,
    // from the rows above.
    void applyRules(std::size_t depth, int* cur) {
        if (active_.empty())
            return;
        const std::string_view word(path_.data(), depth);
        const std::size_t lo = depth > kMaxShift ? depth - kMaxShift : 0;
        const std::size_t hi = std::min(width_ - 1, depth + kMaxShift);
        for (const Active& a : active_) {
            const SlipRule& r = *a.rule;
            const std::size_t m = r.meant.size();
            if (m > depth || word.back() != r.meant.back() || !word.ends_with(r.meant))
                continue;
            const std::size_t fromRow = depth - m;
            for (const std::size_t i : a.ends) {
                if (i < lo || i > hi || i == 0)
                    continue;
                const std::size_t fromCol = i - r.typed.size();
                // Only cells of the band hold prices; the others are out of reach.
                if (fromCol + kMaxShift < fromRow || fromCol > fromRow + kMaxShift)
                    continue;
                cur[i] = std::min(cur[i], row(fromRow)[fromCol] + r.cost);
            }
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
        const int droppedCost =
            model_.droppedLetterCost(t, depth >= 2 && word[depth - 2] == word[depth - 1]);
        const char before = depth >= 2 ? word[depth - 2] : '\0';
        const std::size_t lo = depth > kMaxShift ? depth - kMaxShift : 0;
        const std::size_t hi = std::min(width_ - 1, depth + kMaxShift);
        // The cells just outside the band read as out of reach, for the rows below.
        if (lo > 0)
            cur[lo - 1] = kOutOfReach;
        if (hi + 1 < width_)
            cur[hi + 1] = kOutOfReach;
        if (hi + 1 < width_)
            cur[width_ - 1] = kOutOfReach; // the whole text, read when the path is a key
        if (lo == 0)
            cur[0] = up[0] + droppedCost;
        const int swap = model_.swapCost();
        for (std::size_t i = std::max<std::size_t>(lo, 1); i <= hi; ++i) {
            int v = up[i - 1] + substituteRow_[i - 1][t];
            v = std::min(v, cur[i - 1] + addedCost_[i - 1]);
            v = std::min(v, up[i] + droppedCost);
            if (i >= 2 && depth >= 2 && typed_[i - 1] == before &&
                static_cast<unsigned char>(typed_[i - 2]) == t && typed_[i - 1] != typed_[i - 2])
                v = std::min(v, row(depth - 2)[i - 2] + swap);
            cur[i] = v;
        }
        applyRules(depth, cur);
        int best = kOutOfReach;
        for (std::size_t i = lo; i <= hi; ++i)
            best = std::min(best, cur[i]);
        if (bestOf_.size() <= depth)
            bestOf_.resize(depth + 1);
        bestOf_[depth] = best;
        if (best <= limit_)
            return true;
        // A slip over several letters may reach a longer path from a row above this one, past
        // this row's prices: when the path since that row begins the slip's word side.
        for (std::size_t back = 1; back < SlipModel::kLongestRule && back <= depth; ++back) {
            if (bestOf_[depth - back] + cheapestRule_ > limit_)
                continue;
            const std::string_view since = word.substr(depth - back);
            for (const Active& a : active_)
                if (a.rule->meant.size() > back && a.rule->meant.front() == since.front() &&
                    a.rule->meant.starts_with(since) &&
                    bestOf_[depth - back] + a.rule->cost <= limit_)
                    return true;
        }
        return false;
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
    const SlipModel& model_;
    int limit_ = 0;
    std::vector<unsigned char> addedCost_;
    std::vector<const unsigned char*> substituteRow_; // by typed position, by letter of the word
    struct Active {
        const SlipRule* rule;
        std::vector<std::size_t> ends; // the places of the text where its typed side ends
    };
    std::vector<Active> active_;
    std::vector<int> rows_;
    std::vector<int> bestOf_; // the cheapest cell of each row of the path
    int cheapestRule_ = 0;    // of the slips whose word side has more than one letter
    std::vector<char> path_;
    std::vector<FuzzyMatch> found_;
    std::vector<std::size_t> atCost_;
};

} // namespace

std::vector<FuzzyMatch> fuzzyWalk(const dawgdic::Dictionary& dawg, const dawgdic::Guide& guide,
                                  std::string_view typed, std::size_t enough, int maxCost,
                                  SearchBudget* budget, const SlipModel& model) {
    if (typed.empty() || typed.size() > kMaxTyped || dawg.size() == 0 || maxCost < 0)
        return {};
    SearchBudget own;
    // Past three of the dearest slips nothing is near any more.
    const int limit = std::min(maxCost, 3 * model.dearest());
    return Walk(dawg, guide, typed, std::max<std::size_t>(enough, 1), budget ? *budget : own, model)
        .run(limit);
}

} // namespace lexicon
