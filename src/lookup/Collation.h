// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/Collation.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

// The order of text/Collation.h for Qt's strings, whose UTF-16 code units it reads in place.
namespace collation {

inline std::u16string_view units(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline void appendKey(const QString& text, std::u16string& out) {
    appendKey(units(text), out);
}

inline std::u16string key(const QString& text) {
    return key(units(text));
}

inline int compareExact(const QString& a, const QString& b) {
    return compareExact(units(a), units(b));
}

inline QByteArray storedKey(const QString& text) {
    return QByteArray::fromStdString(storedKey(units(text)));
}

} // namespace collation
