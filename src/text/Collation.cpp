// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Collation.h"

#include "text/CaseTable.h"
#include "text/KeyFold.h"
#include "text/Utf8.h"

#include <algorithm>
#include <iterator>

namespace collation {
namespace {

// Turns headwords into sort keys and orders texts whose keys are equal. Each UTF-16 code unit goes
// through fold(), then keyOrder(), on its own, so the in-memory key and both stored forms agree
// unit for unit. compareExact() works on the texts themselves and uses the fold only to spot two
// cases of one letter. No state is kept between calls.
bool isSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// The code unit that the run holding `c` maps it to, or `c` itself.
template <std::size_t N> char16_t mapped(const case_table::Run (&runs)[N], char16_t c) {
    const auto* run =
        std::upper_bound(std::begin(runs), std::end(runs), c,
                         [](char16_t x, const case_table::Run& r) { return x < r.first; });
    // upper_bound gives the first run starting after c, so only the run before it can hold c; at
    // the beginning there is none.
    if (run == std::begin(runs))
        return c;
    --run;
    // A run with step 2 maps every other unit: from first 0x0100, 0x0102 is mapped and 0x0101
    // stays.
    if (c > run->last || (c - run->first) % run->step != 0)
        return c;
    return static_cast<char16_t>(c + run->delta);
}

} // namespace

char16_t fold(char16_t c) {
    if (const std::optional<char16_t> basic = basicFold(c))
        return *basic;
    if (isSurrogate(c))
        return c;
    return mapped(case_table::kFold, c);
}

bool isOwnSmallLetter(char16_t c) {
    // The fold cannot answer this: the micro sign is a small letter, yet folds to the Greek mu.
    return isSurrogate(c) || mapped(case_table::kLower, c) == c;
}

void appendKey(std::u16string_view text, std::u16string& out) {
    // Written in place rather than a character at a time: the keys of a whole volume are made
    // when it opens.
    const std::size_t at = out.size();
    // May reallocate, so text must not be a view into out.
    out.resize(at + text.size());
    char16_t* k = out.data() + at;
    for (std::size_t i = 0; i < text.size(); ++i)
        k[i] = keyOrder(fold(text[i]));
}

std::u16string key(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    appendKey(text, out);
    return out;
}

int compareExact(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = a[i];
        const char16_t y = b[i];
        if (x == y)
            continue;
        return exactOrder(x, y, isOwnSmallLetter(x), isOwnSmallLetter(y), fold(x) == fold(y));
    }
    // One text is a prefix of the other here, and the shorter comes first.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string storedKey(std::u16string_view text) {
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // For ё the fold stays 0x0451 and keyOrder() gives 0x0436, stored as 04 36, between е (04
        // 35) and ж (04 37).
        const char16_t k = keyOrder(fold(text[i]));
        bytes[2 * i] = static_cast<char>(k >> 8);
        bytes[2 * i + 1] = static_cast<char>(k & 0xff);
    }
    return bytes;
}

bool storedKeyOfUtf8(std::string_view utf8, std::string& key) {
    key.clear();
    const auto put = [&key](char16_t unit) {
        const char16_t k = keyOrder(fold(unit));
        key += static_cast<char>(k >> 8);
        key += static_cast<char>(k & 0xff);
    };
    std::u16string units;
    return utf8::eachCharacter(utf8, [&](char32_t c) {
        units.clear();
        // A character above U+FFFF becomes two surrogates, which fold and keyOrder() leave alone:
        // four bytes, as in storedKey().
        utf8::appendUtf16(units, c);
        for (const char16_t unit : units)
            put(unit);
        return true;
    });
}

} // namespace collation
