// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace lookup {

// One record of a volume. Null is kept apart from empty text in both fields. The entry text
// stays in its stored UTF-8 form until it is shown, which keeps the opening of a volume cheap.
struct Record {
    QString headword;
    QByteArray entryText;
    bool headwordNull = false;
    bool entryTextNull = false;
};

// The entry text of a record as text; empty for null.
inline QString entryTextOf(const Record& r) {
    return r.entryTextNull ? QString() : QString::fromUtf8(r.entryText);
}

// Blocks of text that records' entry texts may refer to instead of owning them; a block never
// grows past the capacity it was made with, so what refers to it stays valid as it fills.
using TextBlocks = std::vector<std::vector<char>>;

} // namespace lookup
