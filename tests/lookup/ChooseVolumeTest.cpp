// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ChooseVolume.h"
#include "lookup/Cp1251.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Case {
    const char* text;   // UTF-8, turned into Windows-1251 bytes; not lowercased
    const char* volume; // "-" for no switch
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.text << "\" -> " << c.volume;
}

std::string route(const std::string& bytes) {
    const auto v = ChooseVolume(bytes);
    return v ? std::string(*v) : std::string("-");
}

std::string bytes(const char* utf8) {
    return cp1251::encode(QString::fromUtf8(utf8));
}

class ChooseVolumeTable : public testing::TestWithParam<Case> {};

TEST_P(ChooseVolumeTable, NamesTheVolume) {
    const Case& c = GetParam();
    EXPECT_EQ(route(bytes(c.text)), c.volume) << "text: " << c.text;
}

// Every row of the decision table at both ends of its range, and the documented edge cases.
const Case kCases[] = {
    // Single-volume letters: small and capital, alone and followed by anything.
    {"е", "e"},
    {"Е", "e"},
    {"е1", "e"},
    {"ё", "yo"},
    {"Ё", "yo"},
    {"ж", "zh"},
    {"Ж", "zh"},
    {"и", "i"},
    {"й", "j"},
    {"л", "l"},
    {"у", "u"},
    {"ф", "f"},
    {"х", "h"},
    {"ц", "ts"},
    {"ч", "ch"},
    {"ш", "sh"},
    {"щ", "shch"},
    {"ы", "y"},
    {"Ы", "y"},
    {"э", "ee"},
    {"ю", "yu"},
    {"я", "ya"},
    {"Я", "ya"},
    {"яz", "ya"},
    {"щ-", "shch"},
    // No entry for the first character.
    {"ъ", "-"},
    {"ь", "-"},
    {"Ъ", "-"},
    {"Ь", "-"},
    {"q", "-"},
    {"1", "-"},
    {"-", "-"},
    {" ", "-"},
    {"#", "-"},
    {"А", "-"},
    {"П", "-"},
    {"Аб", "-"},
    {"Зб", "-"},
    {"Рб", "-"},
    {"€", "-"},
    {"ђ", "-"},
    {"№", "-"},
    // Split letters alone, with a space, with lower-half bytes.
    {"а", "-"},
    {"п", "-"},
    {"т", "-"},
    {"з", "-"},
    {"р", "-"},
    {"а ", "a"},
    {"н ", "n"},
    {"п ", "p"},
    {"з ", "z"},
    {"р ", "r"},
    {"аb", "-"},
    {"а1", "-"},
    {"а.", "-"},
    {"б-", "-"},
    {"а#", "-"},
    {"з1", "-"},
    {"р-", "-"},
    // а and its hyphen step.
    {"аб", "a"},
    {"ам", "a"},
    {"ан", "a1"},
    {"ая", "a1"},
    {"а-ля", "a"},
    {"а-я", "a1"},
    {"а-", "-"},
    {"а-1", "-"},
    {"а- ", "a"},
    {"аА", "a"},
    {"аё", "a"},
    // Table 2, every border.
    {"бз", "b"},
    {"би", "b1"},
    {"вя", "v2"},
    {"ви", "v"},
    {"вй", "v1"},
    {"вп", "v1"},
    {"вр", "v2"},
    {"гк", "g"},
    {"гл", "g1"},
    {"дк", "d"},
    {"дл", "d1"},
    {"кк", "k"},
    {"кл", "k1"},
    {"кп", "k1"},
    {"кр", "k2"},
    {"мз", "m"},
    {"ми", "m1"},
    {"нд", "n"},
    {"не", "n1"},
    {"нз", "n1"},
    {"ни", "n2"},
    {"ог", "o"},
    {"од", "o1"},
    {"ос", "o1"},
    {"от", "o2"},
    {"оя", "o2"},
    {"сд", "s"},
    {"се", "s1"},
    {"ск", "s1"},
    {"сл", "s2"},
    {"сп", "s2"},
    {"ср", "s3"},
    {"то", "t"},
    {"тп", "t1"},
    // ё and other upper-half bytes below а count as "up to".
    {"пё", "p"},
    {"нё", "n"},
    {"сё", "s"},
    {"бё", "b"},
    {"кЯ", "k"},
    {"в№", "v"},
    // з and р: only а counts.
    {"за", "z"},
    {"зб", "z1"},
    {"зё", "z1"},
    {"зя", "z1"},
    {"ра", "r"},
    {"рб", "r1"},
    {"рё", "r1"},
    {"зА", "z1"},
    // п.
    {"пд", "p"},
    {"пе", "p5"},
    {"пз", "p5"},
    {"пи", "p6"},
    {"пн", "p6"},
    {"пс", "p9"},
    {"пя", "p9"},
    {"пa", "-"},
    {"п-", "-"},
    {"п1", "-"},
    {"по", "-"},
    {"по-", "-"},
    {"по#", "-"},
    {"по ", "p7"},
    {"под", "p7"},
    {"поё", "p7"},
    {"пое", "p1"},
    {"пол", "p1"},
    {"пом", "p2"},
    {"поя", "p2"},
    {"по-моему", "p2"},
    {"по-д", "p7"},
    {"по- ", "p7"},
    {"по--", "p9"},
    {"по1", "p9"},
    {"поz", "p9"},
    {"по-1", "p9"},
    {"пп", "-"},
    {"пр", "-"},
    {"пр#", "-"},
    {"пр ", "p8"},
    {"при", "p8"},
    {"ппа", "p8"},
    {"прй", "p4"},
    {"про", "p4"},
    {"пр-", "p9"},
    {"пр1", "p9"},
    {"пп.", "p9"},
};

INSTANTIATE_TEST_SUITE_P(Rule, ChooseVolumeTable, testing::ValuesIn(kCases));

// The routing of every combination of the first three bytes names one of the 58 volumes or no
// switch, every volume is reachable, and bytes beyond the fourth never matter.
TEST(ChooseVolume, EveryCombinationIsDefined) {
    std::set<std::string_view> names(kVolumeNames.begin(), kVolumeNames.end());
    ASSERT_EQ(names.size(), 58u);
    std::set<std::string_view> reached;
    std::string s(3, '\0');
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            for (int c = 0; c < 256; ++c) {
                s[0] = char(a), s[1] = char(b), s[2] = char(c);
                const auto v = ChooseVolume(s);
                if (v) {
                    ASSERT_TRUE(names.count(*v)) << *v;
                    reached.insert(*v);
                }
                if (a == 0xEF && b == 0xEE && c == '-') {
                    for (int d = 0; d < 256; ++d) {
                        const std::string four = s + char(d);
                        const auto w = ChooseVolume(four);
                        EXPECT_EQ(w, ChooseVolume(four + "xyz"));
                    }
                }
            }
    EXPECT_EQ(reached, names);
}

TEST(ChooseVolume, PastTheEndReadsAsHash) {
    for (int a = 0; a < 256; ++a) {
        const std::string one(1, char(a));
        EXPECT_EQ(ChooseVolume(one), ChooseVolume(one + '#')) << a;
        for (int b = 0; b < 256; ++b) {
            const std::string two{char(a), char(b)};
            EXPECT_EQ(ChooseVolume(two), ChooseVolume(two + "#")) << a << ' ' << b;
        }
    }
}

TEST(ChooseVolume, LowercasedCapitalsRouteLikeSmallLetters) {
    for (const char* w : {"АБВ", "ПОЛЕ", "ПРИВЕТ", "СЛОН", "ЗЕБРА", "Ёлка", "ПО-МОЕМУ"}) {
        const std::string lowered = cp1251::lowercase(bytes(w));
        EXPECT_EQ(route(lowered), route(bytes(QString::fromUtf8(w).toLower().toUtf8().constData())))
            << w;
    }
}

} // namespace
