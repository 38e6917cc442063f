// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/Error.h"

#include "lookup/Cp1251.h"

namespace lookup {

// Compares bytes with '.' (0x2E), so '!' (0x21) gets no full stop while '?' (0x3F) gets one.
QString errorBoxText(const QString& message) {
    if (message.isEmpty())
        return message;
    if (cp1251::fromUnicode(message.back().unicode()) > '.')
        return message + QLatin1Char('.');
    return message;
}

} // namespace lookup
