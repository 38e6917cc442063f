// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/Collation.h"

#include "text/KeyFold.h"

#include <QChar>

#include <algorithm>
#include <string_view>

namespace collation {
namespace {

// Folds the case of Qt text to build sort keys and to compare strings without building any. One
// UTF-16 unit goes in and one comes out, through fold and then keyOrder, so a key has as many
// units as its text; storedKey lays the same key out as bytes.
char16_t fold(char16_t c) {
    if (const std::optional<char16_t> basic = basicFold(c))
        return *basic;
    // Half of a surrogate pair is no character by itself, so letters beyond the first 65,536 code
    // points keep their case.
    if (QChar::isSurrogate(c))
        return c;
    return static_cast<char16_t>(QChar::toCaseFolded(char32_t(c)));
}

} // namespace

void appendKey(const QString& text, std::u16string& out) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const auto n = static_cast<size_t>(text.size());
    // Written in place rather than a character at a time: the keys of a whole volume are made
    // when it opens.
    const size_t at = out.size();
    out.resize(at + n);
    char16_t* k = out.data() + at;
    for (size_t i = 0; i < n; ++i)
        k[i] = keyOrder(fold(p[i]));
}

std::u16string key(const QString& text) {
    std::u16string out;
    out.reserve(static_cast<size_t>(text.size()));
    appendKey(text, out);
    return out;
}

int compareExact(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        const auto lower = [](char16_t c) {
            return QChar::isSurrogate(c) || QChar::toLower(char32_t(c)) == c;
        };
        // The first differing unit decides alone; later units and the lengths no longer count.
        return exactOrder(x, y, lower(x), lower(y), fold(x) == fold(y));
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

QByteArray storedKey(const QString& text) {
    const std::u16string k = key(text);
    QByteArray bytes(qsizetype(k.size() * 2), Qt::Uninitialized);
    for (size_t i = 0; i < k.size(); ++i) {
        // High byte first, so that unsigned byte comparison gives the order of the units: 0x0431
        // becomes 04 31 and sorts before 0x0501, where low byte first would reverse them.
        bytes[qsizetype(2 * i)] = char(k[i] >> 8);
        bytes[qsizetype(2 * i + 1)] = char(k[i] & 0xff);
    }
    return bytes;
}

} // namespace collation
