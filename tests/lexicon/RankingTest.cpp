// SPDX-License-Identifier: GPL-3.0-or-later
// How near words rank: by how likely each is, how common the word is times how likely the slip
// from it to the text; names below common words unless the text has a capital; hyphenated words
// mended part by part; a part typed twice over; a rare form giving way to a far commoner word.
#include "FormIndexWriter.h"
#include "lexicon/FormIndex.h"
#include "lexicon/FormIndexFormat.h"
#include "lexicon/HeadwordIndex.h"
#include "lexicon/Suggester.h"
#include "lookup/Cp1251.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using form_index::WordClass;

std::string cp(const char* utf8) {
    return cp1251::encode(QString::fromUtf8(utf8));
}

struct Lexeme {
    const char* headword;
    WordClass kind;
    // Each form with its labels and how common it is (instances per million words; 0: the lists
    // do not give it).
    struct Form {
        const char* spelling;
        const char* labels;
        double ipm;
    };
    std::vector<Form> forms;
};

// собака and the name Сабако lie one vowel from "сабака" each, the name the commoner; луч has a
// rare form луче a slip from the common лучше; все-таки, бег and ходьба for hyphens.
const std::vector<Lexeme>& lexemes() {
    static const std::vector<Lexeme> all = {
        {"собака",
         WordClass::Noun,
         {{"собака", "сущ., им. ед.", 80}, {"собаки", "сущ., род. ед.", 40}}},
        {"Сабако", WordClass::Noun, {{"сабако", "сущ., им. ед., имя", 100}}},
        {"кот", WordClass::Noun, {{"кот", "сущ., им. ед.", 50}}},
        {"Кот", WordClass::Noun, {{"кот", "сущ., им. ед., фам.", 0}}},
        {"луч", WordClass::Noun, {{"луч", "сущ., им. ед.", 40}, {"луче", "сущ., пр. ед.", 0}}},
        {"хороший",
         WordClass::Adjective,
         {{"хороший", "прил.", 600}, {"лучше", "прил., сравн.", 700}}},
        {"этот",
         WordClass::PronounAdjective,
         {{"этот", "мест. прил.", 3000},
          {"это", "мест. прил., ср. р.", 9000},
          {"ето", "мест. прил., ср. р., искаж.", 0}}},
        {"все-таки", WordClass::Other, {{"все-таки", "част.", 300}}},
        {"бег", WordClass::Noun, {{"бег", "сущ., им. ед.", 20}}},
        {"ходьба", WordClass::Noun, {{"ходьба", "сущ., им. ед.", 10}}},
        {"невозможно", WordClass::Adverb, {{"невозможно", "нареч.", 90}}},
    };
    return all;
}

QByteArray formIndex() {
    FormIndexWriter w;
    std::map<std::string, std::vector<std::pair<quint32, quint16>>> forms;
    std::map<std::string, double> ipm;
    std::vector<unsigned char> classes;
    for (const Lexeme& l : lexemes()) {
        std::vector<FormIndexWriter::Form> paradigm;
        for (const Lexeme::Form& f : l.forms)
            paradigm.push_back(
                {w.affix(cp(f.spelling)), w.label(QString::fromUtf8(f.labels)), w.affix("")});
        const quint32 p = w.addParadigm(paradigm);
        classes.push_back(static_cast<unsigned char>(l.kind));
        for (std::size_t i = 0; i < l.forms.size(); ++i) {
            forms[cp(l.forms[i].spelling)].emplace_back(p, quint16(i));
            ipm[cp(l.forms[i].spelling)] += l.forms[i].ipm;
        }
        if (QString::fromUtf8(l.headword) != QString::fromUtf8(l.forms.front().spelling))
            w.addSpelling(cp(l.forms.front().spelling), p, QString::fromUtf8(l.headword));
    }
    for (const auto& [form, figure] : ipm)
        if (figure > 0)
            w.addFigure(std::string(1, form_index::kFormFrequency) + form, quint32(figure * 100));
    w.setClasses(classes);
    for (auto& [form, readings] : forms)
        w.addForm(form, readings);
    return w.finish();
}

lexicon::Suggester suggester(int namePenalty = lexicon::Ranking().namePenalty) {
    std::vector<std::string> headwords;
    for (const Lexeme& l : lexemes())
        headwords.push_back(l.headword);
    lexicon::Suggester s(lexicon::HeadwordIndex::build(headwords),
                         lexicon::FormIndex::fromBlob(formIndex().toStdString()), true);
    lexicon::Ranking r;
    r.namePenalty = namePenalty;
    s.setRanking(r);
    return s;
}

QStringList shown(const lexicon::Suggester& s, const char* text) {
    QStringList out;
    for (const lexicon::Suggestion& line : s.suggest(text).lines)
        out << QString::fromStdString(line.display(text));
    return out;
}

TEST(Ranking, ACommonWordBeatsARareNameAtTheSamePrice) {
    // Without a price for names, how common each is decides: here the name is the commoner.
    const lexicon::Suggester plain = suggester(0);
    EXPECT_EQ(shown(plain, "сабака").value(0), QStringLiteral("Сабако"));
    // Names rank below common words unless the text is typed with a capital.
    const lexicon::Suggester named = suggester(40);
    EXPECT_EQ(shown(named, "сабака"),
              (QStringList{QStringLiteral("собака"), QStringLiteral("Сабако")}));
    EXPECT_EQ(shown(named, "Сабака").value(0), QStringLiteral("Сабако"));
    // Twins of case, the common word first.
    EXPECT_EQ(shown(named, "кит").mid(0, 2),
              (QStringList{QStringLiteral("кот"), QStringLiteral("Кот")}));
}

TEST(Ranking, MendsHyphenatedWordsAndPartsTypedTwice) {
    const lexicon::Suggester s = suggester();
    const struct {
        const char* text;
        const char* first;
    } cases[] = {
        {"бег-хотьба", "бег-ходьба"},    // each part mended on its own
        {"бек-хотьба", "бег-ходьба"},    // two parts mended
        {"всетаки", "все-таки"},         // a hyphen left out
        {"все-токи", "все-таки"},        // a hyphenated headword found whole
        {"невозмозможно", "невозможно"}, // a part typed twice over
        {"луче-бег", "лучше-бег"},       // a rare form as a part gives way too
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(s, c.text).value(0), QString::fromUtf8(c.first)) << c.text;
    // A hyphenated text whose parts are no words near anything gets nothing.
    EXPECT_TRUE(shown(s, "щщщ-ъъъ").isEmpty());
}

TEST(Ranking, ARareOrDistortedFormGivesWayToAFarCommonerWord) {
    const lexicon::Suggester s = suggester();
    // луче is a form of луч the lists never saw; лучше, a slip away, is far commoner.
    const QStringList luche = shown(s, "луче");
    ASSERT_GE(luche.size(), 2);
    EXPECT_EQ(luche[0], QStringLiteral("лучше → хороший"));
    EXPECT_TRUE(luche.contains(QStringLiteral("луче → луч, сущ., пр. ед.")))
        << luche.join(u'|').toStdString();
    // ето is recorded only as a distortion of это.
    EXPECT_EQ(shown(s, "ето").value(0), QStringLiteral("это → этот"));
    // A common form stays first.
    EXPECT_EQ(shown(s, "собаки"), (QStringList{QStringLiteral("собаки → собака, сущ., род. ед.")}));
}

} // namespace
