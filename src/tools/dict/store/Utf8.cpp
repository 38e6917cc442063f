// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8.h"

namespace utf8 {

// Copies the code points into UTF-16, where one above U+FFFF takes two units.
QString toQString(std::u32string_view text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace utf8
