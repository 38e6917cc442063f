// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The Windows-1251 code page byte by byte: the single-byte text that the search box, the
// routing rule and the error box's full-stop rule are defined on. Nothing here needs Qt, so
// that the query tool's quick look-up routes words without loading it.
namespace cp1251 {

// The Unicode character of a byte. Every one of the 256 bytes has one; 0x98, which the code
// page leaves undefined, maps to U+0098 so that every byte survives a round trip.
char16_t toUnicode(unsigned char byte);

// The byte of a character, or '?' for a character outside the code page, as Windows does.
unsigned char fromUnicode(char16_t ch);

// Capital letters of the code page become small (А–Я, Ё, A–Z); every other byte stays and the
// length does not change.
unsigned char lowerByte(unsigned char byte);
void lowercaseInPlace(std::string& bytes);
std::string lowercase(std::string_view bytes);

// Windows-1251 text as UTF-8.
std::string toUtf8(std::string_view bytes);
void appendUtf8(std::string& utf8, std::string_view bytes);
// Whether toUtf8(bytes) == utf8, without building it.
bool spellsAs(std::string_view bytes, std::string_view utf8);

// The lowercased Windows-1251 bytes of UTF-8 text, the keys of the word indexes; empty when
// the text is not UTF-8 or holds a character that has no byte in the code page (or NUL).
std::string lowercaseKey(std::string_view utf8);

// The Windows-1251 bytes of UTF-8 text as it is spelt; nothing when it is not UTF-8 or holds a
// character outside the code page.
std::optional<std::string> fromUtf8(std::string_view utf8);

} // namespace cp1251
