// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dict {

// The ending that a suffix rule asks of a stem, in hunspell's notation: a plain character,
// "." for any character, "[abc]" for one of a set, "[^abc]" for any character outside it. Each
// of these is one position; the last position stands for the stem's last character. Positions
// are characters, never bytes, so "[^ч]" is one position even though ч is two UTF-8 bytes.
class SuffixCondition {
public:
    SuffixCondition() = default; // no condition: every stem matches

    // The condition written as `text`, or std::nullopt with `error` set when the text is not a
    // condition (an unclosed or empty bracket, a stray "]").
    static std::optional<SuffixCondition> parse(std::u32string_view text, QString& error);

    // Whether `word` ends with characters that satisfy every position; a word shorter than
    // the condition never does.
    bool matchesEnd(std::u32string_view word) const;

    size_t length() const { return positions_.size(); }

private:
    struct Position {
        bool any = false;
        bool negated = false;
        std::u32string chars; // one character, or the members of a set

        bool accepts(char32_t c) const;
    };
    std::vector<Position> positions_;
};

} // namespace dict
