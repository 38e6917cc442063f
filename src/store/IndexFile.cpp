// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/IndexFile.h"

#include "store/ChooseVolume.h"
#include "store/StoreSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

// The locks a writer holds are waited for as long as the window's store waits for them.
constexpr int kBusyTimeoutMs = 2000;

// Far past any index this program writes: no reading of gigabytes on a file's word.
constexpr sqlite3_int64 kMostIndexBytes = sqlite3_int64(1) << 30;

std::string messageOf(FileError::Kind kind, const std::string& file, const std::string& reason) {
    const std::string quoted = "\"" + file + "\"";
    switch (kind) {
    case FileError::Kind::Missing: return "The dictionary file " + quoted + " does not exist";
    case FileError::Kind::Unreachable:
    case FileError::Kind::CannotOpen:
        return "The dictionary " + quoted + " cannot be opened: " + reason;
    case FileError::Kind::NotAFile: return quoted + " is " + reason + ", not a dictionary file";
    case FileError::Kind::Empty:
        return "The file " + quoted + " is empty, not a dictionary database";
    case FileError::Kind::NotADatabase:
        return "The file " + quoted + " is not a dictionary database";
    case FileError::Kind::Locked:
        return "The dictionary " + quoted +
               " is locked by another program; try again when it is done";
    case FileError::Kind::Damaged: return "The dictionary " + quoted + " is damaged: " + reason;
    case FileError::Kind::IndexDamaged:
        // An index read from no file (a blob in memory) is told by what is wrong with it alone.
        return file.empty() ? reason : "The dictionary " + quoted + " is damaged: " + reason;
    case FileError::Kind::CannotRead:
        return "The dictionary " + quoted + " cannot be read: " + reason;
    }
    return {};
}

// One statement, finalized when it goes.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        rc_ = sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr);
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return st_; }

private:
    sqlite3_stmt* st_ = nullptr;
    int rc_ = SQLITE_OK;
};

// One read transaction for the readings of an index: each row would otherwise take and give
// back the file's lock, and the rows could change between two readings. It is only ever read,
// so it ends by being rolled back.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db)
        : db_(db), rc_(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr)) {}
    ~ReadTransaction() {
        if (rc_ == SQLITE_OK)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    int rc() const { return rc_; }

private:
    sqlite3* db_;
    int rc_;
};

} // namespace

FileError::FileError(Kind kind, std::string file, std::string reason, int systemError)
    : std::runtime_error(messageOf(kind, file, reason)), kind_(kind), file_(std::move(file)),
      reason_(std::move(reason)), systemError_(systemError) {}

IndexFile::IndexFile(const std::string& path) : path_(path) {
    std::error_code ec;
    absolute_ = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec)
        absolute_ = path;
    const auto checkRegular = [&] {
        struct stat st {};
        if (::stat(absolute_.c_str(), &st) != 0) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR)
                throw FileError(FileError::Kind::Missing, path_, {});
            throw FileError(FileError::Kind::Unreachable, path_, std::strerror(error), error);
        }
        // Opening a pipe would wait for a writer, and a device is no dictionary.
        if (S_ISDIR(st.st_mode))
            throw FileError(FileError::Kind::NotAFile, path_, "a folder");
        if (S_ISFIFO(st.st_mode))
            throw FileError(FileError::Kind::NotAFile, path_, "a pipe");
        if (S_ISSOCK(st.st_mode))
            throw FileError(FileError::Kind::NotAFile, path_, "a socket");
        if (!S_ISREG(st.st_mode))
            throw FileError(FileError::Kind::NotAFile, path_, "a device");
        return st.st_size;
    };
    if (checkRegular() == 0)
        throw FileError(FileError::Kind::Empty, path_, {});
    const int rc = store_sql::openDictionary(absolute_, &db_);
    // A constructor that throws runs no destructor: the connection, even a failed one, is
    // closed here.
    try {
        if (rc != SQLITE_OK) {
            // The file may have been moved away, or replaced by what SQLite refuses to open.
            checkRegular();
            fail(rc);
        }
        if (const int guarded = store_sql::guardConnection(db_, kBusyTimeoutMs);
            guarded != SQLITE_OK)
            fail(guarded);
    } catch (...) {
        sqlite3_close_v2(db_);
        throw;
    }
    opened_ = checked_volumes::ofOpened(absolute_);
}

IndexFile::~IndexFile() {
    // The checks of a loading have read the indexes whole.
    if (mapped_)
        mapped_->releasePages();
    sqlite3_close_v2(db_);
}

FileError IndexFile::damaged(const std::string& what) const {
    return FileError(FileError::Kind::IndexDamaged, path_, what);
}

void IndexFile::fail(int rc) const {
    const std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
    case SQLITE_NOTADB: throw FileError(FileError::Kind::NotADatabase, path_, reason);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: throw FileError(FileError::Kind::Locked, path_, reason);
    case SQLITE_CORRUPT: throw FileError(FileError::Kind::Damaged, path_, reason);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: throw FileError(FileError::Kind::CannotOpen, path_, reason);
    default: throw FileError(FileError::Kind::CannotRead, path_, reason);
    }
}

std::shared_ptr<OwnedBytes> IndexFile::readWhole(const char* table) {
    // One read of the file for its thousands of rows: each would otherwise take and give back
    // the file's lock, and the rows could change between the listing and the reading.
    const ReadTransaction reading(db_);
    if (reading.rc() != SQLITE_OK)
        fail(reading.rc());

    {
        Statement has(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
        if (has.rc() != SQLITE_OK)
            fail(has.rc());
        sqlite3_bind_text(has.get(), 1, table, -1, SQLITE_STATIC);
        if (sqlite3_step(has.get()) != SQLITE_ROW)
            return nullptr;
    }
    std::string what(table);
    std::replace(what.begin(), what.end(), '_', ' ');
    const auto damagedRows = [&](const char* how) { return damaged("its " + what + " " + how); };

    // The index is kept in rows of a page each (an older file: in one row), joined in rowid
    // order. It is megabytes. As this program writes it, the rows are numbered from 1 and all of
    // the first one's size but the last: then its size is known from the ends of the table, and
    // one pass copies each row, which lies in one page of the file, into the memory that keeps
    // the whole.
    int rc = SQLITE_OK;
    const std::optional<store_sql::IndexRows> layout = store_sql::indexRows(db_, table, rc);
    if (rc != SQLITE_OK)
        fail(rc);
    if (layout && layout->rows >= 2 && layout->bytes() <= kMostIndexBytes) {
        Statement st(db_, "SELECT rowid, data FROM " + store_sql::quoteIdentifier(table) +
                              " ORDER BY rowid");
        if (st.rc() != SQLITE_OK)
            fail(st.rc());
        auto bytes = std::make_shared<OwnedBytes>(std::size_t(layout->bytes()));
        sqlite3_int64 at = 0;
        bool inRows = true;
        for (sqlite3_int64 expected = 1;; ++expected) {
            const int step = sqlite3_step(st.get());
            if (step == SQLITE_DONE) {
                inRows = at == layout->bytes();
                break;
            }
            if (step != SQLITE_ROW)
                fail(step);
            const sqlite3_int64 length = sqlite3_column_bytes(st.get(), 1);
            if (sqlite3_column_int64(st.get(), 0) != expected ||
                sqlite3_column_type(st.get(), 1) != SQLITE_BLOB ||
                length != (expected == layout->rows ? layout->last : layout->part) ||
                at + length > layout->bytes()) {
                inRows = false;
                break;
            }
            std::memcpy(bytes->writable() + at, sqlite3_column_blob(st.get(), 1),
                        std::size_t(length));
            at += length;
        }
        if (inRows)
            return bytes;
    }

    // Else each row is read straight into that memory, not through a copy of SQLite's (an older
    // file's one row of megabytes).
    Statement st(db_, "SELECT rowid, typeof(data), length(data) FROM " +
                          store_sql::quoteIdentifier(table) + " ORDER BY rowid");
    if (st.rc() != SQLITE_OK)
        fail(st.rc());
    std::vector<std::pair<sqlite3_int64, sqlite3_int64>> rows;
    sqlite3_int64 total = 0;
    for (;;) {
        const int step = sqlite3_step(st.get());
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            fail(step);
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        if (type == nullptr || std::string_view(type) != "blob")
            throw damagedRows("is no blob");
        const sqlite3_int64 length = sqlite3_column_int64(st.get(), 2);
        if (length < 0 || total + length > kMostIndexBytes)
            throw damagedRows("is too large");
        rows.emplace_back(sqlite3_column_int64(st.get(), 0), length);
        total += length;
    }
    // No rows, or rows of nothing: no index, as a file without the table.
    if (total == 0)
        return nullptr;
    auto bytes = std::make_shared<OwnedBytes>(std::size_t(total));
    sqlite3_int64 at = 0;
    for (const auto& [rowid, length] : rows) {
        sqlite3_blob* raw = nullptr;
        const int opened = sqlite3_blob_open(db_, "main", table, "data", rowid, 0, &raw);
        const std::unique_ptr<sqlite3_blob, int (*)(sqlite3_blob*)> blob(raw, sqlite3_blob_close);
        if (opened != SQLITE_OK)
            fail(opened);
        if (sqlite3_blob_bytes(blob.get()) != length)
            throw damagedRows("changed while it was read");
        const int read = sqlite3_blob_read(blob.get(), bytes->writable() + at, int(length), 0);
        if (read != SQLITE_OK)
            fail(read);
        at += length;
    }
    return bytes;
}

std::shared_ptr<const IndexBytes> IndexFile::map(const char* table) {
    // The file mapped is the one SQLite opened, not one renamed over its name since.
    const std::optional<store_sql::OpenedFile> opened = store_sql::openedFile();
    if (!opened_ || !opened)
        return nullptr;
    const ReadTransaction reading(db_);
    if (reading.rc() != SQLITE_OK)
        fail(reading.rc());
    int rc = SQLITE_OK;
    const std::optional<store_sql::IndexRows> layout = store_sql::indexRows(db_, table, rc);
    if (rc != SQLITE_OK)
        fail(rc);
    if (!layout || layout->rows < 2 || layout->part != sqlite3_int64(kIndexPart) ||
        layout->bytes() > kMostIndexBytes)
        return nullptr;
    sqlite3_int64 root = 0;
    {
        Statement st(db_, "SELECT rootpage FROM sqlite_schema WHERE type = 'table' AND name = ?1");
        if (st.rc() != SQLITE_OK)
            fail(st.rc());
        sqlite3_bind_text(st.get(), 1, table, -1, SQLITE_STATIC);
        if (sqlite3_step(st.get()) != SQLITE_ROW)
            return nullptr;
        root = sqlite3_column_int64(st.get(), 0);
    }
    if (root <= 0 || root > 0xFFFFFFFF)
        return nullptr;
    if (!mapped_) {
        const int fd = ::open(absolute_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && std::uint64_t(st.st_dev) == opened->device &&
            std::uint64_t(st.st_ino) == opened->inode)
            mapped_ = MappedFile::of(fd);
        ::close(fd);
        if (!mapped_)
            return nullptr;
    }
    // Each row alone in its page, as this program writes them: only the interior pages are read
    // now, and each leaf when its row is (a short run reads a few hundred of thousands).
    std::shared_ptr<const MappedIndexBytes> bytes;
    if (std::optional<std::vector<std::uint32_t>> pages =
            rowPages(mapped_->bytes(), std::uint32_t(root), std::uint64_t(layout->rows))) {
        bytes = std::make_shared<const MappedIndexBytes>(mapped_, std::move(*pages),
                                                         std::uint64_t(layout->bytes()));
    } else {
        const std::optional<std::vector<std::uint64_t>> offsets =
            rowOffsets(mapped_->bytes(), std::uint32_t(root), std::uint64_t(layout->rows),
                       std::uint64_t(layout->part), std::uint64_t(layout->last));
        if (!offsets)
            return nullptr;
        bytes = std::make_shared<const MappedIndexBytes>(mapped_, *offsets,
                                                         std::uint64_t(layout->bytes()));
    }
    // What the pages say the rows are, compared with what SQLite reads as the rows (a change
    // waiting in a journal, a page the walk took for another), once for the file as it is.
    // Remembered as "form_pages" for form_index: the record's names are short.
    std::string inPlace(table);
    if (inPlace.size() > 6 && inPlace.compare(inPlace.size() - 6, 6, "_index") == 0)
        inPlace.resize(inPlace.size() - 6);
    inPlace += "_pages";
    const bool same = checked_volumes::holds(opened_, absolute_, inPlace, [&] {
        Statement st(db_, "SELECT rowid, data FROM " + store_sql::quoteIdentifier(table) +
                              " ORDER BY rowid");
        if (st.rc() != SQLITE_OK)
            return false;
        std::uint64_t at = 0;
        std::string mine;
        for (sqlite3_int64 expected = 1;; ++expected) {
            const int step = sqlite3_step(st.get());
            if (step == SQLITE_DONE)
                return at == bytes->size();
            const auto length = std::size_t(sqlite3_column_bytes(st.get(), 1));
            if (step != SQLITE_ROW || sqlite3_column_int64(st.get(), 0) != expected ||
                length > bytes->size() - at)
                return false;
            const std::string_view theirs(
                static_cast<const char*>(sqlite3_column_blob(st.get(), 1)), length);
            // A leaf that holds no row where the interior pages say: not read in place.
            try {
                if (bytes->view(at, length, mine) != theirs)
                    return false;
            } catch (const Damaged&) {
                return false;
            }
            at += length;
        }
    });
    return same ? bytes : nullptr;
}

std::vector<std::string> IndexFile::headwords() {
    std::vector<std::string> words;
    Statement field(db_, store_sql::kField);
    if (field.rc() != SQLITE_OK)
        fail(field.rc());
    for (const std::string_view volume : kVolumeNames) {
        sqlite3_reset(field.get());
        sqlite3_bind_text(field.get(), 1, volume.data(), int(volume.size()), SQLITE_STATIC);
        sqlite3_bind_text(field.get(), 2, "ogl", -1, SQLITE_STATIC);
        if (sqlite3_step(field.get()) != SQLITE_ROW)
            continue;
        // A headword column of text, stored: the field the window reads the volume by.
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(field.get(), 0));
        const auto* declared = reinterpret_cast<const char*>(sqlite3_column_text(field.get(), 1));
        std::string type = declared ? declared : "";
        std::transform(type.begin(), type.end(), type.begin(),
                       [](unsigned char c) { return char(c >= 'a' && c <= 'z' ? c - 32 : c); });
        if (name == nullptr || !store_sql::kindOfUppercased(type).empty() ||
            store_sql::computedOnReading(sqlite3_column_int64(field.get(), 2)))
            continue;
        const std::string column = store_sql::quoteIdentifier(name);
        Statement st(db_, "SELECT " + column + " FROM main." + store_sql::quoteIdentifier(volume) +
                              " WHERE " + column + " IS NOT NULL");
        if (st.rc() != SQLITE_OK)
            continue;
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            // A headword past its limit is left out of its volume, and so out of the index.
            const int bytes = sqlite3_column_bytes(st.get(), 0);
            if (bytes > store_sql::kMaxHeadwordBytes)
                continue;
            words.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)),
                               std::size_t(bytes));
        }
    }
    return words;
}

} // namespace store
