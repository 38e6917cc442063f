// SPDX-License-Identifier: GPL-3.0-or-later
// Opening an Access dictionary from the program: the import in a process of its own, the cache,
// and the failures the caller sees.
#include "import/CachedImporter.h"
#include "import/ImportObserver.h"

#include "StoreWriter.h"
#include "lookup/ConnectionSetting.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "lookup/SqliteStore.h"

#include "MdbFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <utility>

#include <sys/resource.h>
#include <sys/stat.h>

using access_import::CachedImporter;

namespace {

class Recorder : public access_import::ImportObserver {
public:
    void importStarted(const QString& file) override {
        events << QStringLiteral("started ") + file;
    }
    void importProgress(int done, int total) override {
        const QString e = QStringLiteral("%1/%2").arg(done).arg(total);
        if (events.isEmpty() || events.back() != e)
            events << e;
    }
    void importFinished() override { events << QStringLiteral("finished"); }
    QStringList events;
};

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const lookup::Error& e) {
        return e.message().toStdString();
    }
    return "<no error>";
}

bool contains(const std::string& s, const QString& part) {
    return s.find(part.toStdString()) != std::string::npos;
}

class CachedImport : public testing::Test {
protected:
    void SetUp() override {
        previous = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
        QDir().mkpath(dir.filePath(QStringLiteral("src")));
    }
    void TearDown() override {
        qputenv("XDG_CACHE_HOME", previous);
        lookup::setAccessImporter({});
    }
    QStringList cacheFiles() const { return QDir(cache).entryList(QDir::Files | QDir::Hidden); }
    // The files of the cache but the remembered failures: copies, whole or half made.
    QStringList copies() const {
        QStringList files = cacheFiles();
        files.removeIf([](const QString& f) { return f.endsWith(QStringLiteral(".failed")); });
        return files;
    }
    QString src(const char* name) const {
        return dir.filePath(QStringLiteral("src/") + QLatin1String(name));
    }

    QTemporaryDir dir;
    QString cache = dir.filePath(QStringLiteral("cache/tarvel"));
    QByteArray previous;
    Recorder recorder;
};

TEST_F(CachedImport, CacheFolderFollowsXdgCacheHome) {
    EXPECT_EQ(CachedImporter::defaultCacheDirectory(), cache);
}

// Without HOME and XDG_CACHE_HOME (or with values that are no absolute folder) there is no
// cache folder, never one at the root of the file system; the opening fails with the reason.
TEST_F(CachedImport, NoCacheFolderWithoutHome) {
    const QByteArray home = qgetenv("HOME");
    const struct {
        const char* xdg; // nullptr: unset
        const char* home;
        QString folder;
    } cases[] = {
        {nullptr, nullptr, {}},
        {"", "", {}},
        {"relative/cache", nullptr, {}},
        {nullptr, "/", {}},
        {nullptr, "/home/someone/", QStringLiteral("/home/someone/.cache/tarvel")},
        {"relative", "/home/someone", QStringLiteral("/home/someone/.cache/tarvel")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        c.xdg ? qputenv("XDG_CACHE_HOME", c.xdg) : qunsetenv("XDG_CACHE_HOME");
        c.home ? qputenv("HOME", c.home) : qunsetenv("HOME");
        EXPECT_EQ(CachedImporter::defaultCacheDirectory(), c.folder);
    }
    qunsetenv("XDG_CACHE_HOME");
    qunsetenv("HOME");
    const QString mdb = src("spelling.mdb");
    mdb_fixtures::writeFile(mdb, mdb_fixtures::jetHeaderAndNoise(4));
    const std::string e = errorOf([&] { CachedImporter()(mdb); });
    qputenv("HOME", home);
    EXPECT_TRUE(contains(e, QStringLiteral("there is no cache folder to import it into"))) << e;
}

TEST_F(CachedImport, ImportsOnceAndReusesTheCopy) {
    SKIP_WITHOUT_MDB_SAMPLES();
    const QString mdb = mdb_fixtures::volumeFile(dir.filePath(QStringLiteral("src")));
    CachedImporter importer({}, &recorder);
    const QString copy = importer(mdb);
    EXPECT_EQ(QFileInfo(copy).absolutePath(), cache);
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("spelling-")))
        << copy.toStdString();
    EXPECT_EQ(cacheFiles(), QStringList{QFileInfo(copy).fileName()});
    EXPECT_EQ(recorder.events.front(), QStringLiteral("started ") + mdb);
    EXPECT_EQ(recorder.events.back(), QStringLiteral("finished"));
    EXPECT_TRUE(recorder.events.contains(QStringLiteral("1/1")));
    EXPECT_EQ(lookup::sqlite_store::readVolume(copy, QStringLiteral("a")).size(), 9u);

    recorder.events.clear();
    EXPECT_EQ(importer(mdb), copy);
    // A later run of the program finds the copy on disk.
    EXPECT_EQ(CachedImporter({}, &recorder)(mdb), copy);
    EXPECT_TRUE(recorder.events.isEmpty()) << recorder.events.join(u' ').toStdString();
}

// The copy of a user's dictionary is the user's only, whatever the umask: a mode-600 source
// must not become readable to others through its copy, nor through the folder listing it.
TEST_F(CachedImport, TheCopyIsPrivateWhateverTheUmask) {
    SKIP_WITHOUT_MDB_SAMPLES();
    const QString mdb = mdb_fixtures::volumeFile(dir.filePath(QStringLiteral("src")));
    ::chmod(QFile::encodeName(mdb).constData(), 0600);
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mask);
        QDir(dir.filePath(QStringLiteral("cache"))).removeRecursively();
        const mode_t before = ::umask(mask);
        const QString copy = CachedImporter()(mdb);
        // A remembered failure is private as well.
        const QString broken = src("broken.mdb");
        mdb_fixtures::writeFile(broken, mdb_fixtures::jetHeaderAndNoise(4));
        errorOf([&] { CachedImporter()(broken); });
        ::umask(before);
        EXPECT_EQ(modeOf(copy), 0600u);
        EXPECT_EQ(modeOf(cache), 0700u);
        EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("cache"))), 0700u);
        for (const QString& f : cacheFiles())
            EXPECT_EQ(modeOf(QDir(cache).filePath(f)), 0600u) << f.toStdString();
    }
    // A copy and its folder that an older version left open to others are narrowed when used.
    const QString copy = CachedImporter()(mdb);
    ::chmod(QFile::encodeName(copy).constData(), 0644);
    ::chmod(QFile::encodeName(cache).constData(), 0755);
    EXPECT_EQ(CachedImporter()(mdb), copy);
    EXPECT_EQ(modeOf(copy), 0600u);
    EXPECT_EQ(modeOf(cache), 0700u);
}

TEST_F(CachedImport, AChangedSourceIsImportedAnew) {
    SKIP_WITHOUT_MDB_SAMPLES();
    const QString srcDir = dir.filePath(QStringLiteral("src"));
    const QString mdb = mdb_fixtures::volumeFile(srcDir);
    CachedImporter importer({}, &recorder);
    const QString first = importer(mdb);

    // The same size, and even the same modification time: the content decides.
    const QDateTime mtime = QFileInfo(mdb).lastModified();
    mdb_fixtures::volumeFile(srcDir, "LastName", "Region");
    QFile f(mdb);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(mtime, QFileDevice::FileModificationTime);
    f.close();
    recorder.events.clear();
    const QString second = importer(mdb);
    EXPECT_NE(second, first);
    EXPECT_TRUE(recorder.events.contains(QStringLiteral("started ") + mdb));
    EXPECT_EQ(cacheFiles(), QStringList{QFileInfo(second).fileName()}); // the old copy is gone
    EXPECT_EQ(lookup::sqlite_store::readVolume(second, QStringLiteral("a")).back().entryText, "WA");
    EXPECT_EQ(CachedImporter()(mdb), second);
}

TEST_F(CachedImport, TheDictionaryTableOpensAnAccessFile) {
    SKIP_WITHOUT_MDB_SAMPLES();
    const QString mdb = mdb_fixtures::volumeFile(dir.filePath(QStringLiteral("src")));
    access_import::installAccessImporter(&recorder);
    lookup::DictionaryTable table;
    table.setConnectionString(lookup::connectionStringForFile(mdb));
    table.setActive(true);
    ASSERT_TRUE(table.Active());
    EXPECT_EQ(table.recordCount(), 9);
    EXPECT_EQ(table.currentRecord()->headword, QStringLiteral("Buchanan"));
    EXPECT_TRUE(table.Locate(QStringLiteral("ogl"), QStringLiteral("ИВА"),
                             lookup::CaseInsensitive | lookup::PartialKey));
    EXPECT_EQ(table.currentRecord()->headword, QStringLiteral("Иванова"));
    EXPECT_TRUE(table.entryText(table.currentRow()).startsWith(QStringLiteral("Ёжик в тумане")));

    // A volume that the file lacks fails to open, as it would in the Access file itself, and
    // the message names the user's file, not the copy.
    EXPECT_EQ(errorOf([&] { table.SwitchVolume(QStringLiteral("b")); }),
              QStringLiteral("ADOTable1: Volume \"b\" is not in the dictionary %1")
                  .arg(mdb)
                  .toStdString());
    table.SwitchVolume(QStringLiteral("a"));
    EXPECT_TRUE(table.Active());
    EXPECT_EQ(recorder.events.count(QStringLiteral("finished")), 1); // imported once
}

// A damaged file is the failure of the opening, with the file and the reason; the caller goes
// on, and no half-made copy stays in the cache.
TEST_F(CachedImport, ABrokenFileIsAnErrorAndTheCallerGoesOn) {
    const QString mdb = src("spelling.mdb");
    struct Case {
        QByteArray bytes;
        const char* reason;
    };
    const QByteArray noise = mdb_fixtures::jetHeaderAndNoise(64);
    for (const Case& c :
         {Case{noise, "is damaged"}, Case{noise.left(noise.size() - 5), "cut short"}}) {
        mdb_fixtures::writeFile(mdb, c.bytes);
        CachedImporter importer({}, &recorder);
        const std::string e = errorOf([&] { importer(mdb); });
        EXPECT_TRUE(
            contains(e, QStringLiteral("Cannot import the Access dictionary: \"%1\"").arg(mdb)))
            << e;
        EXPECT_TRUE(contains(e, QLatin1String(c.reason))) << e;
        EXPECT_TRUE(copies().isEmpty()) << cacheFiles().join(u' ').toStdString();
        EXPECT_EQ(recorder.events.back(), QStringLiteral("finished"));
        // The same file fails the same way at the next opening, without a new import; and at
        // the next start of the program too, from the failure kept in the cache.
        recorder.events.clear();
        EXPECT_EQ(errorOf([&] { importer(mdb); }), e);
        EXPECT_EQ(errorOf([&] { CachedImporter({}, &recorder)(mdb); }), e);
        EXPECT_TRUE(recorder.events.isEmpty()) << recorder.events.join(u' ').toStdString();
    }

    access_import::installAccessImporter();
    lookup::DictionaryTable table;
    table.setConnectionString(lookup::connectionStringForFile(mdb));
    EXPECT_TRUE(contains(
        errorOf([&] { table.setActive(true); }),
        QStringLiteral("ADOTable1: Cannot import the Access dictionary: \"%1\"").arg(mdb)));
    EXPECT_FALSE(table.Active());

    const QString good = src("good.sqlite");
    {
        StoreWriter w(good);
        w.beginVolume(QStringLiteral("a"));
        w.insert(QStringLiteral("абажур"), QStringLiteral("абажур …"));
        w.commit();
    }
    table.setConnectionString(lookup::connectionStringForFile(good));
    table.setActive(true);
    EXPECT_EQ(table.recordCount(), 1);
}

// What the import tool itself can do wrong: be missing, crash, hang, use up its processor time,
// fail, or leave nothing. Only an end that the file itself makes is remembered for the next run
// (COPY.failed); a stall while the reading waited, a run past the clock, a signal sent from
// outside, a failure that is not the file's (a full cache) are tried again.
TEST_F(CachedImport, FailuresOfTheImportProgram) {
    const QString mdb = src("spelling.mdb");
    mdb_fixtures::writeFile(mdb, mdb_fixtures::jetHeaderAndNoise(4));
    struct Case {
        const char* name;
        const char* script; // nullptr: no program at all
        const char* message;
        bool remembered;
    };
    const Case cases[] = {
        {"missing", nullptr, "the import program \"<tool>\" is missing", false},
        {"crash", "kill -SEGV $$", "the import stopped unexpectedly; the file is probably damaged",
         true},
        {"abort", "kill -ABRT $$", "the import stopped unexpectedly; the file is probably damaged",
         true},
        {"hang", "exec sleep 60",
         "the import waited 1 s for the file without progress and was stopped; it is tried "
         "again later",
         false},
        {"busy and silent", "while :; do :; done",
         "the import made no progress for 1 s and was stopped; the file is probably damaged", true},
        {"past the clock", "while :; do echo Reading; sleep 0.1; done",
         "the import did not finish within 1 s and was stopped; it is tried again later", false},
        {"processor time", "kill -XCPU $$",
         "the import used 2 s of processor time and was stopped; the file is probably damaged",
         true},
        {"killed", "kill -KILL $$",
         "the import was ended by signal 9 (Killed); it is tried again later", false},
        {"terminated", "kill -TERM $$", "the import was ended by signal 15 (Terminated)", false},
        {"file size limit", "kill -XFSZ $$", "it is tried again later", false},
        {"fail", "echo 'tarvel-dict: something went wrong' >&2; exit 2",
         "Cannot import the Access dictionary \"<file>\": something went wrong", true},
        {"cache full",
         "echo 'tarvel-dict: cannot write in \"x.part\": database or disk is full' >&2; exit 75",
         "Cannot import the Access dictionary \"<file>\": cannot write in \"x.part\": database or "
         "disk is full",
         false},
        {"nothing", "exit 0", "the import left no usable copy", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(cache).removeRecursively();
        const QString tool = dir.filePath(QLatin1String(c.name));
        if (c.script) {
            mdb_fixtures::writeFile(tool, QByteArray("#!/bin/sh\n") + c.script + '\n');
            QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        CachedImporter importer({tool, {}, 1500}, &recorder);
        recorder.events.clear();
        const std::string e = errorOf([&] { importer(mdb); });
        const QString message = QString::fromUtf8(c.message)
                                    .replace(QStringLiteral("<tool>"), tool)
                                    .replace(QStringLiteral("<file>"), mdb);
        EXPECT_TRUE(contains(e, message)) << e;
        EXPECT_TRUE(copies().isEmpty()) << cacheFiles().join(u' ').toStdString();
        EXPECT_EQ(cacheFiles().size() - copies().size(), c.remembered ? 1 : 0)
            << cacheFiles().join(u' ').toStdString();
        if (!c.script)
            continue;
        EXPECT_EQ(recorder.events.back(), QStringLiteral("finished"));
        // The same process gives the failure again at once, whoever's it was.
        recorder.events.clear();
        EXPECT_EQ(errorOf([&] { importer(mdb); }), e);
        EXPECT_TRUE(recorder.events.isEmpty()) << recorder.events.join(u' ').toStdString();
        // The next run imports again unless the file is to blame.
        EXPECT_EQ(errorOf([&] { CachedImporter({tool, {}, 1500}, &recorder)(mdb); }), e);
        EXPECT_EQ(recorder.events.contains(QStringLiteral("started ") + mdb), !c.remembered);
    }
}

// A failure that is not the file's is given again for a while in the same process, then the
// import is tried anew; the file's own is given until the file changes.
TEST_F(CachedImport, APassingFailureIsTriedAgainInTheSameProcess) {
    const QString mdb = src("spelling.mdb");
    mdb_fixtures::writeFile(mdb, mdb_fixtures::jetHeaderAndNoise(4));
    for (const auto& [status, tries] : {std::pair{75, 2}, std::pair{2, 1}}) {
        SCOPED_TRACE(status);
        QDir(cache).removeRecursively();
        const QString tool = dir.filePath(QStringLiteral("tool%1").arg(status));
        mdb_fixtures::writeFile(tool, "#!/bin/sh\necho 'tarvel-dict: no' >&2; exit " +
                                          QByteArray::number(status) + '\n');
        QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        CachedImporter importer({tool, {}, 1500, 0}, &recorder);
        recorder.events.clear();
        errorOf([&] { importer(mdb); });
        errorOf([&] { importer(mdb); });
        EXPECT_EQ(recorder.events.count(QStringLiteral("started ") + mdb), tries);
    }
}

// A cache nearly full: the copy cannot be written (the file size limit stands for the full
// disk: past it a write fails, as on a full disk, once the signal it would send is ignored). The
// import fails saying so, leaves nothing behind and nothing remembered, and the next run, with
// room again, imports the file.
TEST_F(CachedImport, AFullCacheIsNotTheFilesFailure) {
    SKIP_WITHOUT_MDB_SAMPLES();
    const QString mdb = mdb_fixtures::volumeFile(dir.filePath(QStringLiteral("src")));
    CachedImporter({}, &recorder).cacheFileFor(mdb); // the folder's names, before the limit
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{4096, before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The importer's child takes the limit and the ignored signal with it.
    const std::string e = errorOf([&] { CachedImporter({}, &recorder)(mdb); });
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(
        contains(e, QStringLiteral("Cannot import the Access dictionary \"%1\": ").arg(mdb)))
        << e;
    EXPECT_FALSE(contains(e, QStringLiteral("damaged"))) << e;
    EXPECT_TRUE(cacheFiles().isEmpty()) << cacheFiles().join(u' ').toStdString();

    recorder.events.clear();
    const QString copy = CachedImporter({}, &recorder)(mdb);
    EXPECT_TRUE(recorder.events.contains(QStringLiteral("started ") + mdb));
    EXPECT_EQ(lookup::sqlite_store::readVolume(copy, QStringLiteral("a")).size(), 9u);
}

} // namespace
