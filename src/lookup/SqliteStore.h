// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/FileIdentity.h"
#include "lookup/Record.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace store {
class KeyIndex;
}

namespace lookup {

// One read-only connection to an SQLite dictionary file, kept open across the readings of
// many volumes with the statements that look up a volume and its fields prepared once.
class SqliteStore {
public:
    // Connects to `file`; throws lookup::Error, without the table's prefix, when the file
    // cannot be opened or is no database. Messages name `shownAs` when given (the user's own
    // file, of which `file` is a copy).
    explicit SqliteStore(const QString& file, const QString& shownAs = QString());
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // The file as it was named when connecting.
    const QString& file() const { return file_; }

    // All records of the volume in the file's order, fields "ogl" and "baza" bound by name
    // (further columns are not read). A row whose headword is past its limit is left out, an
    // entry text past its limit cut there with a mark (readBounded()). Throws lookup::Error,
    // without the table's prefix, when the file cannot be read, lacks the volume or a field,
    // or a field is of a kind that is not text. Given `entryTexts`, the entry texts are gathered
    // there, one after another in large blocks, and each record's entryText refers to its part
    // (valid while the blocks live), which spares the reading of a volume an allocation a record;
    // else each record owns its entry text.
    std::vector<Record> readVolume(const QString& volume, TextBlocks* entryTexts = nullptr);

    // What findKeyed() made of a text.
    struct KeyedFind {
        enum class Outcome {
            Found,    // `record` is the answer
            NotFound, // no headword of the volume begins with the text
            Unkeyed,  // the volume cannot be searched by key: it must be read
        };
        Outcome outcome = Outcome::Unkeyed;
        Record record;
    };

    // The record that VolumeSnapshot::find(text, true, true) finds in the volume read whole
    // (the first headword in the list's order that begins with `text`, ignoring case), found
    // through the volume's key column and its index without reading the volume; see
    // StoreWriter. Unkeyed when the volume has no such column and index (a file of another
    // program or an older one), lacks a field or is missing, or cannot be read whole. Nothing
    // the index says is taken on trust: at the first look-up in a volume, the volume is read
    // through as readVolume() reads it (so a volume the table cannot open is Unkeyed too), each
    // row's key is checked against its headword and the index against the rows; any doubt
    // makes the volume Unkeyed. A volume found to hold is remembered for the file as it is
    // (store/CheckedVolumes.h), so that a later run on the same file, unchanged, need not read
    // it again. Throws lookup::Error, without the table's prefix, when the file cannot be read.
    // The statement of a volume is prepared at its first look-up and kept.
    // With Match::Exact, the record whose headword is `text` exactly, the file's first of them:
    // the entry of a headword the resolver named.
    enum class Match { Prefix, Exact };
    KeyedFind findKeyed(const QString& volume, const QString& text, Match match = Match::Prefix);

    // Keeps one reading of the file open from now on, so that a run of look-ups takes the
    // file's lock once, not once a statement; letGo() ends it (a writer of the file in place
    // would wait for it). Throws lookup::Error when the file cannot be read.
    void holdReading();
    void letGo();

private:
    // The volume's rows read in pieces (store/BoundedRows.h), for a volume that holds a value
    // past the limits: an entry text past its limit cut there with a mark that says so, a row
    // whose headword is past its limit left out, each told once on standard error.
    void readBounded(const QString& volume, const QString& headwordColumn,
                     const QString& entryColumn, std::vector<Record>& records);
    store::KeyIndex* keyIndex(const QString& volume);

    struct Close {
        void operator()(sqlite3* db) const;
    };
    struct Statements;
    QString file_;
    QString name_; // the file as messages name it
    std::unique_ptr<sqlite3, Close> db_;
    std::unique_ptr<Statements> statements_;
    // The file the connection opened, as it was then (checked_volumes::ofOpened()).
    std::optional<FileIdentity> opened_;
};

// Reading from an SQLite dictionary file with a connection of its own for one call, released
// before it returns.
namespace sqlite_store {

// All records of the volume, fields "ogl" and "baza" bound by name (further columns are not
// read). Throws lookup::Error, without the table's prefix, when the file cannot be opened,
// is no database, lacks the volume or a field, or a field is of a kind that is not text. The
// messages name the file `shownAs` when given (the user's own file, of which `file` is a copy).
std::vector<Record> readVolume(const QString& file, const QString& volume,
                               const QString& shownAs = QString());

// The dictionary's own notice (its origin, changes and copyright), kept in a small table that
// is no volume; empty when the file has none. Throws lookup::Error when the file cannot be read.
QString readNotice(const QString& file);

// One value of that table (`source`, `version`, ...); empty when the file has no such table or
// key. Throws lookup::Error when the file cannot be read.
QString readAbout(const QString& file, const QString& key);

// How long an opening waits for another program's write lock before it fails.
inline constexpr int kBusyTimeoutMs = 500;

} // namespace sqlite_store
} // namespace lookup
