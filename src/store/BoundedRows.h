// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

// The rows of a volume that holds a value past what a dictionary may hold
// (store_sql::kMaxHeadwordBytes, kMaxEntryBytes), read without ever reading more of a value than
// its limit: such a volume still opens, its over-long texts cut and its over-long headwords
// left out, rather than the whole volume refused for one row that no real dictionary holds.
namespace store::bounded_rows {

struct Row {
    int64_t rowid = 0;
    std::optional<std::string> headword; // UTF-8 as stored; nothing for NULL
    std::optional<std::string> entry;
    // The entry text was longer than kMaxEntryBytes: `entry` holds its beginning, up to the
    // limit and ending at a character's end.
    bool entryCut = false;
    // The headword was longer than kMaxHeadwordBytes: `headword` holds only its first bytes,
    // for a message naming it, and `entry` nothing; the row is no row of the volume.
    bool headwordTooLong = false;
};

// How much of a headword past its limit a message shows.
inline constexpr std::size_t kShownHeadwordBytes = 120;

// `text` cut to at most `limit` bytes, ending at the end of a UTF-8 character.
std::string_view cutAtCharacter(std::string_view text, std::size_t limit);

// Calls `each` for every row of `volume` in the file's order (the order of the table's rows,
// as store_sql::readVolume() reads them), its values of the columns `headwordColumn` and
// `entryColumn` read through SQLite's incremental reading, which reads no more of a value than
// is asked for. Returns SQLITE_OK; SQLITE_TOOBIG when the volume cannot be read so (a table
// without rowid, a file in an encoding other than UTF-8, a column that cannot be read in
// pieces), for the caller to refuse it as before; another result of a reading that failed.
int readRows(sqlite3* db, std::string_view volume, std::string_view headwordColumn,
             std::string_view entryColumn, const std::function<void(Row&&)>& each);

} // namespace store::bounded_rows
