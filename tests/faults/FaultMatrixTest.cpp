// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees, and what state the table is left in, for every kind of bad dictionary and
// for faults that happen while the program runs: through the real table and the real search
// flow, and the same cases through tarvel-query.
#include "lookup/ConnectionSetting.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "lookup/SearchFlow.h"
#include "lookup/VolumeCache.h"

#include "SqliteFixture.h"
#include "StoreWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using lookup::DictionaryTable;

namespace {

// What one step leaves: the error box's text (empty for none), and the table's state.
struct Outcome {
    QString error;
    QString volume;
    bool open = false;
    QString current; // "<none>" when there is no current record
};

Outcome outcomeOf(const DictionaryTable& t, const QString& error) {
    const auto* r = t.currentRecord();
    return {error, t.TableName(), t.Active(),
            r && !r->headwordNull ? r->headword : QStringLiteral("<none>")};
}

QString attempt(const std::function<void()>& f) {
    try {
        f();
    } catch (const lookup::Error& e) {
        return lookup::errorBoxText(e.message());
    }
    return {};
}

// An expected step: the text typed (null for start-up), a pattern for the error ("" for none,
// "%F" stands for the file's path), whether the table is open afterwards, and its volume.
struct Step {
    const char* text;
    const char* error;
    bool open;
    const char* volume;
};

struct Case {
    const char* name;
    std::function<QString(SqliteFixture&)> make; // returns the dictionary's path
    std::vector<Step> steps;
    const char* current = nullptr; // the current headword after the last step, if it matters
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const char* kClosed = "ADOTable1: Cannot perform this operation on a closed dataset\\.";

QRegularExpression pattern(const char* p, const QString& file) {
    QString re = QString::fromUtf8(p);
    re.replace(QStringLiteral("%F"), QRegularExpression::escape(file));
    return QRegularExpression(QRegularExpression::anchoredPattern(re),
                              QRegularExpression::DotMatchesEverythingOption);
}

// A good volume "a" and a volume "b" of the given shape; "ба" routes to "b", "аб" to "a".
std::function<QString(SqliteFixture&)> volumeB(std::vector<std::string> sql) {
    return [sql](SqliteFixture& db) {
        db.volume("a", {"абрикос", "ад"});
        for (const auto& s : sql)
            db.exec(s);
        return db.path();
    };
}

// Runs `sql` on the WAL-mode file at `path` as a writer that keeps its log: the change stays in
// the "-wal" beside the file, not in the file itself. The "-shm" is removed, as a writer that was
// killed, or a copy of the two files, leaves them.
void leaveChangesInTheLog(const QString& path, const char* sql) {
    sqlite3* w = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &w), SQLITE_OK);
    sqlite3_db_config(w, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(w, "PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(w, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(w);
    QFile::remove(path + QStringLiteral("-shm"));
    ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
}

QString writeFile(SqliteFixture& db, const char* name, const QByteArray& bytes) {
    QFile f(db.dir() + u'/' + QLatin1String(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

void bindSocket(const QString& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd); // the socket's file stays
}

QByteArray goodDictionaryBytes(SqliteFixture& db) {
    db.volume("a", {"абрикос", "ад"});
    std::string many = "CREATE TABLE b(ogl TEXT, baza TEXT);";
    for (int i = 0; i < 3000; ++i)
        many += "INSERT INTO b VALUES('бабочка" + std::to_string(i) + "', '" +
                std::string(400, 'x') + "');";
    db.exec(many);
    QFile f(db.path());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        // At start-up.
        {"NoFile",
         [](SqliteFixture& db) { return db.dir() + QStringLiteral("/none.sqlite"); },
         {{nullptr, "ADOTable1: The dictionary file \"%F\" does not exist\\.", false, "a"},
          {"аб", kClosed, false, "a"},
          {"ба", "ADOTable1: The dictionary file \"%F\" does not exist\\.", false, "b"}}},
        {"ZeroBytes",
         [](SqliteFixture& db) { return writeFile(db, "zero.sqlite", {}); },
         {{nullptr, "ADOTable1: The file \"%F\" is empty, not a dictionary database\\.", false,
           "a"},
          {"аб", kClosed, false, "a"}}},
        {"Directory",
         [](SqliteFixture& db) {
             QDir(db.dir()).mkdir(QStringLiteral("dir.sqlite"));
             return db.dir() + QStringLiteral("/dir.sqlite");
         },
         {{nullptr, "ADOTable1: \"%F\" is a folder, not a dictionary file\\.", false, "a"},
          {"ба", "ADOTable1: \"%F\" is a folder, not a dictionary file\\.", false, "b"}}},
        // Not files at all: nothing is opened (a pipe would wait for a writer for ever, a device
        // would never end) and the message says what stands there.
        {"Pipe",
         [](SqliteFixture& db) {
             const QString path = db.dir() + QStringLiteral("/pipe.sqlite");
             mkfifo(QFile::encodeName(path).constData(), 0600);
             return path;
         },
         {{nullptr, "ADOTable1: \"%F\" is a pipe, not a dictionary file\\.", false, "a"},
          {"ба", "ADOTable1: \"%F\" is a pipe, not a dictionary file\\.", false, "b"}}},
        {"Socket",
         [](SqliteFixture& db) {
             const QString path = db.dir() + QStringLiteral("/socket.sqlite");
             bindSocket(path);
             return path;
         },
         {{nullptr, "ADOTable1: \"%F\" is a socket, not a dictionary file\\.", false, "a"}}},
        {"EndlessDevice",
         [](SqliteFixture&) { return QStringLiteral("/dev/zero"); },
         {{nullptr, "ADOTable1: \"%F\" is a device, not a dictionary file\\.", false, "a"}}},
        {"LinkToADevice",
         [](SqliteFixture& db) {
             const QString path = db.dir() + QStringLiteral("/zero.sqlite");
             QFile::link(QStringLiteral("/dev/zero"), path);
             return path;
         },
         {{nullptr, "ADOTable1: \"%F\" is a device, not a dictionary file\\.", false, "a"}}},
        {"LoopOfLinks",
         [](SqliteFixture& db) {
             const QString path = db.dir() + QStringLiteral("/loop.sqlite");
             QFile::link(db.dir() + QStringLiteral("/loop2.sqlite"), path);
             QFile::link(path, db.dir() + QStringLiteral("/loop2.sqlite"));
             return path;
         },
         {{nullptr,
           "ADOTable1: The dictionary \"%F\" cannot be opened: Too many levels of symbolic "
           "links\\.",
           false, "a"}}},
        {"TextFile",
         [](SqliteFixture& db) {
             return writeFile(db, "text.sqlite", "ogl;baza\nабрикос;фрукт\n");
         },
         {{nullptr, "ADOTable1: The file \"%F\" is not a dictionary database\\.", false, "a"}}},
        {"TruncatedSqlite",
         [](SqliteFixture& db) {
             const QByteArray good = goodDictionaryBytes(db);
             return writeFile(db, "truncated.sqlite", good.left(good.size() / 2));
         },
         {{nullptr, "ADOTable1: The dictionary \"%F\" is damaged: .*\\.", false, "a"},
          {"ба", "ADOTable1: The dictionary \"%F\" is damaged: .*\\.", false, "b"}}},
        {"OverwrittenPages",
         [](SqliteFixture& db) {
             QByteArray bytes = goodDictionaryBytes(db);
             std::mt19937 rng(1);
             // Page 1, the schema, stays; every third page after it is noise.
             for (qsizetype page = 4096; page + 4096 <= bytes.size(); page += 3 * 4096)
                 for (int i = 0; i < 4096; ++i)
                     bytes[page + i] = char(rng());
             return writeFile(db, "noise.sqlite", bytes);
         },
         {{nullptr, "ADOTable1: The dictionary \"%F\" is damaged: .*\\.", false, "a"},
          {"ба", "ADOTable1: The dictionary \"%F\" is damaged: .*\\.", false, "b"}}},

        // Per volume: "b" is the odd one; the next keystroke for "b" finds the table closed,
        // one for "a" brings it back.
        {"MissingTable",
         volumeB({}),
         {{nullptr, "", true, "a"},
          {"ба", "ADOTable1: Volume \"b\" is not in the dictionary %F\\.", false, "b"},
          {"бан", kClosed, false, "b"},
          {"ад", "", true, "a"}},
         "ад"},
        {"MissingOgl",
         volumeB({"CREATE TABLE b(word TEXT, baza TEXT)"}),
         {{nullptr, "", true, "a"},
          {"ба", "ADOTable1: Field 'ogl' not found\\.", false, "b"},
          {"бан", kClosed, false, "b"},
          {"аб", "", true, "a"}}},
        {"MissingBaza",
         volumeB({"CREATE TABLE b(ogl TEXT, text TEXT)"}),
         {{nullptr, "", true, "a"}, {"ба", "ADOTable1: Field 'baza' not found\\.", false, "b"}}},
        {"OglInteger",
         volumeB({"CREATE TABLE b(ogl INTEGER, baza TEXT)"}),
         {{nullptr, "", true, "a"},
          {"ба",
           "ADOTable1: Type mismatch for field 'ogl', expecting: WideString actual: Integer\\.",
           false, "b"}}},
        {"BazaBlob",
         volumeB({"CREATE TABLE b(ogl TEXT, baza BLOB)"}),
         {{nullptr, "", true, "a"},
          {"ба", "ADOTable1: Type mismatch for field 'baza', expecting: Memo actual: Blob\\.",
           false, "b"}}},
        {"FurtherColumns",
         volumeB({"CREATE TABLE b(id INTEGER PRIMARY KEY, x BLOB, baza TEXT, ogl TEXT, y REAL)",
                  "INSERT INTO b(x, baza, ogl, y) VALUES(x'00', 'зверь', 'бобр', 1), (NULL, 'бал', "
                  "'бал', 2)"}),
         {{nullptr, "", true, "a"}, {"бал", "", true, "b"}},
         "бал"},
        {"Nulls",
         volumeB({"CREATE TABLE b(ogl TEXT, baza TEXT)",
                  "INSERT INTO b VALUES(NULL, 'x'), ('бак', NULL), (NULL, NULL), ('бал', '')"}),
         {{nullptr, "", true, "a"}, {"бал", "", true, "b"}, {"бз", "", true, "b"}},
         "бал"},
        {"EmptyVolume",
         volumeB({"CREATE TABLE b(ogl TEXT, baza TEXT)"}),
         {{nullptr, "", true, "a"}, {"ба", "", true, "b"}, {"бак", "", true, "b"}}},
        // A headword of up to 1 KiB and an entry text of up to 1 MiB are read whole. A longer
        // headword is left out of its volume and a longer text cut at the limit, each told on
        // standard error: the volume opens with its other rows, before SQLite reads the long
        // value whole.
        {"HeadwordAtTheLimit",
         volumeB({"CREATE TABLE b(ogl TEXT, baza TEXT)",
                  "INSERT INTO b VALUES('ба' || replace(hex(zeroblob(255)), '00', 'бв'), 'long')"}),
         {{nullptr, "", true, "a"}, {"бабв", "", true, "b"}}},
        {"LongHeadword",
         volumeB({"CREATE TABLE b(ogl TEXT, baza TEXT)",
                  "INSERT INTO b VALUES('ба' || replace(hex(zeroblob(4999)), '00', 'бв'), 'long')",
                  "INSERT INTO b VALUES('бак', 'x')"}),
         {{nullptr, "", true, "a"}, {"бабв", "", true, "b"}, {"бак", "", true, "b"}},
         "бак"},
        {"EntryAtTheLimit",
         volumeB({"CREATE TABLE b(ogl TEXT, baza TEXT)",
                  "INSERT INTO b VALUES('бак', replace(hex(zeroblob(524288)), '00', 'ю'))"}),
         {{nullptr, "", true, "a"}, {"бак", "", true, "b"}},
         "бак"},
        {"HugeEntry",
         volumeB({"CREATE TABLE b(ogl TEXT, baza TEXT)",
                  "INSERT INTO b VALUES('бак', replace(hex(zeroblob(10000000)), '00', 'ю'))",
                  "INSERT INTO b VALUES('бал', 'x')"}),
         {{nullptr, "", true, "a"}, {"бак", "", true, "b"}, {"бал", "", true, "b"}},
         "бал"},
        {"HugeEntryInTheFirstVolume",
         [](SqliteFixture& db) {
             db.exec({"CREATE TABLE a(ogl TEXT, baza TEXT)",
                      "INSERT INTO a VALUES('ад', replace(hex(zeroblob(10000000)), '00', 'ю'))",
                      "INSERT INTO a VALUES('аз', 'x')"});
             db.volume("b", {"бак"});
             return db.path();
         },
         {{nullptr, "", true, "a"}, {"аз", "", true, "a"}, {"ба", "", true, "b"}},
         "бак"},
        // An entry text computed at every reading, of any length, from a file of a few pages.
        {"HugeEntryComputed",
         volumeB({"CREATE TABLE b(ogl TEXT, baza TEXT GENERATED ALWAYS AS "
                  "(printf('%.*c', 300000000, 'x')) VIRTUAL)",
                  "INSERT INTO b(ogl) VALUES('бак')"}),
         {{nullptr, "", true, "a"},
          {"бак",
           "ADOTable1: Field 'baza' of volume \"b\" is computed at every reading; a "
           "dictionary must store its texts\\.",
           false, "b"}}},
        {"InvalidUtf8",
         volumeB(
             {"CREATE TABLE b(ogl TEXT, baza TEXT)",
              "INSERT INTO b VALUES(CAST(x'd0b1d0b0ff80d0ba' AS TEXT), CAST(x'c328' AS TEXT))"}),
         {{nullptr, "", true, "a"}, {"ба", "", true, "b"}}},
        {"NulInside",
         volumeB(
             {"CREATE TABLE b(ogl TEXT, baza TEXT)",
              "INSERT INTO b VALUES(CAST(x'd0b1d0b000d0ba' AS TEXT), CAST(x'410042' AS TEXT))"}),
         {{nullptr, "", true, "a"}, {"ба", "", true, "b"}}},
        {"ViewCallingAFunction",
         volumeB(
             {"CREATE TABLE t(ogl TEXT, baza TEXT)",
              "CREATE VIEW b AS SELECT ogl, load_extension('/nonexistent/evil') AS baza FROM t"}),
         {{nullptr, "", true, "a"},
          {"ба", "ADOTable1: Volume \"b\" is not in the dictionary %F\\.", false, "b"}}},
        // A column computed from others when written is a column like any other; one computed
        // at every reading is refused.
        {"GeneratedColumn",
         volumeB({"CREATE TABLE b(w TEXT, ogl TEXT GENERATED ALWAYS AS (trim(w)) STORED, "
                  "baza TEXT)",
                  "INSERT INTO b(w, baza) VALUES('  бал ', 'x')"}),
         {{nullptr, "", true, "a"}, {"бал", "", true, "b"}},
         "бал"},
        {"VirtualColumn",
         volumeB({"CREATE TABLE b(w TEXT, ogl TEXT GENERATED ALWAYS AS (trim(w)) VIRTUAL, "
                  "baza TEXT)",
                  "INSERT INTO b(w, baza) VALUES('  бал ', 'x')"}),
         {{nullptr, "", true, "a"},
          {"бал",
           "ADOTable1: Field 'ogl' of volume \"b\" is computed at every reading; a "
           "dictionary must store its texts\\.",
           false, "b"}}},

        // A WAL-mode file is read where it is: no "-shm" or "-wal" appears beside it (the test
        // compares the folder before and after).
        {"WalMode",
         volumeB({"PRAGMA journal_mode = WAL", "CREATE TABLE b(ogl TEXT, baza TEXT)",
                  "INSERT INTO b VALUES('бак', 'x')"}),
         {{nullptr, "", true, "a"}, {"ба", "", true, "b"}, {"ад", "", true, "a"}},
         "ад"},
        // Changes waiting in the "-wal" with no "-shm" beside it (a writer that was killed, or
        // files copied): the log is read, and still nothing appears beside the file.
        {"WalModeWithChangesInItsLog",
         [](SqliteFixture& db) {
             volumeB({"PRAGMA journal_mode = WAL", "CREATE TABLE b(ogl TEXT, baza TEXT)",
                      "INSERT INTO b VALUES('бак', 'x')"})(db);
             leaveChangesInTheLog(db.path(), "INSERT INTO b VALUES('бал', 'y')");
             return db.path();
         },
         {{nullptr, "", true, "a"}, {"бал", "", true, "b"}},
         "бал"},
        {"TriggerOnVolume",
         volumeB({"CREATE TABLE b(ogl TEXT, baza TEXT)", "INSERT INTO b VALUES('бак', 'x')",
                  "CREATE TABLE log(x)",
                  "CREATE TRIGGER tr AFTER INSERT ON b BEGIN INSERT INTO log "
                  "VALUES(load_extension('/nonexistent/evil')); END"}),
         {{nullptr, "", true, "a"}, {"ба", "", true, "b"}},
         "бак"},
    };
    return all;
}

QByteArray checksum(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// Every file of the folder with its checksum: nothing may be written, and no journal, WAL or
// lock file may appear beside the dictionary.
std::map<QString, QByteArray> snapshotOf(const QString& dir) {
    std::map<QString, QByteArray> out;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        out[name] = QFileInfo(dir + u'/' + name).isFile() ? checksum(dir + u'/' + name)
                                                          : QByteArray("not a file");
    return out;
}

class FaultMatrix : public testing::TestWithParam<Case> {};

TEST_P(FaultMatrix, ThroughTheTableAndTheFlow) {
    const Case& c = GetParam();
    SqliteFixture db;
    const QString file = c.make(db);
    const auto before = snapshotOf(db.dir());

    DictionaryTable table;
    table.setConnectionString(lookup::connectionStringForFile(file));
    lookup::TextSearchBox box(table);
    for (const Step& s : c.steps) {
        const QString error = s.text ? attempt([&] { box.setText(QString::fromUtf8(s.text)); })
                                     : attempt([&] { table.setActive(true); });
        const Outcome o = outcomeOf(table, error);
        const char* at = s.text ? s.text : "(start-up)";
        EXPECT_TRUE(pattern(s.error, file).match(o.error).hasMatch())
            << at << ": " << o.error.toStdString();
        EXPECT_EQ(o.open, s.open) << at;
        EXPECT_EQ(o.volume, QString::fromLatin1(s.volume)) << at;
    }
    if (c.current) {
        EXPECT_EQ(outcomeOf(table, {}).current, QString::fromUtf8(c.current));
    }
    EXPECT_EQ(snapshotOf(db.dir()), before);
}

TEST_P(FaultMatrix, ThroughTheQueryTool) {
    const Case& c = GetParam();
    SqliteFixture db;
    const QString file = c.make(db);
    QStringList args{QStringLiteral("type"), QStringLiteral("--db"), file};
    for (const Step& s : c.steps)
        if (s.text)
            args << QString::fromUtf8(s.text);
    QProcess p;
    p.start(QStringLiteral(TARVEL_QUERY), args);
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), qsizetype(c.steps.size()));
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        const QJsonObject o = QJsonDocument::fromJson(lines[qsizetype(i)]).object();
        const QString error = o.value(QStringLiteral("error")).toString();
        EXPECT_TRUE(pattern(s.error, file).match(error).hasMatch())
            << i << ": " << error.toStdString();
        EXPECT_EQ(o.value(QStringLiteral("open")).toBool(), s.open) << i;
        EXPECT_EQ(o.value(QStringLiteral("volume")).toString(), QString::fromLatin1(s.volume)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Dictionaries, FaultMatrix, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

// Faults that happen between two keystrokes.
class WhileRunning : public testing::Test {
protected:
    void SetUp() override {
        db.volume("a", {"абрикос", "ад"});
        db.volume("b", {"бабочка", "бак"});
        table.setConnectionString(lookup::connectionStringForFile(db.path()));
        table.setActive(true);
    }
    QString type(const char* text) {
        return attempt([&] { box.setText(QString::fromUtf8(text)); });
    }
    SqliteFixture db;
    DictionaryTable table;
    lookup::TextSearchBox box{table};
};

TEST_F(WhileRunning, FileDeletedBetweenTwoSwitchesThenRestored) {
    EXPECT_EQ(type("ба"), QString());
    const QString moved = db.path() + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(db.path(), moved));
    EXPECT_EQ(
        type("аб"),
        QStringLiteral("ADOTable1: The dictionary file \"%1\" does not exist.").arg(db.path()));
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(type("ад"),
              QStringLiteral("ADOTable1: Cannot perform this operation on a closed dataset."));
    ASSERT_TRUE(QFile::rename(moved, db.path()));
    EXPECT_EQ(type("бак"), QString());
    EXPECT_EQ(table.currentRecord()->headword, QStringLiteral("бак"));
}

TEST_F(WhileRunning, FileReplacedByAnotherDictionary) {
    EXPECT_EQ(type("аб"), QString());
    SqliteFixture other;
    other.volume("b", {"барсук"});
    ASSERT_TRUE(QFile::remove(db.path()));
    ASSERT_TRUE(QFile::copy(other.path(), db.path()));
    EXPECT_EQ(type("ба"), QString());
    EXPECT_EQ(table.currentRecord()->headword, QStringLiteral("барсук"));
    EXPECT_EQ(
        type("аб"),
        QStringLiteral("ADOTable1: Volume \"a\" is not in the dictionary %1.").arg(db.path()));
}

// The file changes between two switches while both volumes are in the table's cache: the
// switch back to the cached volume meets the file as it is now, as a first opening would.
struct Change {
    const char* name;
    std::function<void(SqliteFixture&)> change;
    const char* typed;   // typed after the change: routes back to the cached volume "a"
    const char* error;   // "" for none, "%F" for the file's path
    const char* current; // the current headword afterwards when there is no error
    bool sameSize;       // the change keeps the file's size (checked, so the case means it)
    std::function<void(SqliteFixture&)> prepare = {}; // before the table opens
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

timespec modificationTime(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

void setModificationTime(const QString& path, const timespec& t) {
    const timespec times[2] = {t, t};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

const std::vector<Change>& changes() {
    static const std::vector<Change> all = {
        {"ReplacedByAnotherFile",
         [](SqliteFixture& db) {
             SqliteFixture other;
             other.volume("a", {"абак", "ад"});
             other.volume("b", {"бабочка", "бак"});
             const QString beside = db.path() + QStringLiteral(".new");
             QFile::copy(other.path(), beside);
             ::rename(QFile::encodeName(beside).constData(),
                      QFile::encodeName(db.path()).constData());
         },
         "аб", "", "абак", true},
        {"HeadwordRewrittenInPlace",
         [](SqliteFixture& db) { db.exec("UPDATE a SET ogl = 'абрикол' WHERE ogl = 'абрикос'"); },
         "абрикол", "", "абрикол", true},
        {"RewrittenWithTheOldModificationTime",
         [](SqliteFixture& db) {
             const timespec before = modificationTime(db.path());
             db.exec("UPDATE a SET ogl = 'абрикол' WHERE ogl = 'абрикос'");
             setModificationTime(db.path(), before);
         },
         "абрикол", "", "абрикол", true},
        {"OnlyTheModificationTimeChanges",
         [](SqliteFixture& db) {
             setModificationTime(db.path(), timespec{1000000000, 0});
         },
         "абр", "", "абрикос", true},
        {"VolumeDropped", [](SqliteFixture& db) { db.exec("DROP TABLE a"); }, "аб",
         "ADOTable1: Volume \"a\" is not in the dictionary %F\\.", nullptr, true},
        {"DamagedInPlace",
         [](SqliteFixture& db) {
             QFile f(db.path());
             f.open(QIODevice::ReadWrite);
             const qint64 size = f.size();
             std::mt19937 rng(3);
             QByteArray noise(size - 4096, '\0');
             for (char& c : noise)
                 c = char(rng());
             f.seek(4096);
             f.write(noise);
         },
         "аб", "ADOTable1: The dictionary \"%F\" is damaged: .*\\.", nullptr, true},
        {"TruncatedInPlace", [](SqliteFixture& db) { QFile(db.path()).resize(4096); }, "аб",
         "ADOTable1: The dictionary \"%F\" is damaged: .*\\.", nullptr, false},
        {"ChangedThroughAWriteAheadLog",
         [](SqliteFixture& db) {
             // A writer that keeps its log: the file itself stays as it was until the log is
             // copied back into it.
             sqlite3* w = nullptr;
             sqlite3_open(db.path().toUtf8().constData(), &w);
             sqlite3_db_config(w, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             sqlite3_exec(w, "PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr);
             sqlite3_exec(w, "UPDATE a SET ogl = 'абрикол' WHERE ogl = 'абрикос'", nullptr, nullptr,
                          nullptr);
             sqlite3_close(w);
         },
         "абрикол", "", "абрикол", true,
         [](SqliteFixture& db) { db.exec("PRAGMA journal_mode = WAL"); }},
        // The same with no "-shm" at either opening: the first reads the log into its own
        // memory and does not see the writer's later changes, which the file's identity shows.
        {"ChangedAgainThroughALogWithoutItsIndex",
         [](SqliteFixture& db) {
             leaveChangesInTheLog(db.path(), "UPDATE a SET ogl = 'абрикол' WHERE ogl = 'абрикос'");
         },
         "абрикол", "", "абрикол", true,
         [](SqliteFixture& db) {
             db.exec("PRAGMA journal_mode = WAL");
             leaveChangesInTheLog(db.path(), "UPDATE b SET baza = 'бак.' WHERE ogl = 'бак'");
         }},
    };
    return all;
}

class ChangedBetweenSwitches : public testing::TestWithParam<Change> {};

TEST_P(ChangedBetweenSwitches, TheCachedVolumeIsReadAnew) {
    const Change& c = GetParam();
    SqliteFixture db;
    db.volume("a", {"абрикос", "ад"});
    db.volume("b", {"бабочка", "бак"});
    if (c.prepare)
        c.prepare(db);
    DictionaryTable table;
    table.setConnectionString(lookup::connectionStringForFile(db.path()));
    lookup::TextSearchBox box(table);
    const auto type = [&](const char* text) {
        return attempt([&] { box.setText(QString::fromUtf8(text)); });
    };
    ASSERT_EQ(attempt([&] { table.setActive(true); }), QString());
    ASSERT_EQ(type("ба"), QString());
    ASSERT_EQ(table.volumeCache().count(), 2) << "both volumes are cached before the change";

    const qint64 size = QFileInfo(db.path()).size();
    c.change(db);
    if (c.sameSize) {
        ASSERT_EQ(QFileInfo(db.path()).size(), size);
    }

    const QString error = type(c.typed);
    EXPECT_TRUE(pattern(c.error, db.path()).match(error).hasMatch()) << error.toStdString();
    EXPECT_EQ(table.TableName(), QStringLiteral("a"));
    EXPECT_EQ(table.Active(), c.current != nullptr);
    if (c.current) {
        EXPECT_EQ(outcomeOf(table, {}).current, QString::fromUtf8(c.current));
        // And the file as it is now stays cached: the next switch back reads nothing.
        ASSERT_EQ(type("ба"), QString());
        const auto reads = table.volumeCache().reads();
        EXPECT_EQ(type("ад"), QString());
        EXPECT_EQ(table.volumeCache().reads(), reads);
    } else {
        EXPECT_EQ(type("аб"), QString::fromUtf8(kClosed).remove(u'\\'));
    }
}

INSTANTIATE_TEST_SUITE_P(CachedVolumes, ChangedBetweenSwitches, testing::ValuesIn(changes()),
                         [](const testing::TestParamInfo<Change>& i) { return i.param.name; });

// Another process holds the write lock for longer than the opening waits: the opening fails
// with a clear message instead of hanging, and works again once the lock is gone.
TEST_F(WhileRunning, FileLockedByAWriterInAnotherProcess) {
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const QByteArray path = db.path().toUtf8();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* w = nullptr;
        sqlite3_open(path.constData(), &w);
        const int rc = sqlite3_exec(w, "BEGIN EXCLUSIVE; INSERT INTO b VALUES('x', 'y');", nullptr,
                                    nullptr, nullptr);
        char c = rc == SQLITE_OK ? 'k' : 'e';
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        sqlite3_exec(w, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(w);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'k');
    EXPECT_EQ(type("ба"), QStringLiteral("ADOTable1: The dictionary \"%1\" is locked by another "
                                         "program; try again when it is done.")
                              .arg(db.path()));
    EXPECT_FALSE(table.Active());
    (void)!write(release[1], &c, 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(type("аб"), QString());
    EXPECT_TRUE(table.Active());
}

// `open` as a user without the rights of root, which may read and write anything: when the tests
// run as root, in a child process that has given up root first.
QString asUnprivilegedUser(const std::function<QString()>& open) {
    if (geteuid() != 0)
        return open();
    int out[2];
    if (pipe(out) != 0)
        return QStringLiteral("<no pipe>");
    const pid_t child = fork();
    if (child < 0)
        return QStringLiteral("<no fork>");
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        const QByteArray r = open().toUtf8();
        (void)!write(out[1], r.constData(), size_t(r.size()));
        _exit(0);
    }
    close(out[1]);
    QByteArray bytes;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        bytes.append(buf, n);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<could not drop root>");
    return QString::fromUtf8(bytes);
}

QString openVolumeA(const QString& file) {
    DictionaryTable table;
    table.setConnectionString(lookup::connectionStringForFile(file));
    const QString error = attempt([&] { table.setActive(true); });
    return (table.Active() ? QStringLiteral("open|") : QStringLiteral("closed|")) + error;
}

TEST(Permissions, UnreadableFile) {
    SqliteFixture db;
    db.volume("a", {"абрикос"});
    ASSERT_TRUE(QFile::setPermissions(db.dir(), QFileDevice::Permissions(0x7755)));
    ASSERT_TRUE(QFile::setPermissions(db.path(), QFileDevice::Permissions()));
    EXPECT_EQ(asUnprivilegedUser([&] { return openVolumeA(db.path()); }),
              QStringLiteral("closed|ADOTable1: The dictionary \"%1\" cannot be opened: "
                             "unable to open database file.")
                  .arg(db.path()));
}

// A WAL-mode dictionary in a folder the user may read but not write (an installed tree, a
// read-only medium) opens where it is, and nothing appears beside it.
TEST(Permissions, WalFileInAFolderTheUserCannotWrite) {
    SqliteFixture db;
    db.exec({"PRAGMA journal_mode = WAL"});
    db.volume("a", {"абрикос"});
    const auto before = snapshotOf(db.dir());
    ASSERT_TRUE(QFile::setPermissions(db.path(), QFileDevice::Permissions(0x4444)));
    ASSERT_TRUE(QFile::setPermissions(db.dir(), QFileDevice::Permissions(0x5555)));
    EXPECT_EQ(asUnprivilegedUser([&] { return openVolumeA(db.path()); }), QStringLiteral("open|"));
    EXPECT_EQ(openVolumeA(db.path()), QStringLiteral("open|")); // and as the user running the test
    EXPECT_EQ(snapshotOf(db.dir()), before);
    QFile::setPermissions(db.dir(), QFileDevice::Permissions(0x7700));
}

// A text past the limit shows up to it, cut at the end of a character, with a mark that says
// so; a headword past its limit is left out, named in its warning by its beginning. Each is told
// once on standard error, however often its volume is read.
TEST(LongValues, ATextPastTheLimitIsCutWithAMarkAndToldOnce) {
    SqliteFixture db;
    db.volume("a", {"абрикос"});
    db.exec({"CREATE TABLE b(ogl TEXT, baza TEXT)",
             // A byte before the two-byte letters: the limit falls inside one of them.
             "INSERT INTO b VALUES('бак', 'x' || replace(hex(zeroblob(1000000)), '00', 'ю'))",
             "INSERT INTO b VALUES('ба' || replace(hex(zeroblob(999)), '00', 'в'), 'y')",
             "INSERT INTO b VALUES('бал', 'z')"});
    testing::internal::CaptureStderr();
    for (int run = 0; run < 2; ++run) {
        DictionaryTable table;
        table.setConnectionString(lookup::connectionStringForFile(db.path()));
        lookup::TextSearchBox box(table);
        ASSERT_EQ(attempt([&] { table.setActive(true); }), QString());
        ASSERT_EQ(attempt([&] { box.setText(QStringLiteral("бак")); }), QString());
        const lookup::Record* r = table.currentRecord();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->headword, QStringLiteral("бак"));
        const QString text = lookup::entryTextOf(*r);
        const QString mark = QStringLiteral("… [text cut]");
        ASSERT_TRUE(text.endsWith(mark));
        // 1 MiB less the half letter: "x" and 524,287 letters of two bytes.
        EXPECT_EQ(text.size() - mark.size(), 1 + 524287);
        EXPECT_EQ(text.left(3), QStringLiteral("xюю"));
        EXPECT_EQ(table.recordCount(), 2); // бак, бал
        ASSERT_EQ(attempt([&] { box.setText(QStringLiteral("ад")); }), QString());
    }
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(err.count(QStringLiteral("the entry of \"бак\" is cut there")), 1)
        << err.toStdString();
    EXPECT_EQ(err.count(QStringLiteral("it is left out: \"ба") + QString(58, u'в') +
                        QStringLiteral("…\"")),
              1)
        << err.toStdString();
}

// The same file with changes waiting in its log, and no "-shm": the log is read where it is,
// without a "-shm" made, which the folder would not take.
TEST(Permissions, WalFileWithChangesInAFolderTheUserCannotWrite) {
    SqliteFixture db;
    db.exec({"PRAGMA journal_mode = WAL"});
    db.volume("a", {"абрикос"});
    leaveChangesInTheLog(db.path(), "UPDATE a SET ogl = 'абрикол'");
    const auto before = snapshotOf(db.dir());
    ASSERT_TRUE(QFile::setPermissions(db.path(), QFileDevice::Permissions(0x4444)));
    ASSERT_TRUE(QFile::setPermissions(db.path() + QStringLiteral("-wal"),
                                      QFileDevice::Permissions(0x4444)));
    ASSERT_TRUE(QFile::setPermissions(db.dir(), QFileDevice::Permissions(0x5555)));
    const auto current = [&] {
        DictionaryTable table;
        table.setConnectionString(lookup::connectionStringForFile(db.path()));
        const QString error = attempt([&] { table.setActive(true); });
        const auto* r = table.currentRecord();
        return error + u'|' + (r ? r->headword : QStringLiteral("<none>"));
    };
    EXPECT_EQ(asUnprivilegedUser(current), QStringLiteral("|абрикол"));
    EXPECT_EQ(current(), QStringLiteral("|абрикол"));
    EXPECT_EQ(snapshotOf(db.dir()), before);
    QFile::setPermissions(db.dir(), QFileDevice::Permissions(0x7700));
}

// Files of this program's own format, with a key column and its index, whose keys or index
// say otherwise than their rows, or whose volume is past the limits: `lookup` (its quick path
// and the full tool) and `type` answer each word as the window's table does, which reads the
// rows alone.
struct KeyedCase {
    const char* name;
    std::vector<std::string> sql; // run on the file as written
    std::vector<const char*> words;
    const char* headword;        // the table's answer to each word; nullptr: an error
    const char* entry;           // and its entry text
    const char* error = nullptr; // the error's pattern, "%F" for the file
};

void PrintTo(const KeyedCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<KeyedCase>& keyedCases() {
    static const std::vector<KeyedCase> all = {
        {"Unchanged", {}, {"аб", "ад", "АЗ"}, nullptr, nullptr},
        {"KeyMissing",
         {"UPDATE a SET key = NULL WHERE ogl = 'абажур'"},
         {"аб", "аба"},
         "абажур",
         "абажур …"},
        {"KeyOfAnotherHeadword",
         {"UPDATE a SET key = (SELECT key FROM a WHERE ogl = 'аз') WHERE ogl = 'абажур'"},
         {"аб", "абаж"},
         "абажур",
         "абажур …"},
        {"KeyStoredAsText",
         {"UPDATE a SET key = CAST(key AS TEXT) WHERE ogl = 'абажур'"},
         {"аб"},
         "абажур",
         "абажур …"},
        // The index is made without one row, then declared as an index of all rows.
        {"IndexLacksARow",
         {"DROP INDEX \"a key\"", "CREATE INDEX \"a key\" ON a(key) WHERE ogl <> 'абажур'",
          "PRAGMA writable_schema = ON",
          "UPDATE sqlite_schema SET sql = 'CREATE INDEX \"a key\" ON a(key)' "
          "WHERE name = 'a key'"},
         {"аб"},
         "абажур",
         "абажур …"},
        // A column of the user's named "rowid" orders the two rows of "ад" against the file.
        {"UserColumnNamedRowid",
         {"ALTER TABLE a ADD COLUMN rowid INTEGER", "UPDATE a SET rowid = -_rowid_"},
         {"ад"},
         "ад",
         "ад — первый"},
        {"EveryRowidNameTaken",
         {"ALTER TABLE a ADD COLUMN rowid INTEGER", "ALTER TABLE a ADD COLUMN _rowid_ INTEGER",
          "ALTER TABLE a ADD COLUMN oid INTEGER",
          "UPDATE a SET rowid = -_rowid_, \"_rowid_\" = -_rowid_, oid = -_rowid_"},
         {"ад"},
         "ад",
         "ад — первый"},
        // Past the limits: the volume is read whole, as the table reads it, its long text cut
        // and its long headword left out, and every program answers from it.
        {"HugeEntryInTheFirstVolume",
         {"INSERT INTO a(ogl, baza, key) SELECT 'ая', replace(hex(zeroblob(10000000)), '00', "
          "'ю'), NULL"},
         {"аб", "ба"},
         nullptr,
         nullptr},
        {"HugeEntryAfterTheFoundRow",
         {"INSERT INTO b(ogl, baza, key) SELECT 'бю', replace(hex(zeroblob(10000000)), '00', "
          "'ю'), NULL"},
         {"бак"},
         "бак",
         "бак …"},
        {"HeadwordPastTheLimit",
         {"INSERT INTO b(ogl, baza, key) SELECT 'бю' || replace(hex(zeroblob(600)), '00', 'ю'), "
          "'x', NULL"},
         {"бал"},
         "бал",
         "бал …"},
    };
    return all;
}

// The file the cases start from, written by the dictionary tool's own writer.
QString writeKeyed(const QString& dir) {
    const QString path = dir + QStringLiteral("/keyed.sqlite");
    StoreWriter w(path);
    w.beginVolume(QStringLiteral("a"));
    for (const auto& [headword, entry] : {std::pair{"ад", "ад — первый"},
                                          {"абажур", "абажур …"},
                                          {"абрикос", "абрикос …"},
                                          {"ад", "ад — второй"},
                                          {"аз", "аз …"}})
        w.insert(QString::fromUtf8(headword), QString::fromUtf8(entry));
    w.beginVolume(QStringLiteral("b"));
    w.insert(QStringLiteral("бак"), QStringLiteral("бак …"));
    w.insert(QStringLiteral("бал"), QStringLiteral("бал …"));
    w.commit();
    return path;
}

class KeyedFiles : public testing::TestWithParam<KeyedCase> {};

TEST_P(KeyedFiles, LookupAndTypeAnswerAsTheTable) {
    const KeyedCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = writeKeyed(dir.path());
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        for (const std::string& sql : c.sql)
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << sql << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    for (const char* word : c.words) {
        SCOPED_TRACE(word);
        // The window: opened at start, then the word typed.
        DictionaryTable table;
        table.setConnectionString(lookup::connectionStringForFile(file));
        lookup::TextSearchBox box(table);
        const QString atStart = attempt([&] { table.setActive(true); });
        const QString typed = attempt([&] { box.setText(QString::fromUtf8(word)); });
        // `lookup` fails where the window's start or its look-up fails.
        const QString error = atStart.isEmpty() ? typed : atStart;
        const lookup::Record* record = table.currentRecord();
        if (c.error) {
            EXPECT_TRUE(pattern(c.error, file).match(error.mid(11)).hasMatch())
                << error.toStdString();
        } else {
            ASSERT_EQ(error, QString());
            ASSERT_TRUE(record);
            if (c.headword) {
                EXPECT_EQ(record->headword, QString::fromUtf8(c.headword));
                EXPECT_EQ(lookup::entryTextOf(*record), QString::fromUtf8(c.entry));
            }
        }

        QProcess lookup;
        lookup.start(QStringLiteral(TARVEL_QUERY),
                     {QStringLiteral("lookup"), QStringLiteral("--db"), file,
                      QStringLiteral("--json"), QStringLiteral("--prefix"),
                      QString::fromUtf8(word)});
        ASSERT_TRUE(lookup.waitForFinished(60000));
        const QByteArray err = lookup.readAllStandardError();
        if (c.error) {
            EXPECT_EQ(lookup.exitCode(), 2);
            EXPECT_EQ(err, QByteArray("tarvel-query: " + error.toUtf8() + '\n'));
        } else {
            EXPECT_EQ(lookup.exitCode(), 0) << err.toStdString();
            const QJsonObject o = QJsonDocument::fromJson(lookup.readAllStandardOutput()).object();
            EXPECT_EQ(o.value(QStringLiteral("headword")).toString(), record->headword);
            EXPECT_EQ(o.value(QStringLiteral("entry")).toString(), lookup::entryTextOf(*record));
        }

        // `type` replays the window step by step.
        QProcess type;
        type.start(QStringLiteral(TARVEL_QUERY),
                   {QStringLiteral("type"), QStringLiteral("--db"), file, QString::fromUtf8(word)});
        ASSERT_TRUE(type.waitForFinished(60000));
        const QList<QByteArray> lines = type.readAllStandardOutput().trimmed().split('\n');
        ASSERT_EQ(lines.size(), 2);
        const QJsonObject start = QJsonDocument::fromJson(lines[0]).object();
        const QJsonObject step = QJsonDocument::fromJson(lines[1]).object();
        EXPECT_EQ(start.value(QStringLiteral("error")).toString(), atStart);
        EXPECT_EQ(step.value(QStringLiteral("error")).toString(), typed);
        EXPECT_EQ(step.value(QStringLiteral("current")).toString(),
                  record && !record->headwordNull ? record->headword : QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Crafted, KeyedFiles, testing::ValuesIn(keyedCases()),
                         [](const testing::TestParamInfo<KeyedCase>& i) { return i.param.name; });

// The dictionary's name is swapped between a regular file and a pipe while the table opens
// (a link renamed over it, over and over): every opening ends, with the volume or with a
// message, and none waits for a writer of the pipe. A guard that only looked before opening
// would let SQLite open the pipe now and then, and wait there for ever.
TEST(RenameRace, PipeSwappedInWhileOpening) {
    SqliteFixture db;
    db.volume("a", {"абрикос", "ад"});
    const QByteArray pipe = QFile::encodeName(db.dir() + QStringLiteral("/pipe"));
    const QByteArray name = QFile::encodeName(db.dir() + QStringLiteral("/swapped.sqlite"));
    const QByteArray link = name + ".new";
    ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
    ASSERT_EQ(symlink(QFile::encodeName(db.path()).constData(), name.constData()), 0);

    const QByteArray regular = QFile::encodeName(db.path());
    // Swaps until destroyed.
    class Swapper {
    public:
        explicit Swapper(std::function<void()> swap)
            : thread_([this, swap] {
                  while (!stop_)
                      swap();
              }) {}
        ~Swapper() {
            stop_ = true;
            thread_.join();
        }

    private:
        std::atomic<bool> stop_{false};
        std::thread thread_;
    };
    bool toPipe = true;
    const auto swap = [&] {
        ::unlink(link.constData());
        if (::symlink((toPipe ? pipe : regular).constData(), link.constData()) == 0)
            ::rename(link.constData(), name.constData());
        toPipe = !toPipe;
    };
    const QString file = QFile::decodeName(name);
    {
        const Swapper swapper(swap);
        int runs = 0;
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
             std::chrono::steady_clock::now() < until; ++runs) {
            DictionaryTable table;
            table.setConnectionString(lookup::connectionStringForFile(file));
            const QString error = attempt([&] { table.setActive(true); });
            EXPECT_EQ(table.Active(), error.isEmpty()) << error.toStdString();
        }
        EXPECT_GT(runs, 0);
    }
    // And through the tool, whose quick look-up opens the file itself.
    const Swapper swapper(swap);
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
         std::chrono::steady_clock::now() < until;) {
        QProcess p;
        p.start(QStringLiteral(TARVEL_QUERY),
                {QStringLiteral("lookup"), QStringLiteral("--db"), file, QStringLiteral("ад")});
        const bool ended = p.waitForFinished(30000);
        if (!ended)
            p.kill();
        ASSERT_TRUE(ended) << "a run waits on the pipe";
        EXPECT_TRUE(p.exitCode() == 0 || p.exitCode() == 2) << p.exitCode();
    }
}

} // namespace
