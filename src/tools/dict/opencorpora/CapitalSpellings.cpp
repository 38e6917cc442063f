// SPDX-License-Identifier: GPL-3.0-or-later
#include "CapitalSpellings.h"

#include <QSet>

namespace dict {

namespace {

// A capital past the first letter: an abbreviation's, not a name's.
bool capitalInside(const QString& word) {
    for (qsizetype i = 1; i < word.size(); ++i)
        if (word[i].isUpper())
            return true;
    return false;
}

} // namespace

CapitalSpellings::CapitalSpellings(const std::vector<QString>& words) {
    QSet<QString> plain; // words the list also has in lowercase or with a first capital
    for (const QString& w : words) {
        const QString lower = w.toLower();
        if (!capitalInside(w))
            plain.insert(lower);
        else if (!spellings_.contains(lower)) // the first of two spellings, as the list orders them
            spellings_.insert(lower, w);
    }
    for (const QString& p : plain)
        spellings_.remove(p);
}

QString CapitalSpellings::of(const QString& lowercase) const {
    return spellings_.value(lowercase);
}

} // namespace dict
