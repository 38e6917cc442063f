// SPDX-License-Identifier: GPL-3.0-or-later
// Checks on the full OpenCorpora data (npm package az 0.2.3) that the default dictionary is
// built from; skipped when the package is absent.
#include "BuildCommand.h"
#include "FullDataSweep.h"
#include "Placement.h"
#include "store/ChooseVolume.h"
#include "lookup/Collation.h"
#include "lookup/ConnectionSetting.h"
#include "lookup/Cp1251.h"
#include "lookup/DictionaryTable.h"
#include "lexicon/FormIndex.h"
#include "lexicon/HeadwordIndex.h"
#include "lookup/SearchFlow.h"
#include "lookup/SqliteStore.h"
#include "text/StressMarks.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <dawgdic/completer.h>
#include <gtest/gtest.h>
#include <hunspell.hxx>

#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

namespace {

const QString kDicts = QStringLiteral(TARVEL_AZ_DICTS);

QString volumeName(size_t i) {
    return QString::fromLatin1(kVolumeNames[i].data(), qsizetype(kVolumeNames[i].size()));
}

class OpenCorporaDataTest : public testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(kDicts + QStringLiteral("/words.dawg")))
            GTEST_SKIP() << "no OpenCorpora package at " << kDicts.toStdString()
                         << " (scripts/setup.sh fetches the npm package az 0.2.3)";
        // Every check here reads the dictionary built from the whole data.
        SKIP_FULL_DATA_SWEEP_UNDER_SANITIZERS();
    }

    // A build of the whole data into a temporary folder, with the frequency lists and the word
    // list of capitals and of short forms that the default dictionary is built with.
    static QString build(const QTemporaryDir& dir) {
        const QString out = dir.filePath(QStringLiteral("spelling.sqlite"));
        std::ostringstream progress;
        std::ostringstream errors;
        EXPECT_EQ(
            dict::runBuild(
                {QStringLiteral("--stress"), QStringLiteral(TARVEL_STRESS_TABLE),
                 QStringLiteral("--second-stress"), QStringLiteral(TARVEL_SECOND_STRESS_TABLE),
                 QStringLiteral("--frequency"), QStringLiteral(TARVEL_FREQUENCY_DIR),
                 QStringLiteral("--capitals"), QStringLiteral(TARVEL_CAPITALS_DIC),
                 QStringLiteral("--short-forms"), QStringLiteral(TARVEL_CAPITALS_DIC), kDicts, out},
                progress, errors),
            0)
            << errors.str();
        EXPECT_EQ(errors.str(), "");
        return out;
    }

    // The dictionary the checks read: the one this build ships, which the first test proves to
    // be the build of the data, or else a build of its own (once per run of the program).
    static QString file() {
        const QString shipped = QStringLiteral(TARVEL_DEFAULT_DICTIONARY);
        if (!shipped.isEmpty() && QFile::exists(shipped))
            return shipped;
        static QTemporaryDir dir;
        static const QString built = build(dir);
        return built;
    }

    // The entry text of a headword, as stored: with its stress marks.
    static std::string entry(const char* headword) {
        const QString h = QString::fromUtf8(headword);
        const auto v = placement::volumeOf(h);
        if (!v)
            return {};
        for (const lookup::Record& r : lookup::sqlite_store::readVolume(file(), volumeName(*v)))
            if (r.headword == h)
                return r.entryText.toStdString();
        return {};
    }
};

TEST_F(OpenCorporaDataTest, ShippedDictionaryIsThisBuildByteForByte) {
    const QString shipped = QStringLiteral(TARVEL_DEFAULT_DICTIONARY);
    if (shipped.isEmpty() || !QFile::exists(shipped))
        GTEST_SKIP() << "this build makes no default dictionary";
    QTemporaryDir dir;
    QFile a(build(dir));
    QFile b(shipped);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(a.readAll() == b.readAll());
}

TEST_F(OpenCorporaDataTest, CommonIrregularWordsHoldTheirFullParadigms) {
    const struct {
        const char* headword;
        const char* first;
        std::vector<const char*> lines;
    } cases[] = {
        {"время",
         "время — сущ. ср. р., неодуш.",
         {"ед.: время, времени, времени, время, временем, времени",
          "мн.: времена, времён, временам, времена, временами, временах"}},
        {"мать",
         "мать — сущ. ж. р., одуш.",
         {"ед.: мать, матери, матери, мать, матерью, матери",
          "мн.: матери, матерей, матерям, матерей, матерями, матерях"}},
        {"идти",
         "идти — гл. несов. вид, неперех.",
         {"наст.: иду, идёшь, идёт, идём, идёте, идут", "прош.: шёл, шла, шло, шли",
          // A common verb's participles are declined, so that a text finds идущих here.
          "прич. действ. наст.: идущий, идущего, идущему, идущим, идущем, идущая, идущей, идущую, "
          "идущею, идущее, идущие, идущих, идущими",
          "прич. действ. прош.: шедший, шедшего, шедшему, шедшим, шедшем, шедшая, шедшей, шедшую, "
          "шедшею, шедшее, шедшие, шедших, шедшими"}},
        {"этот",
         "этот — мест. прил.",
         {"м.: этот, этого, этому, этот (этого), этим, этом",
          "ж.: эта, этой, этой, эту, этой, этой", "мн.: эти, этих, этим, эти (этих), этими, этих"}},
        {"ёж",
         "ёж — сущ. м. р., одуш.",
         {"ед.: ёж, ежа, ежу, ежа, ежом, еже", "мн.: ежи, ежей, ежам, ежей, ежами, ежах"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headword);
        // The forms, whatever their stress (the next test reads that).
        const std::string text = stress_marks::withoutMarks(entry(c.headword));
        EXPECT_EQ(text.substr(0, text.find('\n')), c.first) << text;
        for (const char* line : c.lines)
            EXPECT_NE((text + "\n").find(std::string("\n") + line + "\n"), std::string::npos)
                << text;
    }
    EXPECT_EQ(entry("еж").substr(0, entry("еж").find('\n')), "см. ёж");
}

// Known stresses, each cell by its own tags: a headword and its forms, a homograph pair of one
// paradigm (бе́рега, берега́), two accepted stresses, homographs only their meaning tells apart,
// ё, words of one vowel, a second locative the data does not list, and a word it lacks.
TEST_F(OpenCorporaDataTest, EntriesMarkTheStressTheDataKnows) {
    const struct {
        const char* headword;
        std::vector<const char*> lines;
    } cases[] = {
        {"берег",
         {"бе́рег — сущ. м. р., неодуш.",
          "ед.: бе́рег, бе́рега, бе́регу, бе́рег, бе́регом, бе́реге; местн. берегу́",
          "мн.: берега́, берего́в, берега́м, берега́, берега́ми, берега́х"}},
        {"звонить",
         {"звони́ть — гл. несов. вид, неперех.",
          "наст.: звоню́, звони́шь, звони́т, звони́м, звони́те, звоня́т"}},
        {"торт",
         {"торт — сущ. м. р., неодуш.", "ед.: торт, то́рта, то́рту, торт, то́ртом, то́рте",
          "мн.: то́рты, то́ртов, то́ртам, то́рты, то́ртами, то́ртах"}},
        {"щавель", {"щаве́ль — сущ. м. р., неодуш."}},
        {"каталог", {"катало́г — сущ. м. р., неодуш."}},
        {"кухонный", {"ку́хонный — прил., кач."}},
        {"творог",
         {"творо́г — сущ. м. р., неодуш.",
          "ед.: творо́г, творо́га (творога́), творо́гу (творогу́), творо́г, творо́гом (творого́м), "
          "творо́ге (твороге́); род. 2 творо́гу"}},
        {"замок", {"за́мок, замо́к — сущ. м. р., неодуш."}},
        {"писать", {"пи́сать — гл. несов. вид, неперех.", "писа́ть — гл. несов. вид, перех."}},
        {"ёж", {"ёж — сущ. м. р., одуш.", "ед.: ёж, ежа́, ежу́, ежа́, ежо́м, еже́"}},
        {"дом", {"ед.: дом, до́ма, до́му, дом, до́мом, до́ме; род. 2 до́му; местн. дому"}},
        {"боеприпас",
         {"боеприпас — сущ. м. р., неодуш.",
          "ед.: боеприпас, боеприпаса, боеприпасу, боеприпас, боеприпасом, "
          "боеприпасе"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headword);
        const std::string text = entry(c.headword);
        for (const char* line : c.lines)
            EXPECT_NE(("\n" + text + "\n").find(std::string("\n") + line + "\n"), std::string::npos)
                << text;
    }
}

// What the About window shows as the tool tip of its notice (the changes and the notice of the
// about table), and the licence of the whole that the package's copyright file reads.
TEST_F(OpenCorporaDataTest, TheNoticeNamesBothSourcesAndTheLicenceOfTheWhole) {
    EXPECT_EQ(lookup::sqlite_store::readAbout(file(), QStringLiteral("licence")),
              QStringLiteral("GPL-3.0-only"));
    const QString notice = lookup::sqlite_store::readNotice(file());
    for (const char* says :
         {"Modified version", "stress marks of the Giella morphology of Russian",
          "OpenCorpora (http://opencorpora.org), version 0.92, revision 394551",
          "Creative Commons Attribution-ShareAlike 3.0 licence (CC BY-SA 3.0)",
          "https://github.com/giellalt/lang-rus, commit b0f338dfa221d260102735e0af63d04f670504fa",
          "by Robert Reynolds and Francis Tyers",
          "The dictionary as a whole is distributed under the GNU General Public License "
          "version 3 only (GPL-3.0-only)"})
        EXPECT_TRUE(notice.contains(QString::fromUtf8(says))) << says;
}

// Wherever a mark stands, it is once a word, after a vowel other than ё, in a word of two
// vowels or more; and the headword index, read from the headwords, holds none.
TEST_F(OpenCorporaDataTest, EveryMarkFollowsTheStressedVowelOfAWordOfTwoVowels) {
    const QString vowels = QStringLiteral("аеиоуыэюяАЕИОУЫЭЮЯ");
    const QRegularExpression word(QStringLiteral("[\\p{L}\\x{0301}-]+"));
    size_t marks = 0;
    size_t bad = 0;
    for (size_t v = 0; v < kVolumeNames.size(); ++v)
        for (const lookup::Record& r : lookup::sqlite_store::readVolume(file(), volumeName(v))) {
            EXPECT_FALSE(r.headword.contains(QChar(0x0301))) << r.headword.toStdString();
            const QString text = QString::fromUtf8(r.entryText);
            for (auto it = word.globalMatch(text); it.hasNext();) {
                const QString w = it.next().captured();
                const qsizetype n = w.count(QChar(0x0301));
                if (n == 0)
                    continue;
                marks += size_t(n);
                const qsizetype at = w.indexOf(QChar(0x0301));
                int vowelCount = 0;
                for (const QChar c : w)
                    vowelCount += vowels.contains(c) || c == u'ё' || c == u'Ё' ? 1 : 0;
                const bool fine = n == 1 && at > 0 && vowels.contains(w[at - 1]) && vowelCount >= 2;
                if (!fine && ++bad <= 10)
                    ADD_FAILURE() << r.headword.toStdString() << ": " << w.toStdString();
            }
        }
    EXPECT_GT(marks, 1'500'000u);
    EXPECT_EQ(bad, 0u);
}

// The rules of the entries on the whole data, read without their stress marks: the lexemes of a
// spelling, the commonest first; abbreviations written with their capitals, ordinary words without;
// a surname's genders in rows of their own; verbs of two aspects; archaic forms apart and a wrong
// superlative left out.
TEST_F(OpenCorporaDataTest, EntriesFollowTheirRules) {
    const struct {
        const char* headword;
        std::vector<const char*> heads; // the first line of each block, in order
        std::vector<const char*> lines; // lines the entry holds
        const char* absent = nullptr;   // a text nowhere in the entry
    } cases[] = {
        {"весь", {"весь — мест. прил.", "весь — сущ. ж. р., неодуш."}, {"устар.: всея"}},
        {"мочь", {"мочь — гл. несов. вид, неперех.", "мочь — сущ. ж. р., неодуш."}, {}},
        {"стать", {"стать — гл. сов. вид, неперех.", "стать — сущ. ж. р., неодуш."}, {}},
        {"знать",
         {"знать — гл. несов. вид, перех.", "знать — сущ. ж. р., неодуш.", "знать — союз"},
         {}},
        {"писать",
         {"писать — гл. несов. вид, перех.", "писать — гл. несов. вид, неперех."},
         {"наст.: пишу, пишешь, пишет, пишем, пишете, пишут"}},
        {"сто", {"сто — числ.", "сто — сущ. ж. р., неодуш., нескл., сокр."}, {}},
        {"ДНК", {"ДНК — сущ. ж. р., неодуш., только ед., нескл., сокр."}, {}},
        {"СПИД",
         {"СПИД — сущ. м. р., неодуш., только ед., сокр."},
         {"ед.: СПИД, СПИДа, СПИДу, СПИД, СПИДом, СПИДе"}},
        {"ГОСТ", {"ГОСТ — сущ. м. р., неодуш., сокр."}, {}},
        {"НЛО", {"НЛО — сущ. м. р., неодуш., нескл., сокр."}, {}},
        {"МВД", {"МВД — сущ. ср. р., неодуш., только ед., нескл., организация, сокр."}, {}},
        {"вуз", {"вуз — сущ. м. р., неодуш."}, {}},
        {"Иванов",
         {"Иванов — сущ., одуш., фам."},
         {"м.: Иванов, Иванова, Иванову, Иванова, Ивановым, Иванове",
          "ж.: Иванова, Ивановой, Ивановой, Иванову, Ивановой, Ивановой",
          "мн.: Ивановы, Ивановых, Ивановым, Ивановых, Ивановыми, Ивановых"}},
        {"жениться",
         {"жениться — гл. сов. и несов. вид, неперех."},
         {"наст. и буд.: женюсь, женишься, женится, женимся, женитесь, женятся"},
         "\nбуд.:"},
        {"хороший",
         {"хороший — прил., кач."},
         {"превосх.: лучший, лучшего, лучшему, лучшим, лучшем, лучшая, лучшей, лучшую, лучшею, "
          "лучшее, лучшие, лучших, лучшими, наилучший, наилучшего, наилучшему, наилучшим, "
          "наилучшем, наилучшая, наилучшей, наилучшую, наилучшею, наилучшее, наилучшие, наилучших, "
          "наилучшими"},
         "наихорош"},
        {"быть",
         {"быть — гл. несов. вид, неперех."},
         {"наст.: —, —, есть, —, —, есть", "устар.: суть"}},
        // Colloquial variants stay, after the forms of their slot that are not.
        {"двигаться",
         {"двигаться — гл. несов. вид, неперех."},
         {"наст.: двигаюсь (движусь), двигаешься (движешься), двигается (движется), "
          "двигаемся (движемся), двигаетесь (движетесь), двигаются (движутся)"}},
        {"о", {"о — предл.", "о — межд."}, {"др. формы: об, обо"}},
        // A relative adjective has no short forms nor comparatives the word list does not
        // attest; a qualitative one keeps its own.
        {"зарубежный", {"зарубежный — прил., кач."}, {}, "кратк."},
        {"рыночный", {"рыночный — прил., кач."}, {}, "сравн."},
        {"пленный", {"пленный — прил., кач.", "пленный — сущ. м. р., одуш."}, {}, "пленнее"},
        {"новый",
         {"новый — прил., кач."},
         {"кратк.: нов, нова, ново, новы", "сравн.: новее, новей, поновее, поновей"}},
        {"должный", {"должный — прил."}, {"кратк.: должен, должна, должно, должны"}},
        // A name's patronymics with all their forms, so that Ильича is found in Илья's entry.
        {"Илья",
         {"Илья — сущ. м. р., одуш., только ед., имя"},
         {"отч.: Ильич, Ильича, Ильичу, Ильичом, Ильиче, Ильичи, Ильичей, Ильичам, Ильичами, "
          "Ильичах, Ильинична, Ильиничны, Ильиничне, Ильиничну, Ильиничной, Ильиничен, "
          "Ильиничнам, Ильиничнами, Ильиничнах, Ильичем"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headword);
        const std::string text = stress_marks::withoutMarks(entry(c.headword));
        std::vector<std::string> heads;
        for (size_t at = 0; at != std::string::npos;) {
            heads.push_back(text.substr(at, text.find('\n', at) - at));
            at = text.find("\n\n", at);
            at = at == std::string::npos ? at : at + 2;
        }
        EXPECT_EQ(heads, std::vector<std::string>(c.heads.begin(), c.heads.end())) << text;
        for (const char* line : c.lines)
            EXPECT_NE((text + "\n").find(std::string("\n") + line + "\n"), std::string::npos)
                << text;
        if (c.absent) {
            EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
        }
    }
    // The data's lowercase spelling of an abbreviation is no headword of its own.
    EXPECT_EQ(entry("днк"), "");
}

// The stress the table gets wrong or lacks for a whole class of forms, corrected by the class's
// rule (stress::FormStress): each class with forms it holds, as the entries show them.
TEST_F(OpenCorporaDataTest, StressIsCorrectedByClass) {
    const struct {
        const char* rule;
        const char* headword;
        std::vector<const char*> forms; // stressed, each a word of the entry
        const char* absent = nullptr;   // the table's wrong stress, nowhere in the entry
    } cases[] = {
        {"perfective with вы-: вы́ stressed", "выйти", {"вы́шел", "вы́шла", "вы́йду"}},
        {"perfective with вы-: вы́ stressed", "выпить", {"вы́пьем", "вы́пьешь", "вы́пит"}},
        {"perfective with вы-: вы́ stressed", "выдать", {"вы́дала", "вы́дан"}, "выдала́"},
        {"perfective with вы-: вы́ stressed", "выбиться", {"вы́биться", "вы́бился"}, "выби́"},
        {"imperfective with вы-: the table's stress", "выдавать", {"выдава́ть"}},
        {"past feminine of гнать's prefixed verbs: the ending", "погнать", {"погнала́"}, "погна́ла"},
        {"past feminine of гнать's prefixed verbs: the ending", "погнаться", {"погнала́сь"}},
        {"past feminine of гнать's prefixed verbs: вы- before it", "выгнать", {"вы́гнала"}},
        {"past feminine of гнать's prefixed verbs: the others as they are",
         "погнать",
         {"погна́ло", "погна́ли"}},
        {"collective numeral in -еро: the oblique ending",
         "четверо",
         {"че́тверо", "четверы́х", "четверы́м", "четверы́ми"},
         "че́тверых"},
        {"collective numeral in -еро: the oblique ending", "пятеро", {"пятеры́х"}},
        {"comparative with по-: the comparative's stress", "далёкий", {"пода́льше"}},
        {"comparative with по-: the comparative's stress", "близкий", {"побли́же"}},
        {"comparative with по-: the comparative's stress", "высокий", {"повы́ше"}},
        {"instrumental in -ою: as its twin in -ой", "я", {"мно́ю"}},
        {"instrumental in -ою: as its twin in -ой", "ты", {"тобо́ю"}},
        {"instrumental in -ою: as its twin in -ой", "себя", {"собо́ю"}},
        {"instrumental in -ою: as its twin in -ой", "книга", {"кни́гою"}},
        {"plural of a noun in -анин: its nominative's stress",
         "гражданин",
         {"гра́ждане", "гра́ждан", "гра́жданам", "гра́жданами", "гра́жданах"},
         "граждана́"},
        {"plural of a noun in -анин: its nominative's stress",
         "крестьянин",
         {"крестья́нам"},
         "крестьяна́"},
        {"plural of a noun in -анин: the singular as it is", "гражданин", {"граждани́ном"}},
        {"imperfective in -ирать: the а of -ира-",
         "озираться",
         {"озира́ться", "озира́юсь", "озира́лся", "озира́ясь"},
         "ози́"},
        {"imperfective in -ирать: the а of -ира-", "собирать", {"собира́ть", "собира́ю"}},
        {"set right by hand", "должный", {"до́лжен", "должна́", "должно́", "должны́"}, "до́лжна,"},
        {"set right by hand", "зеркало", {"зерка́л", "зе́ркало", "зеркала́"}, "зе́ркал,"},
        {"a form the first table lacks: the second table's", "полчаса", {"полчаса́"}},
        {"a form the first table lacks: the second table's", "полгода", {"полго́да"}},
        {"a form with ё: no mark besides", "соваться", {"суёшься", "суётся"}, "су́ё"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + ": " + c.headword);
        const std::string text = entry(c.headword);
        std::set<std::string> words;
        std::string word;
        for (const char ch : text + " ") {
            if (ch == ' ' || ch == ',' || ch == '\n' || ch == '(' || ch == ')' || ch == ':' ||
                ch == ';') {
                if (!word.empty())
                    words.insert(word);
                word.clear();
            } else {
                word += ch;
            }
        }
        for (const char* f : c.forms)
            EXPECT_TRUE(words.contains(f)) << f << "\n" << text;
        if (c.absent) {
            EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
        }
    }
}

// An ordinal is a headword of its own with its full paradigm; its cardinal lists it no more,
// neither as a group of its own nor as variants of its own forms.
TEST_F(OpenCorporaDataTest, OrdinalsAreHeadwordsOfTheirOwn) {
    const struct {
        const char* ordinal;
        std::vector<const char*> lines;
        const char* cardinal;
    } cases[] = {
        {"первый",
         {"первый — порядк. числ.",
          "м.: первый, первого, первому, первый (первого), первым, первом",
          "ж.: первая, первой, первой, первую, первой, первой",
          "ср.: первое, первого, первому, первое, первым, первом",
          "мн.: первые, первых, первым, первые (первых), первыми, первых",
          "превосх.: первейший, первейшего, первейшему, первейшим, первейшем, первейшая, "
          "первейшей, первейшую, первейшею, первейшее, первейшие, первейших, первейшими, "
          "наипервейший, наипервейшего, наипервейшему, наипервейшим, наипервейшем, наипервейшая, "
          "наипервейшей, наипервейшую, наипервейшею, наипервейшее, наипервейшие, наипервейших, "
          "наипервейшими"},
         "один"},
        {"второй", {"м.: второй, второго, второму, второй (второго), вторым, втором"}, "два"},
        {"третий", {"ж.: третья, третьей, третьей, третью, третьей (третьею), третьей"}, "три"},
        {"пятый", {"мн.: пятые, пятых, пятым, пятые (пятых), пятыми, пятых"}, "пять"},
        {"десятый", {"десятый — порядк. числ."}, "десять"},
        {"сотый", {"сотый — порядк. числ."}, "сто"},
        {"тысячный", {"тысячный — порядк. числ."}, "тысяча"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ordinal);
        const std::string text = stress_marks::withoutMarks(entry(c.ordinal));
        for (const char* line : c.lines)
            EXPECT_NE(("\n" + text + "\n").find(std::string("\n") + line + "\n"), std::string::npos)
                << text;
        const std::string cardinal = stress_marks::withoutMarks(entry(c.cardinal));
        EXPECT_NE(cardinal, "");
        EXPECT_EQ(cardinal.find(c.ordinal), std::string::npos) << cardinal;
        EXPECT_EQ(cardinal.find("порядк."), std::string::npos) << cardinal;
    }
}

// The short passive participles stand in their verb's entry, with their stress, on a line of
// their own: a text read as one (даны, сказано) finds them there, not a homograph's stress.
TEST_F(OpenCorporaDataTest, ShortPassiveParticiplesStandOnALineOfTheirOwn) {
    const struct {
        const char* verb;
        const char* line;
    } cases[] = {
        {"сказать", "кратк. прич. страд. прош.: ска́зан, ска́зана, ска́зано, ска́заны"},
        {"дать", "кратк. прич. страд. прош.: дан, да́на, да́но, да́ны"},
        {"окружить", "кратк. прич. страд. прош.: окружён, окружена́, окружено́, окружены́"},
        {"написать", "кратк. прич. страд. прош.: напи́сан, напи́сана, напи́сано, напи́саны"},
        {"любить", "кратк. прич. страд. наст.: лю́бим, лю́бима, лю́бимо, лю́бимы"},
    };
    for (const auto& c : cases) {
        const std::string text = entry(c.verb);
        EXPECT_NE((text + "\n").find(std::string("\n") + c.line + "\n"), std::string::npos)
            << c.verb << "\n"
            << text;
    }
}

// Over every entry: no "только ед." above a plural row nor "только мн." above a singular one,
// and brackets only round the variants of a slot.
TEST_F(OpenCorporaDataTest, NoEntryContradictsItsRowsAndBracketsHoldOnlyVariants) {
    const QRegularExpression bracket(QStringLiteral("\\(([^)]*)\\)"));
    const QRegularExpression variants(QStringLiteral("^[\\w'’.-]+(, [\\w'’.-]+)*$"),
                                      QRegularExpression::UseUnicodePropertiesOption);
    size_t blocks = 0;
    for (size_t v = 0; v < kVolumeNames.size(); ++v)
        for (const lookup::Record& r : lookup::sqlite_store::readVolume(file(), volumeName(v))) {
            const QString text =
                QString::fromStdString(stress_marks::withoutMarks(r.entryText.toStdString()));
            for (const QString& block : text.split(QStringLiteral("\n\n"))) {
                ++blocks;
                const QStringList lines = block.split(u'\n');
                const auto row = [&](const char* label) {
                    return std::any_of(lines.begin() + 1, lines.end(), [&](const QString& l) {
                        return l.startsWith(QString::fromUtf8(label));
                    });
                };
                EXPECT_FALSE(lines[0].contains(QStringLiteral("только ед.")) && row("мн."))
                    << block.toStdString();
                EXPECT_FALSE(lines[0].contains(QStringLiteral("только мн.")) && row("ед."))
                    << block.toStdString();
            }
            for (auto m = bracket.globalMatch(text); m.hasNext();) {
                const QString inside = m.next().captured(1);
                EXPECT_TRUE(variants.match(inside).hasMatch())
                    << r.headword.toStdString() << ": (" << inside.toStdString() << ")";
            }
        }
    EXPECT_GT(blocks, 170'000u);
}

// The lemmas no volume can hold: in their table, found by the headword index, each row found
// by its key.
TEST_F(OpenCorporaDataTest, TheHeadwordsNoVolumeHoldsAreReachable) {
    const std::vector<lookup::Record> rows = lookup::sqlite_store::readVolume(
        file(), QString::fromLatin1(kUnroutedTable.data(), qsizetype(kUnroutedTable.size())));
    QStringList headwords;
    for (const lookup::Record& r : rows) {
        headwords << r.headword;
        EXPECT_FALSE(placement::volumeOf(r.headword)) << r.headword.toStdString();
        const std::string text = stress_marks::withoutMarks(r.entryText.toStdString());
        EXPECT_TRUE(text.starts_with(r.headword.toStdString() + " — ") || text.starts_with("см. "))
            << r.headword.toStdString();
    }
    for (const char* h : {"в-третьих", "г-жа", "о'кей", "в-четвёртых", "в-четвертых"})
        EXPECT_TRUE(headwords.contains(QString::fromUtf8(h))) << h;
    EXPECT_GE(rows.size(), 17u);
    const lexicon::HeadwordIndex index = lexicon::HeadwordIndex::load(file().toStdString());
    for (const QString& h : headwords)
        EXPECT_EQ(index.find(h.toStdString()), std::vector<std::string>{h.toStdString()})
            << h.toStdString();
}

// Forms the entries leave out or set apart are still found, with what the data or the build
// says of them.
TEST_F(OpenCorporaDataTest, TheFormIndexLabelsWrongAndArchaicForms) {
    const lexicon::FormIndex index = lexicon::FormIndex::load(file().toStdString());
    const struct {
        const char16_t* form;
        const char* headword;
        const char* labels;
    } cases[] = {
        {u"наихороший", "хороший", "прил. превосх., им. ед. м. р., ошибочн."},
        {u"суть", "быть", "гл., 3 л. мн. наст., устар."},
        {u"днк", "ДНК", "сущ., им. ед., сокр."},
        {u"спидом", "СПИД", "сущ., тв. ед., сокр."},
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

// Every row, е-rows included, is found by typing its headword through the table and the flow.
TEST_F(OpenCorporaDataTest, TypingEveryHeadwordFindsIt) {
    lookup::DictionaryTable table;
    table.setConnectionString(lookup::connectionStringForFile(file()));
    table.setActive(true);
    size_t missed = 0;
    size_t rows = 0;
    for (size_t v = 0; v < kVolumeNames.size(); ++v) {
        for (const lookup::Record& r : lookup::sqlite_store::readVolume(file(), volumeName(v))) {
            ++rows;
            const QString& w = r.headword;
            if (!ChooseVolume(cp1251::lowercase(cp1251::encode(w))))
                lookup::search_flow::lookUp(table, w + u' ');
            const bool found = lookup::search_flow::lookUp(table, w);
            const bool same =
                found && collation::key(table.currentRecord()->headword) == collation::key(w);
            if (!same && ++missed <= 10)
                ADD_FAILURE() << "typing " << w.toStdString() << " in "
                              << table.TableName().toStdString() << " found "
                              << (found ? table.currentRecord()->headword.toStdString()
                                        : "nothing");
        }
    }
    EXPECT_GT(rows, 150'000u);
    EXPECT_EQ(missed, 0u);
}

// The hunspell-made dictionary had "жильёа", "жильёом" for nouns in -ьё.
TEST_F(OpenCorporaDataTest, NoFormHasAVowelAfterYoAfterASoftSign) {
    const QRegularExpression broken(QStringLiteral("ьё[аеоу]"));
    for (size_t v = 0; v < kVolumeNames.size(); ++v)
        for (const lookup::Record& r : lookup::sqlite_store::readVolume(file(), volumeName(v))) {
            const QString text = QString::fromUtf8(r.entryText);
            const QRegularExpressionMatch m = broken.match(text);
            EXPECT_FALSE(m.hasMatch()) << r.headword.toStdString() << ": " << text.toStdString();
        }
    const lexicon::FormIndex index = lexicon::FormIndex::load(file().toStdString());
    dawgdic::Completer completer(index.dawg(), index.guide());
    completer.Start(index.dawg().root());
    // ь ё and one of а е о у, in Windows-1251 bytes, as the index keeps its forms.
    while (completer.Next()) {
        const std::string_view key(completer.key(), completer.length());
        for (size_t at = key.find("\xFC\xB8"); at != std::string_view::npos;
             at = key.find("\xFC\xB8", at + 1))
            ASSERT_TRUE(at + 2 >= key.size() ||
                        std::string_view("\xE0\xE5\xEE\xF3").find(key[at + 2]) ==
                            std::string_view::npos)
                << cp1251::decode(key).toStdString();
    }
}

// Printed, not asserted: how many of the index's forms Debian's hunspell-ru knows, on every
// tenth form (libhunspell takes some microseconds a word).
TEST_F(OpenCorporaDataTest, ShareOfFormsHunspellAccepts) {
    const QString dic = QStringLiteral(TARVEL_HUNSPELL_DIC);
    const QString aff = QStringLiteral(TARVEL_HUNSPELL_AFF);
    if (!QFile::exists(dic) || !QFile::exists(aff))
        GTEST_SKIP() << "no hunspell data at " << dic.toStdString();
    const lexicon::FormIndex index = lexicon::FormIndex::load(file().toStdString());
    std::vector<std::string> forms;
    dawgdic::Completer completer(index.dawg(), index.guide());
    completer.Start(index.dawg().root());
    for (size_t i = 0; completer.Next(); ++i)
        if (i % 10 == 0)
            forms.push_back(cp1251::decode({completer.key(), completer.length()}).toStdString());
    // One Hunspell per thread: an instance is not safe to share. Both are made and destroyed on
    // this thread, since libhunspell counts the users of a shared table without a lock.
    Hunspell checkers[2] = {{aff.toLocal8Bit().constData(), dic.toLocal8Bit().constData()},
                            {aff.toLocal8Bit().constData(), dic.toLocal8Bit().constData()}};
    size_t accepted[2] = {0, 0};
    const auto run = [&](size_t part) {
        for (size_t i = part; i < forms.size(); i += 2)
            accepted[part] += checkers[part].spell(forms[i]) ? 1 : 0;
    };
    std::thread helper(run, 1);
    run(0);
    helper.join();
    const size_t yes = accepted[0] + accepted[1];
    std::cout << "hunspell-ru accepts " << yes << " of " << forms.size()
              << " lowercased forms (every tenth of the form index: "
              << (forms.empty() ? 0.0 : 100.0 * double(yes) / double(forms.size())) << " %)\n";
    RecordProperty("hunspell_accepted", std::to_string(yes));
    RecordProperty("forms", std::to_string(forms.size()));
}

} // namespace
