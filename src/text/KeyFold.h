// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The per-character rule of the look-up key (lookup/Collation.h) for the characters that
// headwords are written in: Latin and Russian letters, digits and ASCII signs. It needs no
// Unicode tables, so that the query tool's quick look-up can make keys without loading Qt.
namespace collation {

// The case fold of `c` when it is ASCII or a letter of the Russian alphabet (А–я, Ё, ё);
// nothing for every other character, whose fold Unicode's tables give.
constexpr std::optional<char16_t> basicFold(char16_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 0x20) : c;
    if (c >= 0x0410 && c <= 0x042F)
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0430 && c <= 0x044F)
        return c;
    if (c == 0x0401 || c == 0x0451)
        return char16_t(0x0451);
    return std::nullopt;
}

// The case fold of a character of the Windows-1251 code page (text/Cp1251Bytes.h), as
// Unicode's tables give it: basicFold() for ASCII and the Russian alphabet, the other Cyrillic
// capitals of the code page (Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Ѕ Є І Ї) to their small letters, the micro sign
// to the Greek mu, and every other character of the page to itself. Nothing for a character
// outside the page. The word indexes hold text of the code page alone, so that their keys,
// orders and capitals need no more than this.
constexpr std::optional<char16_t> codePageFold(char16_t c, bool inCodePage) {
    if (const std::optional<char16_t> basic = basicFold(c))
        return basic;
    if (c >= 0x0400 && c <= 0x040F)
        return static_cast<char16_t>(c + 0x50);
    if (c == 0x0490)
        return char16_t(0x0491);
    if (c == 0x00B5)
        return char16_t(0x03BC);
    if (inCodePage)
        return c;
    return std::nullopt;
}

// Whether a character of the code page is a capital letter (Unicode's Lu): A–Z, А–Я, Ё and the
// other Cyrillic capitals the page has.
constexpr bool isCodePageCapital(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0x0400 && c <= 0x042F) || c == 0x0490;
}

// ё (U+0451) takes the place right after е; ж..я and ѐ move up by one to make room, which
// keeps the mapping one to one.
constexpr char16_t keyOrder(char16_t folded) {
    if (folded == 0x0451)
        return 0x0436;
    if (folded >= 0x0436 && folded <= 0x0450)
        return static_cast<char16_t>(folded + 1);
    return folded;
}

// Among headwords of one key, at the first character where two differ: the small letter before
// its capital (любовь, then Любовь), other characters by their code. `aLower` and `bLower` say
// whether each is its own small letter; `sameFold` whether the two fold alike.
constexpr int exactOrder(char32_t a, char32_t b, bool aLower, bool bLower, bool sameFold) {
    if (sameFold && aLower != bLower)
        return aLower ? -1 : 1;
    return a < b ? -1 : 1;
}

// The order of two headwords by their exact text (collation::compareExact) when basicFold()
// folds every character of both: negative, zero or positive as `a` comes before, with or after
// `b`; nothing for any other text.
inline std::optional<int> basicCompareExact(std::u32string_view a, std::u32string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        const std::optional<char16_t> fa =
            a[i] <= 0xFFFF ? basicFold(static_cast<char16_t>(a[i])) : std::nullopt;
        const std::optional<char16_t> fb =
            b[i] <= 0xFFFF ? basicFold(static_cast<char16_t>(b[i])) : std::nullopt;
        if (!fa || !fb)
            return std::nullopt;
        return exactOrder(a[i], b[i], *fa == a[i], *fb == b[i], *fa == *fb);
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The stored key of `text` (collation::storedKey: each character's key as two big-endian bytes)
// when basicFold() folds every character of it; nothing for any other text, whose key needs
// Unicode's tables.
inline std::optional<std::string> basicStoredKey(std::u32string_view text) {
    std::string key(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const std::optional<char16_t> folded =
            c <= 0xFFFF ? basicFold(static_cast<char16_t>(c)) : std::nullopt;
        if (!folded)
            return std::nullopt;
        const char16_t k = keyOrder(*folded);
        key[2 * i] = static_cast<char>(k >> 8);
        key[2 * i + 1] = static_cast<char>(k & 0xFF);
    }
    return key;
}

// The order of two texts of the code page by their exact text, as basicCompareExact() orders
// the texts it knows: by codePageFold(), every character taken as one of the page.
inline int codePageCompareExact(std::u32string_view a, std::u32string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        const auto fold = [](char32_t c) {
            return c <= 0xFFFF ? codePageFold(static_cast<char16_t>(c), true).value_or(char16_t(c))
                               : c;
        };
        return exactOrder(a[i], b[i], !isCodePageCapital(a[i]), !isCodePageCapital(b[i]),
                          fold(a[i]) == fold(b[i]));
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace collation
