// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/FuzzyWalk.h"

#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>

namespace lexicon {
namespace {

// A price beyond every limit, that a few more slips cannot overflow.
constexpr int kOutOfReach = std::numeric_limits<int>::max() / 4;

// A set of bytes, the letters a path may go on with.
using Letters = ByteSet;

// The letters a slip of at most some price turns into (SlipModel::substituteLevels()).
using Levels = PriceLevels;

// The letters of `levels` at `slack` or less.
void addUpTo(Letters& out, const Levels& levels, int slack) {
    const Letters* best = nullptr;
    for (const auto& [price, letters] : levels) {
        if (price > slack)
            break;
        best = &letters;
    }
    if (best)
        out |= *best;
}

// Up to this many letters that a path may go on with are followed one by one; more, by the
// node's list of children.
constexpr int kFollowEach = 6;

// A depth-first walk that keeps one row of the slip table per letter of the path: row j holds
// the price of turning the path's first j letters into the first i typed letters. Only the band
// of kMaxShift cells either side of the diagonal is filled: a cell further off needs more letters
// left out or added than a suggestion may have.
// `Dawg` and `Guide` are dawgdic's or a StoredDawg, read by the same names.
template <typename Dawg, typename Guide> class Walk {
public:
    Walk(const Dawg& dawg, const Guide& guide, std::string_view typed, std::size_t enough,
         SearchBudget& budget, const SlipModel& model, std::span<const unsigned char> tails)
        : dawg_(dawg), guide_(guide), typed_(typed), width_(typed.size() + 1), enough_(enough),
          budget_(budget), model_(model), tails_(tails) {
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
        for (const Active& a : active_) {
            if (a.rule->meant.size() > 1)
                cheapestRule_ = std::min(cheapestRule_, a.rule->cost);
            for (const char c : a.rule->meant)
                ruleLetters_.add(static_cast<unsigned char>(c));
            ruleEnds_.add(static_cast<unsigned char>(a.rule->meant.back()));
        }
        substituteLevels_.resize(typed.size());
        for (std::size_t i = 0; i < typed.size(); ++i)
            substituteLevels_[i] = &model.substituteLevels(static_cast<unsigned char>(typed_[i]));
        // The cheapest way to type a letter the word lacks from each place of the text on: a
        // letter added, or a slip over several letters whose typed side is the longer, a share
        // of its price for each letter it adds.
        int ruleAdds = kOutOfReach;
        for (const Active& a : active_)
            if (a.rule->typed.size() > a.rule->meant.size())
                ruleAdds = std::min(ruleAdds, a.rule->cost /
                                                  int(a.rule->typed.size() - a.rule->meant.size()));
        cheapestAdded_.assign(width_ + 1, kOutOfReach);
        for (std::size_t i = typed.size(); i-- > 0;)
            cheapestAdded_[i] = std::min({cheapestAdded_[i + 1], int(addedCost_[i]), ruleAdds});
        if (tails_.size() != dawg.size())
            tails_ = {};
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

    void descend(std::uint32_t index, std::size_t depth) {
        // A key is never longer than the typed text plus the letters a suggestion may add.
        if (depth >= typed_.size() + kMaxShift)
            return;
        if (path_.size() <= depth)
            path_.resize(depth + 1);
        const Letters wanted = goingOn(depth + 1);
        if (wanted.atMost(kFollowEach)) {
            for (std::size_t k = 0; k < wanted.bits.size(); ++k)
                for (std::uint64_t b = wanted.bits[k]; b != 0; b &= b - 1) {
                    if (!budget_.spend())
                        return;
                    const auto label =
                        static_cast<unsigned char>(k * 64 + std::size_t(std::countr_zero(b)));
                    std::uint32_t next = index;
                    if (dawg_.Follow(static_cast<char>(label), &next))
                        visit(label, next, depth);
                }
            return;
        }
        for (auto label = guide_.child(index); label != 0;) {
            // A damaged guide can chain siblings in a circle: the budget ends any walk.
            if (!budget_.spend())
                return;
            std::uint32_t next = index;
            if (!dawg_.Follow(static_cast<char>(label), &next))
                break;
            if (wanted.has(label))
                visit(label, next, depth);
            label = guide_.sibling(next);
        }
    }

    // The path goes on with `label` to the node `next`.
    void visit(unsigned char label, std::uint32_t next, std::size_t depth) {
        path_[depth] = static_cast<char>(label);
        if (fill(depth + 1, tails_.empty() ? int(kLongestTail) : int(tails_[next]))) {
            const int cost = row(depth + 1)[width_ - 1];
            if (cost <= limit_ && dawg_.has_value(next))
                record(std::string(path_.data(), depth + 1), dawg_.value(next), cost);
            descend(next, depth + 1);
        }
    }

    // The letters with which the path, `depth` - 1 letters long, may go on and still come
    // within the limit: every letter that another letter typed, a letter left out or two letters
    // in the wrong order bring from a cell of the row above to within it, and the letters of the
    // slips over several letters. For any other letter fill() finds every cell beyond the limit.
    Letters goingOn(std::size_t depth) const {
        Letters out = ruleLetters_;
        const int* up = row(depth - 1);
        const std::size_t lo = depth > kMaxShift ? depth - kMaxShift : 0;
        const std::size_t hi = std::min(width_ - 1, depth + kMaxShift);
        int nearest = kOutOfReach;
        for (std::size_t i = lo; i <= hi; ++i)
            nearest = std::min(nearest, up[i]);
        if (nearest <= limit_) {
            addUpTo(out, model_.droppedLevels(), limit_ - nearest);
            const auto before = static_cast<unsigned char>(depth >= 2 ? path_[depth - 2] : 0);
            if (depth >= 2 && nearest + model_.droppedLetterCost(before, true) <= limit_)
                out.add(before);
        }
        for (std::size_t i = std::max<std::size_t>(lo, 1); i <= hi; ++i)
            if (up[i - 1] <= limit_)
                addUpTo(out, *substituteLevels_[i - 1], limit_ - up[i - 1]);
        if (depth >= 2) {
            const char before = path_[depth - 2];
            for (std::size_t i = std::max<std::size_t>(lo, 2); i <= hi; ++i)
                if (typed_[i - 1] == before && typed_[i - 2] != typed_[i - 1] &&
                    row(depth - 2)[i - 2] + model_.swapCost() <= limit_)
                    out.add(static_cast<unsigned char>(typed_[i - 2]));
        }
        // The first of two letters in the wrong order, from a cell of the row above past this
        // row (at the edge of the band the row has no cell between).
        for (std::size_t i = lo > 0 ? lo - 1 : 0; i + 2 <= hi + 1 && i + 2 < width_; ++i)
            if (typed_[i] != typed_[i + 1] && up[i] + model_.swapCost() <= limit_)
                out.add(static_cast<unsigned char>(typed_[i + 1]));
        return out;
    }

    // Lowers the cells of row `depth` that a slip over several letters reaches more cheaply,
    // from the rows above.
    void applyRules(std::size_t depth, int* cur) {
        // A slip's word side ends the path only if the path's last letter ends it.
        if (depth == 0 || !ruleEnds_.has(static_cast<unsigned char>(path_[depth - 1])))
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

    // The least a path can cost that goes on from the cell of row `depth`, typed letter `i`,
    // with a key at most `tail` letters longer: each typed letter left past those is one the
    // word lacks.
    int leastFrom(int cell, std::size_t i, int tail) const {
        const int past = int(width_ - 1 - i) - tail;
        return past > 0 ? cell + past * cheapestAdded_[i] : cell;
    }

    // Computes row `depth` from those above, for a node below which keys go on at most `tail`
    // letters; false when no path through the node can come within the limit, as every
    // entry is above it, or the letters left past the node's longest key make it so.
    bool fill(std::size_t depth, int tail) {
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
        int least = kOutOfReach;
        for (std::size_t i = lo; i <= hi; ++i) {
            best = std::min(best, cur[i]);
            least = std::min(least, leastFrom(cur[i], i, tail));
        }
        if (bestOf_.size() <= depth)
            bestOf_.resize(depth + 1);
        bestOf_[depth] = best;
        if (least <= limit_)
            return true;
        // Two letters in the wrong order lead from the row above to the row below, past this
        // one: when this letter is the second of them typed, from a cell of the row above.
        for (std::size_t i = lo > 0 ? lo - 1 : 0; i + 2 <= hi + 1 && i + 2 < width_; ++i)
            if (typed_[i + 1] == word[depth - 1] && typed_[i] != typed_[i + 1] &&
                leastFrom(up[i] + swap, i + 2, tail - 1) <= limit_)
                return true;
        // A slip over several letters may reach a longer path from a row above this one, past
        // this row's prices: when the path since that row begins the slip's word side.
        if (!ruleLetters_.has(static_cast<unsigned char>(word[depth - 1])))
            return false;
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

    const Dawg& dawg_;
    const Guide& guide_;
    std::string_view typed_;
    std::size_t width_;
    std::size_t enough_;
    SearchBudget& budget_;
    const SlipModel& model_;
    std::span<const unsigned char> tails_; // keyTails() of the DAWG, or empty
    int limit_ = 0;
    std::vector<unsigned char> addedCost_;
    std::vector<const unsigned char*> substituteRow_; // by typed position, by letter of the word
    struct Active {
        const SlipRule* rule;
        std::vector<std::size_t> ends; // the places of the text where its typed side ends
    };
    std::vector<Active> active_;
    Letters ruleLetters_; // every letter of the word side of the slips of active_
    Letters ruleEnds_;    // the last letter of each
    std::vector<const Levels*> substituteLevels_; // by typed position
    std::vector<int> cheapestAdded_;              // by typed position (see the constructor)
    std::vector<int> rows_;
    std::vector<int> bestOf_; // the cheapest cell of each row of the path
    int cheapestRule_ = 0;    // of the slips whose word side has more than one letter
    std::vector<char> path_;
    std::vector<FuzzyMatch> found_;
    std::vector<std::size_t> atCost_;
};

template <typename Dawg, typename Guide>
std::vector<FuzzyMatch> walkOf(const Dawg& dawg, const Guide& guide, std::string_view typed,
                               std::size_t enough, int maxCost, SearchBudget* budget,
                               const SlipModel& model, std::span<const unsigned char> tails) {
    if (typed.empty() || typed.size() > kMaxTyped || dawg.size() == 0 || maxCost < 0)
        return {};
    SearchBudget own;
    // Past three of the dearest slips nothing is near any more.
    const int limit = std::min(maxCost, 3 * model.dearest());
    return Walk<Dawg, Guide>(dawg, guide, typed, std::max<std::size_t>(enough, 1),
                             budget ? *budget : own, model, tails)
        .run(limit);
}

template <typename Dawg, typename Guide>
std::vector<unsigned char> tailsOf(const Dawg& dawg, const Guide& guide) {
    const std::size_t units = dawg.size();
    std::vector<unsigned char> tails(units, 0);
    if (units == 0 || guide.size() != units)
        return std::vector<unsigned char>(units, kLongestTail);
    enum : unsigned char { kUnread, kReading, kRead };
    std::vector<unsigned char> state(units, kUnread);
    // A sound DAWG takes about two steps a unit (a child read, a node left); a guide that
    // chains siblings in a circle, or a crafted one, stops here and leaves what it did not read
    // at kLongestTail.
    std::uint64_t steps = 8 * std::uint64_t(units) + 1024;
    struct Node {
        std::uint32_t index;
        unsigned char label; // of the next child to read, 0 when none is left
        int children;        // read so far: a node has at most 255
    };
    std::vector<Node> stack{{dawg.root(), guide.child(dawg.root()), 0}};
    state[dawg.root()] = kReading;
    const auto lengthen = [&tails](std::uint32_t of, int childTail) {
        tails[of] = static_cast<unsigned char>(
            std::max<int>(tails[of], std::min<int>(kLongestTail, childTail + 1)));
    };
    while (!stack.empty()) {
        if (steps-- == 0) {
            for (std::size_t u = 0; u < units; ++u)
                if (state[u] != kRead)
                    tails[u] = kLongestTail;
            return tails;
        }
        Node& n = stack.back();
        std::uint32_t next = n.index;
        if (n.label == 0 || n.children > 255 || !dawg.Follow(static_cast<char>(n.label), &next)) {
            if (n.label != 0)
                tails[n.index] = kLongestTail; // a circle of siblings, or a child that is not there
            state[n.index] = kRead;
            const std::uint32_t done = n.index;
            stack.pop_back();
            if (!stack.empty()) {
                Node& parent = stack.back();
                lengthen(parent.index, tails[done]);
                parent.label = guide.sibling(done);
            }
            continue;
        }
        ++n.children;
        if (state[next] == kUnread) {
            state[next] = kReading;
            stack.push_back({next, guide.child(next), 0});
            continue;
        }
        // Read already, or on the path to this node: a cycle, below which keys never end.
        lengthen(n.index, state[next] == kRead ? tails[next] : kLongestTail);
        n.label = guide.sibling(next);
    }
    return tails;
}

} // namespace

std::vector<FuzzyMatch> fuzzyWalk(const dawgdic::Dictionary& dawg, const dawgdic::Guide& guide,
                                  std::string_view typed, std::size_t enough, int maxCost,
                                  SearchBudget* budget, const SlipModel& model,
                                  std::span<const unsigned char> tails) {
    return walkOf(dawg, guide, typed, enough, maxCost, budget, model, tails);
}

std::vector<FuzzyMatch> fuzzyWalk(const StoredDawg& dawg, std::string_view typed,
                                  std::size_t enough, int maxCost, SearchBudget* budget,
                                  const SlipModel& model, std::span<const unsigned char> tails) {
    try {
        return walkOf(dawg, dawg, typed, enough, maxCost, budget, model, tails);
    } catch (const stored_blob::Damaged&) {
        // Checked whole when loaded: a DAWG that reads otherwise now leads nowhere.
        return {};
    }
}

std::vector<unsigned char> keyTails(const dawgdic::Dictionary& dawg, const dawgdic::Guide& guide) {
    return tailsOf(dawg, guide);
}

std::vector<unsigned char> keyTails(const StoredDawg& dawg) {
    try {
        return tailsOf(dawg, dawg);
    } catch (const stored_blob::Damaged&) {
        // As a walk without the table.
        return std::vector<unsigned char>(dawg.size(), kLongestTail);
    }
}

std::span<const unsigned char> KeyTails::of(const StoredDawg& dawg) const {
    std::call_once(lazy_->once, [&] { lazy_->tails = keyTails(dawg); });
    return lazy_->tails;
}

} // namespace lexicon
