// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace lookup {

// One record of a volume. Null is kept apart from empty text in both fields. The entry text
// stays in its stored UTF-8 form until it is shown, which keeps the opening of a volume cheap.
struct Record {
    QString headword;
    QByteArray entryText;
    bool headwordNull = false;
    bool entryTextNull = false;
};

} // namespace lookup
