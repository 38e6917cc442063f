// SPDX-License-Identifier: GPL-3.0-or-later
#include "SuffixCondition.h"
#include "Utf8.h"

#include <gtest/gtest.h>

using dict::SuffixCondition;

namespace {

// Parses ending patterns and checks them against the ends of words. Pattern and word are decoded
// from UTF-8 first, so one pattern position stands for one letter. The table covers matches and
// refusals, and a separate test covers patterns that must not parse at all.
struct Case {
    const char* condition;
    const char* word;
    bool matches;
};

// GoogleTest finds this by argument-dependent lookup and prints the pair when a case fails.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.condition << " on " << c.word;
}

class ConditionMatch : public testing::TestWithParam<Case> {};

TEST_P(ConditionMatch, ComparesCharactersAtTheEnd) {
    const Case& c = GetParam();
    QString error;
    const auto condition = SuffixCondition::parse(*utf8::decode(c.condition), error);
    // Ends the test here on a refused pattern, since the next line dereferences the result.
    ASSERT_TRUE(condition) << error.toStdString();
    EXPECT_EQ(condition->matchesEnd(*utf8::decode(c.word)), c.matches)
        << c.condition << " on " << c.word;
}

// Each Cyrillic letter is two UTF-8 bytes; a byte-wise match would shift "." and the sets by
// half a letter and accept or refuse the wrong words.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionMatch,
    testing::Values(Case{"[^ч].сть", "класть", true}, Case{"[^ч].сть", "прочесть", false},
                    Case{"[лнртв]ый", "новый", true}, Case{"[лнртв]ый", "синий", false},
                    Case{"[лнртв]ый", "сухый", false}, Case{"[^с]ть", "стать", true},
                    Case{"[^с]ть", "есть", false}, Case{"[ёе]ный", "зелёный", true},
                    Case{"[ёе]ный", "зеленый", true}, Case{"[^жшщч]иться", "учиться", false},
                    Case{"[^жшщч]иться", "мириться", true}, Case{".", "я", true},
                    Case{"ый", "й", false}, Case{"", "что угодно", true},
                    Case{"[^аияь]", "чтоб", true}, Case{"[^аияь]", "быть", false}));

TEST(ConditionParse, RefusesBrokenBrackets) {
    // In turn: a set left open, an empty set, an empty negated set, and a closing bracket with no
    // opening one.
    for (const char* text : {"[аб", "[]", "[^]", "а]"}) {
        QString error;
        EXPECT_FALSE(SuffixCondition::parse(*utf8::decode(text), error)) << text;
        // A refusal must also explain itself.
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

} // namespace
