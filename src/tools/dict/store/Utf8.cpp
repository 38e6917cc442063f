// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8.h"

namespace utf8 {

void append(std::u32string_view text, std::string& out) {
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // The lead byte takes the bits above the low six and the next byte takes those six: ё,
            // U+0451, gives 0x11 and 0x11, so the bytes are D1 91.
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
}

std::string encode(std::u32string_view text) {
    std::string out;
    // Two bytes a character fits Cyrillic exactly; ASCII leaves some unused, and longer characters
    // only make the string grow.
    out.reserve(text.size() * 2);
    append(text, out);
    return out;
}

QString toQString(std::u32string_view text) {
    // The length is passed, so the view needs no terminating zero; a character above U+FFFF
    // becomes two QChar units.
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace utf8
