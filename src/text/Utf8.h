// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Strict reading of UTF-8 into characters (code points), and the writing of characters as UTF-8
// and UTF-16: the one copy of these rules for every program.
namespace utf8 {

// The characters of `bytes`, or std::nullopt when they are not valid UTF-8 (overlong forms,
// surrogates and values above U+10FFFF included).
std::optional<std::u32string> decode(std::string_view bytes);

// Calls `visit(c)` for each character of `bytes` in turn, by the rule of decode(); false when
// the bytes are not valid UTF-8 (some characters may have been visited) or a visit returned
// false. Without building the characters: the resolver reads each typed word through here.
template <typename Visit> bool eachCharacter(std::string_view bytes, Visit&& visit) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p++;
        if (b < 0x80) {
            if (!visit(char32_t(b)))
                return false;
            continue;
        }
        int more = 0;
        char32_t c = 0;
        char32_t least = 0;
        if ((b & 0xE0) == 0xC0) {
            more = 1;
            c = b & 0x1F;
            least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2;
            c = b & 0x0F;
            least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3;
            c = b & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (end - p < more)
            return false;
        for (int i = 0; i < more; ++i) {
            const unsigned char t = *p++;
            if ((t & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (t & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        if (!visit(c))
            return false;
    }
    return true;
}

// Whether `bytes` are valid UTF-8, by the rule of decode().
inline bool valid(std::string_view bytes) {
    return eachCharacter(bytes, [](char32_t) { return true; });
}

// Appends the UTF-8 bytes of `c` (a code point up to U+10FFFF) to `out`.
void append(char32_t c, std::string& out);
// Appends the UTF-8 bytes of `text` to `out`.
void append(std::u32string_view text, std::string& out);
std::string encode(std::u32string_view text);

// Appends the UTF-16 code units of `c` to `out` (a surrogate pair above U+FFFF); true, so that
// it can be a visit of eachCharacter().
bool appendUtf16(std::u16string& out, char32_t c);
// The UTF-16 code units of UTF-8 text; nothing when it is not valid UTF-8.
std::optional<std::u16string> toUtf16(std::string_view bytes);
// The UTF-16 code units of any bytes, read as the Qt programs read text from outside
// (QString::fromUtf8()): each byte that does not begin a well-formed sequence by the rule of
// decode() is one U+FFFD, and a byte order mark at the start is dropped.
std::u16string toUtf16Replacing(std::string_view bytes);
// UTF-16 code units as UTF-8, an unpaired surrogate as U+FFFD.
std::string fromUtf16(std::u16string_view units);

} // namespace utf8
