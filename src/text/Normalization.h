// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Unicode's composed form (NFC) of typed text, without Qt and exactly as Qt composes it: the
// window always composed what was typed with Qt, and a program without Qt must look up the same
// text. The tables are Qt's (text/NormalizationTable.h).
namespace normalization {

// The composed form of `text`: each character decomposed canonically (Hangul syllables by their
// arithmetic), the marks put in order of their combining classes, then composed again where a
// composition is not excluded. An unpaired surrogate stays as it is, as Qt leaves it.
std::u16string nfc(std::u16string_view text);

// The composed form of UTF-8 text, as UTF-8; text that is not valid UTF-8 comes back as it is.
std::string nfc(std::string_view validUtf8);

// True when `text` is composed already and nothing in it composes: every code unit below
// U+0300 or a Russian letter (U+0400..U+045F), the common case that skips the tables. False
// says only "maybe".
bool isComposedQuick(std::u16string_view text);

// The text as the dictionary spells its headwords, the one rule of the search box and every
// tool: composed (nfc()), so that "е" followed by a combining diaeresis (U+0308) is "ё", and
// without stress marks, so that a word copied from an entry ("бе́рега": a combining acute,
// U+0301, after a Russian vowel) is the word itself. Composed text without marks, nearly all
// that is typed, comes back as it is.
std::u16string asSpelt(std::u16string_view text);

} // namespace normalization
