// SPDX-License-Identifier: GPL-3.0-or-later
// --help and --version of every program, run as a user runs them: no display, no dictionary
// given, the answer on standard output and exit status 0; mistakes on standard error with 2.
#include "SqliteFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the built programs as child processes and checks their exit status, standard output and
// standard error. `programPath` finds a program among those of the build, `run` starts it in a
// bare environment with optional settings laid over it, and `expectAnswer` compares the `Outcome`
// with what a case expects. Two tables of cases drive most of this, one for the options and one
// for the language of the messages. Other tests copy a program into a folder of its own to control
// which dictionary it finds, or send its output to a full device. A program that is not built is
// skipped.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// The programs of this build; the window program only when it is built.
QStringList programs() {
    // The build passes the paths as one string with `|` between them. Empty parts are dropped, so
    // an empty string gives an empty list and not one nameless program.
    return QString::fromUtf8(TARVEL_PROGRAMS).split(u'|', Qt::SkipEmptyParts);
}

// Compares the bare file name, so the folder a program was built in does not matter. An empty
// result means the program is not built; callers test for it and skip.
QString programPath(const QString& name) {
    for (const QString& p : programs())
        if (QFileInfo(p).fileName() == name)
            return p;
    return {};
}

// No display of any kind, and no dictionary but the ones a test puts beside the program.
QProcessEnvironment bareEnvironment(const QString& home) {
    // Starts empty instead of copying the test's own environment, so a DISPLAY, LC_ALL or Qt
    // setting of the person running the tests does not reach the program.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("HOME"), home);
    // Both data paths lead to a folder that is not there, which keeps a dictionary installed for
    // the user or the system out of the results.
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/none"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), home + QStringLiteral("/none"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    return env;
}

// `output`: a file that takes standard output in place of the test (/dev/full).
Outcome run(const QString& program, const QStringList& args, const QString& home,
            const QStringList& locale = {}, const QString& output = {}) {
    QProcess p;
    // Has to be set before the start. The output then goes to that file, and `out` in the result
    // stays empty.
    if (!output.isEmpty())
        p.setStandardOutputFile(output);
    QProcessEnvironment env = bareEnvironment(home);
    // Each setting is cut at its first `=`: `LANG=ru_RU.UTF-8` gives the name `LANG` and the value
    // `ru_RU.UTF-8`. Coming after the bare environment, it replaces a value of the same name, here
    // the default `C.UTF-8`.
    for (const QString& setting : locale)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    p.setProcessEnvironment(env);
    p.start(program, args);
    // The program sees the end of its input at once, so one that reads standard input ends instead
    // of waiting for the time limit.
    p.closeWriteChannel();
    // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to return
    // an `Outcome`.
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString() << " did not finish";
    // The exit code means something only after a normal exit, so a crash is reported here and not
    // left to the comparison of the status.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << program.toStdString();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The status, how standard output begins and a part of standard error ("": the stream is
// empty).
void expectAnswer(const Outcome& r, int status, const char* out, const char* err) {
    // The program's own error text is added to the failure, as a wrong status alone seldom tells
    // what happened.
    EXPECT_EQ(r.status, status) << r.err.toStdString();
    // An empty expectation is a demand, not a gap: the stream must then hold nothing at all.
    // Standard output is compared from its beginning, so the lines after the given part are free.
    if (*out)
        EXPECT_TRUE(r.out.startsWith(QString::fromUtf8(out))) << r.out.toStdString();
    else
        EXPECT_EQ(r.out, QString()) << r.out.toStdString();
    // Standard error needs only to contain the text, in the same case. The `usage:` of a mistake
    // is therefore not satisfied by the `Usage:` that help prints.
    if (*err)
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(err))) << r.err.toStdString();
    else
        EXPECT_EQ(r.err, QString()) << r.err.toStdString();
}

struct Case {
    // Becomes the last part of the test's name, so it has to be unique in its table and made of
    // letters, digits and underscores.
    const char* name;
    const char* program;
    QStringList args;
    int status;
    const char* out; // how standard output begins ("" : it is empty)
    const char* err; // a part of standard error ("" : it is empty)
};

// GoogleTest finds this by the argument's type and uses it in its messages; without it a failing
// case would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class StandardOptions : public testing::TestWithParam<Case> {
protected:
    // A new, empty folder for each case, so nothing that one run leaves in its home can change the
    // next.
    QTemporaryDir home;
};

TEST_P(StandardOptions, AnswerWithoutDisplay) {
    const Case& c = GetParam();
    const QString program = programPath(QString::fromLatin1(c.program));
    // The window program is optional, so its rows stay in the table and are skipped in a build
    // without it.
    if (program.isEmpty())
        GTEST_SKIP() << c.program << " is not built here";
    expectAnswer(run(program, c.args, home.path()), c.status, c.out, c.err);
}

const QString kDash = QStringLiteral("--");
const QString kHelp = QStringLiteral("--help");

INSTANTIATE_TEST_SUITE_P(
    Programs, StandardOptions,
    testing::Values(
        Case{"query_help", "tarvel-query", {kHelp}, 0, "Usage: tarvel-query COMMAND", ""},
        Case{"query_h", "tarvel-query", {QStringLiteral("-h")}, 0, "Usage: tarvel-query", ""},
        Case{"query_version",
             "tarvel-query",
             {QStringLiteral("--version")},
             0,
             "tarvel-query 1.0.0.0\n",
             ""},
        Case{"query_v", "tarvel-query", {QStringLiteral("-v")}, 0, "tarvel-query 1.0.0.0\n", ""},
        Case{"query_command_help",
             "tarvel-query",
             {QStringLiteral("lookup"), QStringLiteral("--json"), kHelp},
             0,
             "Usage: tarvel-query",
             ""},
        // After "--" it is a word like any other: looked up, not obeyed.
        Case{"query_word_help",
             "tarvel-query",
             {QStringLiteral("lookup"), QStringLiteral("--db"), QStringLiteral("/nonexistent"),
              kDash, kHelp},
             2,
             "",
             "/nonexistent"},
        Case{"query_nothing", "tarvel-query", {}, 2, "", "usage: tarvel-query"},
        Case{"query_unknown_option",
             "tarvel-query",
             {QStringLiteral("--frobnicate"), QStringLiteral("lookup")},
             2,
             "",
             "frobnicate"},
        Case{"query_letters_are_no_options",
             "tarvel-query",
             {QStringLiteral("-hv")},
             2,
             "",
             "usage: tarvel-query"},
        Case{"dict_help", "tarvel-dict", {kHelp}, 0, "Usage: tarvel-dict COMMAND", ""},
        Case{"dict_version",
             "tarvel-dict",
             {QStringLiteral("--version")},
             0,
             "tarvel-dict 1.0.0.0\n",
             ""},
        Case{"dict_command_help",
             "tarvel-dict",
             {QStringLiteral("import"), QStringLiteral("x.mdb"), kHelp},
             0,
             "Usage: tarvel-dict",
             ""},
        Case{"dict_nothing", "tarvel-dict", {}, 2, "", "usage: tarvel-dict"},
        Case{"dict_unknown_option", "tarvel-dict", {QStringLiteral("--quick")}, 2, "", "quick"},
        Case{"window_help", "tarvel", {kHelp}, 0, "Usage: tarvel", ""},
        Case{"window_h", "tarvel", {QStringLiteral("-h")}, 0, "Usage: tarvel", ""},
        Case{"window_version", "tarvel", {QStringLiteral("--version")}, 0, "tarvel 1.0.0.0\n", ""},
        // Qt's own options stay the window's; a word such as -reverse is no bundle of -v.
        Case{"window_qt_options",
             "tarvel",
             {QStringLiteral("-reverse"), QStringLiteral("-platform"), QStringLiteral("xcb"),
              QStringLiteral("-v")},
             0,
             "tarvel 1.0.0.0\n",
             ""}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// --version names the dictionary the program finds by itself, with the source and version of
// its data where its `about` table gives them, and never fails on it.
class VersionNamesTheDictionary : public testing::Test {
protected:
    // A copy of the program in a folder of its own, so that what lies beside it is all it finds.
    QString copyOf(const QString& name) {
        const QString program = programPath(name);
        const QString copy = bin() + u'/' + name;
        // `QFile::copy` does not overwrite. A second copy of the same program in one test
        // therefore fails with an empty path unless the first one is removed.
        if (program.isEmpty() || !QFile::copy(program, copy))
            return {};
#ifdef TARVEL_QUERY_FULL_TOOL
        // The query tool loads its full part from beside itself.
        if (name == QStringLiteral("tarvel-query")) {
            const QString part = QStringLiteral(TARVEL_QUERY_FULL_TOOL);
            const QString from = QFileInfo(program).absolutePath() + u'/' + part;
            const QString to = bin() + u'/' + part;
            // A test that runs the tool again removes only the program, so the part from the round
            // before is still here and would make the copy fail.
            QFile::remove(to);
            // The part may lie in a subfolder of its own, which has to exist before the copy.
            if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(from, to))
                return {};
        }
#endif
        return copy;
    }
    // Makes the folder when it is missing and does nothing more when it is there, so tests can put
    // a dictionary into it before or after the program is copied.
    QString bin() {
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        return dir.filePath(QStringLiteral("bin"));
    }
    // Copies the program anew on each call, so an earlier copy of the same name has to be removed
    // first. The output ends with a line end, so the list closes with an empty string, which
    // callers have to expect.
    QStringList version(const QString& name) {
        const QString copy = copyOf(name);
        EXPECT_FALSE(copy.isEmpty()) << "cannot copy " << name.toStdString();
        const Outcome r = run(copy, {QStringLiteral("--version")}, home.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, QString());
        return r.out.split(u'\n');
    }
    // Kept apart from `home`, so that a test can check that the program wrote nothing into the
    // home folder.
    QTemporaryDir dir;
    QTemporaryDir home;
};

TEST_F(VersionNamesTheDictionary, SourceAndVersionOfItsData) {
    SqliteFixture db;
    db.volume("a", {"абрикос"});
    // The notice is in the table but not in the expected lines. The whole list is compared, so
    // printing the notice would fail the test.
    db.exec("CREATE TABLE about(key TEXT NOT NULL, value TEXT NOT NULL);"
            "INSERT INTO about VALUES('source', 'ru_RU.dic, ru_RU.aff'), ('version', '2.3'),"
            "('notice', 'Copyright: someone');");
    // Beside the copied program, the one place where a dictionary can be found in these tests.
    const QString file = bin() + QStringLiteral("/spelling.sqlite");
    ASSERT_TRUE(QFile::copy(db.path(), file));
    const QStringList lines = version(QStringLiteral("tarvel-query"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("tarvel-query 1.0.0.0"),
                                  QStringLiteral("Dictionary: ") + file,
                                  QStringLiteral("Source: ru_RU.dic, ru_RU.aff"),
                                  QStringLiteral("Version: 2.3"), QString()}));
    // Every program tells the same dictionary.
    for (const QString& other : {QStringLiteral("tarvel-dict"), QStringLiteral("tarvel")}) {
        if (programPath(other).isEmpty())
            continue;
        const QStringList theirs = version(other);
        // The first line carries the program's own name and is checked alone; the rest has to
        // equal what the query tool printed, line for line. `value` gives an empty string where
        // the output has no such line.
        EXPECT_EQ(theirs.value(0), other + QStringLiteral(" 1.0.0.0"));
        EXPECT_EQ(theirs.mid(1), lines.mid(1)) << other.toStdString();
    }
}

TEST_F(VersionNamesTheDictionary, WhatItCannotTell) {
    const QString file = bin() + QStringLiteral("/spelling.sqlite");
    struct Kind {
        const char* name;
        // Bytes written as the dictionary file before the run.
        QByteArray content; // empty: no dictionary at all
        // Compared with all that follows the first line, joined again by line ends. `Dictionary:
        // FILE` with a line end after it thus proves that nothing was added behind the path, and
        // the empty last element of the list supplies that line end when no more lines follow.
        QString line;       // the line after the first one begins so
    };
    SqliteFixture bare;
    bare.volume("a", {"абрикос"});
    QFile bareFile(bare.path());
    ASSERT_TRUE(bareFile.open(QIODevice::ReadOnly));
    // Only the beginning of an Access file: the format's name at offset 4 in 2048 bytes that are
    // otherwise zero. The name has 15 characters and replaces 15 bytes, so the size does not
    // change. It is no database that could be imported.
    QByteArray jet(2048, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    // The whole list is made before the first round, so `bareFile` is read once; a second
    // `readAll` would find itself at the end and give nothing.
    for (const Kind& k : {
             Kind{"no dictionary", {}, QStringLiteral("Dictionary: none found (")},
             Kind{"no about table", bareFile.readAll(),
                  QStringLiteral("Dictionary: ") + file + u'\n'},
             Kind{"not a database", QByteArray("plain text, no database\n"),
                  QStringLiteral("Dictionary: ") + file + QStringLiteral("\nIt cannot be read: ")},
         }) {
        SCOPED_TRACE(k.name);
        // Clears the dictionary of the round before. Without this, a round that writes none would
        // find the old one.
        QFile::remove(file);
        QFile::remove(bin() + QStringLiteral("/tarvel-query"));
        if (!k.content.isEmpty()) {
            // The file is closed at the end of this block, so its content is on disk before the
            // program starts.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(k.content);
        }
        const QStringList lines = version(QStringLiteral("tarvel-query"));
        EXPECT_TRUE(lines.mid(1).join(u'\n').startsWith(k.line)) << lines.join(u'\n').toStdString();
    }
    // An Access file is named, not imported.
    QFile::remove(file);
    // The program is copied once more below, and the SQLite file is gone by now, so the Access
    // file is the only dictionary to be found.
    QFile::remove(bin() + QStringLiteral("/tarvel-query"));
    QFile access(bin() + QStringLiteral("/spelling.mdb"));
    ASSERT_TRUE(access.open(QIODevice::WriteOnly));
    access.write(jet);
    // Closed by hand because the object lives on to give its name below; unwritten bytes could
    // otherwise be missing when the program looks at the file.
    access.close();
    const QStringList lines = version(QStringLiteral("tarvel-query"));
    EXPECT_EQ(lines.value(1), QStringLiteral("Dictionary: ") + access.fileName() +
                                  QStringLiteral(" (Access file, imported when it is opened)"));
    // The environment sets no XDG_CACHE_HOME, so an import into the cache would have made this
    // folder in the home of the run.
    EXPECT_FALSE(QDir(home.path() + QStringLiteral("/.cache/tarvel")).exists());
}

// The tools speak Russian where the locale is Russian, as the window does, and English
// otherwise. LC_ALL comes before LANG; Qt reads both itself, so the test needs no locale
// generated on the system. The dictionary's own messages keep their words in every locale.
struct LocaleCase {
    const char* name;
    const char* program;
    // Settings of the form NAME=value for `run`. Rows on the missing display also pass variables
    // that are no locale, such as DISPLAY and QT_QPA_PLATFORM.
    QStringList locale;
    QStringList args;
    int status;
    const char* out;      // how standard output begins ("" : it is empty)
    const char* err;      // a part of standard error ("" : it is empty)
    // False unless a row says otherwise. The rows that set it give no `--db`, so the answer
    // depends on the dictionary the build makes.
    bool looksUp = false; // it needs the default dictionary
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolsSpeakTheLocale : public testing::TestWithParam<LocaleCase> {
protected:
    QTemporaryDir home;
};

TEST_P(ToolsSpeakTheLocale, HelpAndErrors) {
    const LocaleCase& c = GetParam();
    const QString program = programPath(QString::fromLatin1(c.program));
    if (program.isEmpty())
        GTEST_SKIP() << c.program << " is not built here";
    // Without that dictionary the program would fail with another message, and the row would seem
    // to show a fault in the translation.
    if (c.looksUp && !QFile::exists(QStringLiteral(TARVEL_DEFAULT_DICTIONARY)))
        GTEST_SKIP() << "this build makes no default dictionary";
    expectAnswer(run(program, c.args, home.path(), c.locale), c.status, c.out, c.err);
}

// Replaces the LANG of the bare environment, which sets no LC_ALL that could overrule it.
const QStringList kRussian = {QStringLiteral("LANG=ru_RU.UTF-8")};
// LANG and LC_ALL disagree here and in the next list, in opposite directions, so a program that
// read only LANG would answer both in the wrong language.
const QStringList kRussianAll = {QStringLiteral("LANG=C.UTF-8"),
                                 QStringLiteral("LC_ALL=ru_RU.UTF-8")};
const QStringList kCOverRussian = {QStringLiteral("LANG=ru_RU.UTF-8"), QStringLiteral("LC_ALL=C")};
// A named locale that is not Russian, to show that English is not tied to the C locale.
const QStringList kEnglish = {QStringLiteral("LANG=en_GB.UTF-8")};
// The word is never looked up: the path does not exist, so the run ends with status 2 and a
// message that names the file.
const QStringList kMissing = {QStringLiteral("lookup"), QStringLiteral("--db"),
                              QStringLiteral("/nonexistent/spelling.sqlite"),
                              QStringLiteral("дом")};

// Status 1 stands for a look-up that worked and found nothing, 2 for a mistake or a failure.
// Russian messages put the word in « » and English ones in straight quotes, so the marks are
// checked with the words. The prefix `ADOTable1:` is the same in both languages.
INSTANTIATE_TEST_SUITE_P(
    Locales, ToolsSpeakTheLocale,
    testing::Values(
        LocaleCase{"query_help_LANG",
                   "tarvel-query",
                   kRussian,
                   {kHelp},
                   0,
                   "Использование: tarvel-query КОМАНДА",
                   ""},
        LocaleCase{"query_help_LC_ALL",
                   "tarvel-query",
                   kRussianAll,
                   {kHelp},
                   0,
                   "Использование: tarvel-query",
                   ""},
        LocaleCase{"query_help_C_over_LANG",
                   "tarvel-query",
                   kCOverRussian,
                   {kHelp},
                   0,
                   "Usage: tarvel-query COMMAND",
                   ""},
        LocaleCase{"query_help_English",
                   "tarvel-query",
                   kEnglish,
                   {kHelp},
                   0,
                   "Usage: tarvel-query COMMAND",
                   ""},
        LocaleCase{"query_version_LANG",
                   "tarvel-query",
                   kRussian,
                   {QStringLiteral("--version")},
                   0,
                   "tarvel-query 1.0.0.0\nСловарь: ",
                   ""},
        // A word that no headword begins with, and one without suggestions: by the look-up
        // that runs without Qt and by the full tool.
        LocaleCase{"query_miss_LANG",
                   "tarvel-query",
                   kRussian,
                   {QStringLiteral("lookup"), QStringLiteral("зз")},
                   1,
                   "",
                   "tarvel-query: ни одно заглавное слово не начинается с «зз»\n",
                   true},
        LocaleCase{"query_miss_English",
                   "tarvel-query",
                   kEnglish,
                   {QStringLiteral("lookup"), QStringLiteral("зз")},
                   1,
                   "",
                   "tarvel-query: no headword begins with \"зз\"\n",
                   true},
        LocaleCase{"query_no_suggestion_LANG",
                   "tarvel-query",
                   kRussian,
                   {QStringLiteral("suggest"), QStringLiteral("ъъъъъъъъъъъъ")},
                   1,
                   "",
                   "tarvel-query: нет предложений для «ъъъъъъъъъъъъ»\n",
                   true},
        LocaleCase{"query_missing_dictionary", "tarvel-query", kRussian, kMissing, 2, "",
                   "ADOTable1: Файл словаря «/nonexistent/spelling.sqlite» не существует"},
        LocaleCase{
            "query_missing_dictionary_English", "tarvel-query", kEnglish, kMissing, 2, "",
            "ADOTable1: The dictionary file \"/nonexistent/spelling.sqlite\" does not exist"},
        LocaleCase{"query_unknown_command",
                   "tarvel-query",
                   kRussianAll,
                   {QStringLiteral("frobnicate")},
                   2,
                   "",
                   "tarvel-query: неизвестная команда frobnicate"},
        LocaleCase{"window_help_LANG", "tarvel", kRussian, {kHelp}, 0, "Использование: tarvel", ""},
        LocaleCase{
            "window_help_C_over_LANG", "tarvel", kCOverRussian, {kHelp}, 0, "Usage: tarvel", ""},
        LocaleCase{"window_version_LANG",
                   "tarvel",
                   kRussian,
                   {QStringLiteral("--version")},
                   0,
                   "tarvel 1.0.0.0\nСловарь: ",
                   ""},
        LocaleCase{"window_version_English",
                   "tarvel",
                   kEnglish,
                   {QStringLiteral("--version")},
                   0,
                   "tarvel 1.0.0.0\nDictionary: ",
                   ""},
        LocaleCase{"dict_help_LANG",
                   "tarvel-dict",
                   kRussian,
                   {kHelp},
                   0,
                   "Использование: tarvel-dict КОМАНДА",
                   ""},
        LocaleCase{"dict_help_LC_ALL",
                   "tarvel-dict",
                   kRussianAll,
                   {kHelp},
                   0,
                   "Использование: tarvel-dict",
                   ""},
        LocaleCase{"dict_help_C_over_LANG",
                   "tarvel-dict",
                   kCOverRussian,
                   {kHelp},
                   0,
                   "Usage: tarvel-dict COMMAND",
                   ""},
        LocaleCase{"dict_unknown_command",
                   "tarvel-dict",
                   kRussian,
                   {QStringLiteral("frobnicate")},
                   2,
                   "",
                   "tarvel-dict: неизвестная команда frobnicate"},
        LocaleCase{"dict_unknown_command_English",
                   "tarvel-dict",
                   kEnglish,
                   {QStringLiteral("frobnicate")},
                   2,
                   "",
                   "tarvel-dict: unknown command frobnicate"},
        // Without a display the window says so and points to the terminal tool, rather than
        // aborting with Qt's advice to reinstall it.
        LocaleCase{"window_no_display_LANG",
                   "tarvel",
                   kRussian,
                   {},
                   2,
                   "",
                   "tarvel: нет дисплея, на котором можно открыть окно; tarvel-query"},
        LocaleCase{"window_no_display_English",
                   "tarvel",
                   kEnglish,
                   {},
                   2,
                   "",
                   "tarvel: there is no display to open the window on; tarvel-query"},
        LocaleCase{"window_no_wayland",
                   "tarvel",
                   {QStringLiteral("LANG=C.UTF-8"), QStringLiteral("QT_QPA_PLATFORM=wayland")},
                   {},
                   2,
                   "",
                   "no display"},
        LocaleCase{"window_no_x_named",
                   "tarvel",
                   {QStringLiteral("LANG=C.UTF-8")},
                   {QStringLiteral("-platform"), QStringLiteral("xcb")},
                   2,
                   "",
                   "no display"},
        // A DISPLAY that names no X server gets past the look at the environment; Qt's own
        // failure then ends the same way.
        LocaleCase{"window_unreachable_display",
                   "tarvel",
                   {QStringLiteral("LANG=C.UTF-8"), QStringLiteral("DISPLAY=:97")},
                   {},
                   2,
                   "",
                   "no display"}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

// The message without a display is one line, whatever led to it.
TEST(WindowWithoutDisplay, OneLineNoAbort) {
    const QString program = programPath(QStringLiteral("tarvel"));
    if (program.isEmpty())
        GTEST_SKIP() << "tarvel is not built here";
    QTemporaryDir home;
    // Three ways to have no display: nothing set at all, a display that cannot be reached, and a
    // choice of two platforms of which neither has one.
    for (const QStringList& environment :
         {QStringList{}, QStringList{QStringLiteral("DISPLAY=:97")},
          QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb;wayland")}}) {
        SCOPED_TRACE(environment.join(u' ').toStdString());
        const Outcome r = run(program, {}, home.path(), environment);
        EXPECT_EQ(r.status, 2);
        // Exactly one line end, so a second line from Qt or from the program itself fails the
        // test.
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        // Written without its first letter to match both `Reinstall` and `reinstall`.
        EXPECT_FALSE(r.err.contains(QStringLiteral("einstall"))) << r.err.toStdString();
    }
}

// An answer that cannot be written is a failure that says so, never a silent success.
TEST(LostOutput, HelpAndVersionOntoAFullDisk) {
    // A device on which writing fails as on a full disk. Systems without it skip the test.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    QTemporaryDir home;
    // The same loss is tried on help and version of each program, since each prints its own
    // answer.
    const struct {
        const char* program;
        QStringList args;
    } cases[] = {
        {"tarvel-query", {kHelp}},
        {"tarvel-query", {QStringLiteral("--version")}},
        {"tarvel-query", {QStringLiteral("lookup"), kHelp}},
        {"tarvel-dict", {kHelp}},
        {"tarvel-dict", {QStringLiteral("-v")}},
        {"tarvel", {kHelp}},
        {"tarvel", {QStringLiteral("--version")}},
    };
    for (const auto& c : cases) {
        const QString program = programPath(QString::fromLatin1(c.program));
        // Goes on to the next case instead of skipping, as a skip would end the test for the
        // programs that are built.
        if (program.isEmpty())
            continue;
        SCOPED_TRACE(std::string(c.program) + " " + c.args.join(u' ').toStdString());
        // Only standard output goes to the device, so the complaint on standard error still
        // reaches the test. The locale is fixed because the expected message is English.
        const Outcome r = run(program, c.args, home.path(), {QStringLiteral("LANG=C.UTF-8")},
                              QStringLiteral("/dev/full"));
        // With buffered output the error may first appear when the buffer is flushed. A program
        // that did not look at that point would still end with 0.
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.startsWith(QString::fromLatin1(c.program) +
                                     QStringLiteral(": cannot write the output")))
            << r.err.toStdString();
    }
}

} // namespace
