// SPDX-License-Identifier: GPL-3.0-or-later
#include "AzFixture.h"
#include "BuildCommand.h"
#include "Placement.h"
#include "store/ChooseVolume.h"
#include "FrequencyFixture.h"
#include "lexicon/FormIndex.h"
#include "lexicon/HeadwordIndex.h"
#include "store/ChooseVolume.h"
#include "lookup/Collation.h"
#include "lookup/SqliteStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

namespace {

// Runs dict::runBuild in this process on a small hand-made package and checks the store it writes.
// fixture() describes the words, SetUp writes them as package/dicts in a temporary folder, and the
// tests read the result back as volume rows, as a form index and as plain SQLite, or damage one
// package file and expect a refusal. kEntries lists all the rows expected in the store, so a word
// added to fixture() needs its rows there and new totals in the count line. The two tag arrays
// follow the order of cases in which entries print the forms.
constexpr const char* kNounSing[] = {"NOUN,inan,femn sing,nomn", "NOUN,inan,femn sing,gent",
                                     "NOUN,inan,femn sing,datv", "NOUN,inan,femn sing,accs",
                                     "NOUN,inan,femn sing,ablt", "NOUN,inan,femn sing,loct"};
constexpr const char* kNounPlur[] = {"NOUN,inan,femn plur,nomn", "NOUN,inan,femn plur,gent",
                                     "NOUN,inan,femn plur,datv", "NOUN,inan,femn plur,accs",
                                     "NOUN,inan,femn plur,ablt", "NOUN,inan,femn plur,loct"};

// A noun with a variant and an abbreviation among its forms, a proper noun, the noun and the
// adjective "простой", a verb, a word whose е-spelling is no headword, a pair of headwords
// that differ by е/ё, an indeclinable noun and a word the routing rule reaches no volume for;
// then one word or two for each rule of the entries: two verbs писать, the rarer first in the
// data; an abbreviation that the word list of capitals writes ГОСТ, and a word and a name that
// it also writes in capitals (ВУЗ beside вуз, АЛУ); a surname; verbs of two aspects, in one
// lexeme and in two, and two verbs spelt alike of the two aspects that are not one (выносить);
// an archaic form (суть) and a wrong superlative (наихороший).
AzFixture fixture() {
    AzFixture f;
    const int noun = f.paradigm({{"а", kNounSing[0]},
                                 {"и", kNounSing[1]},
                                 {"е", kNounSing[2]},
                                 {"у", kNounSing[3]},
                                 {"ой", kNounSing[4]},
                                 {"ою", "NOUN,inan,femn sing,ablt,V-oy"},
                                 {"е", kNounSing[5]},
                                 {"и", kNounPlur[0]},
                                 {"", kNounPlur[1]},
                                 {"ам", kNounPlur[2]},
                                 {"и", kNounPlur[3]},
                                 {"ами", kNounPlur[4]},
                                 {"ах", kNounPlur[5]},
                                 {"", "NOUN,inan,femn,Abbr sing,nomn"}});
    f.lexeme("книг", noun);
    f.lexeme("кн", f.paradigm({{"", "NOUN,inan,femn,Abbr sing,nomn"}}));
    f.lexeme("москв", f.paradigm({{"а", "NOUN,inan,femn,Sgtm,Geox sing,nomn"},
                                  {"ы", "NOUN,inan,femn,Sgtm,Geox sing,gent"}}));
    f.lexeme("прост",
             f.paradigm({{"ой", "NOUN,inan,masc sing,nomn"}, {"оя", "NOUN,inan,masc sing,gent"}}));
    f.lexeme("про", f.paradigm({{"стой", "ADJF,Qual masc,sing,nomn"},
                                {"стого", "ADJF,Qual masc,sing,gent"},
                                {"стая", "ADJF,Qual femn,sing,nomn"},
                                {"ст", "ADJS,Qual masc,sing"},
                                {"ще", "COMP,Qual"},
                                {"стейший", "ADJF,Supr,Qual masc,sing,nomn"},
                                {"стейшего", "ADJF,Supr,Qual masc,sing,gent"},
                                {"стейший", "ADJF,Supr,Qual masc,sing,nomn", "наи"}}));
    f.lexeme("", f.paradigm({{"идти", "INFN,impf,intr"},
                             {"иду", "VERB,impf,intr sing,1per,pres,indc"},
                             {"идёшь", "VERB,impf,intr sing,2per,pres,indc"},
                             {"идёт", "VERB,impf,intr sing,3per,pres,indc"},
                             {"идём", "VERB,impf,intr plur,1per,pres,indc"},
                             {"идёте", "VERB,impf,intr plur,2per,pres,indc"},
                             {"идут", "VERB,impf,intr plur,3per,pres,indc"},
                             {"шёл", "VERB,impf,intr masc,sing,past,indc"},
                             {"шла", "VERB,impf,intr femn,sing,past,indc"},
                             {"шло", "VERB,impf,intr neut,sing,past,indc"},
                             {"шли", "VERB,impf,intr plur,past,indc"},
                             {"иди", "VERB,impf,intr sing,impr,excl"},
                             {"идите", "VERB,impf,intr plur,impr,excl"},
                             {"идущий", "PRTF,impf,intr,pres,actv masc,sing,nomn"},
                             {"идущего", "PRTF,impf,intr,pres,actv masc,sing,gent"},
                             {"идя", "GRND,impf,intr pres"}}));
    f.lexeme("",
             f.paradigm({{"ёж", "NOUN,anim,masc sing,nomn"}, {"ежа", "NOUN,anim,masc sing,gent"}}));
    f.lexeme("всё", f.paradigm({{"", "ADVB"}}));
    f.lexeme("все", f.paradigm({{"", "PRCL"}}));
    f.lexeme("кино", f.paradigm({{"", "NOUN,inan,neut,Fixd sing,nomn"},
                                 {"", "NOUN,inan,neut,Fixd sing,gent"},
                                 {"", "NOUN,inan,neut,Fixd plur,nomn"}}));
    f.lexeme("1-й", f.paradigm({{"", "ADJF,Anum masc,sing,nomn"}}));

    f.lexeme("пис",
             f.paradigm({{"ать", "INFN,impf,intr"}, {"аю", "VERB,impf,intr sing,1per,pres,indc"}}));
    f.lexeme("п", f.paradigm({{"исать", "INFN,impf,tran"},
                              {"ишу", "VERB,impf,tran sing,1per,pres,indc"}}));
    f.lexeme("гост", f.paradigm({{"", "NOUN,inan,masc,Abbr sing,nomn"},
                                 {"а", "NOUN,inan,masc,Abbr sing,gent"},
                                 {"ы", "NOUN,inan,masc,Abbr plur,nomn"}}));
    f.lexeme("вуз", f.paradigm({{"", "NOUN,inan,masc sing,nomn"}}));
    f.lexeme("алу", f.paradigm({{"", "NOUN,anim,masc,Sgtm,Fixd,Name sing,nomn"}}));
    f.lexeme("ким", f.paradigm({{"", "NOUN,anim,masc,Sgtm,Surn sing,nomn"},
                                {"а", "NOUN,anim,masc,Sgtm,Surn sing,gent"},
                                {"", "NOUN,anim,femn,Sgtm,Surn sing,nomn"},
                                {"", "NOUN,anim,femn,Sgtm,Surn sing,gent"},
                                {"", "NOUN,anim,femn,Sgtm,Surn sing,datv"},
                                {"", "NOUN,anim,femn,Sgtm,Surn sing,accs"},
                                {"", "NOUN,anim,femn,Sgtm,Surn sing,ablt"},
                                {"", "NOUN,anim,femn,Sgtm,Surn sing,loct"},
                                {"ы", "NOUN,anim,GNdr,Ms-f,Pltm,Surn plur,nomn"},
                                {"ов", "NOUN,anim,GNdr,Ms-f,Pltm,Surn plur,gent"}}));
    f.lexeme("казн", f.paradigm({{"ить", "INFN,perf,tran"},
                                 {"ю", "VERB,perf,tran sing,1per,futr,indc"},
                                 {"ю", "VERB,impf,tran sing,1per,pres,indc"},
                                 {"ить", "INFN,impf,tran"}}));
    f.lexeme("вел",
             f.paradigm({{"еть", "INFN,perf,tran"}, {"ю", "VERB,perf,tran sing,1per,futr,indc"}}));
    f.lexeme("вел",
             f.paradigm({{"еть", "INFN,impf,tran"}, {"ю", "VERB,impf,tran sing,1per,pres,indc"}}));
    f.lexeme("выно", f.paradigm({{"сить", "INFN,perf,tran"},
                                 {"шу", "VERB,perf,tran sing,1per,futr,indc"},
                                 {"шенный", "PRTF,perf,tran,past,pssv masc,sing,nomn"}}));
    f.lexeme("выно", f.paradigm({{"сить", "INFN,impf,tran"},
                                 {"шу", "VERB,impf,tran sing,1per,pres,indc"},
                                 {"симый", "PRTF,impf,tran,pres,pssv masc,sing,nomn"}}));
    f.lexeme("", f.paradigm({{"быть", "INFN,impf,intr"},
                             {"есть", "VERB,impf,intr sing,3per,pres,indc"},
                             {"суть", "VERB,impf,intr plur,3per,pres,indc,Arch"},
                             {"есть", "VERB,impf,intr plur,3per,pres,indc"}}));
    f.lexeme("", f.paradigm({{"хороший", "ADJF,Qual masc,sing,nomn"},
                             {"лучший", "ADJF,Supr,Qual masc,sing,nomn"},
                             {"наилучший", "ADJF,Supr,Qual masc,sing,nomn"},
                             {"наихороший", "ADJF,Supr,Qual masc,sing,nomn"}}));
    return f;
}

// Figures for простой and писать.
constexpr const char* kLemmaFigures =
    "писать\tverb\t431.78\nпростой\tadj\t120.5\nпростой\tnoun\t3.2\n";
constexpr const char* kFormFigures = "пишу\t23.78\n";
// A hunspell word list: ГОСТ and АЛУ only in capitals, вуз also in lowercase.
constexpr const char* kCapitals = "6\nГОСТ\nГОСТа\nвуз/K\nВУЗ\nАЛУ\nкнига/A\n";

struct Expected {
    const char* headword;
    const char* volume;
    const char* entry;
};

const Expected kEntries[] = {
    {"книга", "k1",
     "книга — сущ. ж. р., неодуш.\n"
     "ед.: книга, книги, книге, книгу, книгой (книгою), книге\n"
     "мн.: книги, книг, книгам, книги, книгами, книгах"},
    {"кн", "k1", "кн — сущ. ж. р., неодуш., сокр."},
    {"Москва", "m1",
     "Москва — сущ. ж. р., неодуш., только ед., геогр.\nед.: Москва, Москвы, —, —, —, —"},
    // Two lexemes with one spelling: one record, each lexeme in turn, the commoner first.
    {"простой", "p4",
     "простой — прил., кач.\n"
     "м.: простой, простого, —, —, —, —\n"
     "ж.: простая, —, —, —, —, —\n"
     "кратк.: прост, —, —, —\n"
     "сравн.: проще\n"
     "превосх.: простейший, простейшего, наипростейший\n\n"
     "простой — сущ. м. р., неодуш.\n"
     "ед.: простой, простоя, —, —, —, —"},
    {"идти", "i",
     "идти — гл. несов. вид, неперех.\n"
     "наст.: иду, идёшь, идёт, идём, идёте, идут\n"
     "прош.: шёл, шла, шло, шли\n"
     "повел.: иди, идите\n"
     "прич. действ. наст.: идущий\n"
     "деепр.: идя"},
    {"ёж", "yo", "ёж — сущ. м. р., одуш.\nед.: ёж, ежа, —, —, —, —"},
    // The е-spelling that is no headword of the data names the ё-word first.
    {"еж", "e", "см. ёж\n\nёж — сущ. м. р., одуш.\nед.: ёж, ежа, —, —, —, —"},
    // Both spellings are headwords: each names the other.
    {"всё", "v2", "всё — нареч.\n\nср. все"},
    {"все", "v2", "все — част.\n\nср. всё"},
    {"кино", "k", "кино — сущ. ср. р., неодуш., нескл."},
    // Lemmas of one figure: the forms that differ decide (пишу against писаю).
    {"писать", "p6",
     "писать — гл. несов. вид, перех.\nнаст.: пишу, —, —, —, —, —\n\n"
     "писать — гл. несов. вид, неперех.\nнаст.: писаю, —, —, —, —, —"},
    // The word list's capitals; the forms take them where they begin alike.
    {"ГОСТ", "g1",
     "ГОСТ — сущ. м. р., неодуш., сокр.\nед.: ГОСТ, ГОСТа, —, —, —, —\n"
     "мн.: ГОСТы, —, —, —, —, —"},
    // Not for a word the list also has in lowercase, nor for a name.
    {"вуз", "v2", "вуз — сущ. м. р., неодуш."},
    {"Алу", "a", "Алу — сущ. м. р., одуш., только ед., нескл., имя"},
    // A surname: a row for each gender and the plural, so no "только ед."; a row whose forms
    // are all one says so in its label, not in brackets.
    {"Ким", "k",
     "Ким — сущ., одуш., фам.\nм.: Ким, Кима, —, —, —, —\nж. во всех падежах: Ким\n"
     "мн.: Кимы, Кимов, —, —, —, —"},
    // Two aspects in one lexeme, and in two lexemes with the same forms.
    {"казнить", "k", "казнить — гл. сов. и несов. вид, перех.\nнаст. и буд.: казню, —, —, —, —, —"},
    {"велеть", "v", "велеть — гл. сов. и несов. вид, перех.\nнаст. и буд.: велю, —, —, —, —, —"},
    // Spelt alike, yet two verbs: their participles differ.
    {"выносить", "v2",
     "выносить — гл. сов. вид, перех.\nбуд.: выношу, —, —, —, —, —\n"
     "прич. страд. прош.: выношенный\n\n"
     "выносить — гл. несов. вид, перех.\nнаст.: выношу, —, —, —, —, —\n"
     "прич. страд. наст.: выносимый"},
    // An archaic form apart from the forms in use; a superlative with наи- of no superlative
    // left out.
    {"быть", "b1", "быть — гл. несов. вид, неперех.\nнаст.: —, —, есть, —, —, есть\nустар.: суть"},
    {"хороший", "h",
     "хороший — прил., кач.\nм.: хороший, —, —, —, —, —\nпревосх.: лучший, наилучший"},
};

QString volumeName(size_t i) {
    return QString::fromLatin1(kVolumeNames[i].data(), qsizetype(kVolumeNames[i].size()));
}

class OpenCorporaBuildTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fixture().write(dicts());
    }

    // The build takes this folder or the "package" folder above it; the first test gives the
    // latter.
    QString dicts() const { return dir.filePath(QStringLiteral("package/dicts")); }
    QString out() const { return dir.filePath(QStringLiteral("spelling.sqlite")); }

    // The build with the frequency lists and the word list of capitals, as the default
    // dictionary is built.
    int buildWithLists(const QString& output) {
        const QString lists = dir.filePath(QStringLiteral("frequency"));
        frequency_fixture::write(lists, kLemmaFigures, kFormFigures);
        const QString capitals = dir.filePath(QStringLiteral("capitals.dic"));
        QFile f(capitals);
        if (f.open(QIODevice::WriteOnly))
            f.write(kCapitals);
        f.close();
        return build({QStringLiteral("--frequency"), lists, QStringLiteral("--capitals"), capitals,
                      dicts(), output});
    }

    // New streams for each call, so `output` and `errors` hold the last run alone, which the count
    // of lines in the bad-input test needs.
    int build(const QStringList& args) {
        std::ostringstream o;
        std::ostringstream e;
        const int status = dict::runBuild(args, o, e);
        output = o.str();
        errors = e.str();
        return status;
    }

    QTemporaryDir dir;
    std::string output;
    std::string errors;
};

TEST_F(OpenCorporaBuildTest, EntriesShowEveryLexemeInGrammaticalOrder) {
    ASSERT_EQ(buildWithLists(out()), 0) << errors;
    EXPECT_EQ(errors, "");
    for (const Expected& e : kEntries) {
        SCOPED_TRACE(e.headword);
        const std::vector<lookup::Record> rows =
            lookup::sqlite_store::readVolume(out(), QString::fromLatin1(e.volume));
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const lookup::Record& r) {
            return r.headword == QString::fromUtf8(e.headword);
        });
        ASSERT_NE(it, rows.end());
        EXPECT_EQ(it->entryText.toStdString(), e.entry);
    }
    // Every volume exists; the rows are the headwords, the е-row, and nothing more.
    int rows = 0;
    for (size_t v = 0; v < kVolumeNames.size(); ++v)
        rows += int(lookup::sqlite_store::readVolume(out(), volumeName(v)).size());
    EXPECT_EQ(rows, int(std::size(kEntries)));
    EXPECT_NE(output.find("lexemes: 24; headwords: 20; rows with е for ё: 1; rows: 20"),
              std::string::npos)
        << output;
}

// Without the lists, the lexemes of one spelling keep the order of the data and the
// abbreviations its lowercase.
TEST_F(OpenCorporaBuildTest, WithoutTheListsTheDataKeepsItsOrderAndCase) {
    ASSERT_EQ(build({dir.filePath(QStringLiteral("package")), out()}), 0) << errors;
    // The first line of the entry.
    const auto entry = [&](const char* volume, const char* headword) {
        for (const lookup::Record& r :
             lookup::sqlite_store::readVolume(out(), QString::fromLatin1(volume)))
            if (r.headword == QString::fromUtf8(headword))
                return QString::fromUtf8(r.entryText).section(u'\n', 0, 0).toStdString();
        return std::string("(none)");
    };
    EXPECT_EQ(entry("p4", "простой"), "простой — сущ. м. р., неодуш.");
    EXPECT_EQ(entry("p6", "писать"), "писать — гл. несов. вид, неперех.");
    EXPECT_EQ(entry("g1", "гост"), "гост — сущ. м. р., неодуш., сокр.");
    EXPECT_EQ(entry("g1", "ГОСТ"), "(none)");
}

// The lemma no volume can hold is in the table of its own, keyed as a volume is, and in the
// headword index; the list of no volume shows it.
TEST_F(OpenCorporaBuildTest, HeadwordsNoVolumeHoldsHaveATableOfTheirOwn) {
    ASSERT_EQ(buildWithLists(out()), 0) << errors;
    EXPECT_NE(output.find("headwords no volume holds, in the table unrouted: 1-й\n"),
              std::string::npos)
        << output;
    const QString unrouted =
        QString::fromLatin1(kUnroutedTable.data(), qsizetype(kUnroutedTable.size()));
    const std::vector<lookup::Record> rows = lookup::sqlite_store::readVolume(out(), unrouted);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].headword.toStdString(), "1-й");
    EXPECT_EQ(rows[0].entryText.toStdString(), "1-й — порядк. числ.");
    EXPECT_EQ(lexicon::HeadwordIndex::load(out().toStdString()).find("1-Й"),
              std::vector<std::string>{"1-й"});
    for (size_t v = 0; v < kVolumeNames.size(); ++v)
        for (const lookup::Record& r : lookup::sqlite_store::readVolume(out(), volumeName(v)))
            EXPECT_NE(r.headword.toStdString(), "1-й") << kVolumeNames[v];

    // Its key and index are a volume's: the row is found by the key of its headword.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(out().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT ogl FROM unrouted INDEXED BY \"unrouted key\" "
                                 "WHERE key = ?1",
                                 -1, &st, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    const QByteArray key = collation::storedKey(QStringLiteral("1-й"));
    sqlite3_bind_blob(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "1-й");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(OpenCorporaBuildTest, TheFormIndexLeadsFromAFormToItsHeadwords) {
    ASSERT_EQ(build({dicts(), out()}), 0) << errors;
    const lexicon::FormIndex index = lexicon::FormIndex::load(out().toStdString());
    const auto headwords = [&](const char16_t* form) {
        QStringList h;
        for (const lexicon::FormReading& r : index.find(QString::fromUtf16(form).toStdString()))
            h << QString::fromStdString(r.headword);
        return h.join(u' ').toStdString();
    };
    EXPECT_EQ(headwords(u"шла"), "идти");
    EXPECT_EQ(headwords(u"идущего"), "идти");
    EXPECT_EQ(headwords(u"москвы"), "Москва");
    EXPECT_EQ(headwords(u"простой"), "простой простой");
    EXPECT_EQ(headwords(u"кн"), "кн");
    EXPECT_EQ(headwords(u"книг"), "книга книга");
    EXPECT_EQ(headwords(u"ежа"), "ёж");
    EXPECT_EQ(headwords(u"ежу"), "");
    const std::vector<lexicon::FormReading> r = index.find("идущего");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].labels, "прич. действ. наст., род. ед. м. р.");
}

// Forms the entry leaves out or sets apart stay in the index, with labels that say why.
TEST_F(OpenCorporaBuildTest, TheFormIndexKeepsMarkedFormsWithTheirLabels) {
    ASSERT_EQ(buildWithLists(out()), 0) << errors;
    const lexicon::FormIndex index = lexicon::FormIndex::load(out().toStdString());
    const struct {
        const char16_t* form;
        const char* headword;
        const char* labels;
    } cases[] = {
        {u"наихороший", "хороший", "прил. превосх., им. ед. м. р., ошибочн."},
        {u"наилучший", "хороший", "прил. превосх., им. ед. м. р."},
        {u"суть", "быть", "гл., 3 л. мн. наст., устар."},
        {u"госта", "ГОСТ", "сущ., род. ед., сокр."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.form).toStdString());
        const std::vector<lexicon::FormReading> r =
            index.find(QString::fromUtf16(c.form).toStdString());
        const auto it = std::find_if(r.begin(), r.end(), [&](const lexicon::FormReading& x) {
            return x.headword == c.headword;
        });
        ASSERT_NE(it, r.end());
        EXPECT_EQ(it->labels, c.labels);
    }
}

TEST_F(OpenCorporaBuildTest, TheStoreNamesItsSourceVersionAndLicence) {
    ASSERT_EQ(build({dicts(), out()}), 0) << errors;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(out().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT group_concat(key, ' ') FROM about", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                 "source version licence notice changes");
    sqlite3_finalize(st);
    sqlite3_close(db);
    const QString notice = lookup::sqlite_store::readNotice(out());
    EXPECT_TRUE(notice.contains(QStringLiteral("CC BY-SA 3.0"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("OpenCorpora 0.92, revision 394551")));
    EXPECT_EQ(lookup::sqlite_store::readAbout(out(), QStringLiteral("licence")),
              QStringLiteral("CC-BY-SA-3.0"));
    EXPECT_FALSE(notice.contains(QStringLiteral("Sharoff"))) << notice.toStdString();

    // The lists of the figures that order the homonyms are named, with their licence, when the
    // build reads them; so is the word list of the capitals.
    ASSERT_EQ(buildWithLists(out()), 0) << errors;
    const QString named = lookup::sqlite_store::readNotice(out());
    for (const char* part :
         {"frequency lists of modern Russian by Serge Sharoff",
          "GNU General Public License version 3", "in the order of how often they occur",
          "capitals that the hunspell word list capitals.dic gives them"})
        EXPECT_TRUE(named.contains(QString::fromUtf8(part))) << part << "\n" << named.toStdString();
}

// Nouns whose forms the stress table below knows in part: берег, with the homographs бе́рега
// (genitive singular) and берега́ (nominative plural) and its second locative берегу́; творог,
// whose genitive has two accepted stresses; ёж; and блогер, which the table lacks.
AzFixture stressFixture() {
    AzFixture f;
    const int noun = f.paradigm({{"", "NOUN,inan,masc sing,nomn"},
                                 {"а", "NOUN,inan,masc sing,gent"},
                                 {"у", "NOUN,inan,masc sing,datv"},
                                 {"", "NOUN,inan,masc sing,accs"},
                                 {"ом", "NOUN,inan,masc sing,ablt"},
                                 {"е", "NOUN,inan,masc sing,loct"},
                                 {"у", "NOUN,inan,masc sing,loc2"},
                                 {"а", "NOUN,inan,masc plur,nomn"},
                                 {"ов", "NOUN,inan,masc plur,gent"},
                                 {"ам", "NOUN,inan,masc plur,datv"},
                                 {"а", "NOUN,inan,masc plur,accs"},
                                 {"ами", "NOUN,inan,masc plur,ablt"},
                                 {"ах", "NOUN,inan,masc plur,loct"}});
    f.lexeme("берег", noun);
    f.lexeme("творог", noun);
    f.lexeme("блогер", noun);
    f.lexeme("",
             f.paradigm({{"ёж", "NOUN,anim,masc sing,nomn"}, {"ежа", "NOUN,anim,masc sing,gent"}}));
    return f;
}

const char* const kStressTable =
    "# Stress of Russian word forms, derived from the morphology of Russian of the Giella "
    "project: https://github.com/giellalt/lang-rus commit "
    "b0f338dfa221d260102735e0af63d04f670504fa, by Robert Reynolds and Francis Tyers\n"
    "0\tбе́рег\n"
    "6\tа\tберег+N+Msc+Inan+Sg+Gen\n"
    "2\tрега́\tберег+N+Msc+Inan+Pl+Acc берег+N+Msc+Inan+Pl+Nom\n"
    "7\tм\n"
    "8\tи\n"
    "7\tх\n"
    "2\t́реге\n"
    "2\tрего́в\n"
    "2\t́регом\n"
    "6\tу\tберег+N+Msc+Inan+Sg+Dat\n"
    "2\tрегу́\tберег+N+Msc+Inan+Sg+Loc2\n"
    "0\tежа́\n"
    "0\tтворо́г\n"
    "7\tа\tтворог+N+Msc+Inan+Sg+Gen\n"
    "5\tга́\tтворог+N+Msc+Inan+Sg+Gen\n";

// With the stress table, the headword of each lexeme's first line and every form carry their
// stress, each cell by its own tags; a form of two accepted stresses stands as two variants;
// what the table does not know stays as it is, and so do the headwords of the list and of the
// form index. The licence of the whole becomes the GPL's. (The volumes are the routing rule's.)
TEST_F(OpenCorporaBuildTest, TheStressTableMarksEachCellByItsTags) {
    stressFixture().write(dicts());
    const QString table = dir.filePath(QStringLiteral("stress.tsv"));
    {
        QFile f(table);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kStressTable);
    }
    ASSERT_EQ(build({QStringLiteral("--stress"), table, dicts(), out()}), 0) << errors;
    EXPECT_NE(output.find("stress.tsv: 12 stressed forms"), std::string::npos) << output;
    const Expected entries[] = {
        {"берег", nullptr,
         "бе́рег — сущ. м. р., неодуш.\n"
         "ед.: бе́рег, бе́рега, бе́регу, бе́рег, бе́регом, бе́реге; местн. берегу́\n"
         "мн.: берега́, берего́в, берега́м, берега́, берега́ми, берега́х"},
        {"творог", nullptr,
         "творо́г — сущ. м. р., неодуш.\n"
         "ед.: творо́г, творо́га (творога́), творогу, творо́г, творогом, твороге; местн. творогу\n"
         "мн.: творога, творогов, творогам, творога, творогами, творогах"},
        {"ёж", nullptr, "ёж — сущ. м. р., одуш.\nед.: ёж, ежа́, —, —, —, —"},
        {"еж", nullptr, "см. ёж\n\nёж — сущ. м. р., одуш.\nед.: ёж, ежа́, —, —, —, —"},
        {"блогер", nullptr,
         "блогер — сущ. м. р., неодуш.\n"
         "ед.: блогер, блогера, блогеру, блогер, блогером, блогере; местн. блогеру\n"
         "мн.: блогера, блогеров, блогерам, блогера, блогерами, блогерах"},
    };
    for (const Expected& e : entries) {
        SCOPED_TRACE(e.headword);
        const std::optional<size_t> volume = placement::volumeOf(QString::fromUtf8(e.headword));
        ASSERT_TRUE(volume.has_value());
        const std::vector<lookup::Record> rows =
            lookup::sqlite_store::readVolume(out(), volumeName(*volume));
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const lookup::Record& r) {
            return r.headword == QString::fromUtf8(e.headword);
        });
        ASSERT_NE(it, rows.end());
        EXPECT_EQ(it->entryText.toStdString(), e.entry);
    }
    // The headwords of the list and the form index stay as the data spells them.
    QStringList headwords;
    for (const lexicon::FormReading& r :
         lexicon::FormIndex::load(out().toStdString()).find("берега"))
        headwords << QString::fromStdString(r.headword);
    EXPECT_EQ(headwords, QStringList(3, QStringLiteral("берег")));

    EXPECT_EQ(lookup::sqlite_store::readAbout(out(), QStringLiteral("licence")),
              QStringLiteral("GPL-3.0-only"));
    const QString notice = lookup::sqlite_store::readNotice(out());
    for (const char* says : {"CC BY-SA 3.0", "OpenCorpora 0.92, revision 394551",
                             "https://github.com/giellalt/lang-rus, commit "
                             "b0f338dfa221d260102735e0af63d04f670504fa",
                             "GNU General Public License version 3 only (GPL-3.0-only)",
                             "stress marks of the Giella morphology"})
        EXPECT_TRUE(notice.contains(QString::fromUtf8(says))) << says << "\n"
                                                              << notice.toStdString();
    EXPECT_TRUE(lookup::sqlite_store::readAbout(out(), QStringLiteral("source"))
                    .endsWith(QStringLiteral("(giellalt/lang-rus, commit b0f338dfa221)")));
}

// A stress table that cannot be read stops the build before anything is written, with one
// message naming the file (and the line at fault); one given where it has no use is refused.
TEST_F(OpenCorporaBuildTest, AStressTableThatCannotBeReadStopsTheBuild) {
    const QString table = dir.filePath(QStringLiteral("stress.tsv"));
    const struct {
        const char* name;
        QByteArray text;
        const char* message;
    } cases[] = {
        {"a line out of order", "0\tдо́му\n0\tбе́рег\n", "stress.tsv:2: the forms are not in order"},
        {"no commit named", "0\tбе́рег\n", "stress.tsv: names no commit of its source"},
        {"cut short",
         QByteArray("\xFD"
                    "7zXZ\0\0\x04",
                    8),
         "stress.tsv: is not a whole xz file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(table);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        EXPECT_EQ(build({QStringLiteral("--stress"), table, dicts(), out()}), 1);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_FALSE(QFileInfo::exists(out()));
    }
    QFile::remove(table);
    EXPECT_EQ(build({QStringLiteral("--stress"), table, dicts(), out()}), 1);
    EXPECT_NE(errors.find("stress.tsv: no such file"), std::string::npos) << errors;
    // The output may not be the table, and the hunspell pair has no forms to mark.
    EXPECT_EQ(build({QStringLiteral("--stress"), out(), dicts(), out()}), 1);
    EXPECT_NE(errors.find("would overwrite the input"), std::string::npos) << errors;
    EXPECT_EQ(build({QStringLiteral("--stress"), table, QStringLiteral("a.dic"),
                     QStringLiteral("a.aff"), out()}),
              2);
    EXPECT_NE(errors.find("go with the OpenCorpora data (DICTS)"), std::string::npos) << errors;
    EXPECT_FALSE(QFileInfo::exists(out()));
}

TEST_F(OpenCorporaBuildTest, TheSameInputGivesTheSameFile) {
    ASSERT_EQ(buildWithLists(out()), 0) << errors;
    ASSERT_EQ(buildWithLists(dir.filePath(QStringLiteral("again.sqlite"))), 0) << errors;
    QFile a(out());
    QFile b(dir.filePath(QStringLiteral("again.sqlite")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll());
}

// Bad input: one message naming the file and the fault, exit status 1, no output file.
TEST_F(OpenCorporaBuildTest, BadInputStopsWithOneMessageAndNoFile) {
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(QDir(dicts()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const auto read = [&](const char* name) {
        QFile f(QDir(dicts()).filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Read before any damage, so that the cases can cut or patch good bytes.
    const QByteArray words = read("words.dawg");
    const QByteArray paradigms = read("paradigms.array");
    const struct {
        const char* name;
        std::function<void()> damage;
        const char* message;
    } cases[] = {
        {"missing file",
         [&] { QFile::remove(QDir(dicts()).filePath(QStringLiteral("words.dawg"))); },
         "words.dawg: no such file"},
        {"truncated DAWG", [&] { write("words.dawg", words.left(words.size() / 2)); },
         "words.dawg: cut short"},
        {"paradigm number out of range",
         [&] {
             // One word with its paradigm number and form number. The fixture makes at most 11
             // paradigms, so 99 is past them.
             write("words.dawg", AzFixture::wordsDawg({{"книга", 99, 0}}));
         },
         "words.dawg: the form \"книга\": paradigm number 99 is out of range"},
        {"form number past the paradigm",
         [&] {
             // The fixture's longest paradigm, that of идти, has 16 forms, so 40 is past the end
             // of any.
             write("words.dawg", AzFixture::wordsDawg({{"книга", 0, 40}}));
         },
         "words.dawg: the form \"книга\": form number 40 is past the end of paradigm 0"},
        {"form that does not fit its paradigm",
         [&] {
             // Both numbers are in range here; only the spelling disagrees.
             write("words.dawg", AzFixture::wordsDawg({{"стол", 0, 0}}));
         },
         "words.dawg: the form \"стол\" does not fit form 0 of paradigm 0"},
        {"suffix index past the end",
         [&] {
             QByteArray p = paradigms;
             // Low byte first: 0xF4 + 0x01 * 256 = 244 + 256 = 500.
             p[4] = char(0xF4); // the first ending number of paradigm 0: 500
             p[5] = char(0x01);
             write("paradigms.array", p);
         },
         "paradigms.array: paradigm 0, form 0: ending number 500 is past the end"},
        {"truncated paradigms",
         [&] { write("paradigms.array", paradigms.left(paradigms.size() - 2)); },
         "paradigms.array: cut short"},
        {"malformed JSON", [&] { write("suffixes.json", "[\"а\", "); },
         "suffixes.json: malformed JSON"},
        {"JSON of the wrong shape", [&] { write("gramtab-opencorpora-int.json", "{}"); },
         "gramtab-opencorpora-int.json: not a JSON array"},
        {"unknown format", [&] { write("meta.json", R"([["format_version", "3.0"]])"); },
         "meta.json: format 3.0, not 2.4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the whole package anew, undoing the last case's damage, so each build meets one
        // fault.
        fixture().write(dicts());
        c.damage();
        EXPECT_EQ(build({dicts(), out()}), 1);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        // One line in all, so the warning about "1-й" must not appear beside the fault.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_FALSE(QFileInfo::exists(out()));
    }
}

} // namespace
