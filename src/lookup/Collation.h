// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// The one order of the word list and the look-up: headwords compare by their case-folded
// UTF-16 code units, with ё placed right after е as in the Russian alphabet. Folding is done
// character by character, so a text and its key have the same length and a prefix of a text
// folds to a prefix of its key.
namespace collation {

// Appends the key of `text` to `out`.
void appendKey(const QString& text, std::u16string& out);

std::u16string key(const QString& text);

// Headwords of equal keys are ordered by their exact text: at the first code unit where they
// differ, a small letter before its capital (любовь, then Любовь), so that the common word comes
// first; other code units by value. Negative, zero or positive as `a` comes before, with or
// after `b`.
int compareExact(const QString& a, const QString& b);

// The key as a dictionary file of this program stores it beside each headword: its UTF-16
// code units as big-endian bytes, so that SQLite's byte-wise order of these blobs is the
// order of the keys.
QByteArray storedKey(const QString& text);

} // namespace collation
