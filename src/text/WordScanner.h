// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The words of running text that a spelling check looks at, without Qt.
namespace text {

// One Cyrillic word of a text, where an editor shows it.
struct ScannedWord {
    // The letters as typed, with the inner hyphens (any hyphen character becomes "-"), and
    // without stress marks and soft hyphens: the spelling the dictionary is asked about.
    std::string word;
    std::size_t line = 0;   // 1-based
    std::size_t column = 0; // 1-based, in characters from the line's start, as editors count
    // Bytes of the text the word takes, stress marks and soft hyphens included.
    std::size_t begin = 0;
    std::size_t end = 0;
    // The first word of the text, or the first after a full stop, question or exclamation
    // mark, ellipsis or empty line.
    bool sentenceStart = false;
};

// Where a text stops being valid UTF-8.
struct InvalidUtf8 {
    std::size_t line = 0; // 1-based
};

struct Scan {
    std::vector<ScannedWord> words;
    // Set when the text is not valid UTF-8; `words` is then empty, so that nothing of a text
    // that may be in another encoding is reported.
    std::optional<InvalidUtf8> invalid;
};

// The Cyrillic words of `utf8`: runs of letters, with a hyphen inside a word (кто-то, из-за,
// по-моему) part of it. A run with a Latin letter or a digit in it (Wi-Fi, 5-й, iPhone-ом) is
// no word to check, nor is anything in a URL or an e-mail address (a run of non-blanks with
// "://" or "@" in it, or beginning "www."). A byte order mark at the start is passed over.
Scan scanWords(std::string_view utf8);

// The line where `utf8` stops being valid UTF-8, if it does.
std::optional<InvalidUtf8> firstInvalidLine(std::string_view utf8);

// The case of a word's letters, for checking and for mending suggestions to match it.
enum class LetterCase { Lower, Capitalised, Upper, Mixed };
LetterCase letterCase(std::string_view utf8Word);

// `utf8Word` in small letters; `capitalised()` with its first letter a capital; `upper()` in
// capitals. Only Cyrillic and Latin letters change.
std::string lower(std::string_view utf8Word);
std::string capitalised(std::string_view utf8Word);
std::string upper(std::string_view utf8Word);

// The number of characters of a valid UTF-8 text.
std::size_t characters(std::string_view utf8);

} // namespace text
