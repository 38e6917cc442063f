// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>

namespace lexicon {

// The work one typed word may cause in the suggestion indexes: steps of a walk over a DAWG,
// readings gathered from a form's set. The indexes come from a file, and a damaged or crafted
// one can make a walk branch without end, loop through a cycle of siblings or give a form
// tens of thousands of readings; a budget bounds all of it, whatever the file holds. The real
// dictionary's words need a small part of it (see bench_suggest).
//
// A budget may also follow a flag that another thread raises to stop the work at its next step,
// so that a window that closes never waits for a search.
class SearchBudget {
public:
    // Enough for any word of the default dictionary many times over: its costliest search
    // takes about 200,000 steps (bench_suggest).
    static constexpr std::uint64_t kDefaultSteps = 2'000'000;

    explicit SearchBudget(std::uint64_t steps = kDefaultSteps,
                          const std::atomic<bool>* cancelled = nullptr)
        : steps_(steps), left_(steps), cancelled_(cancelled) {}

    // Takes `steps` from the budget; false, for good, once it is spent or the work was called
    // off.
    bool spend(std::uint64_t steps = 1) {
        if (left_ < steps || (cancelled_ && cancelled_->load(std::memory_order_relaxed))) {
            left_ = 0;
            spent_ = true;
            return false;
        }
        left_ -= steps;
        return true;
    }

    // True once a spend() was refused: what the search found may be incomplete.
    bool exhausted() const { return spent_; }
    // The steps taken so far.
    std::uint64_t used() const { return steps_ - left_; }

private:
    std::uint64_t steps_;
    std::uint64_t left_;
    const std::atomic<bool>* cancelled_;
    bool spent_ = false;
};

} // namespace lexicon
