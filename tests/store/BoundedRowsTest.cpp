// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/BoundedRows.h"
#include "store/StoreSql.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace bounded_rows = store::bounded_rows;

TEST(BoundedRows, ATextIsCutAtTheEndOfACharacter) {
    const struct {
        const char* name;
        std::string text;
        std::size_t limit;
        std::string cut;
    } cases[] = {
        {"shorter than the limit", "ад", 10, "ад"},
        {"at the end of a character", "ая", 2, "а"},
        {"inside a two-byte letter", "x\xD1\x8E\xD1\x8E", 2, "x"},
        {"inside a four-byte character",
         "a\xF0\x9F\x98\x80"
         "b",
         4, "a"},
        {"just after a four-byte character",
         "a\xF0\x9F\x98\x80"
         "b",
         5, "a\xF0\x9F\x98\x80"},
        // Not UTF-8: a run of continuation bytes is cut at the limit, never before the text.
        {"continuation bytes only", "\x80\x80\x80\x80\x80\x80", 3, "\x80\x80\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(bounded_rows::cutAtCharacter(c.text, c.limit)), c.cut) << c.name;
}

struct Db {
    Db() { sqlite3_open(":memory:", &db); }
    ~Db() { sqlite3_close(db); }
    void exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db);
    }
    sqlite3* db = nullptr;
};

// Every row in the file's order, each value as a reading of the volume gives it, none read past
// its limit: the connection's own limit (store_sql::limitValues()) would refuse a longer one.
TEST(BoundedRows, ReadsEveryRowWithoutReadingPastALimit) {
    Db d;
    d.exec("CREATE TABLE v(ogl, baza)");
    d.exec("INSERT INTO v VALUES('бак', 'x'), (NULL, NULL), (5, 1.5), ('пусто', '')");
    d.exec("INSERT INTO v VALUES('б' || replace(hex(zeroblob(600)), '00', 'ю'), 'y')");
    d.exec("INSERT INTO v VALUES('бал', 'z' || replace(hex(zeroblob(600000)), '00', 'ю'))");
    d.exec("INSERT INTO v VALUES(CAST(x'd0b100' AS BLOB), x'00ff')");
    store_sql::limitValues(d.db);
    std::vector<bounded_rows::Row> rows;
    ASSERT_EQ(bounded_rows::readRows(d.db, "v", "ogl", "baza",
                                     [&](bounded_rows::Row&& r) { rows.push_back(std::move(r)); }),
              SQLITE_OK);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].headword, "бак");
    EXPECT_EQ(rows[0].entry, "x");
    EXPECT_FALSE(rows[1].headword);
    EXPECT_FALSE(rows[1].entry);
    EXPECT_EQ(rows[2].headword, "5");
    EXPECT_EQ(rows[2].entry, "1.5");
    EXPECT_EQ(rows[3].entry, std::string());
    EXPECT_TRUE(rows[4].headwordTooLong);
    EXPECT_FALSE(rows[4].entry);
    EXPECT_EQ(rows[4].headword->substr(0, 4), "бю");
    EXPECT_FALSE(rows[5].headwordTooLong);
    EXPECT_TRUE(rows[5].entryCut);
    // "z" and then two-byte letters: the limit falls inside one, which is left out whole.
    EXPECT_EQ(rows[5].entry->size(), std::size_t(store_sql::kMaxEntryBytes) - 1);
    EXPECT_EQ(rows[5].entry->substr(0, 3), "z\xD1\x8E");
    EXPECT_EQ(rows[6].headword, std::string("\xD0\xB1\x00", 3));
    EXPECT_EQ(rows[6].entry, std::string("\x00\xFF", 2));
    for (const bounded_rows::Row& r : rows) {
        if (r.entry) {
            EXPECT_LE(r.entry->size(), std::size_t(store_sql::kMaxEntryBytes));
        }
    }
}

// What cannot be read in pieces is left to the caller to refuse, as before.
TEST(BoundedRows, WhatCannotBeReadInPiecesIsLeftToTheCaller) {
    {
        Db d;
        d.exec("CREATE TABLE v(ogl TEXT PRIMARY KEY, baza TEXT) WITHOUT ROWID");
        d.exec("INSERT INTO v VALUES('бак', 'x')");
        EXPECT_EQ(bounded_rows::readRows(d.db, "v", "ogl", "baza", [](bounded_rows::Row&&) {}),
                  SQLITE_TOOBIG);
    }
    {
        Db d;
        d.exec("PRAGMA encoding = 'UTF-16le'");
        d.exec("CREATE TABLE v(ogl TEXT, baza TEXT)");
        d.exec("INSERT INTO v VALUES('бак', 'x')");
        EXPECT_EQ(bounded_rows::readRows(d.db, "v", "ogl", "baza", [](bounded_rows::Row&&) {}),
                  SQLITE_TOOBIG);
    }
}

} // namespace
