// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/Utf8Decode.h"

namespace utf8 {

// Decodes strictly: the lead byte sets how many continuation bytes follow and the least value that
// length may carry, and one malformed sequence rejects the whole input. Empty input gives an empty
// string.
std::optional<std::u32string> decode(std::string_view bytes) {
    // Written in place, not a character at a time: the key check reads every headword of a
    // volume through here.
    std::u32string out(bytes.size(), U'\0');
    char32_t* next = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p++;
        if (b < 0x80) {
            *next++ = b;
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
            // A continuation byte with no lead before it, or 0xF8 and above.
            return std::nullopt;
        }
        if (end - p < more)
            return std::nullopt;
        for (int i = 0; i < more; ++i) {
            const unsigned char t = *p++;
            if ((t & 0xC0) != 0x80)
                return std::nullopt;
            // Six bits a byte: D0 B5 gives 0x10, then 0x10 << 6 | 0x35 = 0x435 (е).
            c = (c << 6) | (t & 0x3F);
        }
        // Overlong forms fail here: C0 80 decodes to 0, below 0x80.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        *next++ = c;
    }
    // Sized by bytes at first, an upper bound on characters, so the unused tail is cut.
    out.resize(std::size_t(next - out.data()));
    return out;
}

} // namespace utf8
