// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// The statements that read a dictionary file, and the reading of its column types: one text
// for the window's store and the query tool's quick look-up, which runs without Qt.
namespace store_sql {

// Whether the file holds the table ?1, its name compared without regard to case.
inline constexpr const char* kHasVolume =
    "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE";

// The column of table ?1 named ?2 without regard to case: its own name, declared type and
// whether it is hidden or computed (see computedOnReading()).
inline constexpr const char* kField =
    "SELECT name, type, hidden FROM pragma_table_xinfo(?1) WHERE name = ?2 COLLATE NOCASE";

// The first of the names of the rowid that no column of table ?1 takes for itself; none when
// all three are taken (or the table has no rowid, where the statements that use the name fail
// to prepare).
inline constexpr const char* kRowidName =
    "SELECT n FROM (SELECT 1 AS o, 'rowid' AS n UNION ALL SELECT 2, '_rowid_' UNION ALL "
    "SELECT 3, 'oid') WHERE NOT EXISTS (SELECT 1 FROM pragma_table_xinfo(?1) "
    "WHERE name = n COLLATE NOCASE) ORDER BY o LIMIT 1";

// What a dictionary may hold, far above what real dictionaries reach (the default dictionary's
// longest headword takes 71 bytes, its longest entry text 2,944); a headword or entry text
// past these limits fails its volume, before SQLite reads it into memory where it can
// (kMaxEntryBytes bounds every value a volume's connection reads, see limitValues()).
inline constexpr int kMaxHeadwordBytes = 1024;
inline constexpr int kMaxEntryBytes = 1024 * 1024;

// Whether a column of the `hidden` kind kField gives is computed at every reading rather than
// stored: a generated VIRTUAL column (2) or a hidden column of a virtual table (1). Its cost
// has no bound that a limit on the stored size could set, so a dictionary may not have one.
constexpr bool computedOnReading(int64_t hidden) {
    return hidden == 1 || hidden == 2;
}

// Opens the dictionary file at `path` (UTF-8) read-only, through a URI that carries `options`
// ("mode=ro", ...), so that nothing is created beside the file. Returns SQLite's result code;
// `*db` is set as sqlite3_open_v2() sets it, to be closed also on failure. The connection is
// used by one thread at a time (a volume read ahead hands its connection over), so SQLite
// need not lock it. Where the system is POSIX, SQLite opens files, from the first call on,
// only when they are regular files or folders: a name that a pipe or a device takes over
// between a look at it and this opening fails (SQLITE_CANTOPEN) rather than waits.
int openReadOnly(std::string_view path, std::string_view options, sqlite3** db);

// Opens the dictionary file at `path` as openReadOnly() does, so that nothing is ever made
// beside it, whatever its journal: a file in rollback-journal mode read-only; one in WAL mode
// whose changes are all in it (no "-wal" with content beside it) as unchanging ("immutable");
// one with changes waiting in its "-wal" through the "-shm" a writer keeps beside it, or, when
// there is none, with the log's index in the connection's own memory (no locks, exclusive
// mode), since making a "-shm" would change the user's folder and fails where it may not be
// written. Such a connection reads the log as it was at its first reading: a writer's later
// changes show in the file's identity (lookup::FileIdentity), after which the file is opened
// anew.
int openDictionary(std::string_view path, sqlite3** db);

// The device and inode of the file that the last openReadOnly() of this thread opened as its
// database: the file SQLite reads, which a rename may have put in the place of the one the
// name named a moment before. Nothing when it opened none (or on systems other than POSIX).
struct OpenedFile {
    uint64_t device = 0;
    uint64_t inode = 0;
};
std::optional<OpenedFile> openedFile();

// What every connection that reads a dictionary sets first: a dictionary is data, never code,
// so no schema-defined function runs on our behalf, no trigger or view either, and the
// connection refuses every write even if the file itself were writable. A lock held by a
// writer is waited for up to `busyTimeoutMs`. Returns the result code of the first setting
// that failed, else SQLITE_OK.
int guardConnection(sqlite3* db, int busyTimeoutMs);

// Bounds every text or blob that the connection reads to kMaxEntryBytes: a longer one fails its
// statement with SQLITE_TOOBIG, told by the size stored in front of the value before the value
// is read. For the connections that read volumes only: the stored indexes are larger.
void limitValues(sqlite3* db);

// A name as an SQL identifier between double quotes.
std::string quoteIdentifier(std::string_view name);

// How the rows of a word index (the table `table`, its blobs in the column `data`) lie, as this
// program writes them: numbered from 1, the first a blob, all of its size but the last, which is
// no longer. Read from the ends of the table alone, since a scan would read every page; a row
// missing between them, or of another size, is found when it is read.
struct IndexRows {
    int64_t rows = 0; // the largest rowid
    int64_t part = 0; // the size of each row but the last
    int64_t last = 0;
    int64_t bytes() const { return (rows - 1) * part + last; }
};
// Nothing when the rows lie otherwise, the table has none or there is no such table; `rc` is
// then the SQLite result of a reading that failed, else SQLITE_OK.
std::optional<IndexRows> indexRows(sqlite3* db, std::string_view table, int& rc);

// The kind of a column by its declared type in capitals, in the names the type-mismatch
// message uses; empty for a text column. A column without a declared type holds whatever it is
// given and is read as text; "MEMO" and "STRING" are the names Access exports give text
// columns.
std::string_view kindOfUppercased(std::string_view declared);

// Headword and entry text of every row of a volume, in the file's order: the order of the
// table's own rows, never that of an index the file may hold on these columns.
std::string readVolume(std::string_view headwordColumn, std::string_view entryColumn,
                       std::string_view volume);

// The rows with the smallest key at or after ?1, the text's stored key, with their headword,
// entry text, key and rowid (read by `rowidName`, see kRowidName). INDEXED BY makes the
// preparation fail unless the writer's index on the key is there and serves the search: a
// volume without it is read rather than scanned row by row.
std::string keyedFind(std::string_view headwordColumn, std::string_view entryColumn,
                      std::string_view volume, std::string_view rowidName);

// Every row of a volume as readVolume() reads it, with its key and rowid: what a volume's key
// index is checked against before it is trusted.
std::string keyedRows(std::string_view headwordColumn, std::string_view entryColumn,
                      std::string_view volume, std::string_view rowidName);

// Over a volume's key index, whose entries are in the order of the key, then of the rowid (the
// file's order), null keys first; each reads the index alone but keyedRun():
// the keys and rowids of the entries from the ?1-th (counted from 0), at most ?2 of them;
std::string keyedWindow(std::string_view volume, std::string_view rowidName);
// the headwords and rowids of the rows whose key is ?1, in the file's order;
std::string keyedRun(std::string_view headwordColumn, std::string_view volume,
                     std::string_view rowidName);
// the number of rows whose key is ?1 and whose rowid is below ?2;
std::string keyedRunBefore(std::string_view volume, std::string_view rowidName);
// the number of rows whose key is below ?1, and of those whose key is null;
std::string keysBelow(std::string_view volume);
std::string nullKeys(std::string_view volume);
// the smallest key at or after ?1.
std::string keyFrom(std::string_view volume);

// Every entry of the volume's key index, its key and rowid, read from the index alone.
std::string indexEntries(std::string_view volume, std::string_view rowidName);

// A key index holds exactly the table's rows when the sums of this hash over its entries and
// over the table's rows are equal (and so are their numbers). `seed` is drawn at random for
// each check, so that no file can be made to pass it with other entries; `key` is null for a
// NULL key.
uint64_t entryHash(uint64_t seed, int64_t rowid, const void* key, size_t size);
// The key in a column of the statement's row for entryHash(): null for NULL (or anything but a
// blob), and an empty blob a key of no bytes, never null.
const void* keyOf(sqlite3_stmt* st, int column);

} // namespace store_sql
