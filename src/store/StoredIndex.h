// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/IndexBytes.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// The bytes of an index that the dictionary file keeps in the rows of a small table (the form
// index, the headword index: rows of kIndexPart bytes, joined in rowid order), read a row
// at a time as they are asked for, each row once, and then read in place. A short look-up
// touches a few dozen rows of an index of thousands; a run over a book, most of them, which it
// reads millions of times. The connection must outlive this and be used by one thread.
class StoredIndexBytes final : public IndexBytes {
public:
    // The index in table `table`; nothing when the file has no such table, or keeps the index in
    // rows of another layout (an older file's one row), which is then read whole. Throws
    // Damaged when the rows cannot be read.
    static std::shared_ptr<const StoredIndexBytes> open(sqlite3* db, const std::string& table);
    ~StoredIndexBytes() override;

    std::uint64_t size() const override { return size_; }
    void read(std::uint64_t at, std::size_t n, void* out) const override;

    // Every row, joined: what a check of the whole index reads. The rows are not kept for it.
    std::string all() const;

private:
    StoredIndexBytes() = default;
    // Row `i`'s bytes, read from the file the first time.
    const char* part(std::uint64_t i) const;
    std::string readPart(std::uint64_t i) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    std::uint64_t partSize_ = 0;
    std::uint64_t parts_ = 0;
    std::uint64_t size_ = 0;
    // The rows read so far, by number, and where each lies (null for one not read): the reads
    // within a row are reads in place (IndexBytes::setRows()).
    mutable std::vector<std::string> read_;
    std::unique_ptr<std::atomic<const char*>[]> rows_;
};

} // namespace store
