// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/Speller.h"

#include <memory>
#include <string>

namespace check {

// The dictionary for checking, over the engine's suggester and word indexes (no Qt).
class LegacySpeller final : public Speller {
public:
    // The default dictionary (found as the window finds it), or `file`. Throws
    // std::runtime_error, saying why, when it cannot be read or has no word index. A word
    // index found damaged is answered around, as the window does, and said by damage().
    static std::unique_ptr<LegacySpeller> open(const std::string& file = {});
    ~LegacySpeller() override;

    bool knows(std::string_view word) const override;
    std::vector<std::string> suggest(std::string_view word, std::size_t max) const override;
    bool nonStandard(std::string_view word) const override;
    double frequency(std::string_view word) const override;
    std::vector<NearWord> nearWords(std::string_view word, int maxCost) const override;
    bool formsLost() const override;
    std::string damage() const override;

    struct Words;

private:
    explicit LegacySpeller(std::unique_ptr<Words> words);
    std::unique_ptr<Words> words_;
};

} // namespace check
