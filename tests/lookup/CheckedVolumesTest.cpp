// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/CheckedVolumes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include <sys/stat.h>

namespace {

using lookup::FileIdentity;

// The record kept in a folder of the test's own, whatever the user's cache holds.
class CheckedVolumes : public testing::Test {
protected:
    // Runs before each test's body and must come before any call into checked_volumes, since the
    // path of the record is worked out from XDG_CACHE_HOME.
    void SetUp() override {
        saved_ = qgetenv("XDG_CACHE_HOME");
        // qgetenv gives an empty array both for an unset variable and for an empty one, so whether
        // it was set is kept apart; without it TearDown could leave an empty variable where there
        // was none.
        hadCache_ = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        // The cache folder is only named here, not made: remember() has to create it and the
        // folder below it.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/cache")));
    }
    // The environment belongs to the whole process, so a value left behind would reach the tests
    // that run later in the same program.
    void TearDown() override {
        if (hadCache_)
            qputenv("XDG_CACHE_HOME", saved_);
        else
            qunsetenv("XDG_CACHE_HOME");
    }
    QString record() const { return dir_.path() + QStringLiteral("/cache/tarvel/checked-volumes"); }

    // googletest builds a new fixture object for each test, so no record passes from one test to
    // the next; the folder is deleted with the object, after TearDown.
    QTemporaryDir dir_;
    QByteArray saved_;
    bool hadCache_ = false;
};

TEST_F(CheckedVolumes, RemembersAVolumeOfTheFileAsItWas) {
    // The last two numbers describe the log beside the file; -1 and 0 stand for no log, as the "a
    // log beside it" case shows by changing just these.
    const FileIdentity file{1, 2, 3, 4, 5, -1, 0};
    EXPECT_EQ(checked_volumes::recordFile(), record().toStdString());
    // There is no record yet, and that reads as "not known", not as a failure.
    EXPECT_FALSE(checked_volumes::known(file, "a"));
    checked_volumes::remember(file, "a");
    checked_volumes::remember(file, "n1");
    checked_volumes::remember(file, "a"); // once
    EXPECT_TRUE(checked_volumes::known(file, "a"));
    EXPECT_TRUE(checked_volumes::known(file, "n1"));

    // Any change of the file, its log included, is another file; other volumes are unknown.
    const struct {
        const char* what;
        FileIdentity other;
        const char* volume;
    } cases[] = {
        {"another device", {9, 2, 3, 4, 5, -1, 0}, "a"},
        {"another inode", {1, 9, 3, 4, 5, -1, 0}, "a"},
        {"another size", {1, 2, 9, 4, 5, -1, 0}, "a"},
        {"written", {1, 2, 3, 9, 5, -1, 0}, "a"},
        {"changed", {1, 2, 3, 4, 9, -1, 0}, "a"},
        {"a log beside it", {1, 2, 3, 4, 5, 100, 7}, "a"},
        {"another volume", file, "b"},
        {"no volume name", file, "a b"},
        {"no volume name", file, ""},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(checked_volumes::known(c.other, c.volume)) << c.what;

    QFile f(record());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The newest line comes first, so "n1" stands above "a". The second remember() of "a" neither
    // added a line nor moved the old one up.
    EXPECT_EQ(f.readAll(), QByteArray("1 2 3 4 5 -1 0 n1\n1 2 3 4 5 -1 0 a\n"));
}

// Only a check that found the volume to hold is remembered: one that failed, whatever the cause
// (a read that failed, a lock, memory that ran out), or that found the volume wrong, leaves
// nothing, and the next check reads the volume again.
TEST_F(CheckedVolumes, RemembersNoCheckThatFailed) {
    const QString path = dir_.path() + QStringLiteral("/spelling.sqlite");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    const std::string native = QFile::encodeName(path).toStdString();
    const std::optional<FileIdentity> opened = FileIdentity::ofNative(native);
    ASSERT_TRUE(opened);
    int checks = 0;
    EXPECT_THROW(checked_volumes::holds(opened, native, "a",
                                        [&]() -> bool {
                                            ++checks;
                                            throw std::runtime_error("disk I/O error");
                                        }),
                 std::runtime_error);
    EXPECT_FALSE(checked_volumes::holds(opened, native, "a", [&] { return ++checks, false; }));
    EXPECT_FALSE(checked_volumes::known(*opened, "a"));
    EXPECT_TRUE(checked_volumes::holds(opened, native, "a", [&] { return ++checks, true; }));
    EXPECT_TRUE(checked_volumes::holds(opened, native, "a", [&] { return ++checks, true; }));
    EXPECT_EQ(checks, 3);
}

TEST_F(CheckedVolumes, KeepsTheNewestAndReadsOnlyItsOwnLines) {
    for (uint64_t i = 0; i < checked_volumes::kMaxEntries + 10; ++i)
        checked_volumes::remember(FileIdentity{1, i, 3, 4, 5, -1, 0}, "a");
    // The loop stored ten more entries than the record holds, so the oldest, from inode 0 on, have
    // dropped out, while 11 and the last one, kMaxEntries + 9, remain.
    EXPECT_FALSE(checked_volumes::known(FileIdentity{1, 0, 3, 4, 5, -1, 0}, "a"));
    EXPECT_TRUE(checked_volumes::known(FileIdentity{1, 11, 3, 4, 5, -1, 0}, "a"));
    EXPECT_TRUE(checked_volumes::known(
        FileIdentity{1, checked_volumes::kMaxEntries + 9, 3, 4, 5, -1, 0}, "a"));

    // A record that is not ours, or lines that are not, are passed over and written anew.
    const FileIdentity file{1, 2, 3, 4, 5, -1, 0};
    // In turn: no final newline, a capital in the volume name, one number too few, one too many, a
    // hexadecimal number, a plus sign, and a good line that comes only after 70 KB of junk.
    for (const QByteArray& text :
         {QByteArray("1 2 3 4 5 -1 0 a"), QByteArray("1 2 3 4 5 -1 0 A\n"),
          QByteArray("1 2 3 4 5 -1 a\n"), QByteArray("1 2 3 4 5 -1 0 0 a\n"),
          QByteArray("1 2 3 4 5 -1 0x0 a\n"), QByteArray("1 2 3 4 5 -1 +0 a\n"),
          QByteArray(70 * 1024, 'x') + "\n1 2 3 4 5 -1 0 a\n"}) {
        QFile f(record());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        EXPECT_FALSE(checked_volumes::known(file, "a")) << text.left(40).toStdString();
        checked_volumes::remember(file, "a");
        EXPECT_TRUE(checked_volumes::known(file, "a"));
    }
    // A pipe in its place is never waited on.
    ASSERT_TRUE(QFile::remove(record()));
    // Opening a pipe to read normally blocks until a writer comes, so a plain open in known()
    // would hang here. The old record is removed first because mkfifo fails on an existing path.
    ASSERT_EQ(::mkfifo(QFile::encodeName(record()).constData(), 0600), 0);
    EXPECT_FALSE(checked_volumes::known(file, "a"));
    checked_volumes::remember(file, "a"); // renamed over the pipe
    EXPECT_TRUE(checked_volumes::known(file, "a"));
    // Nothing else is left in the folder.
    EXPECT_EQ(QDir(dir_.path() + QStringLiteral("/cache/tarvel"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("checked-volumes")});
}

// The dictionary in use keeps its lines while hundreds of other files (a test suite's) are
// checked between its runs; a file that changed drops the lines of how it was.
TEST_F(CheckedVolumes, KeepsTheFilesInUseWholeAndForgetsWhatAFileWas) {
    const FileIdentity inUse{7, 7, 3, 4, 5, -1, 0};
    for (const char* volume : {"a", "b", "form_index"})
        checked_volumes::remember(inUse, volume);
    for (uint64_t i = 0; i < 4 * checked_volumes::kMaxEntries; ++i) {
        checked_volumes::remember(FileIdentity{1, i, 3, 4, 5, -1, 0}, "a");
        checked_volumes::remember(FileIdentity{1, i, 3, 4, 5, -1, 0}, "b");
        if (i % 64 == 0) {
            for (const char* volume : {"a", "b", "form_index"})
                ASSERT_TRUE(checked_volumes::known(inUse, volume)) << i << " " << volume;
        }
    }
    // Evicted file by file: never one volume of a file without the other.
    const uint64_t oldest = 4 * checked_volumes::kMaxEntries - checked_volumes::kMaxEntries / 2;
    EXPECT_FALSE(checked_volumes::known(FileIdentity{1, oldest - 1, 3, 4, 5, -1, 0}, "b"));
    EXPECT_TRUE(checked_volumes::known(FileIdentity{1, oldest + 10, 3, 4, 5, -1, 0}, "a"));

    const FileIdentity changed{7, 7, 3, 9, 5, -1, 0};
    checked_volumes::remember(changed, "a");
    EXPECT_TRUE(checked_volumes::known(changed, "a"));
    EXPECT_FALSE(checked_volumes::known(inUse, "a"));
    EXPECT_FALSE(checked_volumes::known(inUse, "form_index"));
}

TEST_F(CheckedVolumes, NeedsAnAbsoluteCacheOrHomeFolder) {
    // TearDown puts back only XDG_CACHE_HOME, so this test keeps HOME itself.
    const QByteArray home = qgetenv("HOME");
    qputenv("XDG_CACHE_HOME", "relative/cache");
    qputenv("HOME", "/home/someone");
    // A relative XDG_CACHE_HOME is ignored and the record goes under .cache in HOME.
    EXPECT_EQ(checked_volumes::recordFile(),
              std::string("/home/someone/.cache/tarvel/checked-volumes"));
    qunsetenv("HOME");
    EXPECT_EQ(checked_volumes::recordFile(), std::nullopt);
    const FileIdentity file{1, 2, 3, 4, 5, -1, 0};
    // With no place for a record, remember() stores nothing and raises no error, and known() goes
    // on answering false.
    checked_volumes::remember(file, "a");
    EXPECT_FALSE(checked_volumes::known(file, "a"));
    qputenv("HOME", home);
}

} // namespace
