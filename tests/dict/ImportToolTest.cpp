// SPDX-License-Identifier: GPL-3.0-or-later
// `tarvel-dict import` as the program runs it: a process of its own, judged by its exit, its
// output and the files it leaves.
#include "lookup/Error.h"
#include "lookup/SqliteStore.h"

#include "MdbFixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

// Starts the import tool as a child process on Access files put into a temporary folder, then
// judges the run by its exit code and messages, by the store as lookup::sqlite_store reads it
// back, and by what is left in the folder. Much of the input is the patched sample from
// mdb_fixtures::volumeFile, which throws without the samples, so tests that need them skip first.
// A failed import must leave neither the store nor its temporary file, and the Access file must
// keep its hash.
struct ToolRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    std::string out;
    std::string err;
};

// Waits up to two minutes, then collects both streams, which QProcess buffers while the tool runs.
// A timeout is recorded by EXPECT, since ASSERT cannot be used in a function that returns a value;
// the caller still gets a ToolRun, and the QProcess destructor kills a tool that still runs.
ToolRun import(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TARVEL_DICT_TOOL), QStringList{QStringLiteral("import")} + args);
    EXPECT_TRUE(p.waitForFinished(120000)) << "tarvel-dict did not finish";
    return {p.exitStatus(), p.exitCode(), p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

QByteArray sha(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class ImportTool : public testing::Test {
protected:
    // googletest builds a new fixture object for each test, so each has an empty folder, removed
    // with the object. `out` is initialised from `dir` and has to stay below it.
    QTemporaryDir dir;
    QString out = dir.filePath(QStringLiteral("out.sqlite"));

    // Neither the output nor its temporary file (out.sqlite.XXXXXX.part).
    void expectNoOutput() {
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("out.sqlite*")}), QStringList());
    }
};

TEST_F(ImportTool, CopiesAVolumeInTheWordListsOrder) {
    SKIP_WITHOUT_MDB_SAMPLES();
    const QString mdb = mdb_fixtures::volumeFile(dir.path());
    const QByteArray before = sha(mdb);
    const ToolRun r = import({mdb, out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "Jet 3, text in code page 1251 as its header says")) << r.out;
    EXPECT_TRUE(contains(r.out, "[1/1] a: 9 rows")) << r.out;
    EXPECT_TRUE(contains(r.out, "Imported 1 volumes, 9 rows")) << r.out;
    EXPECT_TRUE(contains(r.out, "Not in the file, so opening them will fail: a1, b, b1,")) << r.out;
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.part")}), QStringList());
    EXPECT_EQ(sha(mdb), before);

    const auto a = lookup::sqlite_store::readVolume(out, QStringLiteral("a"));
    // Stops here on a wrong count, since front() and back() of an empty vector are undefined.
    ASSERT_EQ(a.size(), 9u);
    EXPECT_EQ(a.front().headword, QStringLiteral("Buchanan"));
    // Иванова is row 1 of the Access table yet comes last here, after the Latin names: the order
    // is the word list's, not the file's.
    EXPECT_EQ(a.back().headword, QStringLiteral("Иванова"));
    EXPECT_TRUE(QString::fromUtf8(a.back().entryText).startsWith(QStringLiteral("Ёжик в тумане")));
}

TEST_F(ImportTool, CodePageOverride) {
    SKIP_WITHOUT_MDB_SAMPLES();
    const QString mdb = mdb_fixtures::volumeFile(dir.path());
    const ToolRun r = import({QStringLiteral("--codepage"), QStringLiteral("1252"), mdb, out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "code page 1252 as asked")) << r.out;
    const auto a = lookup::sqlite_store::readVolume(out, QStringLiteral("a"));
    // The same seven bytes read by another table: 0xC8 is И in code page 1251 and È in 1252, 0xE2
    // is в and â, and so on.
    EXPECT_EQ(a.back().headword, QStringLiteral("Èâàíîâà"));
}

TEST_F(ImportTool, NullEntryTextsStayNull) {
    SKIP_WITHOUT_MDB_SAMPLES();
    // Region: a text column, empty (NULL) for four of the nine.
    const QString mdb = mdb_fixtures::volumeFile(dir.path(), "LastName", "Region");
    ASSERT_EQ(import({mdb, out}).code, 0);
    const auto a = lookup::sqlite_store::readVolume(out, QStringLiteral("a"));
    ASSERT_EQ(a.size(), 9u);
    int nulls = 0;
    for (const auto& r : a) {
        // The flag adds 0 or 1, so 4 of the 9 rows count as NULL and the other 5 must hold "WA". A
        // NULL turned into empty text would leave the count short.
        nulls += r.entryTextNull;
        if (!r.entryTextNull) {
            EXPECT_EQ(r.entryText, "WA");
        }
    }
    EXPECT_EQ(nulls, 4);
}

TEST_F(ImportTool, AVolumeWithAFieldOfAnotherKindFailsToOpen) {
    SKIP_WITHOUT_MDB_SAMPLES();
    // EmployeeID is a number column, renamed to stand where the headword text is expected. The
    // import still ends with 0 and only warns; the refusal comes from readVolume below.
    const QString mdb = mdb_fixtures::volumeFile(dir.path(), "EmployeeID", "Notes");
    const ToolRun r = import({mdb, out});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(
        contains(r.out, "[1/1] a: field 'ogl' is of kind INTEGER, not text; opening it will fail"))
        << r.out;
    try {
        lookup::sqlite_store::readVolume(out, QStringLiteral("a"));
        ADD_FAILURE() << "volume a opened";
    } catch (const lookup::Error& e) {
        EXPECT_EQ(
            e.message(),
            QStringLiteral("Type mismatch for field 'ogl', expecting: WideString actual: Integer"));
    }
}

TEST_F(ImportTool, AFileWithoutVolumesIsAnError) {
    SKIP_WITHOUT_MDB_SAMPLES();
    for (const char* file : {"nwind.mdb", "fx_jet4_cyr.mdb", "testUnicodeCompV2003.mdb"}) {
        SCOPED_TRACE(file);
        const ToolRun r = import({mdb_fixtures::sample(file), out});
        // Checked beside the code, since QProcess's exit code means nothing after a crash.
        EXPECT_EQ(r.status, QProcess::NormalExit);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(contains(r.err, "tarvel-dict: \"" + mdb_fixtures::sample(file).toStdString() +
                                        "\" holds none of the dictionary's volume tables"))
            << r.err;
        expectNoOutput();
    }
}

// Broken files made here: each ends in a clear message naming the file, with no crash and no
// output left behind.
TEST_F(ImportTool, BrokenFilesFailWithoutOutput) {
    std::mt19937 rng(7);
    QByteArray noise(64 * 1024, '\0');
    for (char& c : noise)
        c = char(rng());
    struct Broken {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    std::vector<Broken> files{
        {"empty.mdb", {}, "is empty"},
        {"noise.mdb", noise, "is not an Access database"},
        {"jet-noise.mdb", mdb_fixtures::jetHeaderAndNoise(64), "is damaged"},
        {"jet-noise-cut.mdb", mdb_fixtures::jetHeaderAndNoise(64, 2).left(64 * 2048 + 1000),
         "is damaged or cut short"},
    };
    if (!mdb_fixtures::samples().isEmpty()) {
        const QString mdb = mdb_fixtures::volumeFile(dir.path());
        QFile f(mdb);
        f.open(QIODevice::ReadOnly);
        const QByteArray whole = f.readAll();
        files.push_back({"cut-in-a-page.mdb", whole.left(100000), "is damaged or cut short"});
        // Whole pages, but not all of them: parts of the catalogue or of the volume are gone.
        files.push_back({"cut-at-a-page.mdb", whole.left(40 * 2048),
                         "is damaged or cut short: table \"MSysObjects\" holds 106 rows"});
        // The page that holds the volume's rows, blanked.
        QByteArray blanked = whole;
        const qsizetype page = whole.indexOf("\xc8\xe2\xe0\xed\xee\xe2\xe0") / 2048; // Иванова
        blanked.replace(page * 2048, 2048, QByteArray(2048, '\0'));
        files.push_back({"blanked-page.mdb", blanked,
                         "is damaged or cut short: table \"a\" holds 9 rows by its definition, "
                         "of which 0 can be read"});
        files.push_back({"header-only.mdb", whole.left(4096), "is damaged or cut short"});
        // Two NUL bytes inside the memo of row 1 ("Ёжик в тумане: съешь ещё ..."), which the
        // Access reader would hand over cut at the first of them: never a short entry text.
        QByteArray nul = whole;
        const qsizetype eat = whole.indexOf("\xf1\xfa\xe5\xf8\xfc"); // съешь
        nul.replace(eat, 2, QByteArray(2, '\0'));
        files.push_back({"nul-in-a-memo.mdb", nul,
                         "is damaged: the memo in column \"baza\" of row 1 of table \"a\" cannot "
                         "be read whole"});
        // The page that holds the memos' text, swapped for a page of another table's rows: the
        // memo's pointer leads to rows that are no text of it.
        QByteArray swapped = whole;
        const qsizetype memoPage = whole.indexOf("\xa8\xe6\xe8\xea") / 2048; // Ёжик
        swapped.replace(memoPage * 2048, 2048, whole.mid((memoPage - 3) * 2048, 2048));
        files.push_back(
            {"memo-page-swapped.mdb", swapped, "is damaged: the memo in column \"baza\" of row "});
    }
    for (const Broken& b : files) {
        SCOPED_TRACE(b.name);
        const QString path = dir.filePath(QLatin1String(b.name));
        mdb_fixtures::writeFile(path, b.bytes);
        const ToolRun r = import({path, out});
        EXPECT_EQ(r.status, QProcess::NormalExit);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(contains(r.err, "tarvel-dict: \"" + path.toStdString() + "\" " + b.reason))
            << r.err;
        expectNoOutput();
    }
}

TEST_F(ImportTool, NeverWritesTheAccessFile) {
    SKIP_WITHOUT_MDB_SAMPLES();
    const QString mdb = mdb_fixtures::volumeFile(dir.path());
    const QByteArray before = sha(mdb);
    // Two spellings of one file: the second has an extra "/./", so comparing the strings would not
    // catch it. It relies on volumeFile's default name, spelling.mdb.
    for (const QString& target : {mdb, dir.path() + QStringLiteral("/./spelling.mdb")}) {
        const ToolRun r = import({mdb, target});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(contains(r.err, "would overwrite the input \"" + mdb.toStdString() +
                                        "\", which is never written"))
            << r.err;
    }
    // The temporary file has a name of its own: an Access file named like OUT.part is read,
    // never written over.
    const QString part = dir.filePath(QStringLiteral("x.sqlite.part"));
    QFile::copy(mdb, part);
    EXPECT_EQ(import({part, dir.filePath(QStringLiteral("x.sqlite"))}).code, 0);
    EXPECT_EQ(sha(part), before);
    EXPECT_EQ(sha(mdb), before);
    // A file the user cannot write is imported all the same.
    QFile::setPermissions(mdb, QFileDevice::ReadOwner);
    EXPECT_EQ(import({mdb, out}).code, 0);
    EXPECT_EQ(sha(mdb), before);
}

// Root may write any file whatever its permissions, so the proof is in the system calls: every
// opening of the Access file by the import is read-only.
TEST_F(ImportTool, OpensTheAccessFileOnlyForReading) {
    SKIP_WITHOUT_MDB_SAMPLES();
    const QString mdb = mdb_fixtures::volumeFile(dir.path());
    const QString trace = dir.filePath(QStringLiteral("trace"));
    QProcess p;
    // LeakSanitizer cannot work under a tracer; the import's leaks are checked untraced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Appended after a colon, so options already set for the sanitizer are kept.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    p.setProcessEnvironment(env);
    // -f follows child processes and threads too; -o sends the trace to a file, so standard error
    // is left for messages.
    p.start(QStringLiteral("strace"),
            {QStringLiteral("-f"), QStringLiteral("-e"),
             QStringLiteral("trace=open,openat,creat,truncate"), QStringLiteral("-o"), trace,
             QStringLiteral(TARVEL_DICT_TOOL), QStringLiteral("import"), mdb, out});
    if (!p.waitForStarted(10000))
        GTEST_SKIP() << "strace is not installed";
    ASSERT_TRUE(p.waitForFinished(120000));
    QFile log(trace);
    // A failure without a log is put down to the tracer and skips the test; with a log it fails
    // the check below.
    if (p.exitCode() != 0 && !log.exists())
        GTEST_SKIP() << "strace may not trace here: " << p.readAllStandardError().toStdString();
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    int opened = 0;
    for (const QByteArray& line : log.readAll().split('\n')) {
        if (!line.contains('"' + mdb.toUtf8() + '"'))
            continue;
        ++opened;
        EXPECT_TRUE(line.contains("O_RDONLY")) << line.toStdString();
        // O_TRUNC can empty a file even beside O_RDONLY, so the access mode alone proves too
        // little.
        EXPECT_FALSE(line.contains("O_WRONLY") || line.contains("O_RDWR") ||
                     line.contains("O_TRUNC") || line.contains("creat(") ||
                     line.contains("truncate("))
            << line.toStdString();
    }
    // Without this the test would pass when no line of the trace named the file.
    EXPECT_GT(opened, 0);
}

TEST_F(ImportTool, UsageErrors) {
    for (const QStringList& args :
         {QStringList{}, QStringList{QStringLiteral("x.mdb")},
          QStringList{QStringLiteral("x.mdb"), QStringLiteral("y"), QStringLiteral("z")},
          QStringList{QStringLiteral("--codepage"), QStringLiteral("x.mdb"), QStringLiteral("y")},
          QStringList{QStringLiteral("--frobnicate"), QStringLiteral("x.mdb"),
                      QStringLiteral("y")}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const ToolRun r = import(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(contains(r.err, "usage: tarvel-dict")) << r.err;
    }
    // Here the value follows `=`, where CodePageOverride gives it as the next argument. No x.mdb
    // is made, so the code page is refused before the file's absence is.
    const ToolRun r = import({QStringLiteral("--codepage=932"), QStringLiteral("x.mdb"), out});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(contains(r.err, "code page 932 is not a single-byte code page")) << r.err;
}

} // namespace
