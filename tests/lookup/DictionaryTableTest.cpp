// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/ConnectionSetting.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "lookup/SqliteStore.h"
#include "lookup/VisibleRows.h"

#include "SqliteFixture.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lookup::DictionaryTable;

namespace {

// Drives a DictionaryTable over SQLite files that each test writes, and checks the row it lands
// on, the signals it sends and the exact text of its errors. A test gives the table its file, and
// a volume name where the default will not do, before opening it; then it locates, moves, switches
// volume or closes, and reads the state back through the table. Expected failures pass through one
// helper that turns a thrown error into text. The last test lets a window of visible rows follow
// the same table, so its top row changes as the table moves.
constexpr auto kPrefixCi = lookup::CaseInsensitive | lookup::PartialKey;

// A closed table or an empty volume has no current record, so the null pointer becomes a visible
// word instead of being dereferenced.
QString headword(const DictionaryTable& t) {
    return t.currentRecord() ? t.currentRecord()->headword : QStringLiteral("<none>");
}

// Only lookup::Error is turned into text; an exception of another type escapes and fails the test.
// A call that does not throw gives "<no error>", so an error that fails to appear shows up as a
// plain mismatch.
std::string message(const std::function<void()>& f) {
    try {
        f();
    } catch (const lookup::Error& e) {
        return e.message().toStdString();
    }
    return "<no error>";
}

// Each test gets its own file and its own closed table. Members are destroyed in reverse order, so
// the table goes before the fixture that holds its file.
class TableTest : public testing::Test {
protected:
    void SetUp() override {
        // Written out of order, so the sorted list cannot come from the file's order. The last
        // five hold a quote and the signs %, _, * and ?, which SQL or wildcard patterns would
        // treat specially.
        db.volume("a", {"абрикос", "Аист", "аист", "абажур", "ад", "адрес", "а-ля", "ёж", "ель",
                        "ежевика", "жук", "a'b", "50%", "x_y", "q*", "what?"});
        db.volume("b", {"бобр"});
        table.setConnectionString(lookup::connectionStringForFile(db.path()));
    }
    SqliteFixture db;
    DictionaryTable table;
};

TEST_F(TableTest, OpensOnFirstRecordInHeadwordOrder) {
    EXPECT_FALSE(table.Active());
    // No name was set in SetUp, so "a" is what a new table starts with.
    EXPECT_EQ(table.TableName(), QStringLiteral("a"));
    table.setActive(true);
    ASSERT_TRUE(table.Active());
    EXPECT_EQ(table.recordCount(), 16);
    EXPECT_EQ(table.currentRow(), 0);
    QStringList order;
    for (int i = 0; i < table.recordCount(); ++i)
        order << table.record(i).headword;
    // Case-folded order, ё right after е, the exact text breaking ties.
    EXPECT_EQ(order.join(u' '),
              QStringLiteral("50% a'b q* what? x_y а-ля абажур абрикос ад адрес аист Аист "
                             "ежевика ель ёж жук"));
}

TEST_F(TableTest, LocateFindsTheFirstHeadwordWithThePrefix) {
    table.setActive(true);
    struct {
        // Rows are in sorted order, so "аб" gives абажур before абрикос, and "е" gives ежевика
        // while ёж needs "ё". A lone "%" or "*" matches nothing because it is compared as plain
        // text, and "абрикосы" fails because it is longer than the headword it begins like.
        const char* text;
        const char* found; // nullptr: not found, stays put
    } cases[] = {
        {"аб", "абажур"},      {"АБР", "абрикос"}, {"аБрИкОс", "абрикос"}, {"ад", "ад"},
        {"адр", "адрес"},      {"аи", "аист"},     {"АИСТ", "аист"},       {"е", "ежевика"},
        {"ё", "ёж"},           {"Ё", "ёж"},        {"а-", "а-ля"},         {"a'", "a'b"},
        {"50%", "50%"},        {"x_", "x_y"},      {"q*", "q*"},           {"what?", "what?"},
        {"'", nullptr},        {"%", nullptr},     {"_", nullptr},         {"*", nullptr},
        {"абрикосы", nullptr}, {"я", nullptr},     {"[", nullptr},
    };
    for (const auto& c : cases) {
        table.moveTo(table.recordCount() - 1); // a look-up also moves backwards
        const QString before = headword(table);
        const bool found =
            table.Locate(QStringLiteral("ogl"), QString::fromUtf8(c.text), kPrefixCi);
        EXPECT_EQ(found, c.found != nullptr) << c.text;
        EXPECT_EQ(headword(table), c.found ? QString::fromUtf8(c.found) : before) << c.text;
    }
}

TEST_F(TableTest, LocateOptionsAndBadKeyField) {
    table.setActive(true);
    // Without CaseInsensitive the search must pass over аист in row 10, which differs only in its
    // first letter.
    EXPECT_TRUE(table.Locate(QStringLiteral("ogl"), QStringLiteral("Аист"), lookup::PartialKey));
    EXPECT_EQ(table.currentRow(), 11); // the capital one, case-sensitive
    // Without PartialKey the whole headword has to match, so "адр" does not find адрес.
    EXPECT_FALSE(
        table.Locate(QStringLiteral("ogl"), QStringLiteral("адр"), lookup::CaseInsensitive));
    EXPECT_TRUE(table.Locate(QStringLiteral("ogl"), QStringLiteral("АД"), lookup::CaseInsensitive));
    EXPECT_EQ(headword(table), QStringLiteral("ад"));
    // A key field other than ogl makes the look-up return false, not throw, though several
    // headwords begin with "а".
    EXPECT_FALSE(table.Locate(QStringLiteral("baza"), QStringLiteral("а"), kPrefixCi));
}

TEST_F(TableTest, FoundRecordAlwaysAsksForRecentring) {
    table.setActive(true);
    // The spies are attached after opening, so signals sent while opening are not counted.
    QSignalSpy recentre(&table, &DictionaryTable::recentreRequested);
    QSignalSpy moved(&table, &DictionaryTable::currentChanged);
    ASSERT_TRUE(table.Locate(QStringLiteral("ogl"), QStringLiteral("ад"), kPrefixCi));
    // The second look-up finds the row that is already current: it asks for recentring again but
    // reports no change of row, hence 2 against 1. The miss further down sends neither.
    ASSERT_TRUE(table.Locate(QStringLiteral("ogl"), QStringLiteral("ад"), kPrefixCi));
    EXPECT_EQ(recentre.count(), 2);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_FALSE(table.Locate(QStringLiteral("ogl"), QStringLiteral("zzz"), kPrefixCi));
    EXPECT_EQ(recentre.count(), 2);
}

TEST_F(TableTest, ClosedTableAndTableNameRules) {
    // On a closed table a look-up throws; false is kept for text that is not found in an open one.
    EXPECT_EQ(message([&] { table.Locate(QStringLiteral("ogl"), QStringLiteral("а"), kPrefixCi); }),
              "ADOTable1: Cannot perform this operation on a closed dataset");
    table.setActive(true);
    table.setTableName(QStringLiteral("a")); // the present name: nothing happens
    EXPECT_EQ(message([&] { table.setTableName(QStringLiteral("b")); }),
              "ADOTable1: Cannot perform this operation on an open dataset");
    // Unlike setTableName, SwitchVolume may be called on an open table and leaves it open on the
    // new volume.
    table.SwitchVolume(QStringLiteral("b"));
    EXPECT_EQ(headword(table), QStringLiteral("бобр"));
    // Closing drops the records but keeps the name, so the table can be opened again on the same
    // volume.
    table.setActive(false);
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_EQ(table.currentRecord(), nullptr);
    EXPECT_EQ(table.TableName(), QStringLiteral("b"));
}

TEST_F(TableTest, FailedSwitchStaysClosedUnderTheNewNameThenRecovers) {
    table.setActive(true);
    // The old volume is already closed and the name already changed when opening fails, so callers
    // must not expect to be back on "a".
    const std::string err = message([&] { table.SwitchVolume(QStringLiteral("zz")); });
    EXPECT_EQ(err, "ADOTable1: Volume \"zz\" is not in the dictionary " + db.path().toStdString());
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(table.TableName(), QStringLiteral("zz"));
    // The switch starts from a closed table here and still ends with an open one.
    table.SwitchVolume(QStringLiteral("b"));
    EXPECT_TRUE(table.Active());
    EXPECT_EQ(headword(table), QStringLiteral("бобр"));
}

// Volumes of every shape a dictionary file may hold, and what opening each gives.
TEST(TableVolumes, OpeningByShapeOfVolume) {
    SqliteFixture db;
    const std::string longWord(200, 'x');
    // Raw SQL gives control over column types, letter case and nulls. The three tables with a
    // wrong column type have no rows, so their errors can only come from the declared type.
    db.exec({
        "CREATE TABLE empty(ogl TEXT, baza TEXT)",
        "CREATE TABLE nulls(ogl VARCHAR(50), baza MEMO)",
        "INSERT INTO nulls VALUES(NULL, 'entry of a null headword'), ('b', NULL), ('a', ''), ('', "
        "'x')",
        "CREATE TABLE wide(id INTEGER PRIMARY KEY, extra BLOB, OGL TEXT, note REAL, Baza TEXT)",
        "INSERT INTO wide(extra, OGL, note, Baza) VALUES(x'00ff', 'слово', 1.5, 'статья')",
        "CREATE TABLE long(ogl TEXT, baza TEXT)",
        "INSERT INTO long VALUES('" + longWord + "', 'long')",
        "CREATE TABLE noogl(word TEXT, baza TEXT)",
        "CREATE TABLE nobaza(ogl TEXT, text TEXT)",
        "CREATE TABLE intogl(ogl INTEGER, baza TEXT)",
        "CREATE TABLE blobbaza(ogl TEXT, baza BLOB)",
        "CREATE TABLE realbaza(ogl TEXT, baza DOUBLE)",
        "CREATE VIEW aview AS SELECT ogl, baza FROM long",
    });
    struct {
        const char* volume;
        std::string error; // empty: opens
        int records;
    } cases[] = {
        {"empty", "", 0},
        {"nulls", "", 4},
        {"wide", "", 1},
        {"long", "", 1},
        {"noogl", "ADOTable1: Field 'ogl' not found", 0},
        {"nobaza", "ADOTable1: Field 'baza' not found", 0},
        {"intogl",
         "ADOTable1: Type mismatch for field 'ogl', expecting: WideString actual: Integer", 0},
        {"blobbaza", "ADOTable1: Type mismatch for field 'baza', expecting: Memo actual: Blob", 0},
        {"realbaza", "ADOTable1: Type mismatch for field 'baza', expecting: Memo actual: Float", 0},
        {"aview", "ADOTable1: Volume \"aview\" is not in the dictionary " + db.path().toStdString(),
         0},
        {"missing",
         "ADOTable1: Volume \"missing\" is not in the dictionary " + db.path().toStdString(), 0},
    };
    for (const auto& c : cases) {
        // A new table for each case keeps a failed opening from affecting the next one.
        DictionaryTable table;
        table.setConnectionString(lookup::connectionStringForFile(db.path()));
        table.setTableName(QString::fromLatin1(c.volume));
        EXPECT_EQ(message([&] { table.setActive(true); }), c.error.empty() ? "<no error>" : c.error)
            << c.volume;
        EXPECT_EQ(table.Active(), c.error.empty()) << c.volume;
        EXPECT_EQ(table.recordCount(), c.records) << c.volume;
    }

    DictionaryTable table;
    table.setConnectionString(lookup::connectionStringForFile(db.path()));
    table.SwitchVolume(QStringLiteral("nulls"));
    // Null headword first, then the empty one; nulls kept apart from empty text.
    EXPECT_TRUE(table.record(0).headwordNull);
    // QString counts a null string equal to an empty one, so only the flag tells a null headword
    // from an empty one.
    EXPECT_FALSE(table.record(1).headwordNull);
    EXPECT_EQ(table.record(1).headword, QString());
    EXPECT_FALSE(table.record(2).entryTextNull); // "a", ''
    EXPECT_EQ(table.entryText(2), QString());
    EXPECT_TRUE(table.record(3).entryTextNull); // "b", NULL
    // "entry" begins the entry text of the null headword's row, which shows that only headwords
    // are searched.
    EXPECT_FALSE(table.Locate(QStringLiteral("ogl"), QStringLiteral("entry"), kPrefixCi));
    EXPECT_TRUE(table.Locate(QStringLiteral("ogl"), QStringLiteral("B"), kPrefixCi));
    EXPECT_EQ(table.currentRow(), 3);

    table.SwitchVolume(QStringLiteral("empty"));
    // An open volume without records has no current record, and looking in it returns false
    // instead of throwing as a closed table does.
    EXPECT_EQ(table.currentRecord(), nullptr);
    EXPECT_FALSE(table.Locate(QStringLiteral("ogl"), QStringLiteral("a"), kPrefixCi));

    table.SwitchVolume(QStringLiteral("long"));
    EXPECT_EQ(table.record(0).headword.size(), 200);
    EXPECT_TRUE(table.Locate(QStringLiteral("ogl"), QString::fromStdString(longWord), kPrefixCi));
    // One character more than the 200 stored, so the headword is shorter than the text and cannot
    // begin with it.
    EXPECT_FALSE(
        table.Locate(QStringLiteral("ogl"), QString::fromStdString(longWord + "x"), kPrefixCi));

    table.SwitchVolume(QStringLiteral("wide"));
    // The columns are declared OGL and Baza among others, so they are found by name in any letter
    // case, not by position.
    EXPECT_EQ(table.record(0).headword, QStringLiteral("слово"));
    EXPECT_EQ(table.entryText(0), QStringLiteral("статья"));
}

TEST(TableFiles, StoreErrorsNameTheFile) {
    SqliteFixture db;
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.mdb"));
    const QString text = dir.filePath(QStringLiteral("text.sqlite"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database, just some words in a file\n");
    // Closing flushes the text to disk before the table tries to read it.
    f.close();
    struct {
        QString file;
        std::string error;
    } cases[] = {
        {missing,
         "ADOTable1: The dictionary file \"" + missing.toStdString() + "\" does not exist"},
        {dir.path(),
         "ADOTable1: \"" + dir.path().toStdString() + "\" is a folder, not a dictionary file"},
        {text, "ADOTable1: The file \"" + text.toStdString() + "\" is not a dictionary database"},
    };
    for (const auto& c : cases) {
        DictionaryTable table;
        table.setConnectionString(lookup::connectionStringForFile(c.file));
        EXPECT_EQ(message([&] { table.setActive(true); }), c.error);
        EXPECT_FALSE(table.Active());
    }
}

TEST(TableFiles, DictionaryNotice) {
    SqliteFixture db;
    db.volume("a", {"абрикос"});
    // A file without an about table is no error; its notice is empty.
    EXPECT_EQ(lookup::sqlite_store::readNotice(db.path()), QString());
    db.exec("CREATE TABLE about(key TEXT, value TEXT);"
            "INSERT INTO about VALUES('notice', 'N'), ('source', 'S'), ('changes', 'C')");
    // The changes come before the notice, though inserted after it, with a blank line between; the
    // source row is left out.
    EXPECT_EQ(lookup::sqlite_store::readNotice(db.path()), QStringLiteral("C\n\nN"));
    EXPECT_THROW(lookup::sqlite_store::readNotice(db.dir()), lookup::Error);
}

TEST(VisibleRows, PlacementFollowsTheTable) {
    SqliteFixture db;
    db.volume("a", {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"});
    db.volume("b", {"b0", "b1", "b2"});
    DictionaryTable table;
    table.setConnectionString(lookup::connectionStringForFile(db.path()));
    // Attached before the table opens, so the window sees the opening as well as the later moves.
    lookup::VisibleRows rows(table, 7);
    table.setActive(true);
    EXPECT_EQ(rows.top(), 0);
    struct {
        const char* text;
        // A found row is put in the middle of the 7, three below the top, with the top held
        // between 0 and 10 - 7 = 3. So a4 gives 4 - 3 = 1, a9 would give 6 but stops at 3, and the
        // miss "zz" leaves the 2 set by a5.
        int top;
    } lookups[] = {{"a0", 0}, {"a2", 0}, {"a3", 0}, {"a4", 1}, {"a5", 2},
                   {"a6", 3}, {"a7", 3}, {"a9", 3}, {"a5", 2}, {"zz", 2}};
    for (const auto& l : lookups) {
        table.Locate(QStringLiteral("ogl"), QString::fromLatin1(l.text), kPrefixCi);
        EXPECT_EQ(rows.top(), l.top) << l.text;
    }
    table.first();
    EXPECT_EQ(rows.top(), 0);
    table.last();
    EXPECT_EQ(rows.top(), 3);
    // A plain move scrolls only as far as needed: row 2 lies just above top 3, so the top becomes
    // 2. A look-up of the same row would centre it and give 0.
    table.moveTo(2);
    EXPECT_EQ(rows.top(), 2);
    table.SwitchVolume(QStringLiteral("b"));
    EXPECT_EQ(rows.top(), 0);
    // With 3 records in a window of 7, only three rows are filled and the top has to stay at 0,
    // even for the last record.
    EXPECT_EQ(rows.filled(), 3);
    table.Locate(QStringLiteral("ogl"), QStringLiteral("b2"), kPrefixCi);
    EXPECT_EQ(rows.top(), 0);
}

} // namespace
