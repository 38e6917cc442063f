// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/Collation.h"

#include <QChar>

namespace collation {
namespace {

char16_t fold(char16_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 0x20) : c;
    if (c >= 0x0410 && c <= 0x042F)
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0430 && c <= 0x044F)
        return c;
    if (QChar::isSurrogate(c))
        return c;
    return static_cast<char16_t>(QChar::toCaseFolded(char32_t(c)));
}

// ё (U+0451) takes the place right after е; ж..я and ѐ move up by one to make room, which
// keeps the mapping one to one.
char16_t order(char16_t c) {
    if (c == 0x0451)
        return 0x0436;
    if (c >= 0x0436 && c <= 0x0450)
        return static_cast<char16_t>(c + 1);
    return c;
}

} // namespace

void appendKey(const QString& text, std::u16string& out) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i)
        out.push_back(order(fold(p[i])));
}

std::u16string key(const QString& text) {
    std::u16string out;
    out.reserve(static_cast<size_t>(text.size()));
    appendKey(text, out);
    return out;
}

} // namespace collation
