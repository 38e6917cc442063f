// SPDX-License-Identifier: GPL-3.0-or-later
// Reading text and memo columns of the sample files through the code the import uses.
#include "AccessFile.h"

#include "MdbFixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

using mdb_fixtures::sample;

namespace {

// Opens Access files through AccessFile and compares the text, nulls, column types and error
// messages it delivers with known contents. The tests of sample files begin with
// SKIP_WITHOUT_MDB_SAMPLES; the last test writes its own broken files instead. Failures are
// checked by message: errorOf() runs a call and returns the text of the std::runtime_error it
// throws, or "<no error>", in which none of the expected messages is found, so a call that wrongly
// succeeds fails its test as well.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<no error>";
}

// Rows of a table keyed by the text of its first column named.
std::map<QString, TableSource::Row> byKey(AccessFile& f, const QString& table,
                                          const QStringList& columns) {
    std::map<QString, TableSource::Row> out;
    // A row stays whole under its key, so index 0 is still the key column and index 1 the second
    // column asked for. Rows with the same key would replace one another and leave the map smaller
    // than the table.
    for (TableSource::Row& r : f.readTable(table, columns))
        out[r.at(0).value_or(QStringLiteral("<null>"))] = std::move(r);
    return out;
}

// A missing row or a null name throws here and fails the test, rather than passing on as empty
// text.
QString lastNameOfRow1(AccessFile& f) {
    return f.readTable(QStringLiteral("Employees"), {QStringLiteral("LastName")})
        .at(0)
        .at(0)
        .value();
}

TEST(AccessFile, Jet3TextIsReadInTheHeadersCodePageOrTheOneAskedFor) {
    SKIP_WITHOUT_MDB_SAMPLES();
    struct Case {
        const char* file;
        // Left empty, the code page named in the file's header is used; a number overrides it for
        // reading but must leave headerCodePage() unchanged.
        std::optional<int> codePage;
        int header;
        int used;
        const char* lastName; // of row 1 of Employees
        const char* table;    // the ninth table
    };
    // Byte 0xE4 shows the difference: it is "ä" in code page 1252 and "д" in 1251, hence the two
    // spellings of the table name. "Davolio" is plain ASCII and reads the same in both.
    const Case cases[] = {
        {"nwind.mdb", {}, 1252, 1252, "Davolio", "Umsätze"},
        {"fx_jet3_cp1251.mdb", {}, 1251, 1251, "Иванова", "Umsдtze"},
        // The same bytes in the other code page.
        {"fx_jet3_cp1251.mdb", 1252, 1251, 1252, "Èâàíîâà", "Umsätze"},
        {"nwind.mdb", 1251, 1252, 1251, "Davolio", "Umsдtze"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " code page " + std::to_string(c.used));
        AccessFile f(sample(c.file),
                     AccessFile::Options{c.codePage, AccessFile::kDefaultValueLimit});
        EXPECT_EQ(f.format(), AccessFile::Format::Jet3);
        EXPECT_EQ(f.headerCodePage(), c.header);
        EXPECT_EQ(f.codePage(), c.used);
        EXPECT_EQ(lastNameOfRow1(f), QString::fromUtf8(c.lastName));
        // This has to stop the test on failure, since index 8 below needs nine tables.
        ASSERT_EQ(f.tables().size(), 9);
        EXPECT_EQ(f.tables().at(8), QString::fromUtf8(c.table));
    }
}

TEST(AccessFile, Jet3MemoIsReadWhole) {
    SKIP_WITHOUT_MDB_SAMPLES();
    AccessFile cyrillic(sample("fx_jet3_cp1251.mdb"));
    AccessFile latin(sample("nwind.mdb"));
    const QStringList notes{QStringLiteral("LastName"), QStringLiteral("Notes")};
    const auto c = cyrillic.readTable(QStringLiteral("Employees"), notes);
    const auto l = latin.readTable(QStringLiteral("Employees"), notes);
    ASSERT_EQ(c.size(), 9u);
    ASSERT_EQ(l.size(), 9u);
    const QString memo = c[0][1].value();
    EXPECT_TRUE(memo.startsWith(QStringLiteral("Ёжик в тумане: съешь ещё этих мягких")))
        << memo.toStdString();
    // The Cyrillic took the place of Latin text of the same length: nothing was cut.
    EXPECT_EQ(memo.size(), l[0][1]->size());
    // Equal lengths would also result if both memos were cut at the same place; the lower bound
    // rules out a cut within the first 150 characters.
    EXPECT_GT(memo.size(), 150);
    // Row 0 is where the two files differ. The other eight must be equal in both columns.
    for (size_t i = 1; i < c.size(); ++i)
        EXPECT_EQ(c[i], l[i]);
}

TEST(AccessFile, Jet4TextAndMemoKeepEveryCharacter) {
    SKIP_WITHOUT_MDB_SAMPLES();
    const QStringList columns{QStringLiteral("IDCol"), QStringLiteral("ShortTextCol"),
                              QStringLiteral("LongTextCol")};
    AccessFile cyrillic(sample("fx_jet4_cyr.mdb"));
    EXPECT_EQ(cyrillic.format(), AccessFile::Format::Jet4);
    // The ID column is read as text too, so the rows are looked up by "1" to "6".
    auto rows = byKey(cyrillic, QStringLiteral("DateTest"), columns);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows["1"][1], QStringLiteral("Да"));
    EXPECT_EQ(rows["1"][2], QStringLiteral("Да"));
    EXPECT_EQ(rows["5"][1], QStringLiteral("XСъешь же ещё! ")); // the trailing blank stays
    EXPECT_EQ(rows["5"][2], QStringLiteral("XСъешь же ещё! "));
    // A real line break, stored as carriage return and line feed, must come through unchanged.
    EXPECT_EQ(rows["6"][2], QStringLiteral("New line\r\nin field"));

    AccessFile plain(sample("DateTestDatabase.mdb"));
    rows = byKey(plain, QStringLiteral("DateTest"), columns);
    EXPECT_EQ(rows["6"][2], QStringLiteral("New line\r\nin field"));
    EXPECT_EQ(rows["6"][1], QStringLiteral("No new line"));
    // Here the field holds backslashes and letters, not a line break; the reader must not
    // interpret them.
    EXPECT_EQ(rows["5"][2], QStringLiteral("Escaped new line \\r\\n in field"));
}

TEST(AccessFile, CompressedUnicodeIsExpanded) {
    SKIP_WITHOUT_MDB_SAMPLES();
    AccessFile f(sample("testUnicodeCompV2003.mdb"));
    auto rows =
        byKey(f, QStringLiteral("Table"), {QStringLiteral("ID"), QStringLiteral("Unicode")});
    ASSERT_EQ(rows.size(), 8u);
    // Row 1 is pure ASCII, and row 2 has accented letters that still fit in one byte. Rows 3 to 5
    // need characters beyond that range, and row 4 mixes them with plain blanks and an apostrophe.
    EXPECT_EQ(rows["1"][1], QStringLiteral("only ascii chars"));
    EXPECT_EQ(rows["2"][1], QStringLiteral("ääkkösiä"));
    EXPECT_EQ(rows["3"][1], QStringLiteral("Мир"));
    // Polytonic Greek, with the oxia accents as stored (not their tonos look-alikes).
    EXPECT_EQ(rows["4"][1], QString::fromStdU16String(
                                u"\u03F0\u03B1\u1F76 \u03C4\u1F79\u03C4' "
                                u"\u1F10\u03B3\u1F7C \u039A\u1F7B\u03F0\u03BB\u03C9\u03C0\u03B1"));
    EXPECT_EQ(rows["5"][1], QStringLiteral("漢字仮名交じり文"));
    // These are the seven characters U+00F9 to U+00FF, the upper end of what fits in one byte.
    EXPECT_TRUE(rows["8"][1]->endsWith(QStringLiteral("ùúûüýþÿ")));
}

TEST(AccessFile, NullIsKeptApartFromText) {
    SKIP_WITHOUT_MDB_SAMPLES();
    AccessFile f(sample("nwind.mdb"));
    struct Case {
        const char* table;
        const char* column;
        size_t rows;
        size_t nulls;
    };
    // Each case gives the table's row count and how many of those rows are null in the column: 60
    // of 91 customers have no region, so 31 must have one.
    for (const Case& c : {Case{"Customers", "Region", 91, 60}, Case{"Customers", "Fax", 91, 22},
                          Case{"Suppliers", "HomePage", 29, 24}, // a memo
                          Case{"Customers", "CompanyName", 91, 0}}) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const auto rows = f.readTable(QLatin1String(c.table), {QLatin1String(c.column)});
        EXPECT_EQ(rows.size(), c.rows);
        const auto nulls =
            std::count_if(rows.begin(), rows.end(), [](const auto& r) { return !r[0]; });
        EXPECT_EQ(size_t(nulls), c.nulls);
        for (const auto& r : rows) {
            // In these columns a value that is present is never empty, so an empty string here
            // would mean that a null had been turned into text.
            if (r[0]) {
                EXPECT_FALSE(r[0]->isEmpty());
            }
        }
    }
}

// A value longer than the limit is an error, never a value cut short; one of exactly the limit
// comes through whole, also when its last character takes several bytes.
TEST(AccessFile, ValueLimitIsAnErrorNeverACut) {
    SKIP_WITHOUT_MDB_SAMPLES();
    struct Case {
        const char* file;
        const char* table;
        const char* column;
    };
    for (const Case& c : {Case{"fx_jet3_cp1251.mdb", "Employees", "LastName"},
                          Case{"fx_jet3_cp1251.mdb", "Employees", "Notes"},
                          Case{"fx_jet4_cyr.mdb", "DateTest", "ShortTextCol"},
                          Case{"fx_jet4_cyr.mdb", "DateTest", "LongTextCol"}}) {
        SCOPED_TRACE(std::string(c.file) + " " + c.column);
        const QStringList column{QLatin1String(c.column)};
        // Read with the default limit, these rows are the reference for the exact-limit read, and
        // the longest of them sets both limits below.
        std::vector<TableSource::Row> whole =
            AccessFile(sample(c.file)).readTable(QLatin1String(c.table), column);
        // The limit counts bytes, and the two formats need different measures. Jet 3 text here has
        // one byte per character, so the character count serves; for Jet 4 the UTF-8 length is
        // taken, in which "Да" is 2 characters but 4 bytes.
        const bool jet3 = QString::fromLatin1(c.file).contains(u"jet3");
        size_t longest = 0;
        // The values are used without a null test, so a column added to the cases must have no
        // nulls.
        for (const auto& r : whole)
            longest = std::max(longest, size_t(jet3 ? r[0]->size() : r[0]->toUtf8().size()));

        AccessFile exact(sample(c.file), AccessFile::Options{{}, longest});
        EXPECT_EQ(exact.readTable(QLatin1String(c.table), column), whole);
        // One byte less must fail: if the longest value has 10 bytes, a limit of 10 reads
        // everything and 9 gives "longer than 9 bytes". The subtraction is unsigned, so the
        // longest value must not be empty.
        AccessFile shorter(sample(c.file), AccessFile::Options{{}, longest - 1});
        const std::string e = errorOf([&] { shorter.readTable(QLatin1String(c.table), column); });
        EXPECT_NE(e.find("longer than " + std::to_string(longest - 1) + " bytes"),
                  std::string::npos)
            << e;
        EXPECT_NE(e.find(std::string("column \"") + c.column + "\""), std::string::npos) << e;
    }
}

// The catalogue is read once; tables can be read in any order, and again.
TEST(AccessFile, TablesCanBeReadInAnyOrderAndAgain) {
    SKIP_WITHOUT_MDB_SAMPLES();
    AccessFile f(sample("nwind.mdb"));
    const QStringList names{QStringLiteral("LastName"), QStringLiteral("Notes")};
    const auto first = f.readTable(QStringLiteral("Employees"), names);
    const auto customers =
        f.readTable(QStringLiteral("Customers"), {QStringLiteral("CompanyName")});
    const auto columns = f.columns(QStringLiteral("Orders"));
    // By now another table has been read and the columns of a third listed; neither may disturb a
    // repeated read.
    EXPECT_EQ(f.readTable(QStringLiteral("Employees"), names), first);
    // The column is asked for in lower case this time and must still be found as "CompanyName".
    EXPECT_EQ(f.readTable(QStringLiteral("Customers"), {QStringLiteral("companyname")}), customers);
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns[0].name, QStringLiteral("OrderID"));
    EXPECT_FALSE(columns[0].isText);
    EXPECT_STREQ(columns[0].sqlType, "INTEGER");
    const auto employees = f.columns(QStringLiteral("Employees"));
    const auto notes = std::find_if(employees.begin(), employees.end(),
                                    [](const ColumnInfo& c) { return c.name == u"Notes"; });
    // The iterator is dereferenced next, so the test must stop here if the column was not found.
    ASSERT_NE(notes, employees.end());
    EXPECT_TRUE(notes->isText);
    EXPECT_STREQ(notes->sqlType, "MEMO");
}

TEST(AccessFile, MissingTableOrColumnIsNamed) {
    SKIP_WITHOUT_MDB_SAMPLES();
    AccessFile f(sample("nwind.mdb"));
    // Neither the table nor the column exists, and the table is the one reported. In the second
    // call the table is there, so the message names the missing column together with its table.
    EXPECT_NE(errorOf([&] {
                  f.readTable(QStringLiteral("a"), {QStringLiteral("ogl")});
              }).find("has no table \"a\""),
              std::string::npos);
    EXPECT_NE(errorOf([&] {
                  f.readTable(QStringLiteral("Employees"), {QStringLiteral("ogl")});
              }).find("has no column \"ogl\" in table \"Employees\""),
              std::string::npos);
}

// Files that are no whole Access database are told apart before libmdb reads them.
TEST(AccessFile, BrokenFilesFailWithAClearMessage) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const QByteArray jet = mdb_fixtures::jetHeaderAndNoise(8);
    // The SQLite signature is given its length of 16 because it contains a zero byte, at which a
    // plain conversion from the literal would stop. With 4080 zeros it makes a file of 4096 bytes.
    // The last two cases come from the same bytes, one short of its final 100, the other cut down
    // to the first 2048.
    const Case cases[] = {
        {"empty.mdb", {}, "is empty, not an Access database"},
        {"text.mdb", "just some text, long enough to have a signature's room\n",
         "is not an Access database"},
        {"sqlite.mdb", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'),
         "is not an Access database"},
        {"cut.mdb", jet.left(jet.size() - 100), "is damaged or cut short"},
        {"header.mdb", jet.left(2048), "is damaged or cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        mdb_fixtures::writeFile(path, c.bytes);
        // Opening alone must fail; no table is asked for.
        const std::string e = errorOf([&] { AccessFile f(path); });
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
        // The message must also contain the path, so that the user can tell which file was
        // refused.
        EXPECT_NE(e.find(path.toStdString()), std::string::npos) << e;
    }
    // A folder and a missing file each have a message of their own, apart from those about
    // contents.
    EXPECT_NE(errorOf([&] { AccessFile f(dir.path()); }).find("is a folder"), std::string::npos);
    EXPECT_NE(errorOf([&] {
                  AccessFile f(dir.filePath(QStringLiteral("none.mdb")));
              }).find("does not exist"),
              std::string::npos);
}

} // namespace
