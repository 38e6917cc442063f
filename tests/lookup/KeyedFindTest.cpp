// SPDX-License-Identifier: GPL-3.0-or-later
// The point look-up through a volume's key index gives what the look-up in the volume read
// whole gives, row for row, on rows that make the order hard: case, ё, duplicates, nulls,
// prefixes, characters beyond the Basic Multilingual Plane, and texts past every key.
#include "lookup/Error.h"
#include "lookup/SqliteStore.h"
#include "lookup/VolumeSnapshot.h"

#include "SqliteFixture.h"
#include "StoreWriter.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using lookup::SqliteStore;
using Outcome = lookup::SqliteStore::KeyedFind::Outcome;

namespace {

struct Row {
    std::optional<QString> headword;
    std::optional<QString> entryText;
};

// Out of the list's order on purpose: the volume read whole sorts them (keeping the file's
// order among equal headwords), the index must find the same row. Entry texts tell apart rows
// of one headword.
const std::vector<Row>& trickyRows() {
    static const std::vector<Row> rows = {
        {QStringLiteral("ад"), QStringLiteral("ад, первый в файле")},
        {QStringLiteral("АД"), QStringLiteral("АД")},
        {std::nullopt, QStringLiteral("без заглавного слова")},
        {QStringLiteral("Ад"), std::nullopt},
        {QStringLiteral("ад"), QStringLiteral("ад, второй в файле")},
        {QStringLiteral("ёж"), QStringLiteral("ёж")},
        {QStringLiteral("еж"), QStringLiteral("см. ёж")},
        {QStringLiteral("Ёж"), QStringLiteral("")},
        {QStringLiteral("ежа"), QStringLiteral("ежа")},
        {QStringLiteral("абвгд"), QStringLiteral("абвгд")},
        {QStringLiteral("абв"), QStringLiteral("абв")},
        {QStringLiteral("абвг"), QStringLiteral("абвг")},
        {QStringLiteral("абвг"), QStringLiteral("абвг, второй в файле")},
        {QString(), QStringLiteral("пустое заглавное слово")},
        {QStringLiteral("o'kей"), QStringLiteral("o'kей")},
        {QStringLiteral("%x"), QStringLiteral("%x")},
        {QStringLiteral("Aбв"), QStringLiteral("Latin A")},
        {QStringLiteral("\U0001D538x"), QStringLiteral("beyond the plane")},
        {QStringLiteral("\uFB01x"), QStringLiteral("ligature")},
        {QStringLiteral("яшма"), QStringLiteral("яшма")},
        {std::nullopt, std::nullopt},
    };
    return rows;
}

class KeyedFind : public testing::Test {
protected:
    void SetUp() override {
        StoreWriter writer(dir.filePath(QStringLiteral("keyed.sqlite")));
        writer.beginVolume(QStringLiteral("a"));
        for (const Row& r : trickyRows())
            writer.insert(r.headword, r.entryText);
        writer.beginVolume(QStringLiteral("b")); // empty
        writer.commit();
    }
    QString path() const { return dir.filePath(QStringLiteral("keyed.sqlite")); }
    QTemporaryDir dir;
};

TEST_F(KeyedFind, FindsWhatTheVolumeReadWholeFinds) {
    SqliteStore store(path());
    const lookup::VolumeSnapshot whole(store.readVolume(QStringLiteral("a")));
    const lookup::VolumeSnapshot empty(store.readVolume(QStringLiteral("b")));
    const QString texts[] = {
        QStringLiteral("ад"),     QStringLiteral("АД"),
        QStringLiteral("аД"),     QStringLiteral("а"),
        QStringLiteral("ад "),    QStringLiteral("е"),
        QStringLiteral("еж"),     QStringLiteral("ёж"),
        QStringLiteral("Ё"),      QStringLiteral("ежа"),
        QStringLiteral("ежаа"),   QStringLiteral("абв"),
        QStringLiteral("АБВГ"),   QStringLiteral("абвгде"),
        QStringLiteral("o'"),     QStringLiteral("O'K"),
        QStringLiteral("o%"),     QStringLiteral("%"),
        QStringLiteral("_"),      QStringLiteral("a"),
        QStringLiteral("A"),      QStringLiteral("\U0001D538"),
        QStringLiteral("\uFB01"), QString(QChar(0xD835)) /* a lone high surrogate */,
        QStringLiteral("я"),      QStringLiteral("яшмаа"),
        QStringLiteral("яя"),     QStringLiteral("\uFFFF"),
        QStringLiteral(" "),      QString(),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const SqliteStore::KeyedFind found = store.findKeyed(QStringLiteral("a"), text);
        const int row = whole.find(text, true, true);
        if (row < 0) {
            EXPECT_EQ(found.outcome, Outcome::NotFound);
            continue;
        }
        ASSERT_EQ(found.outcome, Outcome::Found);
        const lookup::Record& want = whole.record(row);
        EXPECT_EQ(found.record.headwordNull, want.headwordNull);
        EXPECT_EQ(found.record.headword, want.headword);
        EXPECT_EQ(found.record.entryTextNull, want.entryTextNull);
        EXPECT_EQ(found.record.entryText, want.entryText);
        EXPECT_EQ(found.record.entryText.isNull(), want.entryText.isNull());

        EXPECT_EQ(empty.find(text, true, true), -1);
        EXPECT_EQ(store.findKeyed(QStringLiteral("b"), text).outcome, Outcome::NotFound);
    }
}

// A volume that cannot be searched by key is the reader's to open: it says what is wrong, or
// reads a file of another program or of an older one.
TEST_F(KeyedFind, VolumesWithoutTheirKeyAreLeftToTheReader) {
    SqliteFixture other(QStringLiteral("keyed.sqlite"));
    QFile::remove(other.path());
    ASSERT_TRUE(QFile::copy(path(), other.path()));
    other.volume("v", {"вал"});                                  // no key column
    other.exec({"CREATE TABLE g(ogl TEXT, baza TEXT, key BLOB)", // no index
                "CREATE TABLE d(ogl TEXT, baza INTEGER, key BLOB)",
                "CREATE INDEX \"d key\" ON d(key)", "CREATE TABLE e(ogl TEXT, baza TEXT, key TEXT)",
                "CREATE INDEX \"e key\" ON e(key)", "CREATE TABLE f(ogl TEXT, baza TEXT, key BLOB)",
                "CREATE INDEX \"f key\" ON f(key)",
                // A key that is not its headword's.
                "INSERT INTO f VALUES('фа', 'фа', x'0445')"});
    // Copies of "a" whose index is not to be trusted on one row that no look-up below meets:
    // its key missing, of another headword, or stored as text, or the index without it (made
    // partial, then declared whole).
    const auto copyOfA = [&other](const std::string& volume, const std::string& change) {
        other.exec({"CREATE TABLE " + volume + "(ogl TEXT, baza TEXT, key BLOB)",
                    "INSERT INTO " + volume + " SELECT ogl, baza, key FROM a ORDER BY rowid",
                    "CREATE INDEX \"" + volume + " key\" ON " + volume + "(key)", change});
    };
    copyOfA("h", "UPDATE h SET key = NULL WHERE ogl = 'яшма'");
    copyOfA("i", "UPDATE i SET key = (SELECT key FROM a WHERE ogl = 'абв') WHERE ogl = 'яшма'");
    copyOfA("j", "UPDATE j SET key = CAST(key AS TEXT) WHERE ogl = 'яшма'");
    copyOfA("k", "DROP INDEX \"k key\"");
    other.exec({"CREATE INDEX \"k key\" ON k(key) WHERE ogl IS NOT 'яшма'",
                "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = 'CREATE INDEX "
                "\"k key\" ON k(key)' WHERE name = 'k key'"});
    // An index as large as its rows, whose entries are another table's: the rows of "m", where
    // яшма carries абв's key. Only the sums over the entries tell it from l's own; trusted, it
    // would find no headword for "я".
    copyOfA("l", "SELECT 1");
    copyOfA("m", "UPDATE m SET key = (SELECT key FROM a WHERE ogl = 'абв') WHERE ogl = 'яшма'");
    other.exec({"PRAGMA writable_schema = ON; UPDATE sqlite_schema SET rootpage = (SELECT "
                "rootpage FROM sqlite_schema WHERE name = 'm key') WHERE name = 'l key'"});
    SqliteStore store(other.path());
    for (const char* volume : {"v", "g", "d", "e", "f", "h", "i", "j", "k", "l", "zz"}) {
        EXPECT_EQ(store.findKeyed(QString::fromLatin1(volume), QStringLiteral("ф")).outcome,
                  Outcome::Unkeyed)
            << volume;
    }
    EXPECT_EQ(store.findKeyed(QStringLiteral("l"), QStringLiteral("я")).outcome, Outcome::Unkeyed);
    EXPECT_EQ(store.findKeyed(QStringLiteral("a"), QStringLiteral("ад")).outcome, Outcome::Found);
}

// A column of the file's own named "rowid" does not take the place of the rowid that orders
// rows of one headword: the file's first "абвг" is found, as the volume read whole finds it.
TEST_F(KeyedFind, OrdersEqualHeadwordsByTheRealRowid) {
    SqliteFixture other(QStringLiteral("keyed.sqlite"));
    QFile::remove(other.path());
    ASSERT_TRUE(QFile::copy(path(), other.path()));
    other.exec({"ALTER TABLE a ADD COLUMN rowid INTEGER", "UPDATE a SET rowid = -_rowid_"});
    SqliteStore store(other.path());
    const SqliteStore::KeyedFind found =
        store.findKeyed(QStringLiteral("a"), QStringLiteral("абвг"));
    ASSERT_EQ(found.outcome, Outcome::Found);
    EXPECT_EQ(found.record.headword, QStringLiteral("абвг"));
    EXPECT_EQ(lookup::entryTextOf(found.record), QStringLiteral("абвг"));
}

} // namespace
