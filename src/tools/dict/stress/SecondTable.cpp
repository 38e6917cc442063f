// SPDX-License-Identifier: GPL-3.0-or-later
#include "SecondTable.h"

#include "InputError.h"
#include "InputFile.h"
#include "StressTable.h"

#include <QStringList>

namespace stress {

// Loads word forms, each with the number of its stressed vowel, into a hash for later lookups, and
// supplies the notice that belongs to that data. read() fetches the bytes and hands them to
// parse() with the path, which the error messages need. parse() unpacks them, then checks and
// stores the entries line by line. The first bad entry ends the load with an exception, so a
// partly filled table is never returned.
SecondTable SecondTable::read(const QString& path) {
    return parse(path, dict::readInput(path));
}

SecondTable SecondTable::parse(const QString& path, const QByteArray& bytes) {
    using dict::InputError;
    const QString text = QString::fromUtf8(unpackedText(path, bytes));
    SecondTable t;
    int number = 0;
    QString previous;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        // Counted before blank and comment lines are skipped, so that an error names the line's
        // real place in the unpacked text.
        ++number;
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'#')) {
            // The first comment line with any text wins; a bare "#" leaves the source empty and
            // the next comment is tried.
            if (t.source_.isEmpty())
                t.source_ = line.mid(1).trimmed().toString();
            continue;
        }
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        // A missing tab (-1) or an empty form (0) leaves ok false, so the check below throws. With
        // "голова", numbers 1 to 3 pass and 4 is refused.
        const int vowel = tab > 0 ? line.mid(tab + 1).toInt(&ok) : 0;
        const QString form = tab > 0 ? line.left(tab).toString() : QString();
        if (!ok || vowel < 1 || vowel > vowelCount(form))
            throw InputError(path, number,
                             QStringLiteral("not a form and the number of one of its vowels"));
        // The order is strict, so a repeated form is refused too and insert() below never replaces
        // an entry.
        if (!previous.isEmpty() && form <= previous)
            throw InputError(path, number, QStringLiteral("out of order"));
        previous = form;
        t.vowel_.insert(form, vowel);
    }
    // Checked only after the whole text, since the comment may stand on any line; no single line
    // is at fault, hence 0.
    if (t.source_.isEmpty())
        throw InputError(path, 0, QStringLiteral("names no source in its first comment line"));
    return t;
}

QString secondNotice() {
    // Adjacent literals join with nothing between them, so each piece ends in its own space or
    // line break.
    return QStringLiteral(
        "Stress marks of forms the Giella data lacks: derived from the word list "
        "msu_ru_nsh_dict.scm of festvox-ru 0.5 (Debian's festvox-ru 0.5+dfsg-6), modified "
        "(only the stressed vowel of forms the Giella data lacks is taken). Its notice:\n"
        "Nickolay V. Shmyrev  Copyright (c) 2005  All Rights Reserved.\n"
        "Permission is hereby granted, free of charge, to use and distribute this software and "
        "its documentation without restriction, including without limitation the rights to "
        "use, copy, modify, merge, publish, distribute, sublicense, and/or sell copies of this "
        "work, and to permit persons to whom this work is furnished to do so, subject to the "
        "following conditions: 1. The code must retain the above copyright notice, this list "
        "of conditions and the following disclaimer. 2. Any modifications must be clearly "
        "marked as such. 3. Original authors' names are not deleted. 4. The authors' names are "
        "not used to endorse or promote products derived from this software without specific "
        "prior written permission.\n"
        "THE AUTHOR AND THE CONTRIBUTORS TO THIS WORK DISCLAIM ALL WARRANTIES WITH REGARD TO "
        "THIS SOFTWARE, INCLUDING ALL IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS, IN NO "
        "EVENT SHALL THE UNIVERSITY OF EDINBURGH NOR THE CONTRIBUTORS BE LIABLE FOR ANY "
        "SPECIAL, INDIRECT OR CONSEQUENTIAL DAMAGES OR ANY DAMAGES WHATSOEVER RESULTING FROM "
        "LOSS OF USE, DATA OR PROFITS, WHETHER IN AN ACTION OF CONTRACT, NEGLIGENCE OR OTHER "
        "TORTIOUS ACTION, ARISING OUT OF OR IN CONNECTION WITH THE USE OR PERFORMANCE OF THIS "
        "SOFTWARE.\n");
}

} // namespace stress
