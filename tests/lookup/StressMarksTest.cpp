// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/StressMarks.h"

#include <gtest/gtest.h>

namespace {

// The marks go wherever they follow a Russian vowel, of either case, ё too; an acute after
// anything else is kept, as the text may need it.
TEST(StressMarks, WithoutMarksDropsThoseAfterRussianVowelsOnly) {
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"бе́рега, берега́", "берега, берега"},
        {"А́ Е́ И́ О́ У́ Ы́ Э́ Ю́ Я́ Ё́", "А Е И О У Ы Э Ю Я Ё"},
        {"а́ е́ и́ о́ у́ ы́ э́ ю́ я́ ё́", "а е и о у ы э ю я ё"},
        {"ед.: то́рты\n  мн.: то́ртов", "ед.: торты\n  мн.: тортов"},
        {"cafe\xCC\x81", "cafe\xCC\x81"}, // a Latin letter
        {"д\xCC\x81ом", "д\xCC\x81ом"},   // a consonant
        {"\xCC\x81"
         "ад",
         "\xCC\x81"
         "ад"},                     // nothing before it
        {"ѐ\xCC\x81", "ѐ\xCC\x81"}, // ѐ ends in the byte that ends А
        {"до́\xCC\x81м", "дом"},
        {"о\xCC", "о\xCC"}, // a mark cut short stays as it is
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stress_marks::withoutMarks(c.text), c.plain) << c.text;
}

} // namespace
