// SPDX-License-Identifier: GPL-3.0-or-later
// The table's cache of opened volumes: what a switch back to a cached volume costs and shows,
// and how the memory limit decides what stays.
#include "lookup/ConnectionSetting.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "lookup/VolumeCache.h"
#include "lookup/VolumeSnapshot.h"

#include "SqliteFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using lookup::DictionaryTable;
using lookup::VolumeCache;

namespace {

class CacheTest : public testing::Test {
protected:
    void SetUp() override {
        db.volume("a", {"абрикос", "ад"});
        db.volume("b", {"бабочка", "бак", "бал"});
        db.volume("v", {"вал"});
        table.setConnectionString(lookup::connectionStringForFile(db.path()));
    }
    // Switches and tells what the table said on the way: the signals in order, and the
    // current headword.
    QStringList switchTo(const char* volume) {
        QStringList said;
        const auto note = [&](const QString& what) { said << what; };
        const auto c1 = QObject::connect(&table, &DictionaryTable::aboutToChangeRecords,
                                         [&] { note(QStringLiteral("about")); });
        const auto c2 = QObject::connect(&table, &DictionaryTable::recordsChanged,
                                         [&] { note(QStringLiteral("records")); });
        const auto c3 = QObject::connect(&table, &DictionaryTable::currentChanged,
                                         [&](int row) { note(QString::number(row)); });
        table.SwitchVolume(QString::fromLatin1(volume));
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        QObject::disconnect(c3);
        said << table.currentRecord()->headword;
        return said;
    }
    int64_t bytesOf(const char* volume) {
        table.SwitchVolume(QString::fromLatin1(volume));
        return table.snapshot()->memoryBytes();
    }
    SqliteFixture db;
    DictionaryTable table;
};

TEST_F(CacheTest, ASwitchBackReadsNothingAndShowsWhatAFirstOpeningShows) {
    table.setActive(true);
    const QStringList first = switchTo("b");
    table.moveTo(2);
    ASSERT_EQ(switchTo("a").last(), QStringLiteral("абрикос"));
    const auto reads = table.volumeCache().reads();
    const QStringList again = switchTo("b");
    EXPECT_EQ(table.volumeCache().reads(), reads);
    // Closed and reopened as before, on the first record, whatever was current when it closed.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again.join(u' '), QStringLiteral("about records -1 about records 0 бабочка"));
}

TEST_F(CacheTest, TheLeastRecentlyUsedVolumeGoesFirstWithinTheLimit) {
    const int64_t a = bytesOf("a");
    const int64_t b = bytesOf("b");
    const int64_t v = bytesOf("v");
    ASSERT_GT(a, 0);
    VolumeCache& cache = table.volumeCache();
    EXPECT_EQ(cache.bytes(), a + b + v);

    // Room for the two largest, not for all three: opening "a" again lets go of "b", the
    // least recently used, and keeps "v".
    table.setActive(false);
    cache.setLimit(a + b + v - std::min({a, b, v}));
    EXPECT_LE(cache.bytes(), cache.limit());
    cache.clear();
    bytesOf("b");
    bytesOf("v");
    bytesOf("a");
    EXPECT_EQ(cache.count(), 2);
    const auto reads = cache.reads();
    bytesOf("v");
    bytesOf("a");
    EXPECT_EQ(cache.reads(), reads) << "\"v\" and \"a\" stayed";
    bytesOf("b");
    EXPECT_EQ(cache.reads(), reads + 1) << "\"b\" went";
    EXPECT_LE(cache.bytes(), cache.limit());

    // No room at all: every opening reads, and the open volume still opens.
    cache.setLimit(0);
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.bytes(), 0);
    bytesOf("a");
    bytesOf("b");
    bytesOf("a");
    EXPECT_EQ(cache.reads(), reads + 4);
    EXPECT_EQ(table.currentRecord()->headword, QStringLiteral("абрикос"));
}

// A volume read ahead is what its first opening shows, from the same file unchanged; a changed
// file or a failed reading leaves the opening to read and fail as it would have.
TEST_F(CacheTest, AVolumeReadAheadIsTakenOnlyAsTheOpeningWouldReadIt) {
    const QString connection = lookup::connectionStringForFile(db.path());
    // Opens another table of the file on `volume`: the message it fails with, else nothing.
    const auto openOn = [&connection](DictionaryTable& other, const char* volume) {
        other.setConnectionString(connection);
        other.setTableName(QString::fromLatin1(volume));
        try {
            other.setActive(true);
        } catch (const lookup::Error& e) {
            return e.message();
        }
        return QString();
    };
    {
        const auto ahead = DictionaryTable::readAhead(connection, QStringLiteral("b"));
        ASSERT_NE(ahead, nullptr);
        table.setActive(true);
        EXPECT_FALSE(ahead->asked()) << "volume \"a\" is not the one read ahead";
        EXPECT_EQ(switchTo("b").last(), QStringLiteral("бабочка"));
        EXPECT_TRUE(ahead->asked());
        EXPECT_EQ(table.volumeCache().reads(), 2);
        EXPECT_EQ(table.recordCount(), 3);
    }
    {
        // The file changes after the volume was read ahead: the opening reads it as it is now.
        const auto ahead = DictionaryTable::readAhead(connection, QStringLiteral("v"));
        ahead->wait();
        db.exec("INSERT INTO v(ogl, baza) VALUES ('ваза', 'ваза …')");
        DictionaryTable other;
        EXPECT_EQ(openOn(other, "v"), QString());
        EXPECT_TRUE(ahead->asked());
        EXPECT_EQ(other.recordCount(), 2);
    }
    {
        // A volume that fails fails the opening with the opening's own message.
        db.exec("ALTER TABLE b RENAME COLUMN baza TO other");
        DictionaryTable plain;
        const QString without = openOn(plain, "b");
        const auto ahead = DictionaryTable::readAhead(connection, QStringLiteral("b"));
        DictionaryTable other;
        const QString with = openOn(other, "b");
        EXPECT_TRUE(ahead->asked());
        EXPECT_FALSE(without.isEmpty());
        EXPECT_EQ(with, without);
        EXPECT_FALSE(other.Active());
    }
    // Nothing is read ahead of a dictionary that is not there.
    EXPECT_EQ(DictionaryTable::readAhead(
                  lookup::connectionStringForFile(db.dir() + QStringLiteral("/none.sqlite")),
                  QStringLiteral("a")),
              nullptr);
}

// A build with the sanitizers has an allocator of its own, which keeps freed memory in
// quarantine: what the system gets back cannot be measured there.
#if defined(__GLIBC__) && !defined(TARVEL_SANITIZED_BUILD)
// The resident size of this process, in bytes.
int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0;
    int64_t resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}
#endif

TEST_F(CacheTest, AVolumeLetGoGivesItsMemoryBack) {
#if !defined(__GLIBC__) || defined(TARVEL_SANITIZED_BUILD)
    GTEST_SKIP() << "the allocator is not glibc's here";
#else
    // 30,000 entries of 1,000 characters: some 30 MB of small texts, freed all at once.
    db.exec("CREATE TABLE g(ogl TEXT, baza TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
            "INSERT INTO g SELECT 'г' || printf('%06d', i), hex(randomblob(500)) FROM n");
    table.volumeCache().setLimit(0);
    table.setActive(true);
    const int64_t before = residentBytes();
    table.SwitchVolume(QStringLiteral("g"));
    const int64_t volume = table.snapshot()->memoryBytes();
    ASSERT_GT(volume, 30'000'000);
    EXPECT_GT(residentBytes(), before + volume / 2);
    // Kept by no cache, the volume goes with the switch, and the system gets its pages back.
    table.SwitchVolume(QStringLiteral("a"));
    EXPECT_LT(residentBytes(), before + volume / 4);

    // Let go by the cache, too: kept, then pushed out by a lower limit.
    table.volumeCache().setLimit(volume * 2);
    table.SwitchVolume(QStringLiteral("g"));
    table.SwitchVolume(QStringLiteral("a"));
    EXPECT_GT(residentBytes(), before + volume / 2);
    table.volumeCache().setLimit(0);
    EXPECT_LT(residentBytes(), before + volume / 4);
#endif
}

TEST(CacheLimit, IsSetInMebibytesByTheEnvironment) {
    constexpr int64_t kMiB = 1024 * 1024;
    const struct {
        const char* value; // nullptr: unset
        int64_t limit;
    } cases[] = {
        {nullptr, 64 * kMiB},
        {"16", 16 * kMiB},
        {"0", 0},
        {"012", 12 * kMiB}, // decimal, not octal
        {"1048576", 1048576 * kMiB},
        // Anything but decimal digits within range is the default (with a warning).
        {"-5", 64 * kMiB},
        {"-1", 64 * kMiB},
        {"+16", 64 * kMiB},
        {" 16", 64 * kMiB},
        {"16 ", 64 * kMiB},
        {"0xb", 64 * kMiB},
        {"1e3", 64 * kMiB},
        {"lots", 64 * kMiB},
        {"abc", 64 * kMiB},
        {"", 64 * kMiB},
        {"1048577", 64 * kMiB},
        {"99999999999", 64 * kMiB},
        {"99999999999999999999999", 64 * kMiB},
    };
    const QByteArray saved = qgetenv("TARVEL_VOLUME_CACHE_MB");
    for (const auto& c : cases) {
        if (c.value)
            qputenv("TARVEL_VOLUME_CACHE_MB", c.value);
        else
            qunsetenv("TARVEL_VOLUME_CACHE_MB");
        EXPECT_EQ(VolumeCache::defaultLimit(), c.limit) << (c.value ? c.value : "unset");
        EXPECT_EQ(DictionaryTable().volumeCache().limit(), c.limit);
    }
    qputenv("TARVEL_VOLUME_CACHE_MB", saved);
    if (saved.isNull())
        qunsetenv("TARVEL_VOLUME_CACHE_MB");
}

} // namespace
