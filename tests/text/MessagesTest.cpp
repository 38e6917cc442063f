// SPDX-License-Identifier: GPL-3.0-or-later
// What a message shows of a path from outside: its bytes where they are UTF-8 text, the rest
// escaped, so that the user sees which file was meant and the terminal is not driven by it.
#include "text/Messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QuotedPath, ShowsTextAndEscapesTheRest) {
    const struct {
        const char* what;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"UTF-8 kept", "/tmp/словарь/spelling.sqlite", "/tmp/словарь/spelling.sqlite"},
        {"a Latin-1 letter", "/tmp/caf\xe9/x", "/tmp/caf\\xE9/x"},
        {"Latin-1 before a letter that would continue it", "\xe9\xa9", "\\xE9\\xA9"},
        {"a character cut short at the end", "a\xd0", "a\\xD0"},
        {"an overlong form", "\xc0\xaf", "\\xC0\\xAF"},
        {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"control characters and a backslash", "a\x1b[2J\\b", "a\\x1B[2J\\\\b"},
        {"a letter after the escaped byte", "\xffя", "\\xFFя"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messages::quotedPath(c.bytes), c.shown) << c.what;
}

} // namespace
