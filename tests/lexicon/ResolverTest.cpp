// SPDX-License-Identifier: GPL-3.0-or-later
// What a typed word is, over the whole dictionary: its headword, the headwords it is a form of
// in the order of the figures, a prefix, or nothing.
#include "FormIndexWriter.h"
#include "lexicon/FormIndex.h"
#include "lexicon/FormIndexFormat.h"
#include "lexicon/HeadwordIndex.h"
#include "lexicon/Resolver.h"
#include "lexicon/Suggester.h"
#include "lookup/Cp1251.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using lexicon::Resolution;
using Via = lexicon::Resolution::Via;
using form_index::WordClass;

std::string cp(const char* utf8) {
    return cp1251::encode(QString::fromUtf8(utf8));
}

struct Lexeme {
    const char* headword; // as the volumes spell it; the lemma is its lowercase
    WordClass kind;
    double ipm;                                             // how common the lemma is; 0: unlisted
    std::vector<std::pair<const char*, const char*>> forms; // the lemma's first
};

// A few lexemes that show each rule: forms that begin longer headwords (мне, Мневники), single
// letters that are headwords and abbreviations, twins of case, е for ё in forms, ambiguous forms
// told apart by the corpus (моя) or by how common the lemmas are (стали).
const std::vector<Lexeme>& lexemes() {
    static const std::vector<Lexeme> all = {
        {"я", WordClass::Pronoun, 15000, {{"я", "мест., им. ед."}, {"мне", "мест., дат. ед."}}},
        {"идти", WordClass::Verb, 1000, {{"идти", "инф."}, {"идёт", "гл., 3 л. ед. наст."}}},
        {"мой",
         WordClass::PronounAdjective,
         1992,
         {{"мой", "мест. прил."}, {"моя", "мест. прил., ж. р."}}},
        {"мыть", WordClass::Verb, 21, {{"мыть", "инф."}, {"моя", "деепр. наст."}}},
        {"стать", WordClass::Verb, 1656, {{"стать", "инф."}, {"стали", "гл., мн. прош."}}},
        {"сталь", WordClass::Noun, 27, {{"сталь", "сущ., им. ед."}, {"стали", "сущ., род. ед."}}},
        {"секунда",
         WordClass::Noun,
         100,
         {{"секунда", "сущ., им. ед."}, {"с", "сущ., им. ед., сокр."}}},
        // им: a form of a rare lemma and the abbreviation of a far commoner one.
        {"имя", WordClass::Noun, 5000, {{"имя", "сущ., им. ед."}, {"им", "сущ., род. ед., сокр."}}},
        {"они", WordClass::Pronoun, 100, {{"они", "мест., им. мн."}, {"им", "мест., дат. мн."}}},
        {"Машин",
         WordClass::Noun,
         0,
         {{"машин", "сущ., им. ед., фам."}, {"машины", "сущ., им. мн., фам."}}},
        {"машина",
         WordClass::Noun,
         580,
         {{"машина", "сущ., им. ед."}, {"машины", "сущ., род. ед."}}},
    };
    return all;
}

std::vector<std::string> headwords() {
    return {"Мневники", "я",      "в",     "с",   "по",   "любовь", "Любовь",
            "ёж",       "еж",     "идти",  "мой", "мыть", "стать",  "сталь",
            "секунда",  "машина", "Машин", "имя", "они"};
}

QByteArray formIndex() {
    FormIndexWriter w;
    std::map<std::string, std::vector<std::pair<quint32, quint16>>> forms;
    std::vector<unsigned char> classes;
    std::map<std::string, quint16> labelOf;
    for (const Lexeme& l : lexemes()) {
        std::vector<FormIndexWriter::Form> paradigm;
        for (const auto& [form, label] : l.forms) {
            const quint16 id = w.label(QString::fromUtf8(label));
            labelOf[std::string(form) + '\t' + l.headword] = id;
            paradigm.push_back({w.affix(cp(form)), id, w.affix("")});
        }
        const quint32 p = w.addParadigm(paradigm);
        classes.push_back(static_cast<unsigned char>(l.kind));
        for (std::size_t i = 0; i < l.forms.size(); ++i)
            forms[cp(l.forms[i].first)].emplace_back(p, quint16(i));
        const std::string lemma = cp(l.forms.front().first);
        if (QString::fromUtf8(l.headword) != QString::fromUtf8(l.forms.front().first))
            w.addSpelling(lemma, p, QString::fromUtf8(l.headword));
        if (l.ipm > 0) {
            std::string key(1, form_index::kLemmaFrequency);
            key += lemma;
            key.push_back(form_index::kSeparator);
            key.push_back(static_cast<char>(l.kind));
            w.addFigure(key, quint32(l.ipm * 100));
        }
    }
    // The corpus reads моя as мой almost always, never as мыть's gerund.
    std::string share = cp("моя");
    share.push_back(form_index::kSeparator);
    form_index::appendLabelId(share, labelOf["моя\tмой"]);
    w.addFigure(share, 991596);
    share = cp("моя");
    share.push_back(form_index::kSeparator);
    form_index::appendLabelId(share, labelOf["моя\tмыть"]);
    w.addFigure(share, 8403);
    w.setClasses(classes);
    for (auto& [form, readings] : forms)
        w.addForm(form, readings);
    return w.finish();
}

class ResolverTest : public ::testing::Test {
protected:
    static const lexicon::HeadwordIndex& words() {
        static const lexicon::HeadwordIndex index = lexicon::HeadwordIndex::build(headwords());
        return index;
    }
    static const lexicon::FormIndex& forms() {
        static const lexicon::FormIndex index =
            lexicon::FormIndex::fromBlob(formIndex().toStdString());
        return index;
    }
    static const lexicon::Resolver& resolver() {
        static const lexicon::Resolver r(words().table(), forms().table(), true);
        return r;
    }
};

std::vector<std::string> formHeadwords(const Resolution& r) {
    std::vector<std::string> out;
    for (const lexicon::FormOf& f : r.forms)
        out.push_back(f.headword);
    return out;
}

TEST_F(ResolverTest, AnswersEachWordByItsRule) {
    const struct {
        const char* text;
        Via via;
        std::vector<std::string> headwords;
        std::vector<std::string> forms; // the headwords it is a form of, in order
    } cases[] = {
        // A form that begins a longer headword is the form.
        {"мне", Via::Form, {"я"}, {"я"}},
        {"МНЕ", Via::Form, {"я"}, {"я"}},
        // Single letters that are headwords, whatever volume the window has open; an
        // abbreviation the letter also is comes after.
        {"в", Via::Headword, {"в"}, {}},
        {"с", Via::Headword, {"с"}, {"секунда"}},
        {"по", Via::Headword, {"по"}, {}},
        // Twins of case: the small letters first.
        {"любовь", Via::Headword, {"любовь", "Любовь"}, {}},
        {"ЛЮБОВЬ", Via::Headword, {"любовь", "Любовь"}, {}},
        // е for ё: a headword spelt so comes first, then the one with ё; a form found by its ё.
        {"еж", Via::Headword, {"еж", "ёж"}, {}},
        {"ЁЖ", Via::Headword, {"ёж"}, {}},
        {"идет", Via::Form, {"идти"}, {"идти"}},
        // Ambiguous forms: by the corpus (моя), by how common the lemma is (стали), a common
        // word before a name (машины).
        {"моя", Via::Form, {"мой", "мыть"}, {"мой", "мыть"}},
        {"стали", Via::Form, {"стать", "сталь"}, {"стать", "сталь"}},
        {"машины", Via::Form, {"машина", "Машин"}, {"машина", "Машин"}},
        // An abbreviation comes last, however common its lemma: it is hardly ever what was
        // meant.
        {"им", Via::Form, {"они", "имя"}, {"они", "имя"}},
        // Only the beginning of a headword; nothing; nothing the code page can write.
        {"мнев", Via::Prefix, {}, {}},
        {"люб", Via::Prefix, {}, {}},
        {"зз", Via::Nothing, {}, {}},
        {"日本", Via::Nothing, {}, {}},
        {"", Via::Nothing, {}, {}},
    };
    for (const auto& c : cases) {
        const Resolution r = resolver().resolve(c.text);
        EXPECT_EQ(r.via, c.via) << c.text;
        EXPECT_EQ(r.headwords, c.headwords) << c.text;
        EXPECT_EQ(formHeadwords(r), c.forms) << c.text;
    }
}

TEST_F(ResolverTest, AFormKeepsItsLabelsAndItsSpelling) {
    const Resolution r = resolver().resolve("идет");
    ASSERT_EQ(r.forms.size(), 1u);
    EXPECT_EQ(r.forms[0].spelling, "идёт");
    EXPECT_EQ(r.forms[0].labels, std::vector<std::string>{"гл., 3 л. ед. наст."});
    const Resolution s = resolver().resolve("с");
    ASSERT_EQ(s.forms.size(), 1u);
    EXPECT_TRUE(s.forms[0].abbreviation);
}

TEST_F(ResolverTest, BeginsTellsAPrefixOfTheWholeDictionary) {
    for (const char* text : {"м", "мне", "мнев", "п", "ё", "е", "ЛЮБ"})
        EXPECT_TRUE(resolver().begins(text)) << text;
    for (const char* text : {"ъ", "мнеж", "q", ""})
        EXPECT_FALSE(resolver().begins(text)) << text;
}

// A dictionary that borrows another's form index offers only its own headwords, in its own
// spelling.
TEST_F(ResolverTest, BorrowedFormsOfferOnlyTheDictionarysHeadwords) {
    const lexicon::HeadwordIndex own = lexicon::HeadwordIndex::build({"мыть", "МАШИНА"});
    const lexicon::Resolver borrowed(own.table(), forms().table(), false);
    EXPECT_EQ(formHeadwords(borrowed.resolve("моя")), std::vector<std::string>{"мыть"});
    EXPECT_EQ(formHeadwords(borrowed.resolve("машины")), std::vector<std::string>{"МАШИНА"});
    EXPECT_EQ(borrowed.resolve("мне").via, Via::Nothing);
}

// The same rules on the shipped dictionary, with the figures of its data: the words of real
// text that used to land on an unrelated entry.
// The spellings a key stands for, е for е or ё, the key as typed first; a step of the budget a
// transition tried, the walk ending where it is spent, with or without an е in the key.
TEST_F(ResolverTest, EachYoSpellingInTurnWithinTheBudget) {
    const struct {
        const char* key;
        std::uint64_t steps;
        std::vector<const char*> spellings;
        bool exhausted;
    } cases[] = {
        {"еж", 100, {"еж", "ёж"}, false},
        {"еж", 3, {"еж"}, true},
        {"еж", 2, {"еж"}, true},
        {"еж", 1, {}, true},
        {"идти", 100, {"идти"}, false},
        {"идти", 4, {"идти"}, false},
        {"идти", 3, {}, true},
        {"иди", 100, {}, false},
        {"идтии", 100, {}, false},
        {"", 100, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ", " + std::to_string(c.steps) + " steps");
        lexicon::SearchBudget budget(c.steps);
        std::vector<std::string> found;
        lexicon::forEachYoSpelling(
            words().table().dawg(), cp(c.key), budget,
            [&](std::string_view s, int) { found.push_back(cp1251::decode(s).toStdString()); });
        std::vector<std::string> expected(c.spellings.begin(), c.spellings.end());
        EXPECT_EQ(found, expected);
        EXPECT_EQ(budget.exhausted(), c.exhausted);
    }
}

TEST(ResolverOnTheShippedDictionary, AnswersTheWordAsked) {
    const QString shipped = QStringLiteral(TARVEL_DEFAULT_DICTIONARY);
    if (shipped.isEmpty() || !QFile::exists(shipped))
        GTEST_SKIP() << "this build makes no default dictionary";
    const lexicon::HeadwordIndex words = lexicon::HeadwordIndex::load(shipped.toStdString());
    const lexicon::FormIndex forms = lexicon::FormIndex::load(shipped.toStdString());
    const lexicon::Resolver resolver(words.table(), forms.table(), true);
    const struct {
        const char* text;
        Via via;
        const char* first; // the first headword of the answer
    } cases[] = {
        {"мне", Via::Form, "я"},
        {"меня", Via::Form, "я"},
        {"был", Via::Form, "быть"},
        {"будет", Via::Form, "быть"},
        {"пишу", Via::Form, "писать"},
        {"нас", Via::Form, "мы"},
        {"в", Via::Headword, "в"},
        {"с", Via::Headword, "с"},
        {"к", Via::Headword, "к"},
        {"о", Via::Headword, "о"},
        {"по", Via::Headword, "по"},
        {"б", Via::Headword, "б"},
        {"любовь", Via::Headword, "любовь"},
        {"надежда", Via::Headword, "надежда"},
        {"вера", Via::Headword, "вера"},
        {"роза", Via::Headword, "роза"},
        {"идет", Via::Form, "идти"},
        {"мое", Via::Form, "мой"},
        {"свое", Via::Form, "свой"},
        {"моя", Via::Form, "мой"},
        {"какая", Via::Form, "какой"},
        {"машины", Via::Form, "машина"},
        {"котором", Via::Form, "который"},
        {"стали", Via::Form, "стать"},
        {"ёж", Via::Headword, "ёж"},
        {"болше", Via::Prefix, nullptr},
        {"сабака", Via::Nothing, nullptr},
    };
    for (const auto& c : cases) {
        const Resolution r = resolver.resolve(c.text);
        EXPECT_EQ(r.via, c.via) << c.text;
        if (c.first) {
            ASSERT_FALSE(r.headwords.empty()) << c.text;
            EXPECT_EQ(r.headwords.front(), c.first) << c.text;
        }
    }
}

// The reading a reader means comes first, the text's own headword among the others by the same
// figures; a name gives way to a common word typed small, and comes first typed with a capital.
TEST(ResolverOnTheShippedDictionary, NamesFirstTheReadingMeant) {
    const QString shipped = QStringLiteral(TARVEL_DEFAULT_DICTIONARY);
    if (shipped.isEmpty() || !QFile::exists(shipped))
        GTEST_SKIP() << "this build makes no default dictionary";
    const lexicon::HeadwordIndex words = lexicon::HeadwordIndex::load(shipped.toStdString());
    const lexicon::FormIndex forms = lexicon::FormIndex::load(shipped.toStdString());
    const lexicon::Resolver resolver(words.table(), forms.table(), true);
    const struct {
        const char* text;
        const char* first;  // the first reading
        const char* second; // the next, where it matters; null for any
    } cases[] = {
        {"было", "быть", "было"},             // the particle is a headword, but seldom meant
        {"есть", "быть", "есть"},             // the verb 'to eat' likewise
        {"казалось", "казаться", "казалось"}, // the conjunction
        {"надел", "надеть", "надел"},         // the noun
        {"все", "весь", nullptr},             // not the adverb всё
        {"того", "тот", "Того"},              // the country typed small
        {"том", "тот", nullptr},              // not 'volume'
        {"лет", "год", nullptr},              // not лёт
        {"голову", "голова", "Голов"},        // the surname shares the label вин. ед.
        {"свете", "свет", "Света"},           // the name's labels are more than the noun's
        {"сами", "сам", nullptr},
        {"пил", "пить", nullptr},
        {"дали", "дать", nullptr},
        {"мира", "мир", "миро"},
        {"Того", "Того", "тот"}, // typed with a capital, the name
        {"Блинов", "Блинов", "блин"},
        {"ТОГО", "тот", "Того"},     // in capitals alone, the figures
        {"книга", "книга", nullptr}, // a headword that is no other's form
        {"ёж", "ёж", nullptr},
        {"еж", "ёж", nullptr},
        {"мне", "я", nullptr},
        {"первый", "первый", nullptr}, // an ordinal is its own headword, not один's form
        {"первому", "первый", nullptr},
        {"третьего", "третий", nullptr},
        {"хуже", "плохой", "худой"}, // not the distortion the data lists under худой
    };
    for (const auto& c : cases) {
        const Resolution r = resolver.resolve(c.text);
        ASSERT_FALSE(r.readings.empty()) << c.text;
        EXPECT_EQ(r.readings.front().headword, c.first) << c.text;
        if (c.second) {
            ASSERT_GE(r.readings.size(), 2U) << c.text;
            EXPECT_EQ(r.readings[1].headword, c.second) << c.text;
        }
        // Every headword and every form line is a reading, each once.
        for (const std::string& h : r.headwords)
            EXPECT_EQ(std::count_if(r.readings.begin(), r.readings.end(),
                                    [&](const lexicon::FormOf& f) { return f.headword == h; }),
                      1)
                << c.text << " " << h;
        for (const lexicon::FormOf& f : r.forms)
            EXPECT_EQ(
                std::count_if(r.readings.begin(), r.readings.end(),
                              [&](const lexicon::FormOf& g) { return g.headword == f.headword; }),
                1)
                << c.text << " " << f.headword;
    }
}

// A headword that a reader seldom means by the text (было, the particle) opens the readings
// the figures put before it, in their order, as a form does; a headword meant opens nothing.
TEST(Suggester, AHeadwordSeldomMeantOpensTheReadingsBeforeIt) {
    const QString shipped = QStringLiteral(TARVEL_DEFAULT_DICTIONARY);
    if (shipped.isEmpty() || !QFile::exists(shipped))
        GTEST_SKIP() << "this build makes no default dictionary";
    const lexicon::Suggester s = lexicon::Suggester::load(shipped.toStdString());
    const auto first = [&](const char* text) {
        const auto lines = s.suggest(text).lines;
        return lines.empty() ? QString() : QString::fromStdString(lines.front().headword);
    };
    EXPECT_EQ(first("было"), QStringLiteral("быть"));
    EXPECT_EQ(first("казалось"), QStringLiteral("казаться"));
    EXPECT_EQ(first("надел"), QStringLiteral("надеть"));
    EXPECT_EQ(first("того"), QStringLiteral("тот"));
    EXPECT_EQ(first("книга"), QString());
    EXPECT_EQ(first("собака"), QString());
    EXPECT_EQ(first("Того"), QString()); // typed with a capital, the name is meant
}

} // namespace
