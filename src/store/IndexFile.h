// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/CheckedVolumes.h"
#include "store/IndexBytes.h"
#include "store/MappedIndex.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace store {

// Why a dictionary file, or an index in it, cannot be read. The kind says which message it is,
// `file` and `reason` what the message names; what() is the message in English, and the window
// words it in the user's language from the kind (model/FileErrors.h).
class FileError : public std::runtime_error {
public:
    enum class Kind {
        Missing,      // "The dictionary file "%1" does not exist"
        Unreachable,  // "The dictionary "%1" cannot be opened: %2" (the system's reason)
        NotAFile,     // ""%1" is %2, not a dictionary file": "a folder", "a pipe", ...
        Empty,        // "The file "%1" is empty, not a dictionary database"
        NotADatabase, // "The file "%1" is not a dictionary database"
        Locked,       // "The dictionary "%1" is locked by another program; ..."
        Damaged,      // "The dictionary "%1" is damaged: %2" (SQLite's reason)
        IndexDamaged, // the same, %2 what is wrong with an index; "%2" alone with no file
        CannotOpen,   // "The dictionary "%1" cannot be opened: %2"
        CannotRead,   // "The dictionary "%1" cannot be read: %2"
    };
    FileError(Kind kind, std::string file, std::string reason, int systemError = 0);

    Kind kind() const { return kind_; }
    const std::string& file() const { return file_; }
    const std::string& reason() const { return reason_; }
    // The errno of Unreachable.
    int systemError() const { return systemError_; }

private:
    Kind kind_;
    std::string file_;
    std::string reason_;
    int systemError_ = 0;
};

// A dictionary file opened read-only for its word indexes: the indexes' rows read whole, the
// headwords of every volume for a file without a headword index. It creates nothing beside the
// file, as the window's store does not. Used by one thread.
class IndexFile {
public:
    // Opens the file at `path` (UTF-8). Throws FileError.
    explicit IndexFile(const std::string& path);
    ~IndexFile();
    IndexFile(const IndexFile&) = delete;
    IndexFile& operator=(const IndexFile&) = delete;

    // The bytes of the index kept in the rows of table `table`, joined in rowid order, in
    // memory of their own; null when the file has no such table or its rows hold nothing.
    // Throws FileError.
    std::shared_ptr<OwnedBytes> readWhole(const char* table);

    // The same index read where it lies in the file (store/MappedIndex.h), when its rows lie as
    // this program writes them and match SQLite's reading of them (compared once for the file
    // as it is, and remembered); null otherwise, and then it is read whole. Throws FileError.
    std::shared_ptr<const IndexBytes> map(const char* table);

    // The headword of every row of every volume the file has, volume by volume in the order of
    // kVolumeNames; a volume that cannot be read is passed over.
    std::vector<std::string> headwords();

    // Runs `check` on the index `table` of this file unless a run before found it whole for
    // the file as it is now (store/CheckedVolumes.h); an index found whole is remembered.
    // Damaged that `check` throws comes out as FileError naming the file; anything else goes
    // through.
    template <typename Check> void checkOnce(const char* table, Check&& check) const {
        try {
            checked_volumes::holds(opened_, absolute_, table, [&] {
                check();
                return true;
            });
        } catch (const Damaged& e) {
            throw damaged(e.what);
        }
    }

    // FileError::Kind::IndexDamaged for this file.
    FileError damaged(const std::string& what) const;

private:
    [[noreturn]] void fail(int rc) const;

    std::string path_;
    std::string absolute_;
    std::optional<lookup::FileIdentity> opened_;
    sqlite3* db_ = nullptr;
    std::shared_ptr<const MappedFile> mapped_; // the file SQLite opened, once map() asked
};

} // namespace store
