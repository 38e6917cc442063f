// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuildCommand.h"
#include "store/ChooseVolume.h"
#include "lookup/Error.h"
#include "lookup/SqliteStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <sstream>

namespace {

// A dozen stems: nouns, a verb with all four kinds of forms, a verb whose rules spell one form
// with е and with ё, an adjective, an ё/е twin pair and another (все/всё) without flags, a
// proper noun, words without flags, and a flag that has no class.
constexpr const char* kAff = R"(SET UTF-8
TRY аеиоуыяюё

# nouns in -а; the ending after г, к, х is и
SFX H Y 4
SFX H   а    ы    [^гкх]а
SFX H   а    и    [гкх]а
SFX H   а    у    а
SFX H   а    е    а

SFX N Y 2
SFX N   0    а    [^ь]
SFX N   0    у    [^ь]

SFX Y Y 2
SFX Y   ть   ю    ать
SFX Y   ть   ешь  ать

SFX M Y 3
SFX M   ти   у    сти
SFX M   ти   ет   сти
SFX M   ти   ёт   сти

SFX L Y 2
SFX L   ть   л    [^с]ть
SFX L   ть   ла   [^с]ть

SFX B Y 1
SFX B   ть   й    ать

SFX P Y 1
SFX P   ть   я    ать

SFX A Y 2
SFX A   ый   ая   ый
SFX A   ый   ое   ый

SFX S Y 2
SFX S   ый   0    [^н]ый
SFX S   ый   а    [^н]ый
)";

constexpr const char* kDic = R"(13
кошка/H
рыба/H
ёлка/H
елка/H
читать/PBLY
нести/M
новый/AS
Москва/H
стол/NQ
и
по
все
всё
)";

// The entry is compared whole: the headword, then its forms on a line of their own, then the twin
// if it has one.
struct Expected {
    const char* headword;
    const char* volume;
    const char* entry;
};

// Forms are sorted within a kind, commas between them and semicolons between kinds. For кошка,
// flag H takes the rule for к and gives кошки, not a form in ы. For нести, flag M spells both
// "несет" and "несёт", and only the one with ё is kept. Flag Q of стол has no class and adds
// nothing.
const Expected kExpected[] = {
    {"кошка", "k1", "кошка\nкошке, кошки, кошку"},
    {"рыба", "r1", "рыба\nрыбе, рыбу, рыбы"},
    {"ёлка", "yo", "ёлка\nёлке, ёлки, ёлку\nср. елка"},
    {"елка", "e", "елка\nелке, елки, елку\nср. ёлка"},
    // Present, past, imperative, gerund, whatever the order of the flags.
    {"читать", "ch", "читать\nчитаешь, читаю; читал, читала; читай; читая"},
    {"нести", "n1", "нести\nнесёт, несу"},
    {"новый", "n2", "новый\nновая, новое; нов, нова"},
    {"Москва", "m1", "Москва\nМоскве, Москву, Москвы"},
    {"стол", "s3", "стол\nстола, столу"},
    {"и", "i", "и"},
    // The rule names no volume for "по"; typing on ("по ") goes to p7.
    {"по", "p7", "по"},
    {"все", "v2", "все\nср. всё"},
    {"всё", "v2", "всё\nср. все"},
};

// Built from pointer and length, so the name need not end in a zero.
QString volumeName(size_t i) {
    return QString::fromLatin1(kVolumeNames[i].data(), qsizetype(kVolumeNames[i].size()));
}

// Each test gets a fresh fixture and so its own temporary folder, which goes away with it; no test
// sees another's files.
class BuildTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Replaces a file of the same name, so a test can build again with other content. The QFile
    // closes on return, which puts all bytes on disk before a build reads them.
    QString file(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // Runs the command inside the test process. The streams are new for each run, so output and
    // errors hold the last run's text only.
    int build(const QStringList& args) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = dict::runBuild(args, out, err);
        output = out.str();
        errors = err.str();
        return status;
    }

    // Builds the fixture into `name`.
    int buildFixture(const QString& name, const QByteArray& dic = kDic,
                     const QByteArray& aff = kAff) {
        // The order of the arguments matters: word list, affix rules, then the file to write.
        return build({file(QStringLiteral("fixture.dic"), dic),
                      file(QStringLiteral("fixture.aff"), aff), dir.filePath(name)});
    }

    QTemporaryDir dir;
    std::string output;
    std::string errors;
};

TEST_F(BuildTest, PlacesEveryHeadwordWithItsEntryText) {
    ASSERT_EQ(buildFixture(QStringLiteral("out.sqlite")), 0) << errors;
    const QString out = dir.filePath(QStringLiteral("out.sqlite"));

    // Collected over all volumes before any comparison, so that a headword placed in two volumes
    // is noticed.
    std::map<QString, std::pair<QString, QString>> found; // headword -> volume, entry
    std::map<QString, QStringList> order;
    for (size_t v = 0; v < kVolumeNames.size(); ++v) {
        // Every volume exists, the empty ones too.
        std::vector<lookup::Record> records;
        ASSERT_NO_THROW(records = lookup::sqlite_store::readVolume(out, volumeName(v)))
            << kVolumeNames[v];
        for (const lookup::Record& r : records) {
            EXPECT_FALSE(found.count(r.headword)) << r.headword.toStdString() << " twice";
            found[r.headword] = {volumeName(v), QString::fromUtf8(r.entryText)};
            order[volumeName(v)] << r.headword;
        }
    }
    // With the equal count, finding each expected headword below proves that there are no others.
    EXPECT_EQ(found.size(), std::size(kExpected));
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.headword);
        const auto it = found.find(QString::fromUtf8(e.headword));
        // Must stop this test on a miss, since the lines below read through the iterator.
        ASSERT_NE(it, found.end());
        EXPECT_EQ(it->second.first.toStdString(), e.volume);
        EXPECT_EQ(it->second.second.toStdString(), e.entry);
    }
    // The rows stand in the table's order: е before ё.
    EXPECT_EQ(order[QStringLiteral("v2")].join(u' '), QStringLiteral("все всё"));

    // The count of volumes includes those that hold no headword.
    EXPECT_NE(output.find("headwords: 13 in 58 volumes"), std::string::npos) << output;
    // Headwords are not counted as forms: 3 each for кошка, рыба, ёлка, елка and Москва make 15,
    // then читать 6, нести 2, новый 4 and стол 2 give 29.
    EXPECT_NE(output.find("word forms: 29;"), std::string::npos) << output;
}

TEST_F(BuildTest, StoresTheNoticeOutsideTheVolumes) {
    const QString notice = file(QStringLiteral("NOTICE"), "Copyright: someone\nKeep this.\n");
    ASSERT_EQ(build({QStringLiteral("--notice"), notice, file(QStringLiteral("fixture.dic"), kDic),
                     file(QStringLiteral("fixture.aff"), kAff), dir.filePath("out.sqlite")}),
              0)
        << errors;
    sqlite3* db = nullptr;
    // Opened read-only, so a missing database is an error here and not a new empty file.
    ASSERT_EQ(sqlite3_open_v2(dir.filePath("out.sqlite").toUtf8().constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    std::map<std::string, std::string> about;
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM about", -1, &st, nullptr), SQLITE_OK);
    // The column text belongs to the statement and lasts only until the next step, so each row is
    // copied into strings at once.
    while (sqlite3_step(st) == SQLITE_ROW)
        about[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    // Finalized before the close, because sqlite3_close refuses while a statement is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(about["notice"], "Copyright: someone\nKeep this.\n");
    // Only the file names are stored, without the temporary folder they came from.
    EXPECT_EQ(about["source"], "fixture.dic, fixture.aff");
    EXPECT_NE(about["changes"].find("Modified version"), std::string::npos);
    EXPECT_NE(about["changes"].find("converted"), std::string::npos);
}

// Anything that changes from run to run, such as a time or the name of the target, would show here
// if it got into the file.
TEST_F(BuildTest, SameInputGivesTheSameBytes) {
    ASSERT_EQ(buildFixture(QStringLiteral("one.sqlite")), 0) << errors;
    ASSERT_EQ(buildFixture(QStringLiteral("two.sqlite")), 0) << errors;
    QFile one(dir.filePath("one.sqlite"));
    QFile two(dir.filePath("two.sqlite"));
    ASSERT_TRUE(one.open(QIODevice::ReadOnly) && two.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE, so a failure does not print two whole databases.
    EXPECT_TRUE(one.readAll() == two.readAll());
}

struct BadInput {
    const char* name;
    QByteArray dic;
    QByteArray aff;
    const char* message; // the start of the message, after "tarvel-dict: <dir>/"
};

// GoogleTest finds this by argument type, so it must stay in the namespace of BadInput; a failed
// case then shows its message instead of the raw inputs.
void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.message;
}

// BuildTest is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in that base a second time.
class BadInputTest : public BuildTest, public testing::WithParamInterface<BadInput> {};

// Changes every match, and returns the text as it was when there is none. A case whose pattern no
// longer fits kAff or kDic then builds well and fails on the status.
QByteArray replaced(const char* text, const char* from, const char* to) {
    return QByteArray(text).replace(from, to);
}

TEST_P(BadInputTest, FailsWithFileAndLineAndLeavesNoFile) {
    const BadInput& c = GetParam();
    const QString target = dir.filePath("out.sqlite");
    EXPECT_EQ(buildFixture(QStringLiteral("out.sqlite"), c.dic, c.aff), 1);
    const std::string expected = "tarvel-dict: " + dir.path().toStdString() + "/" + c.message;
    // Only the start is compared, so a case need not spell out the rest of the message.
    EXPECT_EQ(errors.substr(0, expected.size()), expected) << errors;
    // The first line break must be the last character, so exactly one line was written. Empty
    // errors would pass here, as both sides are then npos, but fail the check above.
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one message: " << errors;
    EXPECT_FALSE(QFile::exists(target));
    // The listing also catches a half-made file left under some other name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(u' '),
              QStringLiteral("fixture.aff fixture.dic"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    testing::Values(BadInput{"RuleWithoutCondition", kDic,
                             replaced(kAff, "SFX N   0    у    [^ь]", "SFX N 0 у"),
                             "fixture.aff:13: a suffix rule needs"},
                    BadInput{"UnclosedBracket", kDic, replaced(kAff, "[^гкх]а", "[^гкха"),
                             "fixture.aff:6: unclosed \"[\""},
                    BadInput{"CountBeyondTheFile", kDic, replaced(kAff, "SFX S Y 2", "SFX S Y 3"),
                             "fixture.aff:38: class S announces 1 more rules than the file holds"},
                    BadInput{"RuleOutsideItsCount", kDic, replaced(kAff, "SFX H Y 4", "SFX H Y 3"),
                             "fixture.aff:9: a suffix rule outside the count"},
                    BadInput{"CountNotANumber", kDic, replaced(kAff, "SFX H Y 4", "SFX H Y four"),
                             "fixture.aff:5: \"four\" is not a number"},
                    BadInput{"Prefixes", kDic, QByteArray(kAff) + "PFX R Y 1\nPFX R 0 пере .\n",
                             "fixture.aff:41: \"PFX\" is not supported"},
                    BadInput{"NotUtf8", kDic, replaced(kAff, "SET UTF-8", "SET KOI8-R"),
                             "fixture.aff:1: only UTF-8"},
                    BadInput{"StemNotUtf8", replaced(kDic, "рыба", "\xF0\xFB\xE1\xE0"), kAff,
                             "fixture.dic:3: not valid UTF-8"},
                    BadInput{"NoWordCount", replaced(kDic, "13\n", ""), kAff,
                             "fixture.dic:1: the first line must be the number of words"},
                    BadInput{"FlagsWithoutWord", replaced(kDic, "кошка/H", "/H"), kAff,
                             "fixture.dic:2: a line with flags but no word"}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// The affix file does exist, so the message can only be about the word list.
TEST_F(BuildTest, MissingFileIsNamed) {
    const QString aff = file(QStringLiteral("fixture.aff"), kAff);
    const QString missing = dir.filePath("missing.dic");
    EXPECT_EQ(build({missing, aff, dir.filePath("out.sqlite")}), 1);
    EXPECT_EQ(errors, "tarvel-dict: " + missing.toStdString() + ": no such file\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("out.sqlite")));
}

TEST_F(BuildTest, HeadwordsThatTypingCannotReachAreLeftOutAndNamed) {
    // Leaving words out is no failure: the status stays 0, while the words are named on the error
    // stream in the order of the list. Of the three, only "кот" is counted below.
    ASSERT_EQ(buildFixture(QStringLiteral("out.sqlite"), "3\nкот\n1812\n-то\n"), 0) << errors;
    EXPECT_EQ(errors, "tarvel-dict: left out \"1812\": no typed text reaches a volume with it\n"
                      "tarvel-dict: left out \"-то\": no typed text reaches a volume with it\n");
    EXPECT_NE(output.find("headwords: 1 in 58 volumes"), std::string::npos) << output;
}

TEST_F(BuildTest, FailedBuildKeepsTheExistingFile) {
    // A dictionary made before, which a build may replace, but only by a finished one.
    ASSERT_EQ(buildFixture(QStringLiteral("out.sqlite")), 0) << errors;
    QFile old(dir.filePath("out.sqlite"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    // Closed before the second build, since some systems do not let an open file be replaced.
    old.close();
    // Both rules of class S lose their closing bracket, so this build fails while reading the
    // affix file.
    EXPECT_EQ(buildFixture(QStringLiteral("out.sqlite"), kDic, replaced(kAff, "[^н]ый", "[н")), 1);
    // Opens by path again, so it reads whatever file now stands there and not the one read before.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
}

// Wrong use gives status 2 and the usage text, apart from the 1 given for input that cannot be
// read or parsed.
TEST_F(BuildTest, BadArgumentsShowTheUsage) {
    for (const QStringList& args :
         {QStringList{}, QStringList{"a.dic", "out.sqlite"}, QStringList{"--quick", "o.sqlite"},
          QStringList{"o.sqlite", "--notice"}, QStringList{"o.sqlite", "--capitals"},
          QStringList{"o.sqlite", "--short-forms"},
          // The frequency lists and the word lists of capitals and of short forms go with the
          // OpenCorpora data.
          QStringList{"--frequency", ".", "o.sqlite"},
          QStringList{"--capitals", "a.dic", "o.sqlite"},
          QStringList{"--short-forms", "a.dic", "o.sqlite"}}) {
        // The arguments are printed on failure, as the loop runs many sets through the same two
        // checks.
        EXPECT_EQ(build(args), 2) << args.join(u' ').toStdString();
        EXPECT_NE(errors.find("usage: tarvel-dict build"), std::string::npos) << errors;
    }
}

} // namespace
