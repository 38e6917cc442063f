// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/IndexFile.h"
#include "store/MappedIndex.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A dictionary file with an index table in rows as the writer stores them: rows of kIndexPart
// bytes numbered from 1, the last one shorter, beside a volume.
class IndexFileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/tarvel-mapped-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        dir_ = dir;
        path_ = dir_ + "/index.sqlite";
        std::mt19937 rng(11);
        index_.resize(7 * store::kIndexPart + 1234);
        for (char& c : index_)
            c = char(rng());
        write(path_, index_, false);
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    static void exec(sqlite3* db, const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
    }
    // The file at `path` with `index` in the rows of form_index; in WAL mode when `wal`, with the
    // connection left open in `*open` so that the log stays beside the file.
    static void write(const std::string& path, const std::string& index, bool wal,
                      sqlite3** open = nullptr) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        if (wal)
            exec(db, "PRAGMA journal_mode=WAL");
        exec(db, "CREATE TABLE a(ogl TEXT, baza TEXT)");
        exec(db, "INSERT INTO a VALUES('аист', 'аист, -а')");
        exec(db, "CREATE TABLE form_index(data BLOB NOT NULL)");
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db, "INSERT INTO form_index(data) VALUES(?1)", -1, &st, nullptr),
            SQLITE_OK);
        for (std::size_t at = 0; at < index.size(); at += store::kIndexPart) {
            const std::string part = index.substr(at, store::kIndexPart);
            sqlite3_bind_blob(st, 1, part.data(), int(part.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        if (open)
            *open = db;
        else
            sqlite3_close(db);
    }
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string all(const store::IndexBytes& bytes) {
        return bytes.text(0, std::size_t(bytes.size()));
    }
    // The page of the file where the table's b-tree begins.
    std::uint32_t rootPage() const {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'form_index'", -1,
                           &st, nullptr);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        const auto root = std::uint32_t(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return root;
    }
    std::uint64_t rows() const {
        return (index_.size() + store::kIndexPart - 1) / store::kIndexPart;
    }
    std::uint64_t last() const { return index_.size() - (rows() - 1) * store::kIndexPart; }

    std::string dir_;
    std::string path_;
    std::string index_;
};

TEST_F(IndexFileFixture, TheRowsAreReadWhereTheyLieAsSQLiteReadsThem) {
    store::IndexFile file(path_);
    const std::shared_ptr<const store::IndexBytes> mapped = file.map("form_index");
    ASSERT_NE(mapped, nullptr);
    EXPECT_FALSE(mapped->inMemory());
    EXPECT_EQ(mapped->size(), index_.size());
    EXPECT_EQ(all(*mapped), index_);
    EXPECT_EQ(all(*file.readWhole("form_index")), index_);
    // Reads within a row, across rows and at the end, in place or copied.
    std::string scratch;
    for (const std::uint64_t at : {std::uint64_t(0), store::kIndexPart - 2, store::kIndexPart,
                                   std::uint64_t(index_.size() - 4)}) {
        EXPECT_EQ(mapped->view(at, 4, scratch), std::string_view(index_).substr(at, 4)) << at;
        std::uint32_t w = 0;
        std::memcpy(&w, index_.data() + at, 4);
        EXPECT_EQ(mapped->word(at), w) << at;
    }
    // Nothing past the end, however the offset and length are made.
    for (const auto& [at, n] :
         std::vector<std::pair<std::uint64_t, std::size_t>>{{index_.size() - 3, 4},
                                                            {index_.size() + 1, 0},
                                                            {~std::uint64_t(0) - 1, 4},
                                                            {4, ~std::size_t(0) - 2}}) {
        std::string out(8, '\0');
        EXPECT_THROW(mapped->read(at, n, out.data()), store::Damaged) << at << " " << n;
        if (at > 4) {
            EXPECT_THROW(mapped->word(at), store::Damaged) << at;
        }
    }
    // A table the file lacks, or one of other rows, is not mapped.
    EXPECT_EQ(file.map("headword_index"), nullptr);
    EXPECT_EQ(file.map("a"), nullptr);
}

// Damage to the b-tree's pages: every reading either finds each row whole inside the file, as
// SQLite would, or refuses to map; it never reads outside the file (the sanitizer build checks
// "never").
TEST_F(IndexFileFixture, ADamagedBTreePageIsRefusedNotFollowed) {
    const std::string sound = contents(path_);
    const std::uint32_t root = rootPage();
    const std::uint64_t page = 4096;
    ASSERT_TRUE(store::rowOffsets(sound, root, rows(), store::kIndexPart, last()));
    const auto at = [&](std::uint32_t p, std::size_t offset) {
        return std::size_t((p - 1) * page + offset);
    };
    const struct {
        const char* what;
        std::size_t offset;
        std::string bytes;
    } cases[] = {
        {"not a table page", at(root, 0), "\x0A"},
        {"more cells than the page holds", at(root, 3), "\x7F\xFF"},
        {"a cell pointer past the page", at(root, 12), "\xFF\xF0"},
        {"a child past the file's end", at(root, 8), std::string("\x7F\xFF\xFF\xFF", 4)},
        {"a child that is the page itself", at(root, 8),
         std::string{char(root >> 24), char(root >> 16), char(root >> 8), char(root)}},
        {"a child that is no page", at(root, 8), std::string(4, '\0')},
        {"the file's header", 16, std::string("\x00\x07", 2)},
    };
    for (const auto& c : cases) {
        std::string damaged = sound;
        damaged.replace(c.offset, c.bytes.size(), c.bytes);
        EXPECT_FALSE(store::rowOffsets(damaged, root, rows(), store::kIndexPart, last())) << c.what;
    }
    // Rows other than the writer's: another count, another length of the last.
    EXPECT_FALSE(store::rowOffsets(sound, root, rows() + 1, store::kIndexPart, last()));
    EXPECT_FALSE(store::rowOffsets(sound, root, rows(), store::kIndexPart, last() + 1));
    EXPECT_FALSE(store::rowOffsets(sound, root + 1, rows(), store::kIndexPart, last()));
    EXPECT_FALSE(store::rowOffsets(sound, 1u << 30, rows(), store::kIndexPart, last()));
    // Each byte of the root page and of a leaf, flipped in turn.
    const auto leaf =
        store::rowOffsets(sound, root, rows(), store::kIndexPart, last())->front() / page + 1;
    for (const std::uint64_t p : {std::uint64_t(root), leaf})
        for (std::size_t i = 0; i < page; ++i) {
            std::string damaged = sound;
            damaged[at(std::uint32_t(p), i)] ^= char(0x5A);
            const auto offsets =
                store::rowOffsets(damaged, root, rows(), store::kIndexPart, last());
            if (!offsets)
                continue;
            for (std::size_t r = 0; r < offsets->size(); ++r)
                ASSERT_LE((*offsets)[r] + (r + 1 < offsets->size() ? store::kIndexPart : last()),
                          damaged.size());
        }
}

// The rows found as a run reads them: the leaves from the interior pages at the opening, each
// row in its leaf when it is first read. Where the damage leaves the interior pages readable, a
// row either lies whole inside the file, where the whole walk finds it, or its first read fails
// as a damaged index; never a read outside the file.
TEST_F(IndexFileFixture, ARowFoundInItsLeafWhenFirstReadIsTheRowTheWholeWalkFinds) {
    const std::string sound = contents(path_);
    const std::uint32_t root = rootPage();
    const std::uint64_t page = 4096;
    const auto pages = store::rowPages(sound, root, rows());
    const auto offsets = store::rowOffsets(sound, root, rows(), store::kIndexPart, last());
    ASSERT_TRUE(pages);
    ASSERT_TRUE(offsets);
    ASSERT_EQ(pages->size(), rows());
    const auto length = [&](std::uint64_t r) {
        return r + 1 < rows() ? store::kIndexPart : last();
    };
    for (std::uint64_t r = 0; r < rows(); ++r)
        EXPECT_EQ(store::rowInPage(sound, (*pages)[r], r + 1, length(r)), (*offsets)[r]) << r;
    // Another row's number, another length, the root for a leaf, no page at all.
    EXPECT_FALSE(store::rowInPage(sound, (*pages)[1], 1, length(1)));
    EXPECT_FALSE(store::rowInPage(sound, (*pages)[0], 1, length(0) + 1));
    EXPECT_FALSE(store::rowInPage(sound, root, 1, length(0)));
    EXPECT_FALSE(store::rowInPage(sound, 0, 1, length(0)));
    EXPECT_FALSE(store::rowInPage(sound, 1u << 30, 1, length(0)));
    EXPECT_FALSE(store::rowPages(sound, root, rows() + 1));

    // Each byte of the root page and of a leaf flipped in turn.
    const std::uint64_t leaf = (*pages)[2];
    for (const std::uint64_t p : {std::uint64_t(root), leaf})
        for (std::size_t i = 0; i < page; ++i) {
            std::string damaged = sound;
            damaged[std::size_t((p - 1) * page + i)] ^= char(0x5A);
            const auto found = store::rowPages(damaged, root, rows());
            if (!found)
                continue;
            for (std::uint64_t r = 0; r < found->size(); ++r) {
                if (const auto at = store::rowInPage(damaged, (*found)[r], r + 1, length(r))) {
                    ASSERT_LE(*at + length(r), damaged.size());
                }
            }
        }

    // A leaf damaged after the opening (the file as an earlier run found it): its row's read
    // fails as a damaged index, the other rows read as they are.
    std::string damaged = sound;
    damaged[std::size_t((leaf - 1) * page)] = '\x0A';
    const std::string copy = dir_ + "/damaged.sqlite";
    std::ofstream(copy, std::ios::binary) << damaged;
    const int fd = ::open(copy.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const store::MappedIndexBytes bytes(store::MappedFile::of(fd), *pages, index_.size());
    ::close(fd);
    std::string out(4, '\0');
    EXPECT_THROW(bytes.read(2 * store::kIndexPart, 4, out.data()), store::Damaged);
    EXPECT_THROW(bytes.word(2 * store::kIndexPart + 8), store::Damaged);
    EXPECT_EQ(bytes.text(store::kIndexPart, 8), index_.substr(store::kIndexPart, 8));
}

// A row that SQLite reads elsewhere than where the pages say (here: changed in the log beside
// the file, which the file's own pages do not hold yet) is not read in place: the index is read
// as SQLite reads it.
TEST_F(IndexFileFixture, ARowNotWhereThePagesSayIsReadAsSQLiteReadsIt) {
    const std::string path = dir_ + "/logged.sqlite";
    sqlite3* writer = nullptr;
    write(path, index_, true, &writer);
    exec(writer, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_db_config(writer, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string changed = index_;
    changed.replace(store::kIndexPart, 4, "ROW2");
    exec(writer, "PRAGMA wal_autocheckpoint=0");
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(writer, "UPDATE form_index SET data = ?1 WHERE rowid = 2", -1, &st,
                                 nullptr),
              SQLITE_OK);
    const std::string row = changed.substr(store::kIndexPart, store::kIndexPart);
    sqlite3_bind_blob(st, 1, row.data(), int(row.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    {
        store::IndexFile file(path);
        EXPECT_EQ(file.map("form_index"), nullptr);
        EXPECT_EQ(all(*file.readWhole("form_index")), changed);
    }
    sqlite3_close(writer);
}

// The file cut short while it is mapped: the pages past its new end read as zeros, the
// mapping says it was cut, and nothing faults.
TEST_F(IndexFileFixture, AFileCutShortAfterMappingReadsZerosAndDoesNotFault) {
    std::shared_ptr<const store::IndexBytes> mapped;
    {
        store::IndexFile file(path_);
        mapped = file.map("form_index");
    }
    ASSERT_NE(mapped, nullptr);
    const auto& rows = dynamic_cast<const store::MappedIndexBytes&>(*mapped);
    mapped->releasePages();
    ASSERT_EQ(::truncate(path_.c_str(), 4096), 0);
    const std::string read = all(*mapped);
    ASSERT_EQ(read.size(), index_.size());
    EXPECT_EQ(read, std::string(index_.size(), '\0'));
    EXPECT_TRUE(rows.file().cut());
    // A file of nothing is not mapped at all.
    ASSERT_EQ(::truncate(path_.c_str(), 0), 0);
    const int fd = ::open(path_.c_str(), O_RDONLY);
    EXPECT_EQ(store::MappedFile::of(fd), nullptr);
    ::close(fd);
}

} // namespace
