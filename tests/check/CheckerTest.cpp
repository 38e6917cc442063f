// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeSpeller.h"
#include "check/CheckCommand.h"
#include "check/Checker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace check {
// A finding as a failed expectation shows it.
void PrintTo(const Finding& f, std::ostream* os) {
    *os << f.line << ':' << f.column << ": " << f.word << ':';
    for (const std::string& s : f.suggestions)
        *os << ' ' << s;
}
} // namespace check

namespace {

FakeSpeller dictionary() {
    FakeSpeller s;
    for (const char* w :
         {"кто",        "бы",     "что", "то",     "что-то", "по",     "моему", "по-моему", "как",
          "как-нибудь", "в",      "и",   "я",      "ёж",     "потому", "чтобы", "втупую",   "тупую",
          "стол",       "Москва", "а",   "баннер", "банер",  "пол",    "года"})
        s.words[w] = {};
    for (const char* w : {"очень", "Сталь", "Стол", "кто-то", "общем"})
        s.words[w] = {};
    s.words["нравится"].ipm = 50;
    s.words["нравиться"].ipm = 20;
    s.words["пятница"].ipm = 30;
    s.words["кто"].ipm = 2000;
    s.words["бы"].ipm = 2500;
    s.words["что"].ipm = 9000;
    s.words["то"].ipm = 4000;
    s.words["потому"].ipm = 800;
    s.words["чтобы"].ipm = 3000;
    s.words["баннер"].ipm = 0.3;
    s.words["стол"].ipm = 100;
    s.words["што"] = {0, true};
    s.offers["ктобы"] = {"чтобы", "крабы"};
    s.offers["чтото"] = {"что"};
    s.offers["помоему"] = {"помогшему"};
    s.offers["вобщем"] = {"общем", "всеобщем"};
    s.offers["што"] = {"что", "то"};
    s.offers["стл"] = {"стол"};
    s.offers["Стл"] = {"Сталь"};
    s.offers["Стлл"] = {"Стол", "Сталь"};
    s.words["очень"].ipm = 1255;
    s.words["о"].ipm = 1000;
    s.words["от"].ipm = 3890;
    s.words["Ат"] = {};
    s.offers["оочень"] = {"очень"};
    s.offers["ат"] = {"от"};
    s.offers["этож"] = {"этаж"};
    s.words["это"].ipm = 7000;
    s.words["ж"].ipm = 300;
    s.words["этаж"].ipm = 49;
    s.near["оочень"] = {{"очень", 54}};
    s.near["ат"] = {{"от", 31}};
    s.near["этож"] = {{"этаж", 31}};
    s.near["банер"] = {{"баннер", 19}, {"банеры", 33}};
    s.near["стол"] = {{"стул", 19}};
    return s;
}

std::vector<check::Finding> findings(const std::string& utf8, bool suggest = true) {
    static const FakeSpeller speller = dictionary();
    check::Checker checker(speller);
    return checker.check(utf8, text::scanWords(utf8).words, suggest);
}

using S = std::vector<std::string>;

TEST(Checker, ReportsUnknownWordsWithTheirPlaceAndSuggestions) {
    EXPECT_EQ(findings("я и стл, ёж"), (std::vector<check::Finding>{{1, 5, "стл", {"стол"}}}));
    // A single letter that is a word is never reported; one that is none is.
    EXPECT_EQ(findings("а в ы").size(), 1u);
}

TEST(Checker, RunTogetherWordsAreOfferedApartFirstWhenBothAreCommon) {
    const auto f = findings("ктобы чтото помоему потомучто");
    ASSERT_EQ(f.size(), 4u);
    // Both parts common: the split comes first.
    EXPECT_EQ(f[0].suggestions, (S{"кто бы", "чтобы", "крабы"}));
    // A dropped hyphen is one cheap slip: first, before the split at a space.
    EXPECT_EQ(f[1].suggestions, (S{"что-то", "что то", "что"}));
    // моему has no figure: the split goes after the likeliest near word.
    EXPECT_EQ(f[2].suggestions, (S{"по-моему", "помогшему", "по моему"}));
    EXPECT_EQ(f[3].suggestions, (S{"потому что"}));
    // The likeliest near word is one of the two with the other lost: the split first.
    EXPECT_EQ(findings("вобщем")[0].suggestions, (S{"в общем", "общем", "всеобщем"}));
}

// Two common words run together go after a near word one cheap slip away that is nearly as
// common as the rarer of the two; not after a rarer one.
TEST(Checker, ACheapSlipIntoACommonWordBeforeTheSplit) {
    EXPECT_EQ(findings("оочень")[0].suggestions, (S{"очень", "о очень"}));
    EXPECT_EQ(findings("этож")[0].suggestions, (S{"это ж", "этаж"}));
}

// A name the dictionary lacks is offered no split of itself (Санчес is no Сан чес); a name in
// small letters goes after a common word one cheap slip away (ат: от, Ат).
TEST(Checker, NamesAndSplits) {
    const auto f = findings("я и Полгода и ат");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].word, "Полгода");
    EXPECT_TRUE(f[0].suggestions.empty());
    EXPECT_EQ(f[1].suggestions, (S{"от", "Ат"}));
    EXPECT_EQ(findings("полгода")[0].suggestions, (S{"пол года"}));
    EXPECT_EQ(findings("москва")[0].suggestions, (S{"Москва"}));
}

// A spelling of the informal written language gets the word it stands for first, in its case.
TEST(Checker, InformalSpellings) {
    const auto f = findings("Ваще я и вобщем, патамушта");
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].suggestions.front(), "Вообще");
    EXPECT_EQ(f[1].suggestions, (S{"в общем", "общем", "всеобщем"}));
    EXPECT_EQ(f[2].suggestions.front(), "потому что");
}

TEST(Checker, CaseOfTheTextIsKept) {
    // At a sentence start and in capitals the word is asked in small letters and the answer
    // given back in its case; a name in small letters is offered with its capital.
    const auto f = findings("Стл. СТЛ, а Стл и москва");
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].suggestions, (S{"Стол"}));
    EXPECT_EQ(f[1].suggestions, (S{"СТОЛ"}));
    // Inside a sentence a capital may be a name's: asked as typed.
    EXPECT_EQ(f[2].suggestions, (S{"Сталь"}));
    EXPECT_EQ(f[3].suggestions, (S{"Москва"}));
    EXPECT_TRUE(findings("Москва и Стол").empty());
}

TEST(Checker, ALetterHeldDownGivesTheWordFirst) {
    EXPECT_EQ(findings("оооочень"), (std::vector<check::Finding>{{1, 1, "оооочень", {"очень"}}}));
    EXPECT_EQ(findings("Оооочень"), (std::vector<check::Finding>{{1, 1, "Оооочень", {"Очень"}}}));
}

TEST(Checker, AnEndingSpeltByEar) {
    EXPECT_EQ(findings("нравиццо")[0].suggestions, (S{"нравится"}));
    EXPECT_EQ(findings("пятницца")[0].suggestions, (S{"пятница"}));
}

TEST(Checker, ANameInsideASentenceIsOfferedNames) {
    // Стол is a word in small letters too: a capital inside a sentence is no slip of it.
    EXPECT_EQ(findings("я и Стлл"), (std::vector<check::Finding>{{1, 5, "Стлл", {"Сталь"}}}));
}

TEST(Checker, KnownWordsTheDictionaryTakesForSlips) {
    const auto f = findings("што банер стол");
    ASSERT_EQ(f.size(), 2u);
    // Labelled a distortion: the suggester's answer, the standard word first.
    EXPECT_EQ(f[0].word, "што");
    EXPECT_EQ(f[0].suggestions.front(), "что");
    // No figure of its own, one double letter from a word the corpus has.
    EXPECT_EQ(f[1].word, "банер");
    EXPECT_EQ(f[1].suggestions.front(), "баннер");
}

TEST(Checker, TwoWordsThatAreOne) {
    // Joined only where a part is no word: "пол года" may well be meant so.
    const auto f = findings("как нибудь пол года");
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0], (check::Finding{1, 1, "как нибудь", {"как-нибудь"}}));
    EXPECT_EQ(findings("Как нибудь")[0].suggestions, (S{"Как-нибудь"}));
    // A particle apart from its word, though both are words; not where "то" begins a clause.
    EXPECT_EQ(findings("я кто то"), (std::vector<check::Finding>{{1, 3, "кто то", {"кто-то"}}}));
    EXPECT_TRUE(findings("что то, что я").empty());
    EXPECT_TRUE(findings("кто то — я").empty());
    // The compound prepositions, whose halves are words.
    EXPECT_EQ(
        findings("и из под стол, из за"),
        (std::vector<check::Finding>{{1, 3, "из под", {"из-под"}}, {1, 16, "из за", {"из-за"}}}));
}

TEST(Checker, OneWordAsAnEditorAsks) {
    static const FakeSpeller speller = dictionary();
    check::Checker checker(speller);
    EXPECT_TRUE(checker.correct("стол"));
    EXPECT_TRUE(checker.correct("сто\u0301л"));
    EXPECT_TRUE(checker.correct("Стол"));
    EXPECT_TRUE(checker.correct("кто\u2011то"));
    EXPECT_TRUE(checker.correct("iPhone"));
    EXPECT_FALSE(checker.correct("стл"));
    EXPECT_FALSE(checker.correct("москва"));
    EXPECT_EQ(checker.suggestions("Стл"), (S{"Стол"}));
    EXPECT_EQ(checker.suggestions("ст\u00adл"), (S{"стол"}));
    EXPECT_TRUE(checker.suggestions("iPhone").empty());
}

TEST(Checker, WithoutSuggestionsTheSameWords) {
    const auto f = findings("ктобы стл банер", false);
    ASSERT_EQ(f.size(), 3u);
    for (const check::Finding& x : f)
        EXPECT_TRUE(x.suggestions.empty());
}

// The answers of a long text worked out on several threads are those worked out on one: a
// text of thousands of words, known and unknown, sentence starts and names among them.
TEST(Checker, OnThreadsTheSameFindings) {
    const FakeSpeller speller = dictionary();
    std::string text;
    const std::vector<std::string> letters = {"а", "б", "в", "к", "о", "с", "т", "л"};
    for (std::size_t i = 0; i < 3000; ++i) {
        const std::string made =
            letters[i % 8] + letters[i / 8 % 8] + letters[i / 64 % 8] + letters[i / 512 % 8];
        text += (i % 7 == 0 ? ". Кто бы " : i % 5 == 0 ? " банер что то " : " ") + made;
        if (i % 11 == 0)
            text += " Ктобы стл москва Стл";
    }
    const std::vector<text::ScannedWord> words = text::scanWords(text).words;
    for (const bool suggest : {false, true}) {
        check::Checker one(speller);
        check::Checker four(speller);
        const std::vector<check::Finding> expected = one.check(text, words, suggest);
        ASSERT_GT(expected.size(), 1000u);
        EXPECT_EQ(four.check(text, words, suggest, 4), expected) << suggest;
        // Again, the answers now kept.
        EXPECT_EQ(four.check(text, words, suggest, 4), expected) << suggest;
    }
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome command(const std::vector<std::string>& args, const std::string& input = {},
                unsigned threads = 1) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = check::run(
        args, in, out, err, [] { return std::make_unique<FakeSpeller>(dictionary()); }, {},
        threads);
    return {status, out.str(), err.str()};
}

std::string fileWith(const std::string& name, const std::string& bytes) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(CheckCommand, OutputsAndExitStatuses) {
    EXPECT_EQ(command({}, "я стл\n").out, "<stdin>:1:3: стл: стол\n");
    EXPECT_EQ(command({"-"}, "Кто бы\nстл ы").out, "<stdin>:2:1: стл: стол\n<stdin>:2:5: ы:\n");
    EXPECT_EQ(command({"--list"}, "стл ы стл").out, "стл\nы\nстл\n");
    EXPECT_EQ(command({"--json"}, "\"стл\"").out,
              "{\"file\":\"<stdin>\",\"line\":1,\"column\":2,\"word\":\"стл\","
              "\"suggestions\":[\"стол\"]}\n");
    EXPECT_EQ(command({}, "кто бы\n").status, 0);
    EXPECT_EQ(command({}, "").status, 0);
    EXPECT_EQ(command({}, "ы").status, 1);
    const Outcome bad = command({"--color"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("unknown option --color"), std::string::npos);
    EXPECT_EQ(command({"--json", "--list"}).status, 2);
}

TEST(CheckCommand, ALongTextIsCheckedInBlocksWithItsLinesCountedThrough) {
    // Past a block's size with paragraphs, and with none (lines only).
    for (const std::string& between : {std::string("\n\n"), std::string("\n")}) {
        std::string text;
        std::size_t lines = 0;
        while (text.size() < 1500000) {
            text += "я и стол" + between;
            lines += between.size();
        }
        text += "стл и\nя стл\n";
        const Outcome r = command({}, text);
        EXPECT_EQ(r.out, "<stdin>:" + std::to_string(lines + 1) + ":1: стл: стол\n<stdin>:" +
                             std::to_string(lines + 2) + ":3: стл: стол\n");
    }
}

// A text of many blocks, its words' answers worked out on threads: the same output.
TEST(CheckCommand, OnThreadsTheSameOutput) {
    const std::vector<std::string> letters = {"а", "б", "в", "к", "о", "с", "т", "л"};
    std::string text;
    for (std::size_t i = 0; text.size() < 400000; ++i) {
        text += letters[i % 8] + letters[i / 8 % 8] + letters[i / 64 % 8] + letters[i / 512 % 8] +
                letters[i / 4096 % 8] + (i % 13 == 0 ? ". Стл " : " ");
        if (i % 97 == 0)
            text += i % 2 ? "\n\n" : "\n";
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--list"}, {"--json", "-", "-"}}) {
        const Outcome one = command(args, text);
        const Outcome four = command(args, text, 4);
        EXPECT_EQ(four.status, one.status);
        EXPECT_EQ(four.out, one.out);
        EXPECT_GT(one.out.size(), 100000u);
    }
}

// The dictionary failing at one word (a damaged index found by a look-up), or not.
class FailingSpeller final : public check::Speller {
public:
    bool knows(std::string_view word) const override {
        if (word == "сбой")
            throw std::runtime_error("a damaged index");
        return base_.knows(word);
    }
    std::vector<std::string> suggest(std::string_view word, std::size_t max) const override {
        return base_.suggest(word, max);
    }
    bool nonStandard(std::string_view word) const override { return base_.nonStandard(word); }
    double frequency(std::string_view word) const override { return base_.frequency(word); }
    std::vector<check::NearWord> nearWords(std::string_view word, int maxCost) const override {
        return base_.nearWords(word, maxCost);
    }

private:
    FakeSpeller base_ = dictionary();
};

// A failure in a later block, whose answers are worked out on threads while the block before is
// checked: it comes out of the command as on one thread, after the same output, its threads
// ended.
TEST(CheckCommand, AFailureInALaterBlockComesOutAsOnOneThread) {
    const std::vector<std::string> letters = {"а", "б", "в", "к", "о", "с", "т", "л"};
    std::string text;
    for (std::size_t i = 0; text.size() < 300000; ++i)
        text += letters[i % 8] + letters[i / 8 % 8] + letters[i / 64 % 8] + letters[i / 512 % 8] +
                letters[i / 4096 % 8] + (i % 97 == 0 ? "\n\n" : " ");
    text += "сбой и стл\n" + text;
    std::vector<std::string> outputs;
    for (const unsigned threads : {1u, 4u}) {
        std::istringstream in(text);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_THROW(check::run(
                         {"--list"}, in, out, err,
                         [] { return std::make_unique<FailingSpeller>(); }, {}, threads),
                     std::runtime_error)
            << threads;
        outputs.push_back(out.str());
    }
    EXPECT_GT(outputs[0].size(), 10000u);
    EXPECT_EQ(outputs[1], outputs[0]);
}

TEST(CheckCommand, FilesInTurnAndFailuresNamed) {
    const std::string good = fileWith("good.txt", "стл\n");
    const std::string latin1 = fileWith("latin1.txt", "ok\nстл\ncaf\xE9\n");
    const Outcome r = command({latin1, good, "/nonexistent/file.txt"});
    EXPECT_EQ(r.status, 2);
    // Nothing of the file that is not UTF-8, the other one whole.
    EXPECT_EQ(r.out, good + ":1:1: стл: стол\n");
    EXPECT_NE(r.err.find(latin1 + ":3: the text is not valid UTF-8"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cannot read /nonexistent/file.txt: No such file or directory"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(command({testing::TempDir()}).status, 2);
}

TEST(CheckCommand, ADictionaryThatCannotOpen) {
    std::istringstream in("стл");
    std::ostringstream out;
    std::ostringstream err;
    const int status = check::run({}, in, out, err, []() -> std::unique_ptr<check::Speller> {
        throw std::runtime_error("damaged");
    });
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err.str(), "tarvel-query: cannot open the dictionary: damaged\n");
}

} // namespace
