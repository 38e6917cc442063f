// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

// The statements that read a dictionary file, and the reading of its column types: one text
// for the window's store and the query tool's quick look-up, which runs without Qt.
namespace store_sql {

// Whether the file holds the table ?1, its name compared without regard to case.
inline constexpr const char* kHasVolume =
    "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE";

// The column of table ?1 named ?2 without regard to case: its own name and declared type.
inline constexpr const char* kField =
    "SELECT name, type FROM pragma_table_xinfo(?1) WHERE name = ?2 COLLATE NOCASE";

// Opens the dictionary file at `path` (UTF-8) read-only, through a URI that carries `options`
// ("mode=ro", ...), so that nothing is created beside the file. Returns SQLite's result code;
// `*db` is set as sqlite3_open_v2() sets it, to be closed also on failure. The connection is
// used by one thread at a time (a volume read ahead hands its connection over), so SQLite
// need not lock it.
int openReadOnly(std::string_view path, std::string_view options, sqlite3** db);

// What every connection that reads a dictionary sets first: a dictionary is data, never code,
// so no schema-defined function runs on our behalf, no trigger or view either, and the
// connection refuses every write even if the file itself were writable. A lock held by a
// writer is waited for up to `busyTimeoutMs`. Returns the result code of the first setting
// that failed, else SQLITE_OK.
int guardConnection(sqlite3* db, int busyTimeoutMs);

// A name as an SQL identifier between double quotes.
std::string quoteIdentifier(std::string_view name);

// The kind of a column by its declared type in capitals, in the names the type-mismatch
// message uses; empty for a text column. A column without a declared type holds whatever it is
// given and is read as text; "MEMO" and "STRING" are the names Access exports give text
// columns.
std::string_view kindOfUppercased(std::string_view declared);

// Headword and entry text of every row of a volume, in the file's order.
std::string readVolume(std::string_view headwordColumn, std::string_view entryColumn,
                       std::string_view volume);

// The rows with the smallest key at or after ?1, the text's stored key, with their headword,
// entry text, key and rowid. INDEXED BY makes the preparation fail unless the writer's index
// on the key is there and serves the search: a volume without it is read rather than scanned
// row by row.
std::string keyedFind(std::string_view headwordColumn, std::string_view entryColumn,
                      std::string_view volume);

} // namespace store_sql
