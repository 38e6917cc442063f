// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StoreSql.h"

#include <sqlite3.h>

#ifndef _WIN32
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace store_sql {
namespace {

#ifndef _WIN32
using SystemOpen = int (*)(const char*, int, int);
SystemOpen systemOpen = nullptr;

// The two devices SQLite itself opens: /dev/urandom for its randomness, /dev/null in place of a
// closed standard descriptor.
bool ownDevice(const char* path, const struct stat& st) {
    if (!S_ISCHR(st.st_mode) || major(st.st_rdev) != 1)
        return false;
    return (std::strcmp(path, "/dev/urandom") == 0 && minor(st.st_rdev) == 9) ||
           (std::strcmp(path, "/dev/null") == 0 && minor(st.st_rdev) == 3);
}

// SQLite's every opening of a file: a look at a name and the opening of what it names are one
// step here, so no rename in between makes SQLite read a pipe, which would wait for a writer
// for ever, or a device. O_NONBLOCK makes the opening of a pipe itself return at once.
// While openReadOnly() opens a connection, the first regular file opened is its database.
thread_local bool capturing = false;
thread_local std::optional<OpenedFile> captured;

int openOnlyFiles(const char* path, int flags, int mode) {
    const int fd = systemOpen(path, flags | O_NONBLOCK, mode);
    if (fd < 0)
        return fd;
    struct stat st {};
    if (::fstat(fd, &st) == 0 &&
        (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || ownDevice(path, st))) {
        if (capturing && !captured && S_ISREG(st.st_mode))
            captured = OpenedFile{uint64_t(st.st_dev), uint64_t(st.st_ino)};
        if (!(flags & O_NONBLOCK))
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    ::close(fd);
    errno = ENXIO;
    return -1;
}

// Once for the process, before its first connection: SQLite's table of system calls is shared
// by all its connections and may not change while one uses it.
bool installOpenOnlyFiles() {
    sqlite3_initialize();
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall)
        return false;
    systemOpen = reinterpret_cast<SystemOpen>(vfs->xGetSystemCall(vfs, "open"));
    return systemOpen &&
           vfs->xSetSystemCall(vfs, "open",
                               reinterpret_cast<sqlite3_syscall_ptr>(&openOnlyFiles)) == SQLITE_OK;
}
#endif

} // namespace

int openReadOnly(std::string_view path, std::string_view options, sqlite3** db) {
    // The path percent-encoded as a URI's path: all but the unreserved characters and "/".
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    uri += '?';
    uri += options;
#ifndef _WIN32
    static const bool guarded = installOpenOnlyFiles();
    if (!guarded) {
        *db = nullptr;
        return SQLITE_CANTOPEN;
    }
#endif
#ifndef _WIN32
    captured.reset();
    capturing = true;
#endif
    const int rc = sqlite3_open_v2(
        uri.c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
#ifndef _WIN32
    capturing = false;
#endif
    return rc;
}

int openDictionary(std::string_view path, sqlite3** db) {
#ifndef _WIN32
    const std::string file(path);
    // Without waiting: a pipe swapped in for the file since the look at it has no writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    char head[20] = {};
    struct stat st {};
    const bool read = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      ::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head);
    if (fd >= 0)
        ::close(fd);
    // Version bytes 2 at offsets 18 and 19: WAL mode.
    if (read && head[18] == 2 && head[19] == 2) {
        struct stat log {};
        if (::stat((file + "-wal").c_str(), &log) != 0 || log.st_size == 0)
            return openReadOnly(path, "mode=ro&immutable=1", db);
        if (::access((file + "-shm").c_str(), F_OK) != 0) {
            const int rc = openReadOnly(path, "mode=ro&vfs=unix-none", db);
            if (rc != SQLITE_OK)
                return rc;
            // Set before the first reading: the log's index is then kept in the connection's
            // memory, never in a "-shm" file.
            return sqlite3_exec(*db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
        }
    }
#endif
    return openReadOnly(path, "mode=ro", db);
}

std::optional<OpenedFile> openedFile() {
#ifdef _WIN32
    return std::nullopt;
#else
    return captured;
#endif
}

int guardConnection(sqlite3* db, int busyTimeoutMs) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    if (const int rc = sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
        return rc;
    // A volume is read in one pass into memory: SQLite's page cache would only add its size
    // to the peak memory of every opening.
    return sqlite3_exec(db, "PRAGMA cache_size = -64", nullptr, nullptr, nullptr);
}

void limitValues(sqlite3* db) {
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxEntryBytes);
}

std::optional<IndexRows> indexRows(sqlite3* db, std::string_view table, int& rc) {
    rc = SQLITE_OK;
    const std::string name = quoteIdentifier(table);
    const std::string ends =
        "SELECT (SELECT min(rowid) FROM " + name + "), (SELECT max(rowid) FROM " + name +
        "), (SELECT length(data) FROM " + name + " WHERE rowid = 1), (SELECT length(data) FROM " +
        name + " WHERE rowid = (SELECT max(rowid) FROM " + name + ")), (SELECT typeof(data) FROM " +
        name + " WHERE rowid = 1)";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ends.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return std::nullopt; // no such table, or no column `data`
    }
    std::optional<IndexRows> out;
    const int step = sqlite3_step(st);
    if (step != SQLITE_ROW) {
        rc = step;
    } else if (sqlite3_column_type(st, 0) != SQLITE_NULL && sqlite3_column_int64(st, 0) == 1) {
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
        const IndexRows r{sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2),
                          sqlite3_column_int64(st, 3)};
        if (kind && std::string_view(kind) == "blob" && r.rows >= 1 && r.part > 0 && r.last > 0 &&
            r.last <= r.part)
            out = r;
    }
    sqlite3_finalize(st);
    return out;
}

std::string quoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string_view kindOfUppercased(std::string_view t) {
    const auto has = [t](std::string_view part) { return t.find(part) != t.npos; };
    if (t.empty() || has("CHAR") || has("CLOB") || has("TEXT") || has("MEMO") || has("STRING"))
        return {};
    if (has("INT"))
        return has("BIGINT") ? "LargeInt" : "Integer";
    if (has("BLOB") || has("BINARY"))
        return "Blob";
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return "Float";
    if (has("BOOL"))
        return "Boolean";
    if (has("DATE") || has("TIME"))
        return "DateTime";
    return "BCD";
}

std::string readVolume(std::string_view headwordColumn, std::string_view entryColumn,
                       std::string_view volume) {
    // NOT INDEXED: a covering index on the two columns would otherwise give its own order.
    return "SELECT " + quoteIdentifier(headwordColumn) + ", " + quoteIdentifier(entryColumn) +
           " FROM main." + quoteIdentifier(volume) + " NOT INDEXED";
}

namespace {

std::string keyIndex(std::string_view volume) {
    return quoteIdentifier(std::string(volume) + " key");
}

// A volume read through its key index.
std::string byKey(std::string_view volume) {
    return " FROM main." + quoteIdentifier(volume) + " INDEXED BY " + keyIndex(volume);
}

} // namespace

std::string keyedFind(std::string_view headwordColumn, std::string_view entryColumn,
                      std::string_view volume, std::string_view rowidName) {
    const std::string table = quoteIdentifier(volume);
    const std::string index = keyIndex(volume);
    return "SELECT " + quoteIdentifier(headwordColumn) + ", " + quoteIdentifier(entryColumn) +
           ", key, " + std::string(rowidName) + " FROM main." + table + " INDEXED BY " + index +
           " WHERE key = (SELECT key FROM main." + table + " INDEXED BY " + index +
           " WHERE key >= ?1 ORDER BY key LIMIT 1)";
}

std::string keyedRows(std::string_view headwordColumn, std::string_view entryColumn,
                      std::string_view volume, std::string_view rowidName) {
    return "SELECT " + quoteIdentifier(headwordColumn) + ", " + quoteIdentifier(entryColumn) +
           ", key, " + std::string(rowidName) + " FROM main." + quoteIdentifier(volume) +
           " NOT INDEXED";
}

std::string keyedWindow(std::string_view volume, std::string_view rowidName) {
    const std::string rowid(rowidName);
    return "SELECT key, " + rowid + byKey(volume) + " ORDER BY key, " + rowid +
           " LIMIT ?2 OFFSET ?1";
}

std::string keyedRun(std::string_view headwordColumn, std::string_view volume,
                     std::string_view rowidName) {
    const std::string rowid(rowidName);
    return "SELECT " + quoteIdentifier(headwordColumn) + ", " + rowid + byKey(volume) +
           " WHERE key = ?1 ORDER BY " + rowid;
}

std::string keyedRunBefore(std::string_view volume, std::string_view rowidName) {
    return "SELECT count(*)" + byKey(volume) + " WHERE key = ?1 AND " + std::string(rowidName) +
           " < ?2";
}

std::string keysBelow(std::string_view volume) {
    return "SELECT count(*)" + byKey(volume) + " WHERE key < ?1";
}

std::string nullKeys(std::string_view volume) {
    return "SELECT count(*)" + byKey(volume) + " WHERE key IS NULL";
}

std::string keyFrom(std::string_view volume) {
    return "SELECT key" + byKey(volume) + " WHERE key >= ?1 ORDER BY key LIMIT 1";
}

std::string indexEntries(std::string_view volume, std::string_view rowidName) {
    return "SELECT key, " + std::string(rowidName) + " FROM main." + quoteIdentifier(volume) +
           " INDEXED BY " + keyIndex(volume);
}

uint64_t entryHash(uint64_t seed, int64_t rowid, const void* key, size_t size) {
    // Each eight bytes through a mix keyed by the seed (splitmix64's), then the size: sums of
    // such values do not cancel unless the entries are the same. Eight at a time, since every
    // key of a volume passes here when it is first checked.
    const auto mix = [](uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    uint64_t h = mix(seed ^ static_cast<uint64_t>(rowid));
    if (!key)
        return mix(h ^ 0x9E3779B97F4A7C15ULL);
    const auto* bytes = static_cast<const unsigned char*>(key);
    for (size_t i = 0; i < size; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, std::min<size_t>(8, size - i));
        h = mix(h + word + (seed | 1));
    }
    return mix(h + size);
}

const void* keyOf(sqlite3_stmt* st, int column) {
    if (sqlite3_column_type(st, column) != SQLITE_BLOB)
        return nullptr;
    const void* key = sqlite3_column_blob(st, column);
    return key ? key : "";
}

} // namespace store_sql
