// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes that are not UTF-8 read as Qt reads them, so that a program without Qt makes of a line
// of such text what the Qt programs make of it.
#include "text/Utf8.h"

#include <QString>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::u16string qtReading(const std::string& bytes) {
    const QString q = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return {reinterpret_cast<const char16_t*>(q.utf16()), std::size_t(q.size())};
}

TEST(Utf8, ReadsIllFormedBytesAsQtDoes) {
    // Cut, overlong, surrogate and too large sequences, stray continuation bytes, byte order
    // marks at the start and later, a NUL.
    const char* const cases[] = {
        "\xff",
        "\xd0",
        "\xd0"
        "a",
        "\xe0\x80\x80",
        "\xed\xa0\x80",
        "\xf0\x9f\x98",
        "\xc0\xaf",
        "\xf4\x90\x80\x80",
        "\x80\x80",
        "\xef\xbb\xbf"
        "a",
        "a\xef\xbb\xbf",
        "\xef\xbb\xbf\xef\xbb\xbf",
        "\xe2\x82"
        "a",
        "\xf8\x88\x80\x80\x80",
        "\xd0\xb0\xcc\x81\xf0\x9f\x98\x80",
        "",
    };
    for (const char* c : cases)
        EXPECT_EQ(utf8::toUtf16Replacing(c), qtReading(c)) << c;
    EXPECT_EQ(utf8::toUtf16Replacing(std::string("a\0b", 3)), qtReading(std::string("a\0b", 3)));

    // And short strings of the bytes where the rules turn, at random.
    const unsigned char turns[] = {0x00, 0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf,
                                   0xc0, 0xc1, 0xc2, 0xd0, 0xdf, 0xe0, 0xe1, 0xed, 0xee,
                                   0xef, 0xbb, 0xf0, 0xf1, 0xf4, 0xf5, 0xf8, 0xfe, 0xff};
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        std::string bytes;
        for (unsigned n = random() % 9; n > 0; --n)
            bytes += char(turns[random() % sizeof turns]);
        ASSERT_EQ(utf8::toUtf16Replacing(bytes), qtReading(bytes)) << i;
    }
}

} // namespace
