// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line tools run as a careless user or an attacker would: outputs that are inputs
// or not files, a dictionary named from the current folder, output that cannot be written, no
// home folder, texts from Windows. Each row runs one tool in a folder of its own and checks the
// exit status, the message and the files left.
#include "SpellingFixture.h"
#include "SqliteFixture.h"

#include "MdbFixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kDic = "3\nкот\nпо\nабвгдейка\n";
constexpr const char* kAff = "SET UTF-8\n";
constexpr const char* kSystemDic = "/usr/share/hunspell/ru_RU.dic";

QByteArray checksum(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// The folder a row runs in: a small dictionary (spelling.sqlite, volume "a"), a hunspell pair
// (w.dic, w.aff), a notice, and an Access file that is not one (x.mdb).
class Folder {
public:
    Folder() {
        db.volume("a", {"абвгдейка", "ад"});
        db.exec("UPDATE a SET baza = 'из этой папки' WHERE ogl = 'абвгдейка'");
        write("w.dic", kDic);
        write("w.aff", kAff);
        write("notice", "Copyright: someone\n");
        write("x.mdb", mdb_fixtures::jetHeaderAndNoise(4));
    }
    QString path(const QString& name = {}) const {
        return name.isEmpty() ? db.dir() : db.dir() + u'/' + name;
    }
    void write(const char* name, const QByteArray& bytes) const {
        mdb_fixtures::writeFile(path(QLatin1String(name)), bytes);
    }
    SqliteFixture db;
};

struct ToolCase {
    const char* name;
    const char* program; // TARVEL_DICT or TARVEL_QUERY
    QStringList args;    // "%D" stands for the folder
    std::function<void(Folder&)> prepare = {};
    QByteArray input = {};
    const char* output = nullptr; // a file standard output goes to; nullptr: captured
    int status = 0;
    const char* err = "";      // a pattern found in standard error ("%D": the folder); "" none
    const char* out = nullptr; // the exact standard output, when it matters
    // The files left, checked with the checksums taken before the run.
    std::function<void(const Folder&, const std::map<QString, QByteArray>&)> check = {};
    bool needsSamples = false;
    QStringList environment = {};       // NAME=VALUE, or NAME alone to remove it
    std::function<void()> inChild = {}; // run in the tool's process before it starts
};

void PrintTo(const ToolCase& c, std::ostream* os) {
    *os << c.name;
}

std::map<QString, QByteArray> checksums(const Folder& f) {
    std::map<QString, QByteArray> sums;
    for (const QString& name : QDir(f.path()).entryList(QDir::Files | QDir::NoDotAndDotDot))
        sums[name] = checksum(f.path(name));
    sums[QString::fromLatin1(kSystemDic)] = checksum(QString::fromLatin1(kSystemDic));
    return sums;
}

// The input named stays as it was.
auto unchanged(const char* name) {
    return [name](const Folder& f, const std::map<QString, QByteArray>& before) {
        const QString key = QString::fromUtf8(name);
        const QString path = key.startsWith(u'/') ? key : f.path(key);
        EXPECT_EQ(checksum(path), before.at(key)) << name << " was changed";
    };
}

auto noFile(const char* name) {
    return [name](const Folder& f, const std::map<QString, QByteArray>&) {
        EXPECT_FALSE(QFileInfo(f.path(QString::fromUtf8(name))).isFile()) << name;
    };
}

// Nothing but the named outputs was added to the folder: no temporary file is left behind.
void onlyOutputs(const Folder& f, const std::map<QString, QByteArray>& before,
                 const QStringList& outputs) {
    for (const QString& name : QDir(f.path()).entryList(QDir::Files | QDir::NoDotAndDotDot))
        EXPECT_TRUE(before.count(name) || outputs.contains(name))
            << "left behind: " << name.toStdString();
}

// An SQLite file of another program's: a database, but no dictionary.
void sqliteFile(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A copy of an Access sample damaged by the seeded mutator.
QByteArray damaged(const char* sample, unsigned seed) {
    QFile f(mdb_fixtures::sample(sample));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return mdb_fixtures::mutant(f.readAll(), seed);
}

// spelling.sqlite becomes a dictionary of this program's own format, built from w.dic (with a
// key column and its index), then changed by `sql`.
std::function<void(Folder&)> keyedSpelling(std::vector<std::string> sql) {
    return [sql](Folder& f) {
        ASSERT_EQ(QProcess::execute(QString::fromLatin1(TARVEL_DICT),
                                    {QStringLiteral("build"), f.path(QStringLiteral("w.dic")),
                                     f.path(QStringLiteral("w.aff")),
                                     f.path(QStringLiteral("keyed.sqlite"))}),
                  0);
        const QString spelling = f.path(QStringLiteral("spelling.sqlite"));
        ASSERT_TRUE(QFile::remove(spelling));
        ASSERT_TRUE(QFile::rename(f.path(QStringLiteral("keyed.sqlite")), spelling));
        for (const std::string& s : sql)
            f.db.exec(s);
    };
}

// The check reads the dictionary found beside its program: the program is copied into the
// folder, with the small dictionary of forms as spelling.sqlite, then changed by `sql`.
std::function<void(Folder&)> checkerBesideSpelling(std::vector<std::string> sql) {
    return [sql](Folder& f) {
        ASSERT_TRUE(
            QFile::copy(QString::fromLatin1(TARVEL_QUERY), f.path(QStringLiteral("tarvel-query"))));
        const SpellingFixture spelling;
        const QString target = f.path(QStringLiteral("spelling.sqlite"));
        ASSERT_TRUE(QFile::remove(target));
        ASSERT_TRUE(QFile::copy(spelling.path(), target));
        for (const std::string& s : sql)
            f.db.exec(s);
    };
}

// A package folder, pkg/dicts, empty (the output is refused before anything is read), and a
// symbolic link `link` to `target` beside it where one is named.
std::function<void(Folder&)> packageFolder(const char* link = nullptr, const char* target = {}) {
    return [link, target](Folder& f) {
        ASSERT_TRUE(QDir().mkpath(f.path(QStringLiteral("pkg/dicts"))));
        if (link) {
            ASSERT_TRUE(QFile::link(f.path(QString::fromLatin1(target)),
                                    f.path(QString::fromLatin1(link))));
        }
    };
}

void packageFolderEmpty(const Folder& f, const std::map<QString, QByteArray>&) {
    const QStringList files =
        QDir(f.path(QStringLiteral("pkg/dicts")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_TRUE(files.isEmpty()) << files.join(u' ').toStdString();
}

const std::vector<ToolCase>& cases() {
    static const std::vector<ToolCase> all = {
        // An output that is one of the inputs, under any name, is refused before anything is
        // read or written.
        {"BuildOverItsWordList",
         TARVEL_DICT,
         {"build", "%D/w.dic", "%D/w.aff", "%D/w.dic"},
         {},
         {},
         nullptr,
         1,
         "the output \"%D/w.dic\" would overwrite the input \"%D/w.dic\"",
         nullptr,
         unchanged("w.dic")},
        {"BuildOverItsAffixFile",
         TARVEL_DICT,
         {"build", "%D/w.dic", "%D/w.aff", "%D/w.aff"},
         {},
         {},
         nullptr,
         1,
         "would overwrite the input \"%D/w.aff\"",
         nullptr,
         unchanged("w.aff")},
        {"BuildOverItsNotice",
         TARVEL_DICT,
         {"build", "--notice", "%D/notice", "%D/w.dic", "%D/w.aff", "%D/notice"},
         {},
         {},
         nullptr,
         1,
         "would overwrite the input \"%D/notice\"",
         nullptr,
         unchanged("notice")},
        {"BuildOverTheWordListSpelledOtherwise",
         TARVEL_DICT,
         {"build", "w.dic", "%D/w.aff", "%D/sub/.././/w.dic"},
         [](Folder& f) { QDir(f.path()).mkdir(QStringLiteral("sub")); },
         {},
         nullptr,
         1,
         "would overwrite the input \"%D/w.dic\"",
         nullptr,
         unchanged("w.dic")},
        {"BuildOverALinkToItsWordList",
         TARVEL_DICT,
         {"build", "%D/w.dic", "%D/w.aff", "%D/link.sqlite"},
         [](Folder& f) { QFile::link(f.path(QStringLiteral("w.dic")), f.path("link.sqlite")); },
         {},
         nullptr,
         1,
         "would overwrite the input \"%D/w.dic\"",
         nullptr,
         unchanged("w.dic")},
        {"BuildOverAHardLinkOfItsAffixFile",
         TARVEL_DICT,
         {"build", "%D/w.dic", "%D/w.aff", "%D/hard.sqlite"},
         [](Folder& f) {
             ASSERT_EQ(::link(QFile::encodeName(f.path("w.aff")).constData(),
                              QFile::encodeName(f.path("hard.sqlite")).constData()),
                       0);
         },
         {},
         nullptr,
         1,
         "would overwrite the input \"%D/w.aff\"",
         nullptr,
         unchanged("w.aff")},
        // The output may not go among the package's files, by its own path or through a link.
        {"BuildIntoThePackagesFolder",
         TARVEL_DICT,
         {"build", "%D/pkg", "%D/pkg/dicts/out.sqlite"},
         packageFolder(),
         {},
         nullptr,
         1,
         "%D/pkg/dicts/out.sqlite: the output may not go into the package's folder",
         nullptr,
         packageFolderEmpty},
        {"BuildThroughALinkIntoThePackagesFolder",
         TARVEL_DICT,
         {"build", "%D/pkg", "%D/link/out.sqlite"},
         packageFolder("link", "pkg/dicts"),
         {},
         nullptr,
         1,
         "%D/link/out.sqlite: the output may not go into the package's folder",
         nullptr,
         packageFolderEmpty},
        {"BuildOverALinkIntoThePackagesFolder",
         TARVEL_DICT,
         {"build", "%D/pkg", "%D/out.sqlite"},
         packageFolder("out.sqlite", "pkg/dicts/new.sqlite"),
         {},
         nullptr,
         1,
         "%D/out.sqlite: the output may not go into the package's folder",
         nullptr,
         packageFolderEmpty},
        // `tarvel-dict build /usr/share/hunspell/ru_RU.dic`: the forgotten operands make the
        // system's word list the output, and its default inputs name it too.
        {"ForgottenOperandsNameTheSystemWordList",
         TARVEL_DICT,
         {"build", kSystemDic},
         {},
         {},
         nullptr,
         1,
         "would overwrite the input \"/usr/share/hunspell/ru_RU.dic\"",
         nullptr,
         unchanged(kSystemDic)},
        {"ImportOverAHardLinkOfItsSource",
         TARVEL_DICT,
         {"import", "%D/x.mdb", "%D/hard.sqlite"},
         [](Folder& f) {
             ASSERT_EQ(::link(QFile::encodeName(f.path("x.mdb")).constData(),
                              QFile::encodeName(f.path("hard.sqlite")).constData()),
                       0);
         },
         {},
         nullptr,
         2,
         "would overwrite the input \"%D/x.mdb\", which is never written",
         nullptr,
         unchanged("x.mdb")},

        // An output that exists and is no dictionary file is most likely an input named where
        // the output belongs: `tarvel-dict build lone.dic` would otherwise build the default
        // hunspell dictionary over the user's word list. --force replaces it; a dictionary file
        // or an empty file is replaced without it.
        {"BuildOverALoneWordList",
         TARVEL_DICT,
         {"build", "%D/lone.dic"},
         [](Folder& f) { f.write("lone.dic", kDic); },
         {},
         nullptr,
         2,
         "tarvel-dict build: \"%D/lone.dic\" exists and is not a dictionary file, so it is not "
         "replaced; build takes DICTS OUT.sqlite or \\[DIC AFF\\] OUT.sqlite",
         "",
         [](const Folder& f, const std::map<QString, QByteArray>& before) {
             unchanged("lone.dic")(f, before);
             onlyOutputs(f, before, {});
         }},
        {"BuildOverAnotherDatabase",
         TARVEL_DICT,
         {"build", "%D/w.dic", "%D/w.aff", "%D/other.sqlite"},
         [](Folder& f) { sqliteFile(f.path("other.sqlite"), "CREATE TABLE notes(ogl, baza)"); },
         {},
         nullptr,
         2,
         "\"%D/other.sqlite\" exists and is not a dictionary file, so it is not replaced",
         nullptr,
         unchanged("other.sqlite")},
        {"BuildWithForceOverAFile",
         TARVEL_DICT,
         {"build", "--force", "%D/w.dic", "%D/w.aff", "%D/lone.dic"},
         [](Folder& f) { f.write("lone.dic", kDic); },
         {},
         nullptr,
         0,
         "",
         nullptr,
         [](const Folder& f, const std::map<QString, QByteArray>& before) {
             EXPECT_NE(checksum(f.path("lone.dic")), before.at(QStringLiteral("lone.dic")));
             onlyOutputs(f, before, {});
         }},
        {"BuildOverADictionary",
         TARVEL_DICT,
         {"build", "%D/w.dic", "%D/w.aff", "%D/spelling.sqlite"},
         {},
         {},
         nullptr,
         0,
         "",
         nullptr,
         [](const Folder& f, const std::map<QString, QByteArray>& before) {
             EXPECT_NE(checksum(f.path("spelling.sqlite")),
                       before.at(QStringLiteral("spelling.sqlite")));
             onlyOutputs(f, before, {});
         }},
        {"BuildOverAnEmptyFile",
         TARVEL_DICT,
         {"build", "%D/w.dic", "%D/w.aff", "%D/empty.sqlite"},
         [](Folder& f) { f.write("empty.sqlite", ""); },
         {},
         nullptr,
         0,
         "",
         nullptr,
         [](const Folder& f, const std::map<QString, QByteArray>&) {
             EXPECT_GT(QFileInfo(f.path("empty.sqlite")).size(), 0);
         }},
        {"ImportOverAUsersFile",
         TARVEL_DICT,
         {"import", "%D/x.mdb", "%D/notice"},
         {},
         {},
         nullptr,
         2,
         "tarvel-dict import: \"%D/notice\" exists and is not a dictionary file, so it is not "
         "replaced; import takes FILE.mdb OUT.sqlite",
         "",
         [](const Folder& f, const std::map<QString, QByteArray>& before) {
             unchanged("notice")(f, before);
             onlyOutputs(f, before, {});
         }},
        {"ImportWithForceOverAUsersFile",
         TARVEL_DICT,
         {"import", "--force", "%D/spelling.mdb", "%D/notice"},
         [](Folder& f) { mdb_fixtures::volumeFile(f.path()); },
         {},
         nullptr,
         0,
         "",
         nullptr,
         [](const Folder& f, const std::map<QString, QByteArray>& before) {
             EXPECT_NE(checksum(f.path("notice")), before.at(QStringLiteral("notice")));
             onlyOutputs(f, before, {});
         },
         true},

        // A damaged Access file that crashes libmdb or sends it round in circles is read in a
        // process of its own under limits: the tool run by itself ends with a message, leaving
        // neither a half-made output nor a core file. Made by the seeded mutator of the import
        // tests from the Jet 4 sample: seed 47 keeps libmdb busy in the catalogue's properties,
        // allocating, until a limit stops it.
        {"ImportOfAnAccessFileThatLoops",
         TARVEL_DICT,
         {"import", "%D/x.mdb", "%D/out.sqlite"},
         [](Folder& f) { f.write("x.mdb", damaged("fx_jet4_cyr.mdb", 47)); },
         {},
         nullptr,
         2,
         "tarvel-dict: damaged or unreadable Access file: %D/x.mdb\n$",
         nullptr,
         [](const Folder& f, const std::map<QString, QByteArray>& before) {
             onlyOutputs(f, before, {});
         },
         true},

        // An output that exists and is not a regular file is left as it is.
        {"ImportToADevice",
         TARVEL_DICT,
         {"import", "%D/x.mdb", "/dev/null"},
         {},
         {},
         nullptr,
         2,
         "the output \"/dev/null\" is a device, not a regular file",
         nullptr,
         [](const Folder&, const std::map<QString, QByteArray>&) {
             struct stat st {};
             ASSERT_EQ(::stat("/dev/null", &st), 0);
             EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null is no longer a device";
         }},
        {"ImportToAPipe",
         TARVEL_DICT,
         {"import", "%D/x.mdb", "%D/out.sqlite"},
         [](Folder& f) { ::mkfifo(QFile::encodeName(f.path("out.sqlite")).constData(), 0600); },
         {},
         nullptr,
         2,
         "the output \"%D/out.sqlite\" is a pipe, not a regular file",
         nullptr,
         [](const Folder& f, const std::map<QString, QByteArray>&) {
             struct stat st {};
             ASSERT_EQ(::stat(QFile::encodeName(f.path("out.sqlite")).constData(), &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
         }},
        {"BuildToAFolder",
         TARVEL_DICT,
         {"build", "%D/w.dic", "%D/w.aff", "%D/out.sqlite"},
         [](Folder& f) { QDir(f.path()).mkdir(QStringLiteral("out.sqlite")); },
         {},
         nullptr,
         1,
         "the output \"%D/out.sqlite\" is a folder, not a regular file",
         nullptr,
         [](const Folder& f, const std::map<QString, QByteArray>&) {
             EXPECT_TRUE(QFileInfo(f.path("out.sqlite")).isDir());
         }},
        // The temporary file has a name of the run's own: a file the user has at OUT.part is
        // not touched.
        {"BuildKeepsTheUsersPartFile",
         TARVEL_DICT,
         {"build", "%D/w.dic", "%D/w.aff", "%D/out.sqlite"},
         [](Folder& f) { f.write("out.sqlite.part", "mine"); },
         {},
         nullptr,
         0,
         "",
         nullptr,
         [](const Folder& f, const std::map<QString, QByteArray>& before) {
             unchanged("out.sqlite.part")(f, before);
             EXPECT_FALSE(checksum(f.path("out.sqlite")).isEmpty());
             onlyOutputs(f, before, {QStringLiteral("out.sqlite")});
         }},

        // A file named on the command line is a path from the current folder.
        {"DbIsAPathFromTheCurrentFolder",
         TARVEL_QUERY,
         {"lookup", "--db", "spelling.sqlite", "абвгдейка"},
         {},
         {},
         nullptr,
         0,
         "",
         "абвгдейка\n  из этой папки\n"},

        // A path is the file system's bytes: a folder named in Latin-1 (no UTF-8) is found,
        // and a message shows such a path with the bytes escaped. The shell passes the bytes.
        {"DbInALatin1Folder",
         "/bin/sh",
         {"-c",
          "d=$(printf 'caf\\351') && mkdir \"$d\" && cp spelling.sqlite \"$d/\" && "
          "exec \"$0\" lookup --db \"$d/spelling.sqlite\" абвгдейка",
          TARVEL_QUERY},
         {},
         {},
         nullptr,
         0,
         "",
         "абвгдейка\n  из этой папки\n"},
        // The check reads its files by their bytes too, and names one it cannot read escaped.
        {"CheckFilesInALatin1Folder",
         "/bin/sh",
         {"-c",
          "d=$(printf 'caf\\351') && mkdir \"$d\" && printf 'превет\\n' >\"$d/t.txt\" && "
          "exec ./tarvel-query check --list \"$d/t.txt\" \"$d/missing.txt\""},
         checkerBesideSpelling({}),
         {},
         nullptr,
         2,
         "^tarvel-query: cannot read caf\\\\xE9/missing.txt: [^\n]*\n$",
         "превет\n"},
        // So do the file operands of tarvel-dict, in its own process and in the reading of an
        // Access file, which runs in a process of its own.
        {"BuildInALatin1Folder",
         "/bin/sh",
         {"-c",
          "d=$(printf 'caf\\351') && mkdir \"$d\" && cp w.dic w.aff \"$d/\" && "
          "\"$0\" build \"$d/w.dic\" \"$d/w.aff\" \"$d/out.sqlite\" >\"$d/log\" && "
          "grep -qF 'file: '\"$PWD\"'/caf\\xE9/out.sqlite, ' \"$d/log\" && "
          "test -f \"$d/out.sqlite\"",
          TARVEL_DICT},
         {},
         {},
         nullptr,
         0,
         "",
         ""},
        {"BuildFromAMissingFileInALatin1Folder",
         "/bin/sh",
         {"-c",
          "d=$(printf 'caf\\351') && mkdir \"$d\" && cp w.dic \"$d/\" && "
          "exec \"$0\" build \"$d/w.dic\" \"$d/none.aff\" \"$d/out.sqlite\" >/dev/null",
          TARVEL_DICT},
         {},
         {},
         nullptr,
         1,
         "^tarvel-dict: %D/caf\\\\xE9/none.aff: no such file\n$",
         ""},
        {"ImportInALatin1Folder",
         "/bin/sh",
         {"-c",
          "d=$(printf 'caf\\351') && mkdir \"$d\" && cp \"$1/volumes_jet3.mdb\" \"$d/v.mdb\" && "
          "\"$0\" import \"$d/v.mdb\" \"$d/v.sqlite\" >\"$d/log\" && "
          "grep -qF 'Reading '\"$PWD\"'/caf\\xE9/v.mdb (Jet 3' \"$d/log\" && "
          "test -f \"$d/v.sqlite\"",
          TARVEL_DICT, TARVEL_MDB_SAMPLES},
         {},
         {},
         nullptr,
         0,
         "",
         "",
         {},
         true},
        {"DbMissingInALatin1Folder",
         "/bin/sh",
         {"-c",
          "d=$(printf 'caf\\351') && mkdir \"$d\" && "
          "exec \"$0\" type \"--db=$d/missing.sqlite\" ад",
          TARVEL_QUERY},
         {},
         {},
         nullptr,
         0,
         "",
         "{\"text\":null,\"volume\":\"a\",\"open\":false,\"current\":null,\"list\":[],"
         "\"error\":\"ADOTable1: The dictionary file \\\"%D/caf\\\\xE9/missing.sqlite\\\" does "
         "not exist.\"}\n"
         "{\"text\":\"ад\",\"volume\":\"a\",\"open\":false,\"current\":null,\"list\":[],"
         "\"error\":\"ADOTable1: Cannot perform this operation on a closed dataset.\"}\n"},
        // An Access file there is imported, by a reading in a process of its own, into a copy
        // named the same in every run; a message names it escaped.
        {"MdbInALatin1Folder",
         "/bin/sh",
         {"-c",
          "d=$(printf 'caf\\351') && mkdir \"$d\" && cp \"$1/volumes_jet3.mdb\" \"$d/v.mdb\" && "
          "\"$0\" lookup --db \"$d/v.mdb\" Buchanan >/dev/null && "
          "\"$0\" lookup --db \"$d/v.mdb\" Buchanan | head -1 && "
          "ls cache/tarvel | grep -c '^v-.*\\.sqlite$'",
          TARVEL_QUERY, TARVEL_MDB_SAMPLES},
         {},
         {},
         nullptr,
         0,
         "",
         "Buchanan\n1\n",
         {},
         true},
        {"MdbOfNoDictionaryInALatin1Folder",
         "/bin/sh",
         {"-c",
          "d=$(printf 'caf\\351') && mkdir \"$d\" && cp \"$1/DateTestDatabase.mdb\" \"$d/x.mdb\" && "
          "exec \"$0\" lookup --db \"$d/x.mdb\" Buchanan",
          TARVEL_QUERY, TARVEL_MDB_SAMPLES},
         {},
         {},
         nullptr,
         2,
         "^tarvel-query: [^\n]*Cannot import the Access dictionary: \"%D/caf\\\\xE9/x.mdb\" holds "
         "none of the dictionary's volume tables",
         "",
         {},
         true},
        {"DbInAMissingLatin1Folder",
         "/bin/sh",
         {"-c", "exec \"$0\" lookup --db \"$(printf 'caf\\351')/spelling.sqlite\" ад",
          TARVEL_QUERY},
         {},
         {},
         nullptr,
         2,
         "^tarvel-query: ADOTable1: The dictionary file \"%D/caf\\\\xE9/spelling\\.sqlite\" "
         "does not exist\\.\n$",
         ""},

        // Output that is lost is a failure, with a message; a write leaves no file behind.
        {"LookupToAFullDisk",
         TARVEL_QUERY,
         {"lookup", "--db", "%D/spelling.sqlite", "ад"},
         {},
         {},
         "/dev/full",
         2,
         "tarvel-query: cannot write the output"},
        {"TypeToAFullDisk",
         TARVEL_QUERY,
         {"type", "--db", "%D/spelling.sqlite", "ад"},
         {},
         {},
         "/dev/full",
         2,
         "tarvel-query: cannot write the output"},
        {"RouteToAFullDisk",
         TARVEL_QUERY,
         {"route"},
         {},
         QByteArray("пол\n").repeated(100000),
         "/dev/full",
         2,
         "tarvel-query: cannot write the output"},
        {"BuildProgressToAFullDisk",
         TARVEL_DICT,
         {"build", "%D/w.dic", "%D/w.aff", "%D/out.sqlite"},
         {},
         {},
         "/dev/full",
         2,
         "tarvel-dict: cannot write the output",
         nullptr,
         [](const Folder& f, const std::map<QString, QByteArray>& before) {
             noFile("out.sqlite")(f, before);
             onlyOutputs(f, before, {});
         }},
        // An output that cannot be written is a failure (2), not an input that could not be
        // built (1); nothing is left behind.
        {"BuildOntoAFullDisk",
         TARVEL_DICT,
         {"build", "%D/w.dic", "%D/w.aff", "%D/out.sqlite"},
         {},
         {},
         nullptr,
         2,
         "^tarvel-dict: [^\n]* in \"%D/out\\.sqlite\\.[^\n]*\\.part\": [^\n]+\n$",
         nullptr,
         [](const Folder& f, const std::map<QString, QByteArray>& before) {
             noFile("out.sqlite")(f, before);
             onlyOutputs(f, before, {});
         },
         false,
         {},
         // The file size limit stands for the full disk: past it a write fails (EFBIG), as on
         // a full disk, once the signal it would send is ignored.
         [] {
             const struct rlimit limit {64 * 1024, 64 * 1024};
             ::setrlimit(RLIMIT_FSIZE, &limit);
             std::signal(SIGXFSZ, SIG_IGN);
         }},
        // The same for an import: the reading says why, and the file is not called damaged.
        {"ImportOntoAFullDisk",
         TARVEL_DICT,
         {"import", "%D/spelling.mdb", "%D/out.sqlite"},
         [](Folder& f) { mdb_fixtures::volumeFile(f.path()); },
         {},
         nullptr,
         2,
         "^tarvel-dict: [^\n]* in \"%D/out\\.sqlite\\.[^\n]*\\.part\": [^\n]+\n$",
         nullptr,
         [](const Folder& f, const std::map<QString, QByteArray>& before) {
             noFile("out.sqlite")(f, before);
             onlyOutputs(f, before, {QStringLiteral("spelling.mdb")});
         },
         true,
         {},
         [] {
             const struct rlimit limit {4096, 4096};
             ::setrlimit(RLIMIT_FSIZE, &limit);
             std::signal(SIGXFSZ, SIG_IGN);
         }},
        {"BuildIntoAFolderThatTakesNoFiles",
         TARVEL_DICT,
         {"build", "%D/w.dic", "%D/w.aff", "/proc/out.sqlite"},
         {},
         {},
         nullptr,
         2,
         "^tarvel-dict: cannot create a file beside \"/proc/out\\.sqlite\": [^\n]+\n$"},
        {"ImportProgressToAFullDisk",
         TARVEL_DICT,
         {"import", "%D/spelling.mdb", "%D/out.sqlite"},
         [](Folder& f) { mdb_fixtures::volumeFile(f.path()); },
         {},
         "/dev/full",
         2,
         "tarvel-dict: cannot write the progress to standard output",
         nullptr,
         [](const Folder& f, const std::map<QString, QByteArray>& before) {
             noFile("out.sqlite")(f, before);
             onlyOutputs(f, before, {QStringLiteral("spelling.mdb")});
         },
         true},

        // A dictionary that is not a file, found in a search folder, is not opened.
        {"PipeInASearchFolder",
         TARVEL_QUERY,
         {"lookup", "а"},
         [](Folder& f) {
             QDir().mkpath(f.path("data/tarvel"));
             ::mkfifo(QFile::encodeName(f.path("data/tarvel/spelling.mdb")).constData(), 0600);
         },
         {},
         nullptr,
         2,
         "\"%D/data/tarvel/spelling.mdb\" is a pipe, not a dictionary file",
         nullptr,
         {},
         false,
         {"XDG_DATA_HOME=%D/data"}},

        // Without HOME and XDG_CACHE_HOME there is no cache folder: nothing is made at the
        // root of the file system.
        {"NoHomeAndNoCacheFolder",
         TARVEL_QUERY,
         {"lookup", "--db", "%D/x.mdb", "а"},
         {},
         {},
         nullptr,
         2,
         "there is no cache folder to import it into \\(neither XDG_CACHE_HOME nor HOME is "
         "set\\)",
         nullptr,
         {},
         false,
         {"HOME", "XDG_CACHE_HOME"}},

        // A home of "/" (a service's) is no home: the record of checked volumes, which a
        // look-up keeps in the cache folder, is not made under the root of the file system.
        {"TheRootAsHome",
         TARVEL_QUERY,
         {"lookup", "--db", "%D/spelling.sqlite", "--prefix", "аб"},
         keyedSpelling({}),
         {},
         nullptr,
         0,
         "",
         nullptr,
         [](const Folder&, const std::map<QString, QByteArray>&) {
             EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/.cache/tarvel")));
         },
         false,
         {"HOME=/", "XDG_CACHE_HOME"}},

        // A word list cannot drive the terminal that reads the messages: control characters of
        // a word, from the arguments or from standard input, are shown escaped.
        {"ControlCharactersOfAMissAreEscaped",
         TARVEL_QUERY,
         {"lookup", "--db", "%D/spelling.sqlite", "-", "зз\x1b[2J"},
         keyedSpelling({}),
         QByteArray("ю\x1b]0;x\x07\n"),
         nullptr,
         1,
         "^tarvel-query: no headword begins with \"ю\\\\x1B\\]0;x\\\\x07\"\n"
         "tarvel-query: no headword begins with \"зз\\\\x1B\\[2J\"\n$",
         ""},

        // A line of standard input far longer than any word is passed over as it is read, the
        // message quoting only its start, escaped; the next line is looked up. By the quick
        // look-up (a file of this program's) and by the full tool (a file without keys) alike.
        {"AnOverlongLineIsPassedOver",
         TARVEL_QUERY,
         {"lookup", "--db", "%D/spelling.sqlite", "-"},
         keyedSpelling({}),
         "кот\n\x1b" + QByteArray("я").repeated(100000) + "\nкот\n",
         nullptr,
         1,
         "^tarvel-query: a line of 200001 bytes is passed over: no word is that long "
         "\\(\"\\\\x1Bя{19}…\"\\)\n$"},
        {"AnOverlongLineIsPassedOverByTheFullTool",
         TARVEL_QUERY,
         {"lookup", "--db", "%D/spelling.sqlite", "-"},
         {},
         "ад\n" + QByteArray("я").repeated(40000) + "\r\nад\n",
         nullptr,
         1,
         "^tarvel-query: a line of 80001 bytes is passed over: no word is that long "
         "\\(\"я{20}…\"\\)\n$"},

        // A dictionary file that lies: a row whose key is not its headword's is found as the
        // window finds it, not through the index.
        {"LookupPastAKeyThatLies",
         TARVEL_QUERY,
         // Past the word indexes too, which the row missed: what the window's list shows.
         {"lookup", "--db", "%D/spelling.sqlite", "--prefix", "аб"},
         keyedSpelling({"INSERT INTO a(ogl, baza, key) VALUES('аб', 'аб …', CAST('zz' AS BLOB))"}),
         {},
         nullptr,
         0,
         "",
         "аб\n  аб …\n",
         unchanged("spelling.sqlite")},
        // A text past the limit is cut there, and said so once on standard error; the volume's
        // other headwords are found as ever. A text computed at every reading fails the run at
        // once, with the volume named, before it is read.
        {"LookupInAVolumeWithAHugeEntry",
         TARVEL_QUERY,
         {"lookup", "--db", "%D/spelling.sqlite", "абвгдейка", "-", "абвгдейка"},
         keyedSpelling({"INSERT INTO a(ogl, baza, key) SELECT 'ад', "
                        "replace(hex(zeroblob(10000000)), '00', 'ю'), NULL"}),
         "абвгдейка\n",
         nullptr,
         0,
         "^warning: volume \"a\" holds a text longer than 1 MiB, more than a dictionary may "
         "hold; the entry of \"ад\" is cut there\n$",
         "абвгдейка\n  абвгдейка\n\nабвгдейка\n  абвгдейка\n\nабвгдейка\n  абвгдейка\n",
         unchanged("spelling.sqlite")},
        // A headword past its limit is left out of its volume, named in the warning by its
        // beginning, its control characters escaped.
        {"LookupInAVolumeWithAHugeHeadword",
         TARVEL_QUERY,
         {"lookup", "--db", "%D/spelling.sqlite", "абвгдейка"},
         keyedSpelling({"INSERT INTO a(ogl, baza, key) SELECT 'аб' || char(27) || "
                        "replace(hex(zeroblob(2000)), '00', 'в'), 'x', NULL"}),
         {},
         nullptr,
         0,
         "^warning: volume \"a\" holds a headword longer than 1024 bytes, more than a "
         "dictionary may hold; it is left out: \"аб\\\\x1Bв{57}…\"\n$",
         "абвгдейка\n  абвгдейка\n",
         unchanged("spelling.sqlite")},
        {"LookupInAVolumeWithAComputedEntry",
         TARVEL_QUERY,
         {"lookup", "--db", "%D/spelling.sqlite", "абв"},
         keyedSpelling({"ALTER TABLE a ADD COLUMN text TEXT GENERATED ALWAYS AS "
                        "(printf('%.*c', 300000000, 'x')) VIRTUAL",
                        "ALTER TABLE a RENAME COLUMN baza TO stored",
                        "ALTER TABLE a RENAME COLUMN text TO baza"}),
         {},
         nullptr,
         2,
         "^tarvel-query: ADOTable1: Field 'baza' of volume \"a\" is computed at every "
         "reading; a dictionary must store its texts\\.\n$",
         "",
         unchanged("spelling.sqlite")},

        // Input that would make the work grow without bound, and settings read one way only.
        {"SuggestOfAWordOfThirtyThousandLetters",
         TARVEL_QUERY,
         {"suggest", "--db", "%D/spelling.sqlite", QString(32767, u'е')},
         [](Folder& f) { f.db.volume("e", {"еда"}); },
         {},
         nullptr,
         1,
         "^tarvel-query: no suggestion for \"е+\"\n$",
         "",
         unchanged("spelling.sqlite")},
        {"CacheSizeWrittenInHexadecimal",
         TARVEL_QUERY,
         {"type", "--db", "%D/spelling.sqlite", "ад"},
         {},
         {},
         nullptr,
         0,
         "^warning: TARVEL_VOLUME_CACHE_MB=\"0xb\" is not a whole number of MiB from 0 to "
         "1048576; 64 MiB are kept\n$",
         nullptr,
         {},
         false,
         {"TARVEL_VOLUME_CACHE_MB=0xb"}},
        {"CacheSizeWithALeadingZero",
         TARVEL_QUERY,
         {"type", "--db", "%D/spelling.sqlite", "ад"},
         {},
         {},
         nullptr,
         0,
         "",
         nullptr,
         {},
         false,
         {"TARVEL_VOLUME_CACHE_MB=012"}},
        // A form index that cannot be read ends no batch: the words after it are looked up.
        {"LookupBatchOverADamagedFormIndex",
         TARVEL_QUERY,
         {"lookup", "--db", "%D/spelling.sqlite", "-"},
         [](Folder& f) {
             f.db.exec({"CREATE TABLE form_index(data BLOB NOT NULL)",
                        "INSERT INTO form_index VALUES(x'54464931')"});
         },
         "аз\nад\nабвгдейка\n",
         nullptr,
         2,
         "^tarvel-query: The dictionary \"%D/spelling.sqlite\" is damaged: [^\n]*\n"
         "tarvel-query: no headword begins with \"аз\"\n$",
         "ад\n  ад …\n\nабвгдейка\n  из этой папки\n",
         unchanged("spelling.sqlite")},
        // A damaged headword index is told once and answered around: the volumes hold every
        // headword it would name, so words are found and near words offered as before.
        {"LookupOverADamagedHeadwordIndex",
         TARVEL_QUERY,
         {"lookup", "--db", "%D/spelling.sqlite", "абвгдейка", "-", "по"},
         keyedSpelling({"UPDATE headword_index SET data = x'54464931'"}),
         "кот\n",
         nullptr,
         0,
         "^tarvel-query: The dictionary \"%D/spelling.sqlite\" is damaged: [^\n]*\n$",
         "абвгдейка\n  абвгдейка\n\nкот\n  кот\n\nпо\n  по\n",
         unchanged("spelling.sqlite")},
        {"SuggestOverADamagedHeadwordIndex",
         TARVEL_QUERY,
         {"suggest", "--db", "%D/spelling.sqlite", "абвгдейко", "кит"},
         keyedSpelling({"UPDATE headword_index SET data = x'54464931'"}),
         {},
         nullptr,
         0,
         "^tarvel-query: The dictionary \"%D/spelling.sqlite\" is damaged: [^\n]*\n$",
         "абвгдейка\n\nкот\n",
         unchanged("spelling.sqlite")},
        // The check answers around a damaged word index as the look-up does, saying so once
        // a run: a headword index is built anew from the volumes, so the same words are
        // reported; without the forms a word that is no headword may be a form, and is passed
        // over, not called a misspelling, and the status says the check was not whole.
        {"CheckOverADamagedHeadwordIndex",
         "/bin/sh",
         {"-c", "exec ./tarvel-query check - -"},
         checkerBesideSpelling({"UPDATE headword_index SET data = x'54464931'"}),
         "Пишу собаки, сабака.\n",
         nullptr,
         1,
         "^tarvel-query: The dictionary \"%D/spelling.sqlite\" is damaged: [^\n]*\n$",
         "<stdin>:1:14: сабака: собака\n"},
        {"CheckOverADamagedFormIndex",
         "/bin/sh",
         {"-c", "exec ./tarvel-query check - -"},
         checkerBesideSpelling({"UPDATE form_index SET data = x'54464931'"}),
         "Пишу собаки, сабака. Корова\n",
         nullptr,
         2,
         "^tarvel-query: The dictionary \"%D/spelling.sqlite\" is damaged: [^\n]*\n$",
         ""},
        // "е" with a combining diaeresis is "ё", in the message as in the look-up.
        {"LookupOfADecomposedYo",
         TARVEL_QUERY,
         {"lookup", "--db", "%D/spelling.sqlite", QString::fromUtf16(u"е\u0308ж"),
          QString::fromUtf16(u"е\u0308ё")},
         [](Folder& f) { f.db.volume("yo", {"ёж"}); },
         {},
         nullptr,
         1,
         "^tarvel-query: no headword begins with \"ёё\"\n$",
         "ёж\n  ёж …\n"},

        // Messages that say what is the matter.
        {"RouteIgnoresTheCrOfCrLf",
         TARVEL_QUERY,
         {"route"},
         {},
         "по\r\nпо\nпол\r\n\r\n",
         nullptr,
         0,
         "",
         "-\n-\np1\n\n"},
        {"EmptyDbName",
         TARVEL_QUERY,
         {"lookup", "--db", "", "а"},
         {},
         {},
         nullptr,
         2,
         "tarvel-query lookup: --db needs a file name"},
        // A word past the headword limit is refused with its file and line before anything is
        // built from it (the indexes are built letter by letter); one at the limit is built.
        {"BuildOfAWordOfAMillionLetters",
         TARVEL_DICT,
         {"build", "%D/huge.dic", "%D/w.aff", "%D/o.sqlite"},
         [](Folder& f) {
             f.write("huge.dic", "2\nкот\n" + QString(1000000, u'ы').toUtf8() + "/A\n");
         },
         {},
         nullptr,
         1,
         "^tarvel-dict: [^\n]*huge\\.dic:3: the word takes 2000000 bytes, more than the 1024 "
         "that a headword may have\n$",
         nullptr,
         [](const Folder& f, const std::map<QString, QByteArray>& before) {
             noFile("o.sqlite")(f, before);
             onlyOutputs(f, before, {});
         }},
        {"BuildOfAWordJustPastTheLimit",
         TARVEL_DICT,
         {"build", "%D/long.dic", "%D/w.aff", "%D/o.sqlite"},
         [](Folder& f) { f.write("long.dic", "1\nа" + QString(512, u'ы').toUtf8() + "\n"); },
         {},
         nullptr,
         1,
         "long\\.dic:2: the word takes 1026 bytes",
         nullptr,
         noFile("o.sqlite")},
        {"BuildOfAWordAtTheLimit",
         TARVEL_DICT,
         {"build", "%D/long.dic", "%D/w.aff", "%D/o.sqlite"},
         [](Folder& f) { f.write("long.dic", "1\nа" + QString(510, u'ы').toUtf8() + "ь\n"); },
         {},
         nullptr,
         0,
         "",
         nullptr,
         [](const Folder& f, const std::map<QString, QByteArray>&) {
             // Every look-up of its volume takes it.
             QProcess lookup;
             lookup.start(QStringLiteral(TARVEL_QUERY),
                          {QStringLiteral("lookup"), QStringLiteral("--db"),
                           f.path(QStringLiteral("o.sqlite")), QStringLiteral("--prefix"),
                           QStringLiteral("аыы")});
             ASSERT_TRUE(lookup.waitForFinished(60000));
             EXPECT_EQ(lookup.exitCode(), 0) << lookup.readAllStandardError().toStdString();
         }},
        // A suffix that would make every form of its words too long is refused in the same way.
        {"BuildWithASuffixOfAMillionLetters",
         TARVEL_DICT,
         {"build", "%D/w.dic", "%D/huge.aff", "%D/o.sqlite"},
         [](Folder& f) {
             f.write("huge.aff", "SET UTF-8\nSFX A Y 1\nSFX A 0 " +
                                     QString(1000000, u'ы').toUtf8() + " .\n");
         },
         {},
         nullptr,
         1,
         "huge\\.aff:3: the suffix takes 2000000 bytes, more than the 1024",
         nullptr,
         noFile("o.sqlite")},
        {"CyrillicAffixFlag",
         TARVEL_DICT,
         {"build", "%D/w.dic", "%D/cyrillic.aff", "%D/o.sqlite"},
         [](Folder& f) { f.write("cyrillic.aff", "SET UTF-8\nSFX Б Y 1\nSFX Б 0 а .\n"); },
         {},
         nullptr,
         1,
         "cyrillic.aff:2: the flag \"Б\" is not an ASCII character",
         nullptr,
         noFile("o.sqlite")},
        {"VolumeMissingFromAnAccessFile",
         TARVEL_QUERY,
         {"lookup", "--db", "%D/spelling.mdb", "ба"},
         [](Folder& f) { mdb_fixtures::volumeFile(f.path()); },
         {},
         nullptr,
         2,
         "Volume \"b\" is not in the dictionary %D/spelling.mdb\\.\n",
         nullptr,
         {},
         true},
    };
    return all;
}

QString expand(QString text, const Folder& f) {
    return text.replace(QStringLiteral("%D"), f.path());
}

class ToolFaults : public testing::TestWithParam<ToolCase> {};

TEST_P(ToolFaults, ExitStatusMessageAndFilesLeft) {
    const ToolCase& c = GetParam();
    if (c.needsSamples)
        SKIP_WITHOUT_MDB_SAMPLES();
    Folder folder;
    if (c.prepare)
        c.prepare(folder);
    const auto before = checksums(folder);

    QProcess p;
    p.setWorkingDirectory(folder.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), folder.path(QStringLiteral("cache")));
    for (const QString& e : c.environment) {
        const qsizetype eq = e.indexOf(u'=');
        if (eq < 0)
            env.remove(e);
        else
            env.insert(e.left(eq), expand(e.mid(eq + 1), folder));
    }
    p.setProcessEnvironment(env);
    if (c.inChild)
        p.setChildProcessModifier(c.inChild);
    if (c.output)
        p.setStandardOutputFile(QString::fromLatin1(c.output));
    QStringList args;
    for (const QString& a : c.args)
        args << expand(a, folder);
    p.start(QString::fromLatin1(c.program), args);
    ASSERT_TRUE(p.waitForStarted());
    p.write(c.input);
    p.closeWriteChannel();
    // A guard against a hang, far above what any row needs.
    ASSERT_TRUE(p.waitForFinished(120000)) << "the tool did not finish";
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), c.status) << err.toStdString();
    if (*c.err) {
        const QRegularExpression pattern(
            expand(QString::fromUtf8(c.err), folder)
                .replace(folder.path(), QRegularExpression::escape(folder.path())));
        EXPECT_TRUE(pattern.match(err).hasMatch()) << err.toStdString();
    }
    EXPECT_FALSE(err.contains(QStringLiteral("DBQ"))) << err.toStdString();
    if (c.out) {
        EXPECT_EQ(p.readAllStandardOutput().toStdString(),
                  expand(QString::fromUtf8(c.out), folder).toStdString());
    }
    if (c.check)
        c.check(folder, before);
    // Whatever broke down, in the tool or in a process it ran, dumped no core here.
    const QStringList cores = QDir(folder.path()).entryList({QStringLiteral("core*")});
    EXPECT_TRUE(cores.isEmpty()) << cores.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Runs, ToolFaults, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<ToolCase>& i) { return i.param.name; });

// Two runs that write the same output at the same time each write a file of their own; both
// succeed and the output is whole.
TEST(ToolFaultsTogether, TwoBuildsToTheSameOutput) {
    Folder f;
    const QStringList args{QStringLiteral("build"), f.path(QStringLiteral("w.dic")),
                           f.path(QStringLiteral("w.aff")), f.path(QStringLiteral("out.sqlite"))};
    QProcess one;
    QProcess two;
    one.start(QStringLiteral(TARVEL_DICT), args);
    two.start(QStringLiteral(TARVEL_DICT), args);
    ASSERT_TRUE(one.waitForFinished(120000) && two.waitForFinished(120000));
    EXPECT_EQ(one.exitCode(), 0) << one.readAllStandardError().toStdString();
    EXPECT_EQ(two.exitCode(), 0) << two.readAllStandardError().toStdString();
    QProcess lookup;
    lookup.start(QStringLiteral(TARVEL_QUERY),
                 {QStringLiteral("lookup"), QStringLiteral("--db"),
                  f.path(QStringLiteral("out.sqlite")), QStringLiteral("абвгдейка")});
    ASSERT_TRUE(lookup.waitForFinished(60000));
    EXPECT_EQ(lookup.exitCode(), 0) << lookup.readAllStandardError().toStdString();
    const QStringList parts =
        QDir(f.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(parts.isEmpty()) << parts.join(u' ').toStdString();
}

// What --version reads of the dictionary a program finds: the values of its `about` table,
// bounded. A value computed at every reading (an expression that builds a string of 600 MB) or
// stored past the limit is said so on its line, and the program stays within a small address
// space; a value at the limit reads whole. Each program runs from a tree of its own, linked from
// the build, whose dictionary beside the programs is the fixture.
struct AboutCase {
    const char* name;
    std::vector<std::string> sql;
    const char* line; // a pattern of the line after "Dictionary: ...", "%F" the file
};

void PrintTo(const AboutCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionOfAnAboutTable : public testing::TestWithParam<AboutCase> {};

TEST_P(VersionOfAnAboutTable, IsReadInBoundedMemory) {
    const AboutCase& c = GetParam();
    Folder f;
    const QString tree = f.path(QStringLiteral("tree"));
    for (const char* sub : {"bin", "lib/tarvel", "share/tarvel"})
        ASSERT_TRUE(QDir().mkpath(tree + u'/' + QLatin1String(sub)));
    const QString bin = QFileInfo(QStringLiteral(TARVEL_QUERY)).absolutePath();
    QStringList programs{QStringLiteral(TARVEL_QUERY), QStringLiteral(TARVEL_DICT)};
#ifdef TARVEL_WINDOW
    programs << QStringLiteral(TARVEL_WINDOW);
#endif
    const auto place = [](const QString& from, const QString& to) {
        // A hard link is the program as built, under a path of the tree's.
        return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) ==
                   0 ||
               QFile::copy(from, to);
    };
    for (const QString& program : programs)
        ASSERT_TRUE(place(program, tree + QStringLiteral("/bin/") + QFileInfo(program).fileName()));
    ASSERT_TRUE(place(bin + QStringLiteral("/../lib/tarvel/tarvel-query-full.so"),
                      tree + QStringLiteral("/lib/tarvel/tarvel-query-full.so")));
    const QString dictionary = tree + QStringLiteral("/share/tarvel/spelling.sqlite");
    ASSERT_TRUE(QFile::rename(f.db.path(), dictionary));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dictionary).constData(), &db), SQLITE_OK);
    for (const std::string& sql : c.sql)
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);

    QString line = QString::fromUtf8(c.line);
    line.replace(QStringLiteral("%F"), QRegularExpression::escape(dictionary));
    const QRegularExpression expected(QStringLiteral("^[^\n]+ 1\\.0\\.0\\.0\nDictionary: ") +
                                      QRegularExpression::escape(dictionary) + u'\n' + line +
                                      QStringLiteral("\n$"));
    for (const QString& program : programs) {
        const QString name = QFileInfo(program).fileName();
        SCOPED_TRACE(name.toStdString());
        QProcess p;
        p.setChildProcessModifier([] {
#ifndef TARVEL_SANITIZED_BUILD
            // Far below the 600 MB the expression builds; the sanitizers' runtime maps more.
            const struct rlimit space { 256 << 20, 256 << 20 };
            ::setrlimit(RLIMIT_AS, &space);
#endif
        });
        p.start(tree + QStringLiteral("/bin/") + name, {QStringLiteral("--version")});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(expected.match(out).hasMatch()) << out.left(400).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, VersionOfAnAboutTable,
    testing::Values(
        AboutCase{"ComputedValue",
                  // Added after the rows, whose writing would compute it.
                  {"CREATE TABLE about(key TEXT)",
                   "INSERT INTO about(key) VALUES('source'), ('version')",
                   "ALTER TABLE about ADD COLUMN value TEXT GENERATED ALWAYS AS "
                   "(printf('%.*c', 600000000, 'x')) VIRTUAL"},
                  "It cannot be read: Column 'value' of the table \"about\" in \"%F\" is computed "
                  "at every reading; a dictionary must store its texts"},
        AboutCase{"ComputedKey",
                  {"CREATE TABLE about(k TEXT, value TEXT)",
                   "INSERT INTO about(k, value) VALUES('s', 'x')",
                   "ALTER TABLE about ADD COLUMN key TEXT GENERATED ALWAYS AS "
                   "(printf('%.*c', 600000000, k)) VIRTUAL"},
                  "It cannot be read: Column 'key' of the table \"about\" in \"%F\" is computed "
                  "at every reading; a dictionary must store its texts"},
        AboutCase{"StoredValuePastTheLimit",
                  {"CREATE TABLE about(key TEXT, value TEXT)",
                   "INSERT INTO about VALUES('source', 'a source'), "
                   "('version', printf('%.*c', 1048577, 'x'))"},
                  "It cannot be read: The table \"about\" in \"%F\" holds a value longer than 1 "
                  "MiB, more than a dictionary may hold"},
        // A value of the limit, and one of a column generated once when it was written, read
        // as any other.
        AboutCase{"StoredValueAtTheLimit",
                  {"CREATE TABLE about(key TEXT, value TEXT)",
                   "INSERT INTO about VALUES('version', printf('%.*c', 1048576, 'x'))"},
                  "Version: (x{1024}){1024}"},
        AboutCase{"StoredGeneratedValue",
                  {"CREATE TABLE about(key TEXT, v TEXT, value TEXT GENERATED ALWAYS AS "
                   "(upper(v)) STORED)",
                   "INSERT INTO about(key, v) VALUES('source', 'a source')"},
                  "Source: A SOURCE"}),
    [](const testing::TestParamInfo<AboutCase>& i) { return std::string(i.param.name); });

// A build that a signal ends removes its temporary file, whatever the signal; one that was
// ignored when the build started (SIGHUP under nohup) stays ignored, and the build finishes.
// The build of the system's word list takes long enough to be caught with its file open.
struct SignalCase {
    const char* name;
    int signal;
    bool ignoredAtStart;
    bool crash = false; // a crash, which the sanitizers' builds leave to the sanitizer
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildEndedBySignal : public testing::TestWithParam<SignalCase> {};

QStringList partFiles(const Folder& f) {
    return QDir(f.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
}

TEST_P(BuildEndedBySignal, LeavesNoPartFile) {
    const SignalCase& c = GetParam();
    const QString aff =
        QString::fromLatin1(kSystemDic).replace(QStringLiteral(".dic"), QStringLiteral(".aff"));
    if (!QFileInfo::exists(QString::fromLatin1(kSystemDic)) || !QFileInfo::exists(aff))
        GTEST_SKIP() << kSystemDic << " not found (Debian package hunspell-ru): skipped";
#ifdef TARVEL_SANITIZED_BUILD
    if (c.crash)
        GTEST_SKIP() << "the sanitizer reports crashes itself in this build";
#endif
    Folder f;
    QProcess p;
    const bool ignoreHangUp = c.ignoredAtStart;
    p.setChildProcessModifier([ignoreHangUp] {
        // A crash leaves no core file behind either.
        const struct rlimit noCore { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (ignoreHangUp)
            std::signal(SIGHUP, SIG_IGN);
    });
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral(TARVEL_DICT), {QStringLiteral("build"), QString::fromLatin1(kSystemDic),
                                          aff, f.path(QStringLiteral("out.sqlite"))});
    ASSERT_TRUE(p.waitForStarted());
    // The signal comes while the file is being written.
    while (partFiles(f).isEmpty() && p.state() == QProcess::Running)
        QThread::msleep(2);
    ASSERT_EQ(p.state(), QProcess::Running) << "the build ended before it could be signalled";
    ::kill(pid_t(p.processId()), c.signal);
    ASSERT_TRUE(p.waitForFinished(120000));
    if (c.ignoredAtStart) {
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_GT(QFileInfo(f.path(QStringLiteral("out.sqlite"))).size(), 0);
    } else {
        // Ended by the signal itself, as without the handler, so that the caller can tell.
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        EXPECT_FALSE(QFileInfo::exists(f.path(QStringLiteral("out.sqlite"))));
    }
    EXPECT_TRUE(partFiles(f).isEmpty()) << partFiles(f).join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, BuildEndedBySignal,
    testing::Values(SignalCase{"SIGPIPE", SIGPIPE, false}, SignalCase{"SIGUSR1", SIGUSR1, false},
                    SignalCase{"SIGUSR2", SIGUSR2, false}, SignalCase{"SIGALRM", SIGALRM, false},
                    SignalCase{"SIGXFSZ", SIGXFSZ, false}, SignalCase{"SIGHUP", SIGHUP, false},
                    SignalCase{"SIGTERM", SIGTERM, false},
                    SignalCase{"SIGSEGV", SIGSEGV, false, true},
                    SignalCase{"SIGHUP_under_nohup", SIGHUP, true}),
    [](const testing::TestParamInfo<SignalCase>& i) { return std::string(i.param.name); });

// `tarvel-dict build ... | head`: the reader of the progress goes away while the build writes
// its file, and the next line of progress ends the build by SIGPIPE.
TEST(BuildEndedBySignalToo, TheReaderOfItsProgressGoesAway) {
    const QString aff =
        QString::fromLatin1(kSystemDic).replace(QStringLiteral(".dic"), QStringLiteral(".aff"));
    if (!QFileInfo::exists(QString::fromLatin1(kSystemDic)) || !QFileInfo::exists(aff))
        GTEST_SKIP() << kSystemDic << " not found (Debian package hunspell-ru): skipped";
    Folder f;
    QProcess p;
    p.setWorkingDirectory(f.path());
    // The reader reads nothing and goes away once the build's file is there; the shell's
    // status is the build's.
    p.start(QStringLiteral("/bin/bash"),
            {QStringLiteral("-c"),
             QStringLiteral("set -o pipefail; \"$0\" \"$@\" | "
                            "{ until ls ./*.part >/dev/null 2>&1; do :; done; }"),
             QStringLiteral(TARVEL_DICT), QStringLiteral("build"), QString::fromLatin1(kSystemDic),
             aff, f.path(QStringLiteral("out.sqlite"))});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 128 + SIGPIPE) << p.readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(f.path(QStringLiteral("out.sqlite"))));
    EXPECT_TRUE(partFiles(f).isEmpty()) << partFiles(f).join(u' ').toStdString();
}

} // namespace
