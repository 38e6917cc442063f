// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace dict {

// The spellings with capitals inside a word (ДНК, ГОСТ, МИД, АвтоВАЗ) that a word list, such
// as a hunspell dictionary, gives words the OpenCorpora data writes in lowercase: of each word
// that the list has only so, never in lowercase or with a first capital alone.
class CapitalSpellings {
public:
    // Knows no word.
    CapitalSpellings() = default;
    // The words of the list, in its order.
    explicit CapitalSpellings(const std::vector<QString>& words);

    // The list's spelling of `lowercase`, or an empty text when the list has none with a
    // capital past the first letter, or has the word in lowercase or with only its first letter
    // a capital too.
    QString of(const QString& lowercase) const;

    qsizetype size() const { return spellings_.size(); }

private:
    QHash<QString, QString> spellings_;
};

} // namespace dict
