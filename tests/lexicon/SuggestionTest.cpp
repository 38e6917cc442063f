// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/Cp1251.h"
#include "lexicon/FormIndex.h"
#include "lookup/Error.h"
#include "lexicon/FuzzyWalk.h"
#include "lexicon/HeadwordIndex.h"
#include "lexicon/SearchBudget.h"
#include "lookup/SqliteStore.h"
#include "lexicon/Suggester.h"
#include "lexicon/SlipModel.h"
#include "store/IndexFile.h"
#include "text/Cp1251Bytes.h"

#include "DamagedCopies.h"
#include "SpellingFixture.h"
#include "SqliteFixture.h"

#include <QFile>
#include <QStringList>

#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <unistd.h>

namespace {

using lexicon::Suggestion;
using Kind = lexicon::Suggestion::Kind;

std::string key(const char* utf8) {
    return cp1251::lowercaseKey(utf8);
}

std::vector<std::string> utf8(const std::vector<QString>& texts) {
    std::vector<std::string> out;
    for (const QString& t : texts)
        out.push_back(t.toStdString());
    return out;
}

QStringList qt(const std::vector<std::string>& texts) {
    QStringList out;
    for (const std::string& t : texts)
        out << QString::fromStdString(t);
    return out;
}

// A copy of an index's guide in which the root's first child names itself as its next
// sibling, as a damaged file could have it.
struct CircularGuide {
    std::vector<dawgdic::GuideUnit> units;
    dawgdic::Guide guide;
};

std::unique_ptr<CircularGuide> circularGuide(const lexicon::HeadwordIndex& index) {
    const dawgdic::Guide& sound = index.guide();
    auto damaged = std::make_unique<CircularGuide>();
    damaged->units.assign(sound.units(), sound.units() + sound.size());
    const auto first = sound.child(index.dawg().root());
    dawgdic::BaseType child = index.dawg().root();
    EXPECT_TRUE(index.dawg().Follow(static_cast<char>(first), &child));
    damaged->units[child].set_sibling(first);
    damaged->guide.Map(damaged->units.data(), dawgdic::SizeType(damaged->units.size()));
    return damaged;
}

// The slips of real misspellings, each kind once: the fitted model explains each pair by the
// slip people make, not by some dearer path of other edits.
TEST(SlipModel, ExplainsRealMisspellingsByTheSlipsPeopleMake) {
    using lexicon::Slip;
    const struct {
        const char* typed;
        const char* meant;
        std::vector<Slip> slips;
    } cases[] = {
        {"еще", "ещё", {Slip::YoAsE}},
        {"сабака", "собака", {Slip::VowelAO}},
        {"миня", "меня", {Slip::VowelEI}},
        {"десить", "десять", {Slip::VowelYa}},
        {"поет", "поэт", {Slip::VowelE}},
        {"воина", "война", {Slip::ShortI}},
        {"обьявление", "объявление", {Slip::Signs}},
        {"лотка", "лодка", {Slip::Voicing}},
        {"оцень", "очень", {Slip::Hushing}},
        {"мылый", "милый", {Slip::Vowel}},
        {"ьыл", "был", {Slip::KeyNeighbour}},
        {"дошка", "доска", {Slip::Letter}},
        {"маленкий", "маленький", {Slip::DroppedSign}},
        {"класный", "классный", {Slip::DroppedDouble}},
        {"вечром", "вечером", {Slip::DroppedVowel}},
        {"пасибо", "спасибо", {Slip::DroppedConsonant}},
        {"всетаки", "все-таки", {Slip::DroppedHyphen}},
        {"оффис", "офис", {Slip::AddedDouble}},
        {"кольяска", "коляска", {Slip::AddedSign}},
        {"бюыла", "была", {Slip::AddedNeighbour}},
        {"вдруг", "друг", {Slip::AddedLetter}},
        {"сбоака", "собака", {Slip::Swap}},
        {"береш", "берешь", {Slip::SignAfterHushing}},
        {"учится", "учиться", {Slip::TsyaForTsya}},
        {"смеёться", "смеётся", {Slip::TsyaForTsa}},
        {"исчу", "ищу", {Slip::Shch}},
        {"лутче", "лучше", {Slip::Tch}},
        {"грусно", "грустно", {Slip::Silent}},
        {"лыжы", "лыжи", {Slip::YAfterHushing}},
        {"жолтый", "жёлтый", {Slip::OAfterHushing}},
        {"богацтво", "богатство", {Slip::Ts}},
        {"красивово", "красивого", {Slip::Ogo}},
        // More than one slip, and none.
        {"вопще", "вообще", {Slip::DroppedDouble, Slip::Voicing}},
        {"ето", "это", {Slip::VowelE}},
        {"кот", "кот", {}},
    };
    const lexicon::SlipModel& model = lexicon::SlipModel::fitted();
    std::vector<bool> seen(lexicon::kSlipKinds);
    for (const auto& c : cases) {
        const lexicon::SlipModel::Alignment a = model.align(key(c.typed), key(c.meant));
        std::vector<std::string_view> got, want;
        for (const Slip s : a.slips)
            got.push_back(lexicon::slipName(s));
        int expected = 0;
        for (const Slip s : c.slips) {
            want.push_back(lexicon::slipName(s));
            expected += model.cost(s);
            seen[std::size_t(s)] = true;
        }
        EXPECT_EQ(got, want) << c.typed << " for " << c.meant;
        EXPECT_EQ(a.cost, expected) << c.typed << " for " << c.meant;
    }
    // A part typed twice over is not aligned letter by letter but found by typing it once.
    const auto once = [](const char* typed) {
        std::vector<QString> out;
        for (const std::string& k : lexicon::SlipModel::withoutRepeat(key(typed)))
            out.push_back(cp1251::decode(k));
        return out;
    };
    EXPECT_EQ(once("невозмозможно"), std::vector<QString>{QStringLiteral("невозможно")});
    EXPECT_EQ(once("процедудура"), std::vector<QString>{QStringLiteral("процедура")});
    EXPECT_EQ(once("оказалалось"), (std::vector<QString>{QStringLiteral("оказалось")}));
    EXPECT_EQ(once("кот"), std::vector<QString>{});
    seen[std::size_t(Slip::RepeatedPart)] = true;
    for (std::size_t k = 0; k < lexicon::kSlipKinds; ++k)
        EXPECT_TRUE(seen[k]) << "no case of " << lexicon::slipName(Slip(k));
    // A slip people make costs less than typing any letter for another.
    for (const Slip s : {Slip::VowelAO, Slip::SignAfterHushing, Slip::Tch, Slip::Silent,
                         Slip::YAfterHushing, Slip::TsyaForTsya})
        EXPECT_LT(model.cost(s), model.cost(Slip::Letter)) << lexicon::slipName(s);
}

// A model of round prices: every slip 12, a few that sound alike 9.
const lexicon::SlipModel& roundModel() {
    static const lexicon::SlipModel model = [] {
        lexicon::SlipModel::Costs costs;
        costs.fill(12);
        for (const lexicon::Slip s : {lexicon::Slip::VowelAO, lexicon::Slip::DroppedDouble,
                                      lexicon::Slip::TsyaForTsya, lexicon::Slip::Tch})
            costs[std::size_t(s)] = 9;
        return lexicon::SlipModel(costs);
    }();
    return model;
}

TEST(FuzzyWalk, FindsKeysWithinTheReachCheapestFirst) {
    const lexicon::HeadwordIndex index = lexicon::HeadwordIndex::build(
        utf8({QStringLiteral("собака"), QStringLiteral("сабля"), QStringLiteral("молоко"),
              QStringLiteral("корова"), QStringLiteral("кров"), QStringLiteral("учиться"),
              QStringLiteral("касса"), QStringLiteral("кот"), QStringLiteral("код"),
              QStringLiteral("кит"), QStringLiteral("лучше")}));
    auto walk = [&](const char* typed, int reach = 24) {
        std::vector<std::pair<QString, int>> out;
        for (const lexicon::FuzzyMatch& m : lexicon::fuzzyWalk(
                 index.dawg(), index.guide(), key(typed), 40, reach, nullptr, roundModel()))
            out.emplace_back(cp1251::decode(m.key), m.cost);
        return out;
    };
    using P = std::vector<std::pair<QString, int>>;
    EXPECT_EQ(walk("сабака"), (P{{QStringLiteral("собака"), 9}}));
    EXPECT_EQ(walk("сбоака"), (P{{QStringLiteral("собака"), 12}}));
    EXPECT_EQ(walk("малако"), (P{{QStringLiteral("молоко"), 18}}));
    // Slips over several letters.
    EXPECT_EQ(walk("учится"), (P{{QStringLiteral("учиться"), 9}}));
    EXPECT_EQ(walk("лутче"), (P{{QStringLiteral("лучше"), 9}}));
    EXPECT_EQ(walk("каса"), (P{{QStringLiteral("касса"), 9}}));
    // Beyond the reach.
    EXPECT_EQ(walk("сабакиии"), P{});
    EXPECT_EQ(walk("малако", 17), P{});
    // Three slips where the reach allows them.
    EXPECT_EQ(walk("малакоо", 36), (P{{QStringLiteral("молоко"), 30}}));
    // Equal prices in byte order; a key typed exactly costs nothing.
    EXPECT_EQ(walk("кот"), (P{{QStringLiteral("кот"), 0},
                              {QStringLiteral("кит"), 12},
                              {QStringLiteral("код"), 12},
                              {QStringLiteral("кров"), 24}}));
    EXPECT_EQ(walk(""), P{});
    EXPECT_EQ(walk(std::string(lexicon::kMaxTyped + 1, 'a').c_str()), P{});
}

// The walk leaves a path early when no slip can bring it within the reach: when its letter is
// none that a slip from the row above turns into, and, with the table of key tails, when more
// letters are left to type than any key below goes on for. Neither may lose a key: each near
// word is found at exactly its price and not at one less, with the table and without, and the
// table only ever shortens the walk.
TEST(FuzzyWalk, LeavesAPathEarlyOnlyWhenNoKeyBelowItIsWithinTheReach) {
    const std::vector<QString> words = {
        QStringLiteral("поэтому"),       QStringLiteral("потому"),
        QStringLiteral("собака"),        QStringLiteral("молоко"),
        QStringLiteral("учиться"),       QStringLiteral("лучше"),
        QStringLiteral("касса"),         QStringLiteral("друг"),
        QStringLiteral("ещё"),           QStringLiteral("берешь"),
        QStringLiteral("здравствуйте"),  QStringLiteral("кот"),
        QStringLiteral("котята"),        QStringLiteral("оказалось"),
        QStringLiteral("вообще"),        QStringLiteral("ищу"),
        QStringLiteral("грустно"),       QStringLiteral("богатство"),
        QStringLiteral("красивого"),     QStringLiteral("жёлтый"),
        QStringLiteral("конспецифичный")};
    const lexicon::HeadwordIndex index = lexicon::HeadwordIndex::build(utf8(words));
    const std::vector<unsigned char> tails = lexicon::keyTails(index.dawg(), index.guide());
    const lexicon::SlipModel& model = lexicon::SlipModel::fitted();
    const auto walk = [&](const std::string& typed, int reach, bool withTails,
                          lexicon::SearchBudget* budget = nullptr) {
        std::vector<std::pair<std::string, int>> out;
        for (const lexicon::FuzzyMatch& m :
             lexicon::fuzzyWalk(index.dawg(), index.guide(), typed, 40, reach, budget, model,
                                withTails ? std::span<const unsigned char>(tails)
                                          : std::span<const unsigned char>()))
            out.emplace_back(m.key, m.cost);
        return out;
    };
    const struct {
        const char* typed;
        const char* meant;
    } cases[] = {
        {"потмоу", "поэтому"},            // a letter left out, then two in the wrong order
        {"оказаолсь", "оказалось"},       // two in the wrong order near the end of a long text
        {"сабака", "собака"},             // a vowel for a vowel
        {"малако", "молоко"},             // two of them
        {"учится", "учиться"},            // a slip over several letters, its word side longer
        {"лутче", "лучше"},               // and its typed side longer
        {"береш", "берешь"},              // the sign after a hushing letter
        {"каса", "касса"},                // one of a doubled letter left out
        {"вдруг", "друг"},                // a letter added at the start
        {"еще", "ещё"},                   // е for ё
        {"здраствуйтее", "здравствуйте"}, // a silent letter and a letter typed twice
        {"котятаа", "котята"},            // a letter too many past the longest key
        // Three letters left out, then two in the wrong order at the edge of the band, where
        // the row between has no cell.
        {"специфчиный", "конспецифичный"},
        {"вопще", "вообще"},
        {"исчу", "ищу"},
        {"грусно", "грустно"},
        {"богацтво", "богатство"},
        {"красивово", "красивого"},
        {"жолтый", "жёлтый"},
    };
    for (const auto& c : cases) {
        const std::string typed = key(c.typed), meant = key(c.meant);
        const int cost = model.align(typed, meant).cost;
        const std::pair<std::string, int> found{meant, cost};
        for (const bool withTails : {false, true}) {
            const auto at = walk(typed, cost, withTails);
            EXPECT_NE(std::find(at.begin(), at.end(), found), at.end())
                << c.typed << " at " << cost << (withTails ? " with tails" : "");
            const auto below = walk(typed, cost - 1, withTails);
            EXPECT_TRUE(std::none_of(below.begin(), below.end(),
                                     [&](const auto& m) { return m.first == meant; }))
                << c.typed << " below " << cost << (withTails ? " with tails" : "");
        }
        // Over the whole reach a walk may have, the same keys, in fewer steps.
        const int far = 3 * model.dearest();
        lexicon::SearchBudget plain, pruned;
        EXPECT_EQ(walk(typed, far, true, &pruned), walk(typed, far, false, &plain)) << c.typed;
        EXPECT_LE(pruned.used(), plain.used()) << c.typed;
        // The DAWG read where the index's bytes lie walks to the same keys at the same prices,
        // in the same steps.
        lexicon::SearchBudget stored;
        std::vector<std::pair<std::string, int>> inPlace;
        for (const lexicon::FuzzyMatch& m :
             lexicon::fuzzyWalk(index.storedDawg(), typed, 40, far, &stored, model, tails))
            inPlace.emplace_back(m.key, m.cost);
        EXPECT_EQ(inPlace, walk(typed, far, true)) << c.typed;
        EXPECT_EQ(stored.used(), pruned.used()) << c.typed;
    }
    EXPECT_EQ(lexicon::keyTails(index.storedDawg()), tails);
}

// How far the keys below each node of a DAWG go on; a guide that chains siblings in a circle
// leaves no bound where it is read.
TEST(FuzzyWalk, KnowsHowFarTheKeysBelowANodeGoOn) {
    const lexicon::HeadwordIndex index = lexicon::HeadwordIndex::build(
        utf8({QStringLiteral("кот"), QStringLiteral("кота"), QStringLiteral("котята"),
              QStringLiteral("кит"), QStringLiteral("ум")}));
    const std::vector<unsigned char> tails = lexicon::keyTails(index.dawg(), index.guide());
    ASSERT_EQ(tails.size(), std::size_t(index.dawg().size()));
    const auto tailOf = [&](const char* prefix) {
        dawgdic::BaseType node = index.dawg().root();
        const std::string k = key(prefix);
        EXPECT_TRUE(index.dawg().Follow(k.data(), dawgdic::SizeType(k.size()), &node)) << prefix;
        return int(tails[node]);
    };
    const struct {
        const char* prefix;
        int tail;
    } cases[] = {{"", 6},       {"к", 5},  {"ко", 4},  {"кот", 3}, {"котя", 2},
                 {"котята", 0}, {"ки", 1}, {"кит", 0}, {"у", 1},   {"ум", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(tailOf(c.prefix), c.tail) << c.prefix;

    const auto damaged = circularGuide(index);
    const dawgdic::Guide& circular = damaged->guide;
    const std::vector<unsigned char> unbounded = lexicon::keyTails(index.dawg(), circular);
    EXPECT_EQ(unbounded[index.dawg().root()], lexicon::kLongestTail);
    // A walk over it with them ends as the walk without them does.
    lexicon::SearchBudget budget(100'000);
    (void)lexicon::fuzzyWalk(index.dawg(), circular, key("кат"), 40, 200, &budget,
                             lexicon::SlipModel::fitted(), unbounded);
    EXPECT_TRUE(budget.exhausted());
}

// A damaged guide that chains a node's siblings in a circle, and a budget that runs out: every
// walk ends, with what it found by then.
TEST(FuzzyWalk, EndsOnACircleOfSiblingsAndWhenItsBudgetIsSpent) {
    const lexicon::HeadwordIndex index =
        lexicon::HeadwordIndex::build(utf8({QStringLiteral("собака"), QStringLiteral("сабля"),
                                            QStringLiteral("кот"), QStringLiteral("кит")}));
    const dawgdic::Guide& sound = index.guide();
    const auto damaged = circularGuide(index);
    const dawgdic::Guide& circular = damaged->guide;

    lexicon::SearchBudget budget(100'000);
    (void)lexicon::fuzzyWalk(index.dawg(), circular, key("сабака"), 40, 200, &budget);
    EXPECT_TRUE(budget.exhausted());
    // The default budget ends it too.
    (void)lexicon::fuzzyWalk(index.dawg(), circular, key("кат"), 40, 200);

    // On the sound guide a few steps find less than enough do.
    lexicon::SearchBudget few(3);
    EXPECT_TRUE(lexicon::fuzzyWalk(index.dawg(), sound, key("сабака"), 40, 40, &few).empty());
    EXPECT_TRUE(few.exhausted());
    lexicon::SearchBudget enough;
    EXPECT_EQ(lexicon::fuzzyWalk(index.dawg(), sound, key("сабака"), 40, 40, &enough).size(), 1u);
    EXPECT_FALSE(enough.exhausted());
}

TEST(HeadwordIndex, KeepsEveryHeadwordOfAKey) {
    const lexicon::HeadwordIndex index = lexicon::HeadwordIndex::build(
        utf8({QStringLiteral("орёл"), QStringLiteral("Орёл"), QStringLiteral("орёл"),
              QStringLiteral("ёж"), QStringLiteral("日本")}));
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(qt(index.find("ОРЁЛ")),
              (QStringList{QStringLiteral("орёл"), QStringLiteral("Орёл")}));
    EXPECT_EQ(qt(index.find("ёж")), QStringList{QStringLiteral("ёж")});
    EXPECT_EQ(qt(index.find("еж")), QStringList{});
    EXPECT_EQ(qt(index.find("日本")), QStringList{});
    EXPECT_TRUE(lexicon::HeadwordIndex().find("ёж").empty());
}

// The index a dictionary file keeps is the index built from its headwords; a file without one
// has it built, and a stored one that is damaged is refused with the file's name.
TEST(HeadwordIndex, IsReadFromTheFileOrBuiltFromItsHeadwords) {
    const SpellingFixture stored; // written by the dictionary tool's writer
    SqliteFixture plain;
    plain.volume("a", {"Аист", "аист"});
    plain.volume("ya", {"яблоко"});
    ASSERT_NE(store::IndexFile(stored.path().toStdString()).readWhole("headword_index"), nullptr);
    EXPECT_EQ(store::IndexFile(plain.path().toStdString()).readWhole("headword_index"), nullptr);

    const lexicon::HeadwordIndex fromFile =
        lexicon::HeadwordIndex::load(stored.path().toStdString());
    EXPECT_EQ(fromFile.blob(),
              lexicon::HeadwordIndex::build(utf8(SpellingFixture::headwords())).blob());
    EXPECT_EQ(qt(fromFile.find("москва")), QStringList{QStringLiteral("Москва")});
    const lexicon::HeadwordIndex built = lexicon::HeadwordIndex::load(plain.path().toStdString());
    EXPECT_EQ(qt(built.find("АИСТ")),
              (QStringList{QStringLiteral("аист"), QStringLiteral("Аист")}));
    EXPECT_EQ(built.size(), 2u);

    plain.exec({"CREATE TABLE headword_index(data BLOB NOT NULL)",
                "INSERT INTO headword_index VALUES(x'5448493100000000')"});
    try {
        lexicon::HeadwordIndex::load(plain.path().toStdString());
        ADD_FAILURE() << "a damaged index was loaded";
    } catch (const store::FileError& e) {
        EXPECT_NE(std::string(e.what()).find(plain.path().toStdString()), std::string::npos)
            << e.what();
    }
}

// An index of many rows is read where it lies in the file; the file cut short while it is
// read there leaves look-ups and suggestions that find less, or nothing, and never fault.
TEST(HeadwordIndex, ReadInTheFileItOutlivesTheFileCutShort) {
    SqliteFixture plain;
    // Words of letters drawn at random: a DAWG of them shares little, and takes many rows.
    std::vector<std::string> words{"котик7"};
    std::uint32_t seed = 7;
    for (int i = 0; i < 4000; ++i) {
        std::string w;
        for (int n = 0; n < 8; ++n) {
            seed = seed * 1664525u + 1013904223u;
            w += cp1251::toUtf8(std::string(1, char(0xE0 + (seed >> 24) % 32)));
        }
        words.push_back(w);
    }
    plain.volume("k", {"котик7"});
    const std::string blob = lexicon::HeadwordIndex::build(words).blob();
    ASSERT_GT(blob.size(), 3 * store::kIndexPart);
    plain.exec("CREATE TABLE headword_index(data BLOB NOT NULL)");
    for (std::size_t at = 0; at < blob.size(); at += store::kIndexPart)
        plain.exec(
            "INSERT INTO headword_index VALUES(x'" +
            QByteArray::fromStdString(blob.substr(at, store::kIndexPart)).toHex().toStdString() +
            "')");
    const lexicon::HeadwordIndex index = lexicon::HeadwordIndex::load(plain.path().toStdString());
    EXPECT_EQ(index.blob(), blob);
    EXPECT_EQ(index.find("КОТИК7"), std::vector<std::string>{"котик7"});
    const lexicon::Suggester suggester(index, lexicon::FormIndex());
    EXPECT_FALSE(suggester.suggest("котек7").lines.empty());
    ASSERT_EQ(::truncate(QFile::encodeName(plain.path()).constData(), 4096), 0);
    for (const std::string& w : {words[0], words[1], words.back()})
        (void)index.find(w);
    for (const std::string& typed : {std::string("котек7"), words[2], words[3] + "а"})
        (void)suggester.suggest(typed);
}

// Every cut and every flipped byte of a stored index either loads into an index whose
// look-ups stay inside it or fails with store::FileError; the sanitizer build checks "inside".
TEST(HeadwordIndex, ADamagedBlobFailsWithAnErrorOrStaysSafe) {
    const lexicon::HeadwordIndex sound =
        lexicon::HeadwordIndex::build(utf8(SpellingFixture::headwords()));
    const QByteArray blob(sound.blob().data(), qsizetype(sound.blob().size()));
    const auto probe = [](const QByteArray& damaged) {
        try {
            const lexicon::HeadwordIndex index = lexicon::HeadwordIndex::fromBlob(
                std::string_view(damaged.constData(), std::size_t(damaged.size())));
            for (const char* word : {"москва", "ёж", "точный", "кот"})
                (void)index.find(word);
            for (int value = -1; value < 20; ++value)
                (void)index.headwords("abc", value);
            (void)lexicon::fuzzyWalk(index.dawg(), index.guide(), key("сабака"), 40, 200);
            (void)lexicon::fuzzyWalk(index.dawg(), index.guide(), key("сабака"), 40, 200, nullptr,
                                     lexicon::SlipModel::fitted(),
                                     lexicon::keyTails(index.dawg(), index.guide()));
        } catch (const store::FileError&) {
        }
    };
    forEachDamagedCopy(blob, probe);
    EXPECT_THROW(lexicon::HeadwordIndex::fromBlob(blob.left(blob.size() - 4).toStdString()),
                 store::FileError);
    EXPECT_THROW(lexicon::HeadwordIndex::fromBlob((QByteArray("THI2") + blob.mid(4)).toStdString()),
                 store::FileError);
}

class SuggesterTest : public ::testing::Test {
protected:
    static const lexicon::Suggester& suggester() {
        static const lexicon::Suggester s(
            lexicon::HeadwordIndex::build(utf8(SpellingFixture::headwords())),
            lexicon::FormIndex::fromBlob(SpellingFixture::formIndexBlob().toStdString()));
        return s;
    }
    static QStringList shown(const QString& text, bool* miss = nullptr) {
        QStringList lines;
        const lexicon::Suggester::Answer answer = suggester().suggest(text.toStdString());
        for (const Suggestion& s : answer.lines)
            lines << QString::fromStdString(s.display(text.toStdString()));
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
        // A headword typed in full needs nothing.
        {"собака", false, {}},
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

// A text that only begins a headword is no word: taken as a whole word (the query tool, the
// window once typing pauses) it is offered what it may have meant; while it is being typed,
// nothing, since the list has found what the user is typing.
TEST_F(SuggesterTest, OffersAWholeWordWhatATextThatBeginsAHeadwordMayMean) {
    using TextIs = lexicon::Suggester::TextIs;
    const lexicon::Suggester::Answer whole = suggester().suggest("сабл");
    EXPECT_FALSE(whole.miss);
    EXPECT_EQ(whole.via, lexicon::Resolution::Via::Prefix);
    ASSERT_FALSE(whole.lines.empty());
    EXPECT_EQ(whole.lines[0].headword, "сабля");
    const lexicon::Suggester::Answer typing =
        suggester().suggest("сабл", nullptr, TextIs::BeingTyped);
    EXPECT_FALSE(typing.miss);
    EXPECT_TRUE(typing.lines.empty());
    // A miss is a miss however it is taken.
    EXPECT_EQ(suggester().suggest("сабака", nullptr, TextIs::BeingTyped).lines,
              suggester().suggest("сабака").lines);
}

// A text longer than any word is offered nothing at once (its ё-spellings alone were a search
// a letter); a search called off from another thread ends at its next step.
TEST_F(SuggesterTest, BoundsItsWorkAndStopsWhenCalledOff) {
    for (const std::size_t length : {lexicon::Suggester::kMaxWordLength + 1, std::size_t(65535)}) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += "е";
        EXPECT_TRUE(suggester().suggest(text).lines.empty()) << length;
    }

    std::atomic<bool> calledOff{true};
    lexicon::SearchBudget stopped(lexicon::SearchBudget::kDefaultSteps, &calledOff);
    EXPECT_TRUE(suggester().suggest("сабака", &stopped).lines.empty());
    calledOff = false;
    lexicon::SearchBudget going(lexicon::SearchBudget::kDefaultSteps, &calledOff);
    EXPECT_EQ(suggester().suggest("сабака", &going).lines.size(), 1u);
}

TEST_F(SuggesterTest, ChoosingALinePutsItsHeadword) {
    const std::vector<Suggestion> lines = suggester().suggest("москвы").lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].kind, Kind::Form);
    EXPECT_EQ(lines[0].headword, "Москва");
}

TEST(Suggester, ShowsAtMostSevenLinesEachHeadwordOnce) {
    std::vector<std::string> words;
    for (const char16_t c : std::u16string_view(u"абвгдежзиклмнопрстуфхцчшщэюя"))
        words.push_back((QStringLiteral("ко") + QChar(c)).toStdString());
    const lexicon::Suggester s(lexicon::HeadwordIndex::build(words), lexicon::FormIndex());
    const std::vector<Suggestion> lines = s.suggest("коё").lines;
    EXPECT_EQ(lines.size(), std::size_t(lexicon::Suggester::kMaxLines));
    std::vector<std::string> seen;
    for (const Suggestion& l : lines) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), l.headword), 0);
        seen.push_back(l.headword);
    }
}

TEST(Suggester, LoadsTheFormIndexOfTheDefaultDictionaryWhenTheFileHasNone) {
    SpellingFixture withForms;
    SqliteFixture plain;
    plain.volume("p", {"писать"});
    const lexicon::Suggester own = lexicon::Suggester::load(plain.path().toStdString());
    EXPECT_TRUE(own.forms().empty());
    const lexicon::Suggester borrowed =
        lexicon::Suggester::load(plain.path().toStdString(), withForms.path().toStdString());
    ASSERT_FALSE(borrowed.forms().empty());
    // Only the user's headwords are offered.
    const auto lines = borrowed.suggest("пишущего").lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].headword, "писать");
    EXPECT_TRUE(borrowed.suggest("ежа").lines.empty());
}

} // namespace
