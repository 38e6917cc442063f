// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/FileIdentity.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

namespace lookup {

class SqliteStore;
class VolumeSnapshot;

// The volumes of one dictionary file that were opened before, kept in memory up to a limit,
// least recently used first out, with the one connection to the file that reads them. It
// serves a volume only while the file is the same file, unchanged (FileIdentity): every
// opening checks that first, and a file that is gone or differs empties the cache and drops
// the connection, so that the opening meets the file as it is now.
class VolumeCache {
public:
    // The limit when none is set: the whole number of MiB in the environment variable
    // TARVEL_VOLUME_CACHE_MB (0 keeps no volume), else `defaultMebibytes`. A value that is not
    // a decimal whole number up to kMaxMebibytes is warned of on standard error, once, and the
    // default holds.
    static int64_t defaultLimit(int64_t defaultMebibytes = kToolDefaultMebibytes);
    // The defaults: the tools look up many words of many volumes in one run; the window shows
    // one volume at a time and keeps a few for going back, beside its suggestion indexes, which
    // take their memory from the same limit (SpellingAssistant).
    static constexpr int64_t kToolDefaultMebibytes = 64;
    static constexpr int64_t kWindowDefaultMebibytes = 16;
    // The MiB a value of TARVEL_VOLUME_CACHE_MB gives: decimal digits only, at most
    // kMaxMebibytes; nothing for anything else (a sign, blanks, "0x", an empty text).
    static std::optional<int64_t> parseMebibytes(std::string_view value);
    static constexpr int64_t kMaxMebibytes = 1024 * 1024;

    explicit VolumeCache(int64_t limitBytes = defaultLimit());
    ~VolumeCache();
    VolumeCache(const VolumeCache&) = delete;
    VolumeCache& operator=(const VolumeCache&) = delete;

    // What the kept volumes may take: the limit set, less what is reserved (never below 0).
    int64_t limit() const { return std::max<int64_t>(0, limit_ - reserved_); }
    // Takes effect at once: volumes beyond the new limit are let go.
    void setLimit(int64_t bytes);
    // Memory the program holds beside the volumes out of the same budget (the suggestion
    // indexes, say): it replaces what was reserved before, and takes effect at once.
    void reserve(int64_t bytes);
    // The memory that the kept volumes hold, by VolumeSnapshot::memoryBytes().
    int64_t bytes() const { return bytes_; }
    int count() const { return static_cast<int>(entries_.size()); }
    // How many volumes were read from a file so far (each miss of the cache is one).
    int64_t reads() const { return reads_; }

    // The records of `volume` in the SQLite file `file`, from memory when they were read
    // before from the same, unchanged file, else read now. Throws lookup::Error, without the
    // table's prefix, as SqliteStore does; a failed reading keeps nothing and drops the
    // connection, so that the next opening connects anew. Messages name `shownAs` when given.
    std::shared_ptr<const VolumeSnapshot> open(const QString& file, const QString& volume,
                                               const QString& shownAs = QString());

    // Lets go of every volume and of the connection.
    void clear();

private:
    struct Entry {
        QString volume;
        std::shared_ptr<const VolumeSnapshot> snapshot;
    };
    void keep(const QString& volume, const std::shared_ptr<const VolumeSnapshot>& snapshot);
    void evictBeyond(int64_t bytes);

    int64_t limit_;
    int64_t reserved_ = 0;
    int64_t bytes_ = 0;
    int64_t reads_ = 0;
    std::list<Entry> entries_; // most recently used first
    QString file_;
    std::optional<FileIdentity> identity_; // of file_ when its volumes were read
    std::unique_ptr<SqliteStore> store_;
};

// A volume read ahead, on a thread of its own, while the program does other work: the first
// opening of that volume of that file, by any cache of the process, takes it instead of
// reading it, provided the file is still the same, unchanged. A reading that failed is
// forgotten, and the opening reads the volume itself, failing with its own message. At most
// one read-ahead is under way at a time; going out of scope, it waits for its thread and lets
// go of what no opening took.
class VolumeReadAhead {
public:
    VolumeReadAhead(QString file, QString volume, QString shownAs = QString());
    ~VolumeReadAhead();
    VolumeReadAhead(const VolumeReadAhead&) = delete;
    VolumeReadAhead& operator=(const VolumeReadAhead&) = delete;

    // Whether an opening has asked for it (and taken it, unless it failed or the file changed).
    bool asked() const;
    // Waits until the reading is over, so that the file is no longer being read.
    void wait();

private:
    friend class VolumeCache;
    struct Read {
        FileIdentity identity;
        std::unique_ptr<SqliteStore> store;
        std::shared_ptr<const VolumeSnapshot> snapshot;
    };
    // The volume read ahead for an opening of `volume` of `file` as it is now (`now`), its
    // messages naming `shownAs`, waited for; nothing when none was, when it failed, or when the
    // file has changed since.
    static std::optional<Read> take(const QString& file, const QString& volume,
                                    const QString& shownAs, const FileIdentity& now);

    QString file_;
    QString volume_;
    QString shownAs_;
    std::optional<Read> read_;
    bool taken_ = false;
    std::thread thread_;
};

} // namespace lookup
