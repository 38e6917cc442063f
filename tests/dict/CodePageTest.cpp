// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodePage.h"

#include "lookup/Cp1251.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Checks how code pages turn single bytes into text: 1251 must agree with cp1251::decode on all
// 256 byte values, other pages are sampled in their upper half, and unsupported numbers must be
// refused.
TEST(CodePage, Windows1251IsTheProjectsOwnTable) {
    const CodePage cp = CodePage::byNumber(1251);
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(cp.decode(all), cp1251::decode(all));
}

TEST(CodePage, UpperHalfOfOtherCodePages) {
    struct Case {
        int codePage;
        unsigned char byte;
        char16_t expected;
    };
    for (const Case& c : {
             Case{1252, 0x80, u'€'},
             Case{1252, 0xE4, u'ä'},
             Case{1252, 0x81, 0x0081}, // undefined: kept as the control of the same value
             Case{1250, 0x8A, u'Š'},
             Case{866, 0x80, u'А'},
             Case{866, 0xF1, u'ё'},
             Case{20866, 0xC1, u'а'},
             Case{28595, 0xD0, u'а'},
             Case{10007, 0x80, u'А'},
         }) {
        SCOPED_TRACE(std::to_string(c.codePage) + " byte " + std::to_string(c.byte));
        const QString s = CodePage::byNumber(c.codePage).decode(std::string(1, char(c.byte)));
        // Fatal, because s[0] is read next; it also shows that one byte gives exactly one UTF-16
        // unit, even an undefined one.
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s[0].unicode(), c.expected);
        // ASCII text must come through unchanged in each page listed.
        EXPECT_EQ(CodePage::byNumber(c.codePage).decode("ogl baza"), QStringLiteral("ogl baza"));
    }
}

TEST(CodePage, OnlySingleByteCodePagesAreRead) {
    // isSupported() and byNumber() have to agree: a number the first rejects makes the second
    // throw.
    for (int n : {0, 932, 936, 949, 950, 65001, 1200, -1}) {
        EXPECT_FALSE(CodePage::isSupported(n)) << n;
        EXPECT_THROW(CodePage::byNumber(n), std::runtime_error) << n;
    }
}

} // namespace
