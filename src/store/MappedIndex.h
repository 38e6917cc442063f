// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/IndexBytes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The word indexes read where they lie in the dictionary file, mapped read-only and shared: the
// pages are the system's cache of the file, not memory of the program's own, and a look-up
// reads the few it needs. The index rows lie one in a page of the file (store/IndexBytes.h,
// kIndexPart); where each lies is found by walking the table's b-tree pages, every number read
// there checked against the page and the file, and the whole is compared once with SQLite's
// own reading of the rows before it is trusted.
namespace store {

// A whole file mapped read-only. A file cut short while it is mapped would make a read of a
// page past its new end fault (SIGBUS) and end the program: such a page is replaced by a page
// of zeros instead, and cut() tells that it happened. What the zeros read as is checked as any
// damaged index is: a read stays inside the index, a look-up finds nothing or fails.
class MappedFile {
public:
    // The file open as `fd` (which may be closed afterwards), when it is a regular file of at
    // least one byte that can be mapped; else null.
    static std::shared_ptr<const MappedFile> of(int fd);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {data_, size_}; }
    // Whether a page of the mapping was found past the file's end and replaced by zeros.
    bool cut() const;
    // Gives back the pages read so far (they stay in the system's cache of the file): a check
    // that reads the whole leaves only what is read afterwards resident.
    void releasePages() const;

private:
    MappedFile(const char* data, std::size_t size, int slot)
        : data_(data), size_(size), slot_(slot) {}
    const char* data_;
    std::size_t size_;
    int slot_; // its entry among the guarded mappings
};

// Where the rows of an index table lie in the file: the offset of each row's bytes, for rows
// numbered 1 to `rows` in order, each `part` bytes long but the last, `last` bytes long, each
// stored whole in its page (no overflow pages). Nothing when the b-tree rooted at page
// `rootPage` holds anything else or any number in it does not fit: the rows are then read by
// SQLite.
std::optional<std::vector<std::uint64_t>> rowOffsets(std::string_view file, std::uint32_t rootPage,
                                                     std::uint64_t rows, std::uint64_t part,
                                                     std::uint64_t last);

// The leaf page of each row of the same table, for rows numbered 1 to `rows`, one a leaf, read
// from the b-tree's interior pages alone: the leaves, megabytes of an index of thousands of rows,
// are left unread until a row is asked for (rowInPage()). Nothing when the interior pages hold
// anything else, any number in them does not fit, or the leaves are not one a row.
std::optional<std::vector<std::uint32_t>> rowPages(std::string_view file, std::uint32_t rootPage,
                                                   std::uint64_t rows);

// The offset of the bytes of row `rowid`, `length` bytes long, when leaf page `page` holds that
// row alone, whole, as rowOffsets() reads it; else nothing.
std::optional<std::uint64_t> rowInPage(std::string_view file, std::uint32_t page,
                                       std::uint64_t rowid, std::uint64_t length);

// The bytes of an index whose rows lie in a mapped file, each row read in place.
class MappedIndexBytes final : public IndexBytes {
public:
    // Rows of kIndexPart bytes at `offsets` in `file` (rowOffsets()), `size` bytes in all.
    MappedIndexBytes(std::shared_ptr<const MappedFile> file,
                     const std::vector<std::uint64_t>& offsets, std::uint64_t size);
    // Rows of kIndexPart bytes each alone in its leaf page (rowPages()), `size` bytes in all:
    // each found in its page the first time it is read, and a row not there throws Damaged.
    MappedIndexBytes(std::shared_ptr<const MappedFile> file, std::vector<std::uint32_t> pages,
                     std::uint64_t size);
    std::uint64_t size() const override { return size_; }
    void read(std::uint64_t at, std::size_t n, void* out) const override;
    void releasePages() const override { file_->releasePages(); }
    const MappedFile& file() const { return *file_; }

private:
    // Row `i`'s bytes, found in its page the first time.
    const char* row(std::uint64_t i) const;

    std::shared_ptr<const MappedFile> file_;
    std::vector<std::uint32_t> pages_; // each row's leaf, where the rows are found on demand
    std::unique_ptr<std::atomic<const char*>[]> rows_;
    std::uint64_t count_ = 0;
    std::uint64_t size_ = 0;
};

} // namespace store
