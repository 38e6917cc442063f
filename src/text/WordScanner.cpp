// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/WordScanner.h"

#include "text/Utf8.h"

namespace text {
namespace {

// Cuts UTF-8 text into the Cyrillic words to be checked, each with its place and whether it begins
// a sentence, and tells or changes the letter case of a word. scanWords() refuses invalid text
// first, then gathers characters from eachPlacedCharacter() into a chunk until a blank or the end
// of the text, and scanChunk() takes the words out of it. The sentence flag passes from chunk to
// chunk, so they must be scanned in text order. The case functions work on their argument alone.
constexpr char32_t kStressMark = 0x0301;
constexpr char32_t kGraveMark = 0x0300; // a stress mark too, in some texts
constexpr char32_t kSoftHyphen = 0x00AD;
constexpr char32_t kByteOrderMark = 0xFEFF;

bool isCyrillic(char32_t c) {
    return (c >= 0x0400 && c <= 0x052F) || (c >= 0x1C80 && c <= 0x1C8F) ||
           (c >= 0x2DE0 && c <= 0x2DFF) || (c >= 0xA640 && c <= 0xA69F);
}

// Letters of the scripts a Russian text borrows words in: a run with one is not checked.
bool isForeignLetter(char32_t c) {
    // The two code points left out are the signs × and ÷, which stand among the Latin letters.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) ||
           (c >= 0x0370 && c <= 0x03FF) || (c >= 0x1E00 && c <= 0x1FFF);
}

bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// What a run of a word is made of, a hyphen or an apostrophe inside it aside.
bool isWordPart(char32_t c) {
    // Digits and foreign letters belong here so that "5-й" is one run, which scanChunk() passes
    // over whole instead of reporting "й".
    return isCyrillic(c) || isForeignLetter(c) || isDigit(c) || c == kStressMark ||
           c == kGraveMark || c == kSoftHyphen;
}

bool isStressOrSoft(char32_t c) {
    return c == kStressMark || c == kGraveMark || c == kSoftHyphen;
}

bool isHyphen(char32_t c) {
    return c == '-' || c == 0x2010 || c == 0x2011;
}

bool isApostrophe(char32_t c) {
    return c == '\'' || c == 0x2019 || c == 0x02BC;
}

bool isBlank(char32_t c) {
    // The range to U+200B takes in the zero width space, which parts words though it does not
    // show.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' ||
           c == 0x00A0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0x2028 || c == 0x2029;
}

bool endsSentence(char32_t c) {
    return c == '.' || c == '!' || c == '?' || c == 0x2026;
}

std::size_t encodedLength(char32_t c) {
    // Valid UTF-8 has no overlong forms, so this is also the number of bytes the character took in
    // the text, and offsets can be summed from it.
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The character with its place in the text.
struct Character {
    char32_t c;
    // Counted from the start of the whole text; line and column begin at 1, and the column counts
    // characters.
    std::size_t byte;
    std::size_t line;
    std::size_t column;
};

// Calls `visit` for each character of valid UTF-8 text with its place.
template <typename Visit> void eachPlacedCharacter(std::string_view utf8, Visit&& visit) {
    std::size_t line = 1;
    std::size_t start = 0;
    for (;;) {
        std::size_t stop = utf8.find('\n', start);
        if (stop == std::string_view::npos)
            stop = utf8.size();
        std::size_t byte = start;
        std::size_t column = 1;
        utf8::eachCharacter(utf8.substr(start, stop - start), [&](char32_t c) {
            visit(Character{c, byte, line, column++});
            byte += encodedLength(c);
            return true;
        });
        if (stop == utf8.size())
            return;
        visit(Character{U'\n', stop, line, column});
        start = stop + 1;
        ++line;
    }
}

// Whether a run of non-blanks is (part of) an address: a URL or an e-mail address.
bool isAddress(const std::vector<Character>& chars, std::size_t from, std::size_t to) {
    const auto at = [&](std::size_t i, char32_t c) { return i < to && chars[i].c == c; };
    std::size_t first = from;
    // An address in brackets or quotes is one still.
    while (first < to && !isWordPart(chars[first].c))
        ++first;
    const auto lowerAscii = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    // The length test comes first, as the four characters are read without the bounds check of
    // `at`.
    if (to - first >= 4 && lowerAscii(chars[first].c) == 'w' &&
        lowerAscii(chars[first + 1].c) == 'w' && lowerAscii(chars[first + 2].c) == 'w' &&
        chars[first + 3].c == '.')
        return true;
    for (std::size_t i = from; i < to; ++i) {
        if (chars[i].c == ':' && at(i + 1, '/') && at(i + 2, '/'))
            return true;
        // With a word part needed on both sides, a lone "@" or "@имя" is no address.
        if (chars[i].c == '@' && i > from && i + 1 < to && isWordPart(chars[i - 1].c) &&
            isWordPart(chars[i + 1].c))
            return true;
    }
    return false;
}

} // namespace

// Going line by line changes no verdict, since the newline byte is never part of a longer
// sequence. A sequence broken off by a newline counts for the line it began on.
std::optional<InvalidUtf8> firstInvalidLine(std::string_view utf8) {
    std::size_t line = 1;
    for (std::size_t start = 0;; ++line) {
        std::size_t stop = utf8.find('\n', start);
        if (stop == std::string_view::npos)
            stop = utf8.size();
        if (!utf8::eachCharacter(utf8.substr(start, stop - start), [](char32_t) { return true; }))
            return InvalidUtf8{line};
        if (stop == utf8.size())
            return std::nullopt;
        start = stop + 1;
    }
}

namespace {

// The words of one run of non-blanks (`chars`), in turn.
void scanChunk(const std::vector<Character>& chars, bool& sentenceStart, Scan& scan) {
    const std::size_t chunkEnd = chars.size();
    // The whole chunk goes, punctuation too: a full stop after an address does not start a
    // sentence.
    if (isAddress(chars, 0, chunkEnd)) {
        sentenceStart = false;
        return;
    }
    std::size_t i = 0;
    while (i < chunkEnd) {
        const char32_t c = chars[i].c;
        // A stress mark or soft hyphen continues a run but cannot begin one.
        if (!isWordPart(c) || isStressOrSoft(c)) {
            // Other punctuation leaves the flag alone, so in "Да. «Нет" the second word still
            // starts a sentence.
            if (endsSentence(c))
                sentenceStart = true;
            ++i;
            continue;
        }
        // A run: word parts, joined by single hyphens and apostrophes between them.
        const std::size_t first = i;
        bool checkable = true;
        bool apostrophe = false;
        std::size_t j = i;
        while (j < chunkEnd) {
            if (isWordPart(chars[j].c)) {
                // The run is still read to its end, so that its Cyrillic part is not taken for a
                // word.
                if (!isCyrillic(chars[j].c) && !isStressOrSoft(chars[j].c))
                    checkable = false;
                ++j;
                continue;
            }
            // A joiner needs a letter or digit right after it: "кто-то" is one run, "кто--то" two,
            // and a hyphen at the end stays outside.
            if ((isHyphen(chars[j].c) || isApostrophe(chars[j].c)) && j + 1 < chunkEnd &&
                isWordPart(chars[j + 1].c) && !isStressOrSoft(chars[j + 1].c)) {
                apostrophe = apostrophe || isApostrophe(chars[j].c);
                ++j;
                continue;
            }
            break;
        }
        if (checkable && !apostrophe) {
            ScannedWord w;
            for (std::size_t k = first; k < j; ++k) {
                const char32_t d = chars[k].c;
                // The word loses its marks, but its byte range keeps them: "а́" gives a word of
                // two bytes with a range of four.
                if (isStressOrSoft(d))
                    continue;
                append(w.word, isHyphen(d) ? U'-' : d);
            }
            w.line = chars[first].line;
            w.column = chars[first].column;
            w.begin = chars[first].byte;
            w.end = chars[j - 1].byte + encodedLength(chars[j - 1].c);
            w.sentenceStart = sentenceStart;
            scan.words.push_back(std::move(w));
        }
        // Passed-over runs count as well: in "Windows упала" the second word does not start a
        // sentence.
        sentenceStart = false;
        i = j;
    }
}

} // namespace

Scan scanWords(std::string_view utf8) {
    Scan scan;
    scan.invalid = firstInvalidLine(utf8);
    if (scan.invalid)
        return scan;
    // A run of non-blanks at a time: a text of any length takes memory for its words only.
    std::vector<Character> chunk;
    bool sentenceStart = true;
    std::size_t newlines = 0; // in the blanks since the last non-blank
    bool first = true;
    eachPlacedCharacter(utf8, [&](const Character& ch) {
        // Dropped only at the very start, where it would otherwise join the first chunk. Its place
        // is still counted, so a word right after it begins at byte 3, column 2.
        const bool byteOrderMark = first && ch.c == kByteOrderMark;
        first = false;
        if (byteOrderMark)
            return;
        if (!isBlank(ch.c)) {
            newlines = 0;
            chunk.push_back(ch);
            return;
        }
        if (!chunk.empty()) {
            scanChunk(chunk, sentenceStart, scan);
            chunk.clear();
        }
        // The second newline means an empty line, so a heading without a full stop still ends
        // there; a single line break changes nothing.
        if (ch.c == '\n' && ++newlines >= 2)
            sentenceStart = true;
    });
    // Text that does not end in a blank leaves its last chunk unscanned until here.
    if (!chunk.empty())
        scanChunk(chunk, sentenceStart, scan);
    return scan;
}

LetterCase letterCase(std::string_view utf8Word) {
    std::size_t letters = 0;
    std::size_t capitals = 0;
    bool firstCapital = false;
    utf8::eachCharacter(utf8Word, [&](char32_t c) {
        const bool isUpper =
            (c >= 0x0410 && c <= 0x042F) || (c >= 0x0400 && c <= 0x040F) || (c >= 'A' && c <= 'Z');
        const bool isLower = (c >= 0x0430 && c <= 0x045F) || (c >= 'a' && c <= 'z');
        if (!isUpper && !isLower)
            return true;
        if (isUpper) {
            // Tests the first letter, not the first character, as hyphens and digits are not
            // counted.
            if (letters == 0)
                firstCapital = true;
            ++capitals;
        }
        ++letters;
        return true;
    });
    // Must come before the next test: a word without letters has 0 of both and would pass there as
    // Upper.
    if (capitals == 0)
        return LetterCase::Lower;
    // A single capital such as "Я" fits both cases and counts as Capitalised.
    if (capitals == letters)
        return letters == 1 ? LetterCase::Capitalised : LetterCase::Upper;
    if (firstCapital && capitals == 1)
        return LetterCase::Capitalised;
    return LetterCase::Mixed;
}

namespace {

char32_t lowerOf(char32_t c) {
    if (c >= 0x0410 && c <= 0x042F)
        return c + 0x20;
    // This row lies 0x50 from its small letters, not 0x20: Ё U+0401 becomes ё U+0451.
    if (c >= 0x0400 && c <= 0x040F)
        return c + 0x50;
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    return c;
}

char32_t upperOf(char32_t c) {
    if (c >= 0x0430 && c <= 0x044F)
        return c - 0x20;
    if (c >= 0x0450 && c <= 0x045F)
        return c - 0x50;
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    return c;
}

template <typename Change> std::string changed(std::string_view utf8Word, Change&& change) {
    std::string out;
    out.reserve(utf8Word.size());
    std::size_t i = 0;
    // `i` counts characters, not bytes. On malformed input the part already built is dropped and
    // the word comes back unchanged.
    if (!utf8::eachCharacter(utf8Word, [&](char32_t c) {
            append(out, change(c, i++));
            return true;
        }))
        return std::string(utf8Word);
    return out;
}

} // namespace

std::string lower(std::string_view utf8Word) {
    return changed(utf8Word, [](char32_t c, std::size_t) { return lowerOf(c); });
}

std::string capitalised(std::string_view utf8Word) {
    // Only the character at index 0 is raised, so "САНКТ-ПЕТЕРБУРГ" becomes "Санкт-петербург".
    return changed(utf8Word,
                   [](char32_t c, std::size_t i) { return i == 0 ? upperOf(c) : lowerOf(c); });
}

std::string upper(std::string_view utf8Word) {
    return changed(utf8Word, [](char32_t c, std::size_t) { return upperOf(c); });
}

// Counts the bytes that are not continuation bytes, which needs no decoding: "ёж" has four bytes,
// two of them lead bytes, and gives 2.
std::size_t characters(std::string_view utf8) {
    std::size_t n = 0;
    for (const char b : utf8)
        if ((static_cast<unsigned char>(b) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace text
