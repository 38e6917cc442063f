// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Utf8.h"

namespace utf8 {

// Converts text between UTF-8, code points and UTF-16, reading UTF-8 through eachCharacter().
// decode() and toUtf16() give up on the first malformed sequence, while toUtf16Replacing() and
// fromUtf16() put U+FFFD in its place and go on. The writers append() and appendUtf16() take one
// character at a time and do not check that it is a valid code point.
std::optional<std::u32string> decode(std::string_view bytes) {
    // Written in place, not a character at a time: the key check reads every headword of a
    // volume through here.
    std::u32string out(bytes.size(), U'\0');
    // A character takes at least one byte, so `next` cannot pass the end of `out`; the unused tail
    // is cut off afterwards.
    char32_t* next = out.data();
    if (!eachCharacter(bytes, [&next](char32_t c) {
            *next++ = c;
            return true;
        }))
        return std::nullopt;
    out.resize(std::size_t(next - out.data()));
    return out;
}

void append(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+0451 gives 0xC0 | 0x11 and 0x80 | 0x11, the bytes D1 91.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void append(std::u32string_view text, std::string& out) {
    for (const char32_t c : text)
        append(c, out);
}

std::string encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    append(text, out);
    return out;
}

bool appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        // For U+1F600, v is 0xF600 and the pair is D83D DE00.
        const char32_t v = c - 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
    return true;
}

std::optional<std::u16string> toUtf16(std::string_view bytes) {
    std::u16string out;
    // Enough for any valid input: one to three bytes give one unit, four bytes give two.
    out.reserve(bytes.size());
    if (!eachCharacter(bytes, [&out](char32_t c) { return appendUtf16(out, c); }))
        return std::nullopt;
    return out;
}

std::u16string toUtf16Replacing(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        at = 3;
    while (at < bytes.size()) {
        // The longest sequence is four bytes: the first character of the next four, if they
        // begin with a well-formed one.
        const std::string_view next = bytes.substr(at, 4);
        std::size_t length = 0;
        char32_t first = 0;
        // A prefix that stops inside a sequence visits nothing, so the first `n` with a visit is
        // the length of exactly one character.
        for (std::size_t n = 1; n <= next.size() && length == 0; ++n)
            eachCharacter(next.substr(0, n), [&](char32_t c) {
                first = c;
                length = n;
                return true;
            });
        // Only one byte is passed over, so the bytes after it get their own try: E2 82 41 gives
        // U+FFFD twice, then "A".
        if (length == 0) {
            out += char16_t(0xFFFD);
            ++at;
            continue;
        }
        appendUtf16(out, first);
        at += length;
    }
    return out;
}

std::string fromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size() * 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A low surrogate gets here only when unpaired, as the low half of a pair is skipped
            // above.
            c = 0xFFFD;
        }
        append(c, out);
    }
    return out;
}

} // namespace utf8
