// SPDX-License-Identifier: GPL-3.0-or-later
// The stress table: a form's stress picked by its tags, and tables that are not one refused.
#include "FormTags.h"
#include "InputError.h"
#include "SecondTable.h"
#include "StressTable.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using stress::FormTags;

// A few forms as make-table.sh writes them, front-coded, with Giella's readings where they
// disagree: the homographs бе́рега (genitive singular) and берега́ (nominative plural), творога
// with two accepted stresses, стоящий of сто́ить and стоя́ть and of the adjective сто́ящий,
// писать of the intransitive пи́сать and the transitive писа́ть, the perfective на́сыпать and
// the imperfective насыпа́ть.
const char* const kTable =
    "# Stress of Russian word forms ... giellalt/lang-rus commit "
    "b0f338dfa221d260102735e0af63d04f670504fa, by ...\n"
    "0\tбе́рег\n"
    "6\tа\tберег+N+Msc+Inan+Sg+Gen\n"
    "2\tрега́\tберег+N+Msc+Inan+Pl+Acc берег+N+Msc+Inan+Pl+Nom\n"
    "2\t́регу\tберег+N+Msc+Inan+Sg+Dat\n"
    "2\tрегу́\tберег+N+Msc+Inan+Sg+Loc2\n"
    "0\tдо́му\n"
    "0\tежа́\n"
    "0\tмосква́\n"
    "0\tна́сыпать\tнасыпать+V+Perf+TV+Inf\n"
    "2\tсыпа́ть\tнасыпать+V+Impf+TV+Inf\n"
    "0\tпи́сать\tписать+V+Impf+IV+Inf\n"
    "2\tса́ть\tписать+V+Impf+IV+Inf писать+V+Impf+TV+Inf\n"
    "0\tсто́ящий\tстоить+V+Impf+IV+PrsAct+Msc+AnIn+Sg+Nom стоящий+A+Msc+AnIn+Sg+Nom\n"
    "3\tя́щий\tстоять+V+Impf+IV+PrsAct+Msc+AnIn+Sg+Nom\n"
    "0\tтворо́га\tтворог+N+Msc+Inan+Sg+Gen\n"
    "5\tга́\tтворог+N+Msc+Inan+Sg+Gen\n";

// Each call parses the text afresh, so a test holds its own table. The sixteen lines after the
// header each rebuild a spelling from the one before: the number says how many leading characters
// to keep, the combining accent counted as one. After бе́рег, which is six characters, "6 а" gives
// бе́рега; then "2 рега́" keeps only бе and gives берега́.
stress::StressTable table() {
    // QByteArray(const char*) stops at the first NUL, so the text must not contain one.
    return stress::StressTable::parse(QStringLiteral("stress.tsv"), QByteArray(kTable));
}

// Looks up a form with its tags and lemma, and expects the form back with its accent, with several
// accents, or unchanged when no listed stress answers for it.
TEST(StressTable, EachFormTakesTheStressOfItsOwnTags) {
    const stress::StressTable t = table();
    // Forms are counted, not lines: the six homographs take two lines each and count once, so
    // sixteen lines make ten forms.
    EXPECT_EQ(t.size(), 10u);
    // The hash is taken out of the header comment, so that line's wording is part of what the
    // parser relies on.
    EXPECT_EQ(t.commit(), QStringLiteral("b0f338dfa221d260102735e0af63d04f670504fa"));
    // Two cases need care when the lookup changes. До́му stands alone without readings, yet its
    // second locative must stay unmarked, so a single spelling is not given for every tag. Писа́ть
    // has an intransitive reading as well as a transitive one, yet "INFN,impf,intr" must give
    // пи́сать alone, so returning each spelling with a fitting reading would be too much.
    const struct {
        const char* name;
        const char* form;
        const char* tag; // OpenCorpora's
        // The lemma decides where the tags cannot: both participles of стоящий have the same tags,
        // and стоять gives стоя́щий while стоить gives сто́ящий.
        const char* lemma;
        // QStringList compares element by element, so the order counts too: творо́га comes before
        // творога́, as in the table.
        std::vector<const char*> spellings;
    } cases[] = {
        {"one stress whatever the tags", "берег", "NOUN,inan,masc sing,nomn", "берег", {"бе́рег"}},
        {"a homograph by its case", "берега", "NOUN,inan,masc sing,gent", "берег", {"бе́рега"}},
        {"the other by its number", "берега", "NOUN,inan,masc plur,nomn", "берег", {"берега́"}},
        {"a reading that fits no tag: no mark", "берега", "ADVB", "берега", {"берега"}},
        {"the dative", "берегу", "NOUN,inan,masc sing,datv", "берег", {"бе́регу"}},
        {"the second locative", "берегу", "NOUN,inan,masc sing,loc2", "берег", {"берегу́"}},
        {"a second locative the data does not list",
         "дому",
         "NOUN,inan,masc sing,loc2",
         "дом",
         {"дому"}},
        {"the dative spelled so", "дому", "NOUN,inan,masc sing,datv", "дом", {"до́му"}},
        {"two accepted stresses",
         "творога",
         "NOUN,inan,masc sing,gent",
         "творог",
         {"творо́га", "творога́"}},
        {"capitals kept", "Москва", "NOUN,inan,femn,Sgtm,Geox sing,nomn", "Москва", {"Москва́"}},
        {"ё is stressed without a mark", "ёлка", "NOUN,inan,femn sing,nomn", "ёлка", {"ёлка"}},
        {"a form after ё", "ежа", "NOUN,anim,masc sing,gent", "ёж", {"ежа́"}},
        {"one vowel takes no mark", "ёж", "NOUN,anim,masc sing,nomn", "ёж", {"ёж"}},
        {"a word of one vowel the table lacks", "дом", "NOUN,inan,masc sing,nomn", "дом", {"дом"}},
        {"a word the data lacks", "блогер", "NOUN,anim,masc sing,nomn", "блогер", {"блогер"}},
        {"the verb's participle",
         "стоящий",
         "PRTF,impf,intr,pres,actv masc,sing,nomn",
         "стоять",
         {"стоя́щий"}},
        {"the other verb's",
         "стоящий",
         "PRTF,impf,intr,pres,actv masc,sing,nomn",
         "стоить",
         {"сто́ящий"}},
        {"the adjective of its own", "стоящий", "ADJF,Qual masc,sing,nomn", "стоящий", {"сто́ящий"}},
        {"the intransitive verb", "писать", "INFN,impf,intr", "писать", {"пи́сать"}},
        {"the transitive verb", "писать", "INFN,impf,tran", "писать", {"писа́ть"}},
        {"the perfective", "насыпать", "INFN,perf,tran", "насыпать", {"на́сыпать"}},
        {"the imperfective", "насыпать", "INFN,impf,tran", "насыпать", {"насыпа́ть"}},
    };
    for (const auto& c : cases) {
        // The cases share one expectation, so the trace puts the case's name into a failure
        // message.
        SCOPED_TRACE(c.name);
        QStringList expected;
        for (const char* s : c.spellings)
            expected << QString::fromUtf8(s);
        // The form goes in as a text would have it, without an accent and perhaps with capitals:
        // Москва finds the lower-case москва́ and comes back as Москва́.
        EXPECT_EQ(t.spellings(QString::fromUtf8(c.form),
                              FormTags::fromOpenCorpora(QString::fromUtf8(c.tag)),
                              QString::fromUtf8(c.lemma)),
                  expected);
    }
}

// Which Giella readings a form of OpenCorpora's tags may be.
TEST(StressTable, TagsOfOneNotationFitTheOther) {
    // The relation is looser than equality and runs one way. An intransitive infinitive fits a +TV
    // reading, but a transitive one does not fit +IV. A participle also fits an adjective's
    // reading, and a plural genitive fits +Count.
    const struct {
        const char* openCorpora;
        // The lemma stands before the first plus sign. The OpenCorpora side has none to compare,
        // so fits() judges by tags alone; matching lemmas is left to the table's lookup.
        const char* giella;
        bool fits;
    } cases[] = {
        {"NOUN,inan,masc sing,gent", "берег+N+Msc+Inan+Sg+Gen", true},
        {"NOUN,inan,masc sing,gent", "берег+N+Msc+Inan+Pl+Nom", false},
        {"NOUN,inan,masc sing,gen2", "чай+N+Msc+Inan+Sg+Gen2", true},
        {"NOUN,inan,masc plur,gent", "человек+N+Msc+Anim+Pl+Count", true},
        {"NOUN,inan,femn sing,nomn", "вод+N+Msc+Inan+Sg+Gen", false},
        {"NPRO,masc,3per,Anph sing,gent", "он+Pron+Pers+Msc+Anim+Sg+Gen", true},
        {"ADJF,Apro masc,sing,nomn", "сам+Det+Msc+AnIn+Sg+Nom", true},
        {"ADJF,Anum masc,sing,nomn", "первый+Num+Ord+Msc+AnIn+Sg+Nom", true},
        {"PRTF,impf,intr,pres,actv masc,sing,nomn", "стоящий+A+Msc+AnIn+Sg+Nom", true},
        {"PRTF,impf,intr,pres,actv masc,sing,nomn",
         "стоять+V+Impf+IV+Der+Der/PrsAct+A+Msc+AnIn+Sg+Nom", true},
        {"PRTF,impf,intr,pres,actv masc,sing,nomn", "стоять+V+Impf+IV+PstAct+Msc+AnIn+Sg+Nom",
         false},
        {"PRTS,perf,past,pssv femn,sing", "написать+V+Perf+TV+PstPss+Fem+Sg+Pred", true},
        {"ADJS,Qual femn,sing", "новый+A+Fem+Sg+Pred", true},
        {"ADJS,Qual femn,sing", "нова+N+Fem+Inan+Sg+Nom", false},
        {"COMP,Qual", "узкий+A+Cmpar+Pred", true},
        {"COMP,Qual", "уже+Adv", false},
        {"ADVB", "дома+Adv", true},
        {"ADVB", "дом+N+Msc+Inan+Sg+Gen", false},
        {"VERB,perf,tran sing,3per,futr,indc", "включить+V+Perf+TV+Fut+Sg3", true},
        {"VERB,perf,tran sing,3per,futr,indc", "включать+V+Impf+TV+Prs+Sg3", false},
        {"VERB,impf,intr femn,sing,past,indc", "идти+V+Impf+IV+Pst+Fem+Sg", true},
        {"VERB,impf,intr femn,sing,past,indc", "идти+V+Impf+IV+Pst+MFN+Pl", false},
        {"VERB,impf,intr sing,impr,excl", "идти+V+Impf+IV+Imp+Sg2", true},
        {"VERB,impf,intr plur,impr,incl", "идти+V+Impf+IV+Imp+Pl1", true},
        {"VERB,impf,intr plur,impr,incl", "идти+V+Impf+IV+Imp+Pl2", false},
        {"INFN,impf,tran", "писать+V+Impf+IV+Inf", false},
        {"INFN,impf,intr", "писать+V+Impf+TV+Inf", true},
        {"GRND,impf,intr pres", "идти+V+Impf+IV+PrsAct+Adv", true},
        {"GRND,impf,intr pres", "идти+V+Impf+IV+PstAct+Adv", false},
    };
    // Both notations are streamed into the message, which identifies the failing pair without a
    // trace.
    for (const auto& c : cases)
        EXPECT_EQ(FormTags::fromOpenCorpora(QString::fromUtf8(c.openCorpora))
                      .fits(FormTags::fromGiella(c.giella)),
                  c.fits)
            << c.openCorpora << " / " << c.giella;
}

// A file that is not a table as make-table.sh writes it is refused with the line at fault,
// never read in part: a binary search over forms out of order would miss words quietly.
TEST(StressTable, RefusesWhatIsNoTable) {
    // Order is judged on the rebuilt text, accent included. In "spellings out of order" the second
    // line becomes бе́рега, whose accent (U+0301) sorts before the р (U+0440) of берега́, so it
    // had to come first. In "shares more than there is", 9 exceeds the six characters of бе́рег.
    const struct {
        const char* name;
        const char* text;
        // Counted from 1. When the readings of a homograph are at odds, the first line of its
        // group is expected, even if the second is the one lacking them.
        int line;
        // A fragment of the message, so the wording around it may change without breaking the
        // test.
        const char* says;
    } cases[] = {
        {"no tab", "0 бе́рег\n", 1, "expected SHARED TAB SPELLING"},
        {"no number", "x\tбе́рег\n", 1, "not a number"},
        {"shares more than there is", "0\tбе́рег\n9\tа\n", 2, "longer than the spelling before"},
        {"a mark after a consonant", "0\tб́ерег\n", 1, "must follow a vowel"},
        {"a mark on ё", "0\tё́лка\n", 1, "must follow a vowel other than ё"},
        {"two marks", "0\tбе́ре́г\n", 1, "once a form"},
        {"a word of one vowel", "0\tдо́м\n", 1, "two vowels or more"},
        {"no mark and no ё", "0\tберег\n", 1, "without a mark must have ё"},
        {"a Latin letter", "0\tбе́рeг\n", 1, "U+0065"},
        {"not UTF-8", "0\tбе́\xff\n", 1, "not valid UTF-8"},
        {"forms out of order", "0\tдо́му\n0\tбе́рег\n", 2, "not in order"},
        {"spellings out of order", "0\tберега́\tб+N\n2\t́рега\tб+N\n", 2, "not in order"},
        {"readings on a form of one spelling", "0\tбе́рег\tберег+N+Msc\n", 1, "one spelling"},
        {"a homograph line without readings", "0\tбе́рега\tб+N\n2\tрега́\n", 1, "one spelling"},
        {"a reading without tags", "0\tбе́рега\tберег\n2\tрега́\tб+N\n", 1, "LEMMA+TAGS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            stress::StressTable::parse(QStringLiteral("t.tsv"), QByteArray(c.text));
            // Reached only if parse() returns, which means a malformed table was accepted. The
            // failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const dict::InputError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// The committed table, compressed with xz, reads whole; cut short, it is refused.
TEST(StressTable, ReadsTheCommittedTableAndRefusesItCutShort) {
    // The macro comes from outside this source and must expand to a string literal, since
    // QStringLiteral accepts nothing else.
    const QString path = QStringLiteral(TARVEL_STRESS_TABLE);
    QFile f(path);
    // ASSERT ends the test here; otherwise readAll() would yield nothing and the later failures
    // would hide the real cause.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = f.readAll();
    // The same parse() that took plain text above is given the compressed bytes here, so it must
    // handle both.
    const stress::StressTable t = stress::StressTable::parse(path, bytes);
    // A lower bound rather than an exact count, so a regenerated table of similar size still
    // passes.
    EXPECT_GT(t.size(), 2'000'000u);
    EXPECT_EQ(t.commit().size(), 40);
    EXPECT_EQ(
        t.spellings(QStringLiteral("звонит"),
                    FormTags::fromOpenCorpora(QStringLiteral("VERB,impf,intr sing,3per,pres")),
                    QStringLiteral("звонить")),
        QStringList{QStringLiteral("звони́т")});
    try {
        // Half of the bytes keeps the start of the xz stream but loses its end, so the error must
        // come from decompression and not from a table line.
        stress::StressTable::parse(path, bytes.left(bytes.size() / 2));
        ADD_FAILURE() << "read";
    } catch (const dict::InputError& e) {
        EXPECT_NE(std::string(e.what()).find("not a whole xz file"), std::string::npos) << e.what();
    }
}

// The second table: forms in order, each with a vowel it has; the committed one reads whole.
TEST(SecondTable, ReadsFormsAndTheirVowelsAndRefusesWhatIsNoTable) {
    // Vowels are numbered from 1 at the start of the word: полгода has о, о, а, so 2 is the second
    // о, and in полчаса 3 is the last а.
    const stress::SecondTable t = stress::SecondTable::parse(
        QStringLiteral("s.tsv"), QByteArray("# a source\nполгода\t2\nполчаса\t3\n"));
    EXPECT_EQ(t.source(), QStringLiteral("a source"));
    EXPECT_EQ(t.vowel(QStringLiteral("полчаса")), 3);
    EXPECT_EQ(t.vowel(QStringLiteral("полгода")), 2);
    // A form that is not listed gives 0, which is why a 0 written in the table is refused below.
    EXPECT_EQ(t.vowel(QStringLiteral("час")), 0);
    const struct {
        const char* name;
        const char* text;
        // 0 stands for a fault of the whole text, here the absent source, which no single line can
        // be blamed for.
        int line;
        const char* says;
    } cases[] = {
        {"no source", "полчаса\t3\n", 0, "names no source"},
        {"no tab", "# s\nполчаса 3\n", 2, "not a form and"},
        {"a vowel past the form's", "# s\nполчаса\t4\n", 2, "not a form and"},
        {"vowel 0", "# s\nполчаса\t0\n", 2, "not a form and"},
        {"out of order", "# s\nполчаса\t3\nполгода\t2\n", 3, "out of order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            stress::SecondTable::parse(QStringLiteral("s.tsv"), QByteArray(c.text));
            ADD_FAILURE() << "read";
        } catch (const dict::InputError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // read() takes a path and opens the file itself, while parse() takes a name for it and the
    // bytes.
    const stress::SecondTable committed =
        stress::SecondTable::read(QStringLiteral(TARVEL_SECOND_STRESS_TABLE));
    EXPECT_GT(committed.size(), 10'000u);
    EXPECT_EQ(committed.vowel(QStringLiteral("полчаса")), 3);
}

} // namespace
