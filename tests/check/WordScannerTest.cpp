// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/WordScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A word as the check sees it: "word@line:column", with "^" before a sentence's first.
std::vector<std::string> seen(const std::string& utf8) {
    // Each case runs the whole scanner once, so what is checked is the text form of its result and
    // not its inner steps.
    const text::Scan scan = text::scanWords(utf8);
    // Every text given here must be valid UTF-8, as a scan that fails gives no words and the lists
    // could not match.
    EXPECT_FALSE(scan.invalid);
    std::vector<std::string> out;
    for (const text::ScannedWord& w : scan.words) {
        out.push_back((w.sentenceStart ? "^" : "") + w.word + "@" + std::to_string(w.line) + ":" +
                      std::to_string(w.column));
        // The bytes the word takes are the text's own, from its first letter to its last.
        EXPECT_LE(w.end, utf8.size());
        // Strictly less, so a word of no bytes fails; end is the byte after the last one, and may
        // equal the text's size.
        EXPECT_LT(w.begin, w.end);
    }
    return out;
}

// The name becomes part of the test's name, so it must differ from the others and hold only
// letters, digits and underscores.
struct ScanCase {
    const char* name;
    std::string text;
    std::vector<std::string> words;
};

class WordScannerTest : public testing::TestWithParam<ScanCase> {};

TEST_P(WordScannerTest, FindsTheWordsWhereEditorsShowThem) {
    // Whole lists are compared, so a word too many, a word missed or a wrong order fails as well
    // as a wrong position.
    EXPECT_EQ(seen(GetParam().text), GetParam().words);
}

// Columns count characters, not bytes: in "Кот спит" the second word is at 5, though seven bytes
// stand before it. Characters dropped from a word still take a column: the stress mark in
// "ударение" is the sixth, so the next word begins at 11, and a byte order mark moves the first
// word to 2. A word with Latin letters, digits or an apostrophe is skipped whole, yet it uses up
// the start of the sentence, so "и" after "Wi-Fi" has no "^".
INSTANTIATE_TEST_SUITE_P(
    Texts, WordScannerTest,
    testing::Values(
        ScanCase{"Sentences",
                 "Кот спит. Пёс — нет!\nА ты?",
                 {"^Кот@1:1", "спит@1:5", "^Пёс@1:11", "нет@1:17", "^А@2:1", "ты@2:3"}},
        ScanCase{"InnerHyphens",
                 "кто-то из-за (по-моему) -нет- да--нет а‐б",
                 {"^кто-то@1:1", "из-за@1:8", "по-моему@1:15", "нет@1:26", "да@1:31", "нет@1:35",
                  "а-б@1:39"}},
        ScanCase{"StressAndSoftHyphen",
                 "ударе\u0301ние бес\u00adсонница и\u0301",
                 {"^ударение@1:1", "бессонница@1:11", "и@1:23"}},
        ScanCase{"ForeignAndNumbers",
                 "Wi-Fi и iPhone-ом, 5-й том, x2 Ёж 1990-х",
                 {"и@1:7", "том@1:24", "Ёж@1:32"}},
        ScanCase{"Addresses",
                 "см. https://пример.рф/путь, www.сайт.ру и почта@пример.рф (http://x.y/).",
                 {"^см@1:1", "и@1:41"}},
        ScanCase{"ParagraphStartsASentence",
                 "конец\n\nначало\nдальше",
                 {"^конец@1:1", "^начало@3:1", "дальше@4:1"}},
        ScanCase{
            "ByteOrderMarkAndCrLf", "\xEF\xBB\xBFстрока\r\nвторая", {"^строка@1:2", "вторая@2:1"}},
        ScanCase{"Apostrophe", "д’Артаньян и О'Нил", {"и@1:12"}}),
    [](const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST(WordScanner, InvalidUtf8NamesItsLineAndGivesNoWord) {
    const text::Scan scan = text::scanWords("первая\nвторая\n\xD0\xD0 третья\n");
    // Asserted, not expected, because the next line reads through scan.invalid.
    ASSERT_TRUE(scan.invalid);
    EXPECT_EQ(scan.invalid->line, 3u);
    EXPECT_TRUE(scan.words.empty());
    // A character cut short at the end, and one written too long.
    EXPECT_EQ(text::scanWords("слово\xD0").invalid->line, 1u);
    // C0 AF is a two-byte spelling of a character that fits in one, which UTF-8 forbids.
    EXPECT_EQ(text::scanWords("а\nб\xC0\xAF").invalid->line, 2u);
}

TEST(WordScanner, LetterCase) {
    EXPECT_EQ(text::letterCase("стол"), text::LetterCase::Lower);
    EXPECT_EQ(text::letterCase("Стол"), text::LetterCase::Capitalised);
    // A single capital counts as Capitalised, not Upper, though both would fit.
    EXPECT_EQ(text::letterCase("Ё"), text::LetterCase::Capitalised);
    EXPECT_EQ(text::letterCase("СТОЛ"), text::LetterCase::Upper);
    EXPECT_EQ(text::letterCase("ёЖ"), text::LetterCase::Mixed);
    // Ё and ё stand outside the run А to я in Unicode, so the letter needs its own case here; the
    // hyphen passes through unchanged.
    EXPECT_EQ(text::lower("ЁЖИК-ТО"), "ёжик-то");
    EXPECT_EQ(text::upper("ёжик"), "ЁЖИК");
    // The letters after the first are made small, not left as they were.
    EXPECT_EQ(text::capitalised("ЁЖИК"), "Ёжик");
}

} // namespace
