// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/IndexFile.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A dictionary file made by these statements, in a folder of its own.
class File {
public:
    explicit File(const std::vector<std::string>& statements) {
        char dir[] = "/tmp/tarvel-index-file-XXXXXX";
        if (::mkdtemp(dir) == nullptr)
            throw std::runtime_error("no temporary folder");
        dir_ = dir;
        path_ = dir_ + "/spelling.sqlite";
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        for (const std::string& sql : statements)
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << sql << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    ~File() { std::system(("rm -rf '" + dir_ + "'").c_str()); }
    const std::string& path() const { return path_; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::string path_;
};

std::string all(const store::IndexBytes& bytes) {
    return bytes.text(0, std::size_t(bytes.size()));
}

// A word index is its rows joined in rowid order, however they lie: as this program writes
// them (rows of one size, the last shorter), in one row, with a gap or of other sizes; rows that
// are no blobs are a damaged file, and a table of no rows or of empty rows no index.
TEST(IndexFile, JoinsTheRowsOfAnIndexInRowidOrder) {
    const struct {
        const char* name;
        std::vector<std::string> rows; // "rowid, data" of each row
        const char* joined;            // nullptr: an error
    } cases[] = {
        {"as written", {"1, x'41424344'", "2, x'45464748'", "3, x'494A'"}, "ABCDEFGHIJ"},
        {"in another order", {"2, x'4344'", "3, x'45'", "1, x'4142'"}, "ABCDE"},
        {"one row", {"1, x'414243'"}, "ABC"},
        {"a gap", {"1, x'4142'", "2, x'4344'", "5, x'45'"}, "ABCDE"},
        {"from 2", {"2, x'4142'", "3, x'43'"}, "ABC"},
        {"sizes that differ", {"1, x'41'", "2, x'424344'", "3, x'45'"}, "ABCDE"},
        {"a last row longer", {"1, x'4142'", "2, x'434445'"}, "ABCDE"},
        {"a row of text", {"1, x'4142'", "2, 'CD'", "3, x'45'"}, nullptr},
        {"no rows", {}, ""},
        {"empty rows", {"1, x''", "2, x''"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> statements{"CREATE TABLE a(ogl TEXT)",
                                            "CREATE TABLE form_index(data BLOB NOT NULL)"};
        for (const std::string& row : c.rows)
            statements.push_back("INSERT INTO form_index(rowid, data) VALUES(" + row + ")");
        const File file(statements);
        store::IndexFile index(file.path());
        // Rows of other sizes than the writer's are never read in place.
        EXPECT_EQ(index.map("form_index"), nullptr);
        if (!c.joined) {
            try {
                index.readWhole("form_index");
                ADD_FAILURE() << "rows that are no blobs were read";
            } catch (const store::FileError& e) {
                EXPECT_EQ(e.kind(), store::FileError::Kind::IndexDamaged);
                EXPECT_EQ(std::string(e.what()), "The dictionary \"" + file.path() +
                                                     "\" is damaged: its form index is no blob");
            }
            continue;
        }
        const std::shared_ptr<store::OwnedBytes> bytes = index.readWhole("form_index");
        EXPECT_EQ(bytes ? all(*bytes) : std::string(), c.joined);
        EXPECT_EQ(bytes == nullptr, std::string(c.joined).empty());
    }
    const File none({"CREATE TABLE a(ogl TEXT)"});
    EXPECT_EQ(store::IndexFile(none.path()).readWhole("form_index"), nullptr);
}

// The headwords of every volume that can be read, for a file without a headword index.
TEST(IndexFile, ReadsTheHeadwordsOfEveryVolumeThatCanBeRead) {
    const File file({"CREATE TABLE a(ogl TEXT, baza TEXT)",
                     "INSERT INTO a VALUES('абажур', ''), ('аббат', ''), (NULL, 'null headword')",
                     "CREATE TABLE ya(OGL TEXT)", "INSERT INTO ya VALUES('яблоко')",
                     "CREATE TABLE b(baza TEXT)", // no headword field: passed over
                     "INSERT INTO b VALUES('без')",
                     "CREATE TABLE v(ogl INTEGER)", // not a text field: passed over
                     "INSERT INTO v VALUES(7)", "CREATE TABLE other(ogl TEXT)",
                     "INSERT INTO other VALUES('чужой')"});
    std::vector<std::string> words = store::IndexFile(file.path()).headwords();
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"абажур", "аббат", "яблоко"}));
}

// A file that cannot be read fails with the kind of its failure and its name as given.
TEST(IndexFile, AFileThatCannotBeReadFailsWithItsKind) {
    using Kind = store::FileError::Kind;
    const File file({"CREATE TABLE a(ogl TEXT)"});
    const std::string empty = file.dir() + "/empty.sqlite";
    const std::string text = file.dir() + "/text.sqlite";
    const std::string pipe = file.dir() + "/pipe";
    ASSERT_EQ(std::system(("touch '" + empty + "'").c_str()), 0);
    ASSERT_EQ(std::system(("printf 'no database at all, only text that is long enough to be "
                           "read as a header of a database file' > '" +
                           text + "'")
                              .c_str()),
              0);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        Kind kind;
        std::string message;
    } cases[] = {
        {file.dir() + "/none.sqlite", Kind::Missing,
         "The dictionary file \"" + file.dir() + "/none.sqlite\" does not exist"},
        {file.dir(), Kind::NotAFile, "\"" + file.dir() + "\" is a folder, not a dictionary file"},
        {pipe, Kind::NotAFile, "\"" + pipe + "\" is a pipe, not a dictionary file"},
        {empty, Kind::Empty, "The file \"" + empty + "\" is empty, not a dictionary database"},
        {text, Kind::NotADatabase, "The file \"" + text + "\" is not a dictionary database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            store::IndexFile opened(c.path);
            opened.readWhole("form_index");
            ADD_FAILURE() << "read";
        } catch (const store::FileError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.file(), c.path);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

} // namespace
