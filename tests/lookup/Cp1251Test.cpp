// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/Cp1251.h"
#include "lookup/Error.h"

#include <gtest/gtest.h>

namespace {

// Pins down the Windows-1251 conversions byte by byte, and the rule by which an error box ends its
// message. The two directions of the code page are checked against each other, then against known
// characters, then with text that has no byte in it. Lowercasing works on the encoded bytes, so it
// is compared with a rule written out here for the whole range.
TEST(Cp1251, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const char16_t u = cp1251::toUnicode(static_cast<unsigned char>(b));
        // This holds only if no two bytes share a character, so 0x98, which Windows-1251 leaves
        // unassigned, needs a code point of its own too.
        EXPECT_EQ(cp1251::fromUnicode(u), b) << "byte " << b;
    }
}

TEST(Cp1251, KnownCharacters) {
    EXPECT_EQ(cp1251::toUnicode(0xC0), u'А');
    EXPECT_EQ(cp1251::toUnicode(0xFF), u'я');
    EXPECT_EQ(cp1251::toUnicode(0xA8), u'Ё');
    EXPECT_EQ(cp1251::toUnicode(0xB8), u'ё');
    EXPECT_EQ(cp1251::toUnicode(0x88), u'€');
    EXPECT_EQ(cp1251::toUnicode(0xB9), u'№');
    EXPECT_EQ(cp1251::encode(QStringLiteral("Ёж")), "\xA8\xE6");
    EXPECT_EQ(cp1251::decode("\xCF\xF0\xE8\xE2\xE5\xF2"), QStringLiteral("Привет"));
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // Greek, CJK, a character beyond the BMP (one '?', not two), and a C1 control.
    EXPECT_EQ(cp1251::encode(QString::fromUtf8("αж中😀\u0081")), "?\xE6???");
}

TEST(Cp1251, LowercaseKeepsLengthAndOnlyTouchesCapitals) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    const std::string low = cp1251::lowercase(all);
    ASSERT_EQ(low.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        int want = b;
        // Both runs of capitals lie 0x20 below their small letters, but Ё at 0xA8 is only 0x10
        // below ё. Other capitals, such as Ђ at 0x80, must stay as they are.
        if ((b >= 0xC0 && b <= 0xDF) || (b >= 'A' && b <= 'Z'))
            want = b + 0x20;
        else if (b == 0xA8)
            want = 0xB8;
        // char may be signed, and 0xE0 would then compare as -32.
        EXPECT_EQ(static_cast<unsigned char>(low[size_t(b)]), want) << b;
    }
}

TEST(ErrorBox, FullStopRule) {
    // A stop is added after a letter of any script, a digit, a question mark or a colon; the other
    // endings and the empty message stay as they are.
    struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"ends in a letter", "ends in a letter."},
        {"ends in 5", "ends in 5."},
        {"ends in?", "ends in?."},
        {"ends in:", "ends in:."},
        {"ends in.", "ends in."},
        {"ends in!", "ends in!"},
        {"ends in)", "ends in)"},
        {"ends in,", "ends in,"},
        {"ends in ", "ends in "},
        {"ends in \"", "ends in \""},
        {"кончается на я", "кончается на я."},
        {"ends in 中", "ends in 中."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookup::errorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
            << c.message;
}

} // namespace
