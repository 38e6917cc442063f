// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Utf8Decode.h"

namespace utf8 {

std::optional<std::u32string> decode(std::string_view bytes) {
    // Written in place, not a character at a time: the key check reads every headword of a
    // volume through here.
    std::u32string out(bytes.size(), U'\0');
    char32_t* next = out.data();
    if (!eachCharacter(bytes, [&next](char32_t c) {
            *next++ = c;
            return true;
        }))
        return std::nullopt;
    out.resize(std::size_t(next - out.data()));
    return out;
}

} // namespace utf8
