// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The one order of the word list and the look-up: headwords compare by their case-folded
// UTF-16 code units, with ё placed right after е as in the Russian alphabet. Folding is done
// code unit by code unit, so a text and its key have the same length and a prefix of a text
// folds to a prefix of its key. No Qt: the fold comes from tables made from Qt's
// (text/CaseTable.h), so that every program orders and finds alike.
namespace collation {

// The simple case fold of a UTF-16 code unit (a surrogate stays as it is).
char16_t fold(char16_t c);

// Whether a code unit is its own small letter (a surrogate is).
bool isOwnSmallLetter(char16_t c);

// Appends the key of `text` to `out`.
void appendKey(std::u16string_view text, std::u16string& out);

std::u16string key(std::u16string_view text);

// Headwords of equal keys are ordered by their exact text: at the first code unit where they
// differ, a small letter before its capital (любовь, then Любовь), so that the common word comes
// first; other code units by value. Negative, zero or positive as `a` comes before, with or
// after `b`.
int compareExact(std::u16string_view a, std::u16string_view b);

// The key as a dictionary file of this program stores it beside each headword: its UTF-16
// code units as big-endian bytes, so that SQLite's byte-wise order of these blobs is the
// order of the keys.
std::string storedKey(std::u16string_view text);

// The same for UTF-8 text, into `key`; false when it is not valid UTF-8.
bool storedKeyOfUtf8(std::string_view utf8, std::string& key);

} // namespace collation
