// SPDX-License-Identifier: GPL-3.0-or-later
#include "SuffixCondition.h"

namespace dict {

// Parses the condition of a suffix rule into positions and tests the end of a word against them.
// parse makes one Position of each plain character, dot or bracket, and matchesEnd lines these up
// with the last characters of the word and asks accepts about each. Plain characters and sets
// share one test there, whose result `negated` turns round.
bool SuffixCondition::Position::accepts(char32_t c) const {
    if (any)
        return true;
    return (chars.find(c) != std::u32string::npos) != negated;
}

std::optional<SuffixCondition> SuffixCondition::parse(std::u32string_view text, QString& error) {
    SuffixCondition condition;
    for (size_t i = 0; i < text.size(); ++i) {
        Position p;
        const char32_t c = text[i];
        if (c == U'[') {
            // The first "]" closes the set, so it can't be a member: "[]" and "[^]" both end as
            // empty sets and are refused.
            const size_t close = text.find(U']', i + 1);
            if (close == std::u32string_view::npos) {
                error = QStringLiteral("unclosed \"[\" in the condition");
                return std::nullopt;
            }
            std::u32string_view members = text.substr(i + 1, close - i - 1);
            if (!members.empty() && members.front() == U'^') {
                p.negated = true;
                members.remove_prefix(1);
            }
            if (members.empty()) {
                error = QStringLiteral("empty \"[]\" in the condition");
                return std::nullopt;
            }
            p.chars = std::u32string(members.begin(), members.end());
            // The loop's own step then passes the bracket: in "[аб]в" i becomes 3 here and goes on
            // at 4.
            i = close;
        } else if (c == U']') {
            error = QStringLiteral("\"]\" without \"[\" in the condition");
            return std::nullopt;
        } else if (c == U'.') {
            p.any = true;
        } else {
            p.chars = std::u32string(1, c);
        }
        condition.positions_.push_back(std::move(p));
    }
    return condition;
}

bool SuffixCondition::matchesEnd(std::u32string_view word) const {
    // Without this check the unsigned subtraction below would wrap round for a short word. With 5
    // characters and 2 positions, start is 3 and characters 3 and 4 are tested.
    if (word.size() < positions_.size())
        return false;
    const size_t start = word.size() - positions_.size();
    for (size_t i = 0; i < positions_.size(); ++i)
        if (!positions_[i].accepts(word[start + i]))
            return false;
    return true;
}

} // namespace dict
