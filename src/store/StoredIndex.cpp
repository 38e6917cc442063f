// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StoredIndex.h"

#include "store/StoreSql.h"

#include <sqlite3.h>

#include <cstring>

namespace store {

namespace {

constexpr const char* kUnreadable = "its index cannot be read";

// The bytes of the file, from its header: what the rows of any table in it can hold at most.
std::int64_t fileBytes(sqlite3* db) {
    std::int64_t bytes = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT page_count * page_size FROM pragma_page_count(), "
                           "pragma_page_size()",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        bytes = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return bytes;
}

} // namespace

std::shared_ptr<const StoredIndexBytes> StoredIndexBytes::open(sqlite3* db,
                                                               const std::string& table) {
    int rc = SQLITE_OK;
    const std::optional<store_sql::IndexRows> rows = store_sql::indexRows(db, table, rc);
    if (rc != SQLITE_OK)
        throw Damaged{kUnreadable};
    // Read in place a row at a time: rows no longer than the pages they are kept in.
    if (!rows || rows->part > sqlite3_int64(kIndexPart))
        return nullptr;
    // Rows that claim more bytes than the file holds are not all there (a gap in the row
    // numbers): the index cannot be read whole, and its rows are not made room for.
    const std::int64_t most = fileBytes(db);
    if (most < 0 || rows->rows > most / rows->part)
        throw Damaged{kUnreadable};
    auto bytes = std::shared_ptr<StoredIndexBytes>(new StoredIndexBytes());
    bytes->db_ = db;
    bytes->partSize_ = std::uint64_t(rows->part);
    bytes->parts_ = std::uint64_t(rows->rows);
    bytes->size_ = std::uint64_t(rows->bytes());
    const std::string select =
        "SELECT data FROM " + store_sql::quoteIdentifier(table) + " WHERE rowid = ?1";
    if (sqlite3_prepare_v2(db, select.c_str(), -1, &bytes->select_, nullptr) != SQLITE_OK)
        throw Damaged{kUnreadable};
    bytes->read_.resize(bytes->parts_);
    bytes->rows_ = std::make_unique<std::atomic<const char*>[]>(bytes->parts_);
    // Rows of the layout the in-place reads know are read there once they are read at all.
    if (bytes->partSize_ == kIndexPart)
        bytes->setRows(bytes->rows_.get(), bytes->size_);
    return bytes;
}

StoredIndexBytes::~StoredIndexBytes() {
    sqlite3_finalize(select_);
}

std::string StoredIndexBytes::readPart(std::uint64_t i) const {
    sqlite3_bind_int64(select_, 1, sqlite3_int64(i + 1));
    const int rc = sqlite3_step(select_);
    std::string data;
    const bool blob = rc == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_BLOB;
    if (blob)
        data.assign(static_cast<const char*>(sqlite3_column_blob(select_, 0)),
                    std::size_t(sqlite3_column_bytes(select_, 0)));
    sqlite3_reset(select_);
    // Every row but the last has the size of the first: a row that does not is no part of it.
    const std::uint64_t expected = i + 1 < parts_ ? partSize_ : size_ - partSize_ * (parts_ - 1);
    if (!blob || data.size() != expected)
        throw Damaged{kUnreadable};
    return data;
}

const char* StoredIndexBytes::part(std::uint64_t i) const {
    if (const char* kept = rows_[i].load(std::memory_order_relaxed))
        return kept;
    read_[i] = readPart(i);
    rows_[i].store(read_[i].data(), std::memory_order_relaxed);
    return read_[i].data();
}

void StoredIndexBytes::read(std::uint64_t at, std::size_t n, void* out) const {
    if (at > size_ || n > size_ - at)
        throw Damaged{"an index is cut short"};
    auto* to = static_cast<char*>(out);
    while (n > 0) {
        const std::uint64_t i = at / partSize_;
        const std::uint64_t offset = at % partSize_;
        const std::uint64_t partEnd = i + 1 < parts_ ? partSize_ : size_ - partSize_ * i;
        const std::size_t take = std::min<std::size_t>(n, partEnd - offset);
        std::memcpy(to, part(i) + offset, take);
        to += take;
        at += take;
        n -= take;
    }
}

std::string StoredIndexBytes::all() const {
    std::string whole;
    whole.reserve(size_);
    for (std::uint64_t i = 0; i < parts_; ++i)
        whole += rows_[i].load(std::memory_order_relaxed) ? std::string_view(read_[i])
                                                          : std::string_view(readPart(i));
    return whole;
}

} // namespace store
