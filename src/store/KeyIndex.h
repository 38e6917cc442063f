// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The key column and index that this program's dictionary tool writes beside each volume's
// rows: a headword is found by one point read instead of reading the volume whole. Nothing the
// index says is taken on trust: before a volume's first look-up its rows are read through as a
// reading of the volume reads them, each row's key checked against its headword and the index
// against the rows. One copy of these rules for every program.
namespace store {

// A reading of the file that SQLite refused, with its result code, for the caller to put in
// its own words.
struct SqliteFailure {
    int code;
};
// A volume holds a headword or text past the limits a dictionary may hold
// (store_sql::kMaxHeadwordBytes, kMaxEntryBytes).
struct HeadwordTooLong {};
struct TextTooLong {};

// Steps `st` to its next row: false at its end. A row whose headword (column 0) is past its
// limit throws HeadwordTooLong, a value past the connection's limit TextTooLong, any other
// failure SqliteFailure.
bool nextVolumeRow(sqlite3_stmt* st);

class KeyIndex {
public:
    // The key index of `volume` on `db` (which must outlive it), when the volume is keyed as
    // this program writes it: the volume and its fields "ogl" and "baza" there, of text, and a
    // column "key" of blobs, none computed at reading, and the index that the find is prepared
    // INDEXED BY. Nothing otherwise. Whether the keys hold is not looked at (keysHold()).
    // Throws SqliteFailure when the catalogue cannot be read.
    static std::unique_ptr<KeyIndex> open(sqlite3* db, std::string_view volume);
    ~KeyIndex();
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;

    // Whether every row's key is its headword's (a null headword's null) and the index holds
    // exactly the rows, each row read as a reading of the volume reads it, so that it fails
    // where that would (nextVolumeRow()).
    bool keysHold();

    // A row of the volume: its headword (never null here) and entry text (UTF-8 as stored).
    struct Row {
        std::string headword;
        std::optional<std::string> entry;
    };
    enum class Match { Prefix, Exact };
    enum class Outcome {
        Found,    // `row` is the answer
        NotFound, // no headword of the volume begins with the text (or is it)
        Unkeyed,  // a row's key is not its headword's: the volume must be read
    };
    // The first headword in the list's order that begins with `text`, ignoring case, or with
    // Match::Exact the one that is `text` exactly, the file's first of them. Throws
    // SqliteFailure when the file cannot be read.
    Outcome find(std::u16string_view text, Match match, Row& row);

    // The word list over the index, without reading the volume: its order is null headwords
    // first in the file's order, then by key, the headwords of one key by their exact text,
    // equal texts in the file's order. Only keysHold() makes these worth trusting; each throws
    // as nextVolumeRow() does.
    //
    // The row, counted from 0 in that order, of the first headword that begins with `text`,
    // ignoring case, as find() finds it; nothing when there is none.
    std::optional<int64_t> rowBeginning(std::u16string_view text);
    // The headwords of the rows [from, from + count), fewer at the volume's end; nothing for a
    // null one.
    std::vector<std::optional<std::string>> rows(int64_t from, int count);

private:
    KeyIndex() = default;
    struct Columns;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Columns> columns_;
    sqlite3_stmt* find_ = nullptr;
};

} // namespace store
