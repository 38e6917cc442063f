// SPDX-License-Identifier: GPL-3.0-or-later
#include "DamagedCopies.h"
#include "FormIndexWriter.h"
#include "StoreWriter.h"
#include "lookup/Cp1251.h"
#include "store/IndexFile.h"
#include "lexicon/FormIndex.h"
#include "lexicon/FormTable.h"

#include <QTemporaryDir>

#include <dawgdic/completer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using lexicon::FormIndex;
using lexicon::FormReading;

std::string cp(const char* utf8) {
    return cp1251::encode(QString::fromUtf8(utf8));
}

// A noun with a variant in the instrumental, the same paradigm for a proper noun, the two
// lexemes of "простой", a word whose stem changes е/ё, and a superlative with a prefix.
QByteArray fixtureBlob() {
    FormIndexWriter w;
    const auto form = [&](const char* ending, const char* label, const char* prefix = "") {
        return FormIndexWriter::Form{w.affix(cp(ending)), w.label(QString::fromUtf8(label)),
                                     w.affix(cp(prefix))};
    };
    const quint32 noun =
        w.addParadigm({form("а", "сущ. ж. р., ед., им."), form("и", "сущ. ж. р., ед., род."),
                       form("е", "сущ. ж. р., ед., дат."), form("ой", "сущ. ж. р., ед., тв."),
                       form("ою", "сущ. ж. р., ед., тв."), form("е", "сущ. ж. р., ед., пр."),
                       form("и", "сущ. ж. р., мн., им."), form("", "сущ. ж. р., мн., род.")});
    const quint32 adjective =
        w.addParadigm({form("ой", "прил., м. р., им."), form("ого", "прил., м. р., род."),
                       form("ая", "прил., ж. р., им.")});
    const quint32 idle =
        w.addParadigm({form("ой", "сущ. м. р., ед., им."), form("оя", "сущ. м. р., ед., род.")});
    const quint32 hedgehog =
        w.addParadigm({form("ёж", "сущ. м. р., ед., им."), form("ежа", "сущ. м. р., ед., род.")});
    const quint32 kind = w.addParadigm(
        {form("ый", "прил., м. р., им."), form("ейший", "прил., превосх., м. р., им.", "наи")});

    std::map<std::string, std::vector<std::pair<quint32, quint16>>> forms;
    const auto lexeme = [&](const char* stem, quint32 paradigm, std::vector<const char*> words) {
        for (size_t i = 0; i < words.size(); ++i)
            if (words[i])
                forms[cp(words[i])].emplace_back(paradigm, quint16(i));
        (void)stem;
    };
    lexeme("книг", noun, {"книга", "книги", "книге", "книгой", "книгою", "книге", "книги", "книг"});
    lexeme("волг", noun, {"волга", "волги", "волге", "волгой", "волгою", "волге", "волги", "волг"});
    lexeme("прост", adjective, {"простой", "простого", "простая"});
    lexeme("прост", idle, {"простой", "простоя"});
    lexeme("", hedgehog, {"ёж", "ежа"});
    lexeme("добр", kind, {"добрый", "наидобрейший"});
    for (auto& [text, readings] : forms)
        w.addForm(text, readings);
    w.addSpelling(cp("волга"), noun, QStringLiteral("Волга"));
    return w.finish();
}

// The form index held in a blob of the writer's.
FormIndex fromBlob(const QByteArray& blob) {
    return FormIndex::fromBlob(std::string_view(blob.constData(), std::size_t(blob.size())));
}

// UTF-16 text as the index reads it, in UTF-8.
std::string u8(const char16_t* text) {
    return QString::fromUtf16(text).toStdString();
}

const FormIndex& fixture() {
    static const FormIndex index = fromBlob(fixtureBlob());
    return index;
}

std::vector<FormReading> readings(std::initializer_list<std::pair<const char*, const char*>> r) {
    std::vector<FormReading> out;
    for (const auto& [headword, labels] : r)
        out.push_back({headword, labels});
    return out;
}

TEST(FormIndex, FindsEveryReadingOfAForm) {
    const struct {
        const char* form;
        std::vector<FormReading> expected;
    } cases[] = {
        {"книга", readings({{"книга", "сущ. ж. р., ед., им."}})},
        // Two form numbers of one paradigm, both kept, in the paradigm's order.
        {"книге",
         readings({{"книга", "сущ. ж. р., ед., дат."}, {"книга", "сущ. ж. р., ед., пр."}})},
        {"книг", readings({{"книга", "сущ. ж. р., мн., род."}})},
        {"КНИГОЮ", readings({{"книга", "сущ. ж. р., ед., тв."}})},
        // A headword with capitals, found from any spelling of its form.
        {"волги",
         readings({{"Волга", "сущ. ж. р., ед., род."}, {"Волга", "сущ. ж. р., мн., им."}})},
        {"Волга", readings({{"Волга", "сущ. ж. р., ед., им."}})},
        // Two lexemes with one lemma.
        {"простой",
         readings({{"простой", "прил., м. р., им."}, {"простой", "сущ. м. р., ед., им."}})},
        {"простоя", readings({{"простой", "сущ. м. р., ед., род."}})},
        // ё and е are different letters; the lemma keeps its ё.
        {"ежа", readings({{"ёж", "сущ. м. р., ед., род."}})},
        {"ЁЖ", readings({{"ёж", "сущ. м. р., ед., им."}})},
        {"еж", {}},
        {"наидобрейший", readings({{"добрый", "прил., превосх., м. р., им."}})},
        {"добрейший", {}},
        {"книгам", {}},
        {"кни", {}},
        {"", {}},
        {"book", {}},
        {"книга\u263A", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(fixture().find(c.form), c.expected);
    }
}

TEST(FormIndex, AWalkOverTheDawgReachesEveryFormWithItsReadings) {
    const FormIndex& index = fixture();
    dawgdic::Completer completer(index.dawg(), index.guide());
    completer.Start(index.dawg().root());
    std::vector<std::string> keys;
    while (completer.Next()) {
        const std::string key(completer.key(), completer.length());
        keys.push_back(key);
        const QString form = cp1251::decode(key);
        SCOPED_TRACE(form.toStdString());
        EXPECT_FALSE(index.readings(key, completer.value()).empty());
        EXPECT_EQ(index.readings(key, completer.value()), index.find(form.toStdString()));
    }
    EXPECT_EQ(keys.size(), index.formCount());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_TRUE(index.readings(keys.front(), -1).empty());
    EXPECT_TRUE(index.readings(keys.front(), 1 << 20).empty());
}

// A crafted index: one paradigm of `k` forms all spelt "кота", with a label each (or one label
// for all), as a hostile file may hold.
QByteArray crowdedParadigm(int k, bool labelEach) {
    FormIndexWriter w;
    std::vector<FormIndexWriter::Form> forms;
    for (int f = 0; f < k; ++f)
        forms.push_back({w.affix(cp("а")),
                         w.label(labelEach ? QStringLiteral("l%1").arg(f) : QStringLiteral("l")),
                         w.affix("")});
    const quint32 p = w.addParadigm(forms);
    std::vector<std::pair<quint32, quint16>> readings;
    for (int f = 0; f < k; ++f)
        readings.emplace_back(p, quint16(f));
    w.addForm(cp("кота"), readings);
    return w.finish();
}

// However many readings a form's set holds, each is kept once and at most kMaxReadings of them:
// the work for one word stays bounded (bench_suggest times the largest set a file can hold).
TEST(FormIndex, AFormOfTensOfThousandsOfReadingsGivesABoundedFew) {
    const struct {
        int forms;
        bool labelEach;
        std::size_t readings;
    } cases[] = {
        {65535, true, FormIndex::kMaxReadings},
        {65535, false, 1},
        {FormIndex::kMaxReadings + 1, true, FormIndex::kMaxReadings},
        {40, true, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.forms) + (c.labelEach ? " labels" : " one label"));
        const FormIndex index = fromBlob(crowdedParadigm(c.forms, c.labelEach));
        const std::vector<FormReading> found = index.find(u8(u"кота"));
        ASSERT_EQ(found.size(), c.readings);
        const QString firstLabel = c.labelEach ? QStringLiteral("l0") : QStringLiteral("l");
        EXPECT_EQ(found.front(), (FormReading{"кота", firstLabel.toStdString()}));
        // Each once, in the set's order.
        for (std::size_t i = 1; i < found.size(); ++i)
            EXPECT_EQ(found[i].labels, QStringLiteral("l%1").arg(i).toStdString());
        // A budget spent on the way ends the reading with what it has.
        lexicon::SearchBudget budget(10);
        EXPECT_LE(index.find(u8(u"кота"), &budget).size(), 10u);
        EXPECT_TRUE(budget.exhausted() || c.forms <= 10);
    }
}

// Bytes a reader must fetch, never read in place: as the rows of a dictionary file are.
class FetchedBytes final : public lexicon::IndexBytes {
public:
    explicit FetchedBytes(QByteArray bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t size() const override { return std::uint64_t(bytes_.size()); }
    void read(std::uint64_t at, std::size_t n, void* out) const override {
        if (at > size() || n > size() - at)
            throw lexicon::stored_blob::Damaged{"an index is cut short"};
        std::memcpy(out, bytes_.constData() + at, n);
    }

private:
    QByteArray bytes_;
};

// Hundreds of lexemes spelt otherwise than their lemma (names), beside lexemes spelt as it and
// lemmas that are both: each reading has its own lexeme's headword, whether the index is read in
// place (where a table in memory tells most lemmas from those spelt otherwise) or fetched.
TEST(FormIndex, EachLexemeSpeltOtherwiseKeepsItsSpelling) {
    FormIndexWriter w;
    const auto one = [&](const char* label) {
        return w.addParadigm({{w.affix(""), w.label(QString::fromUtf8(label)), w.affix("")}});
    };
    const quint32 common = one("сущ.");
    const quint32 name = one("сущ., имя");
    struct Expected {
        std::string key;
        std::vector<std::pair<std::string, std::string>> readings; // headword, labels
    };
    std::vector<Expected> expected;
    for (int i = 0; i < 600; ++i) {
        // Three lowercase letters of Windows-1251 (а is 0xE0): 600 lemmas, each once, in the
        // order the forms are added in.
        const std::string lemma{char(0xE0 + i / 32), char(0xE0 + i % 32), '\xE0'};
        QString spelt = cp1251::decode(lemma);
        spelt[0] = spelt[0].toUpper();
        Expected e{lemma, {}};
        std::vector<std::pair<quint32, quint16>> readings;
        if (i % 3 != 0) {
            readings.emplace_back(common, 0);
            e.readings.emplace_back(cp1251::decode(lemma).toStdString(), "сущ.");
        }
        if (i % 3 != 1) {
            readings.emplace_back(name, 0);
            w.addSpelling(lemma, name, spelt);
            e.readings.emplace_back(spelt.toStdString(), "сущ., имя");
        }
        w.addForm(lemma, readings);
        expected.push_back(std::move(e));
    }
    const QByteArray blob = w.finish();
    const std::shared_ptr<const lexicon::IndexBytes> inPlace =
        std::make_shared<const lexicon::OwnedBytes>(
            std::string_view(blob.constData(), std::size_t(blob.size())));
    const std::shared_ptr<const lexicon::IndexBytes> fetched =
        std::make_shared<const FetchedBytes>(blob);
    ASSERT_TRUE(inPlace->inMemory());
    ASSERT_FALSE(fetched->inMemory());
    for (const auto& bytes : {inPlace, fetched}) {
        SCOPED_TRACE(bytes->inMemory() ? "read in place" : "fetched");
        const lexicon::FormTable table(bytes);
        table.check();
        for (const Expected& e : expected) {
            SCOPED_TRACE(cp1251::decode(e.key).toStdString());
            const std::optional<int> value = table.find(e.key);
            ASSERT_TRUE(value);
            lexicon::SearchBudget budget;
            std::vector<std::pair<std::string, std::string>> found;
            for (const lexicon::RawReading& r : table.readings(e.key, *value, budget))
                found.emplace_back(r.headword(), std::string(r.labels));
            EXPECT_EQ(found, e.readings);
        }
    }
}

// The figures of a form's lines read at once give what each read alone gives: lemmas of every
// class, with ё (read as е), unknown to the figures, of no class, past the walks read side by
// side (16) and longer than their buffer; a form the corpus knows and one it does not.
TEST(FormIndex, TheFiguresReadTogetherAreThoseReadOneByOne) {
    using form_index::WordClass;
    FormIndexWriter w;
    const quint32 p = w.addParadigm({{w.affix(""), w.label(QStringLiteral("сущ.")), w.affix("")}});
    w.addForm(cp("кота"), {{p, 0}});
    const auto lemmaKey = [](const std::string& lemma, WordClass kind) {
        std::string key(1, form_index::kLemmaFrequency);
        key += lemma;
        key.push_back(form_index::kSeparator);
        key.push_back(static_cast<char>(kind));
        return key;
    };
    w.addFigure(lemmaKey(cp("елка"), WordClass::Noun), 1250);
    w.addFigure(lemmaKey(cp("кот"), WordClass::Noun), 4000);
    w.addFigure(lemmaKey(cp("кот"), WordClass::Verb), 7);
    std::vector<std::string> many;
    for (int i = 0; i < 20; ++i) {
        many.push_back(cp("кот") + std::string(std::size_t(i), '\xE0'));
        w.addFigure(lemmaKey(many.back(), WordClass::Adjective), quint32(100 + i));
    }
    const std::string longLemma(600, '\xE0');
    w.addFigure(lemmaKey(longLemma, WordClass::Noun), 55);
    std::string share = cp("кота");
    share.push_back(form_index::kSeparator);
    form_index::appendLabelId(share, 0);
    w.addFigure(share, 500000);
    const FormIndex index = fromBlob(w.finish());
    const lexicon::FormTable& table = index.table();

    using Lemmas = std::vector<std::pair<std::string, WordClass>>;
    const std::string yolka = cp("ёлка"), cat = cp("кот");
    std::vector<Lemmas> cases = {
        {},
        {{yolka, WordClass::Noun}},
        {{cat, WordClass::Noun}, {cat, WordClass::Verb}, {cp("пёс"), WordClass::Noun}},
        {{cat, WordClass::Unknown}, {yolka, WordClass::Noun}, {cat, WordClass::Unknown}},
        {{longLemma, WordClass::Noun}, {longLemma, WordClass::Noun}},
    };
    for (std::size_t n : {15u, 16u, 20u}) {
        Lemmas l;
        for (std::size_t i = 0; i < n; ++i)
            l.emplace_back(many[i], WordClass::Adjective);
        cases.push_back(l);
    }
    std::size_t read = 0;
    for (const char* form : {"кота", "кот", "котов"})
        for (const Lemmas& c : cases) {
            SCOPED_TRACE(std::string(form) + ", " + std::to_string(c.size()) + " lemmas");
            std::vector<lexicon::FormTable::LemmaFigure> figures;
            for (const auto& [lemma, kind] : c)
                figures.push_back({lemma, kind, 0, -1});
            const std::string key = cp(form);
            EXPECT_EQ(table.figuresOf(key, figures), table.corpusNode(key));
            for (const lexicon::FormTable::LemmaFigure& f : figures) {
                EXPECT_EQ(f.ipm, table.lemmaFrequency(f.lemma, f.kind));
                read += f.ipm > 0;
            }
        }
    // The figures are there to be read, the same each time: ёлка, кот twice, the long lemma
    // twice and 15 + 16 + 20 of the many, for each of the three forms.
    EXPECT_EQ(read, 3u * (1 + 2 + 1 + 2 + 15 + 16 + 20));
    EXPECT_TRUE(table.corpusNode(cp("кота")));
    EXPECT_FALSE(table.corpusNode(cp("кот")));
    EXPECT_EQ(table.lemmaFrequency(yolka, WordClass::Noun), 12.5);
}

TEST(FormIndex, AnEmptyIndexFindsNothingAndHasAnEmptyDawg) {
    const FormIndex index;
    EXPECT_TRUE(index.empty());
    EXPECT_TRUE(index.find(u8(u"книга")).empty());
    dawgdic::Completer completer(index.dawg(), index.guide());
    completer.Start(index.dawg().root());
    EXPECT_FALSE(completer.Next());
}

TEST(FormIndex, LoadsFromTheDictionaryFileOrIsEmptyWithoutOne) {
    QTemporaryDir dir;
    const QString with = dir.filePath(QStringLiteral("with.sqlite"));
    const QString without = dir.filePath(QStringLiteral("without.sqlite"));
    {
        StoreWriter w(with);
        w.beginVolume(QStringLiteral("a"));
        FormIndexWriter::store(w, fixtureBlob());
        w.commit();
        StoreWriter v(without);
        v.beginVolume(QStringLiteral("a"));
        v.commit();
    }
    const FormIndex loaded = FormIndex::load(with.toStdString());
    EXPECT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.find(u8(u"простоя")), readings({{"простой", "сущ. м. р., ед., род."}}));
    EXPECT_TRUE(FormIndex::load(without.toStdString()).empty());
    EXPECT_THROW(FormIndex::load(dir.filePath(QStringLiteral("missing.sqlite")).toStdString()),
                 store::FileError);
}

// Every cut and every flipped byte of a stored index either loads into an index whose
// look-ups stay inside it or fails with store::FileError; the sanitizer build checks "inside".
TEST(FormIndex, ADamagedBlobFailsWithAnErrorOrStaysSafe) {
    const QByteArray blob = fixtureBlob();
    const auto probe = [](const QByteArray& damaged) {
        try {
            const FormIndex index = fromBlob(damaged);
            for (const char16_t* form : {u"книге", u"волги", u"наидобрейший", u"ежа"})
                (void)index.find(u8(form));
            for (int value = 0; value < 20; ++value)
                (void)index.readings(cp("простой"), value);
        } catch (const store::FileError&) {
        }
    };
    forEachDamagedCopy(blob, probe);
    EXPECT_THROW(fromBlob(blob.left(blob.size() - 4)), store::FileError);
    EXPECT_THROW(fromBlob(QByteArray("TFI9") + blob.mid(4)), store::FileError);
}

} // namespace
