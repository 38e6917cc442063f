// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/Cp1251.h"
#include "lookup/Error.h"
#include "lexicon/FormIndex.h"
#include "lexicon/FuzzyWalk.h"
#include "lexicon/HeadwordIndex.h"
#include "lexicon/SearchBudget.h"
#include "lookup/SqliteStore.h"
#include "lexicon/Suggester.h"
#include "lexicon/SuggestionService.h"
#include "lexicon/TypoCost.h"

#include "DamagedCopies.h"
#include "SpellingFixture.h"
#include "SqliteFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using lexicon::Suggestion;
using Kind = lexicon::Suggestion::Kind;

unsigned char b(char16_t ch) {
    return cp1251::fromUnicode(ch);
}

std::string key(const char* utf8) {
    return lexicon::dawgKey(QString::fromUtf8(utf8));
}

TEST(TypoCost, TypicalSlipsCostLessThanOtherEdits) {
    using namespace typo_cost;
    const struct {
        char16_t typed, meant;
        int cost;
    } substitutions[] = {
        {u'а', u'а', 0},        {u'и', u'е', kSlip},    {u'а', u'о', kSlip},
        {u'е', u'ё', kSlip},    {u'ъ', u'ь', kSlip},    {u'ц', u'й', kKeySlip},
        {u'ф', u'ы', kKeySlip}, {u'я', u'ф', kKeySlip}, {u'л', u'б', kKeySlip},
        {u'а', u'б', kEdit},    {u'й', u'ъ', kEdit},    {u'я', u'ю', kEdit},
    };
    for (const auto& s : substitutions)
        EXPECT_EQ(substitute(b(s.typed), b(s.meant)), s.cost)
            << QString(QChar(s.typed)).toStdString() << " for "
            << QString(QChar(s.meant)).toStdString();

    // The word has a letter the text lacks.
    EXPECT_EQ(insert(key("учиться"), 4), kSlip); // ь of -ться
    EXPECT_EQ(insert(key("касса"), 3), kSlip);   // the second с
    EXPECT_EQ(insert(key("касса"), 2), kEdit);   // the first, before its twin is known
    EXPECT_EQ(insert(key("кот"), 1), kEdit);
    // The text has a letter the word lacks.
    EXPECT_EQ(remove(key("учитьса"), 4), kSlip);
    EXPECT_EQ(remove(key("калосса"), 4), kSlip);
    EXPECT_EQ(remove(key("калосса"), 5), kSlip);
    EXPECT_EQ(remove(key("коот"), 1), kEdit); // a doubled vowel is no doubled consonant
}

TEST(FuzzyWalk, FindsKeysWithinTwoEditsCheapestFirst) {
    const lexicon::HeadwordIndex index = lexicon::HeadwordIndex::build(
        {QStringLiteral("собака"), QStringLiteral("сабля"), QStringLiteral("молоко"),
         QStringLiteral("корова"), QStringLiteral("кров"), QStringLiteral("учиться"),
         QStringLiteral("касса"), QStringLiteral("кот"), QStringLiteral("код"),
         QStringLiteral("кит")});
    auto walk = [&](const char* typed) {
        std::vector<std::pair<QString, int>> out;
        for (const lexicon::FuzzyMatch& m :
             lexicon::fuzzyWalk(index.dawg(), index.guide(), key(typed)))
            out.emplace_back(cp1251::decode(m.key), m.cost);
        return out;
    };
    using P = std::vector<std::pair<QString, int>>;
    using namespace typo_cost;
    EXPECT_EQ(walk("сабака"), (P{{QStringLiteral("собака"), kSlip}}));
    EXPECT_EQ(walk("сбоака"), (P{{QStringLiteral("собака"), kSwap}}));
    EXPECT_EQ(walk("малако"), (P{{QStringLiteral("молоко"), 2 * kSlip}}));
    EXPECT_EQ(walk("учится"), (P{{QStringLiteral("учиться"), kSlip}}));
    EXPECT_EQ(walk("каса"), (P{{QStringLiteral("касса"), kSlip}}));
    // Three edits are too many.
    EXPECT_EQ(walk("сабакиии"), P{});
    // Equal prices in byte order; a key typed exactly costs nothing.
    EXPECT_EQ(walk("кот"), (P{{QStringLiteral("кот"), 0},
                              {QStringLiteral("кит"), kEdit},
                              {QStringLiteral("код"), kEdit},
                              {QStringLiteral("кров"), 2 * kEdit}}));
    EXPECT_EQ(walk(""), P{});
    EXPECT_EQ(walk(std::string(lexicon::kMaxTyped + 1, 'a').c_str()), P{});
}

// A damaged guide that chains a node's siblings in a circle, and a budget that runs out: every
// walk ends, with what it found by then.
TEST(FuzzyWalk, EndsOnACircleOfSiblingsAndWhenItsBudgetIsSpent) {
    const lexicon::HeadwordIndex index =
        lexicon::HeadwordIndex::build({QStringLiteral("собака"), QStringLiteral("сабля"),
                                       QStringLiteral("кот"), QStringLiteral("кит")});
    const dawgdic::Guide& sound = index.guide();
    std::vector<dawgdic::GuideUnit> units(sound.units(), sound.units() + sound.size());
    // The root's first child names itself as its next sibling.
    const auto first = sound.child(index.dawg().root());
    dawgdic::BaseType child = index.dawg().root();
    ASSERT_TRUE(index.dawg().Follow(static_cast<char>(first), &child));
    units[child].set_sibling(first);
    dawgdic::Guide circular;
    circular.Map(units.data(), dawgdic::SizeType(units.size()));

    lexicon::SearchBudget budget(100'000);
    (void)lexicon::fuzzyWalk(index.dawg(), circular, key("сабака"), 40, typo_cost::kMaxCost,
                             &budget);
    EXPECT_TRUE(budget.exhausted());
    // The default budget ends it too.
    (void)lexicon::fuzzyWalk(index.dawg(), circular, key("кат"));

    // On the sound guide a few steps find less than enough do.
    lexicon::SearchBudget few(3);
    EXPECT_TRUE(
        lexicon::fuzzyWalk(index.dawg(), sound, key("сабака"), 40, typo_cost::kMaxCost, &few)
            .empty());
    EXPECT_TRUE(few.exhausted());
    lexicon::SearchBudget enough;
    EXPECT_EQ(
        lexicon::fuzzyWalk(index.dawg(), sound, key("сабака"), 40, typo_cost::kMaxCost, &enough)
            .size(),
        1u);
    EXPECT_FALSE(enough.exhausted());
}

TEST(HeadwordIndex, KeepsEveryHeadwordOfAKey) {
    const lexicon::HeadwordIndex index = lexicon::HeadwordIndex::build(
        {QStringLiteral("орёл"), QStringLiteral("Орёл"), QStringLiteral("орёл"),
         QStringLiteral("ёж"), QStringLiteral("日本")});
    EXPECT_EQ(index.size(), 2);
    EXPECT_EQ(index.find(u"ОРЁЛ"), (QStringList{QStringLiteral("орёл"), QStringLiteral("Орёл")}));
    EXPECT_EQ(index.find(u"ёж"), QStringList{QStringLiteral("ёж")});
    EXPECT_EQ(index.find(u"еж"), QStringList{});
    EXPECT_EQ(index.find(u"日本"), QStringList{});
    EXPECT_TRUE(lexicon::HeadwordIndex().find(u"ёж").isEmpty());
}

// The index a dictionary file keeps is the index built from its headwords; a file without one
// has it built, and a stored one that is damaged is refused with the file's name.
TEST(HeadwordIndex, IsReadFromTheFileOrBuiltFromItsHeadwords) {
    const SpellingFixture stored; // written by the dictionary tool's writer
    SqliteFixture plain;
    plain.volume("a", {"Аист", "аист"});
    plain.volume("ya", {"яблоко"});
    ASSERT_FALSE(lookup::sqlite_store::readIndexBlob(stored.path(), "headword_index").isEmpty());
    EXPECT_TRUE(lookup::sqlite_store::readIndexBlob(plain.path(), "headword_index").isEmpty());

    const lexicon::HeadwordIndex fromFile = lexicon::HeadwordIndex::load(stored.path());
    EXPECT_EQ(fromFile.blob(), lexicon::HeadwordIndex::build(SpellingFixture::headwords()).blob());
    EXPECT_EQ(fromFile.find(u"москва"), QStringList{QStringLiteral("Москва")});
    const lexicon::HeadwordIndex built = lexicon::HeadwordIndex::load(plain.path());
    EXPECT_EQ(built.find(u"АИСТ"), (QStringList{QStringLiteral("аист"), QStringLiteral("Аист")}));
    EXPECT_EQ(built.size(), 2);

    plain.exec({"CREATE TABLE headword_index(data BLOB NOT NULL)",
                "INSERT INTO headword_index VALUES(x'5448493100000000')"});
    try {
        lexicon::HeadwordIndex::load(plain.path());
        ADD_FAILURE() << "a damaged index was loaded";
    } catch (const lookup::Error& e) {
        EXPECT_TRUE(e.message().contains(plain.path())) << e.message().toStdString();
    }
}

// Every cut and every flipped byte of a stored index either loads into an index whose
// look-ups stay inside it or fails with lookup::Error; the sanitizer build checks "inside".
TEST(HeadwordIndex, ADamagedBlobFailsWithAnErrorOrStaysSafe) {
    const QByteArray blob = lexicon::HeadwordIndex::build(SpellingFixture::headwords()).blob();
    const auto probe = [](const QByteArray& damaged) {
        try {
            const lexicon::HeadwordIndex index = lexicon::HeadwordIndex::fromBlob(damaged);
            for (const char16_t* word : {u"москва", u"ёж", u"точный", u"кот"})
                (void)index.find(word);
            for (int value = -1; value < 20; ++value)
                (void)index.headwords("abc", value);
            (void)lexicon::fuzzyWalk(index.dawg(), index.guide(), key("сабака"));
        } catch (const lookup::Error&) {
        }
    };
    forEachDamagedCopy(blob, probe);
    EXPECT_THROW(lexicon::HeadwordIndex::fromBlob(blob.left(blob.size() - 4)), lookup::Error);
    EXPECT_THROW(lexicon::HeadwordIndex::fromBlob(QByteArray("THI2") + blob.mid(4)), lookup::Error);
}

TEST(SqliteStore, ReadsTheHeadwordsOfEveryVolumeThatCanBeRead) {
    SqliteFixture db;
    db.volume("a", {"абажур", "аббат"});
    db.volume("ya", {"яблоко"});
    db.exec({"INSERT INTO a VALUES(NULL, 'null headword')",
             "CREATE TABLE b(baza TEXT)", // no headword field: passed over
             "CREATE TABLE other(ogl TEXT)", "INSERT INTO other VALUES('чужой')"});
    std::vector<QString> words = lookup::sqlite_store::readHeadwords(db.path());
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<QString>{QStringLiteral("абажур"), QStringLiteral("аббат"),
                                           QStringLiteral("яблоко")}));
    EXPECT_THROW(lookup::sqlite_store::readHeadwords(db.dir() + QStringLiteral("/none.sqlite")),
                 lookup::Error);
}

class SuggesterTest : public ::testing::Test {
protected:
    static const lexicon::Suggester& suggester() {
        static const lexicon::Suggester s(
            lexicon::HeadwordIndex::build(SpellingFixture::headwords()),
            lexicon::FormIndex::fromBlob(SpellingFixture::formIndexBlob()));
        return s;
    }
    static QStringList shown(const QString& text, bool* miss = nullptr) {
        QStringList lines;
        const lexicon::Suggester::Answer answer = suggester().suggest(text);
        for (const Suggestion& s : answer.lines)
            lines << s.display(text);
        if (miss)
            *miss = answer.miss;
        return lines;
    }
};

// A miss is judged over the whole dictionary: a text that begins no headword and is no word
// form. Only a miss is offered near words; a form its headwords, a headword its ё-spelling.
TEST_F(SuggesterTest, OffersFormsYoSpellingsAndNearWordsByWhatTheTextIs) {
    const struct {
        const char* text;
        bool miss;
        QStringList lines;
    } cases[] = {
        // A form, with its labels.
        {"пишущего", false, {QStringLiteral("пишущего → писать, прич. действ. наст., род. ед.")}},
        {"ПИШУ", false, {QStringLiteral("ПИШУ → писать, наст. 1 л. ед.")}},
        // The dictionary's own spelling of the headword.
        {"москвы", false, {QStringLiteral("москвы → Москва, сущ., род. ед.")}},
        // A form of a headword the volumes lack is no find, and nothing near it is either.
        {"летаю", true, {}},
        // A form that also begins a headword (точность) is still a form.
        {"точно", false, {QStringLiteral("точно → точный, кр. прил. ср. ед.")}},
        // е standing for ё: the headword and the form.
        {"еж", false, {QStringLiteral("еж → ёж")}},
        {"ежа", false, {QStringLiteral("ежа → ёж, сущ., род. ед.")}},
        // A headword typed in full needs nothing, nor a text that only begins one.
        {"собака", false, {}},
        {"сабл", false, {}},
        // A miss: the words near it.
        {"сабака", true, {QStringLiteral("собака")}},
        // A near form leads to its headword.
        {"пишушего", true, {QStringLiteral("пишущего → писать")}},
        {"карова", true, {QStringLiteral("корова")}},
        {"xyz", true, {}},
        {"", true, {}},
    };
    for (const auto& c : cases) {
        bool miss = !c.miss;
        EXPECT_EQ(shown(QString::fromUtf8(c.text), &miss), c.lines) << c.text;
        EXPECT_EQ(miss, c.miss) << c.text;
    }
}

// A text longer than any word is offered nothing at once (its ё-spellings alone were a search
// a letter); a search called off from another thread ends at its next step.
TEST_F(SuggesterTest, BoundsItsWorkAndStopsWhenCalledOff) {
    for (const qsizetype length : {lexicon::Suggester::kMaxWordLength + 1, qsizetype(65535)})
        EXPECT_TRUE(suggester().suggest(QString(length, u'е')).lines.empty()) << length;

    std::atomic<bool> calledOff{true};
    lexicon::SearchBudget stopped(lexicon::SearchBudget::kDefaultSteps, &calledOff);
    EXPECT_TRUE(suggester().suggest(QStringLiteral("сабака"), &stopped).lines.empty());
    calledOff = false;
    lexicon::SearchBudget going(lexicon::SearchBudget::kDefaultSteps, &calledOff);
    EXPECT_EQ(suggester().suggest(QStringLiteral("сабака"), &going).lines.size(), 1u);
    // "е" with a combining diaeresis is "ё".
    EXPECT_EQ(shown(QString::fromUtf16(u"е\u0308жа")), shown(QStringLiteral("ёжа")));
}

TEST_F(SuggesterTest, ChoosingALinePutsItsHeadword) {
    const std::vector<Suggestion> lines = suggester().suggest(QStringLiteral("москвы")).lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].kind, Kind::Form);
    EXPECT_EQ(lines[0].headword, QStringLiteral("Москва"));
}

TEST(Suggester, ShowsAtMostSevenLinesEachHeadwordOnce) {
    std::vector<QString> words;
    for (const char16_t c : std::u16string_view(u"абвгдежзиклмнопрстуфхцчшщэюя"))
        words.push_back(QStringLiteral("ко") + QChar(c));
    const lexicon::Suggester s(lexicon::HeadwordIndex::build(words), lexicon::FormIndex());
    const std::vector<Suggestion> lines = s.suggest(QStringLiteral("коё")).lines;
    EXPECT_EQ(lines.size(), std::size_t(lexicon::Suggester::kMaxLines));
    QStringList seen;
    for (const Suggestion& l : lines) {
        EXPECT_FALSE(seen.contains(l.headword));
        seen << l.headword;
    }
}

TEST(Suggester, LoadsTheFormIndexOfTheDefaultDictionaryWhenTheFileHasNone) {
    SpellingFixture withForms;
    SqliteFixture plain;
    plain.volume("p", {"писать"});
    const lexicon::Suggester own = lexicon::Suggester::load(plain.path());
    EXPECT_TRUE(own.forms().empty());
    const lexicon::Suggester borrowed = lexicon::Suggester::load(plain.path(), withForms.path());
    ASSERT_FALSE(borrowed.forms().empty());
    // Only the user's headwords are offered.
    const auto lines = borrowed.suggest(QStringLiteral("пишущего")).lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].headword, QStringLiteral("писать"));
    EXPECT_TRUE(borrowed.suggest(QStringLiteral("ежа")).lines.empty());
}

TEST(SuggestionService, AnswersOnlyTheNewestRequest) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    lexicon::SuggestionService service([] {
        // A slow load, during which the requests below overtake each other.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return lexicon::Suggester(lexicon::HeadwordIndex::build(SpellingFixture::headwords()),
                                  lexicon::FormIndex());
    });
    std::vector<std::pair<quint64, QString>> answers;
    QObject::connect(&service, &lexicon::SuggestionService::ready,
                     [&](quint64 serial, const QString& text, const lexicon::Suggester::Answer&) {
                         answers.emplace_back(serial, text);
                     });
    service.request(1, QStringLiteral("с"));
    service.request(2, QStringLiteral("са"));
    service.request(3, QStringLiteral("сабака"));
    QElapsedTimer timer;
    timer.start();
    while (answers.empty() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (std::pair<quint64, QString>{3, QStringLiteral("сабака")}));
}

} // namespace
