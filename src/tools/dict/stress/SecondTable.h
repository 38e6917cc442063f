// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace stress {

// The second stress table of data/stress/ (second.tsv.xz, see SOURCE.md there): the stressed
// vowel of word forms that the first table lacks, from the word list of festvox-ru. Asked only
// where the first table knows no stress for a form.
class SecondTable {
public:
    SecondTable() = default;
    // The table in `path`, compressed with xz or not. Throws dict::InputError naming the file
    // and the line for anything out of order.
    static SecondTable read(const QString& path);
    static SecondTable parse(const QString& path, const QByteArray& bytes);

    size_t size() const { return size_t(vowel_.size()); }
    // The table's first comment line: its source and licence.
    const QString& source() const { return source_; }
    // The stressed vowel (from 1) of a form in small letters; 0 where the table lacks it.
    int vowel(const QString& form) const { return vowel_.value(form, 0); }

private:
    QString source_;
    QHash<QString, int> vowel_;
};

// The attribution and notice of the second table, which travel with a dictionary that takes
// marks from it.
QString secondNotice();

} // namespace stress
