// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/KeyIndex.h"

#include "store/StoreSql.h"
#include "text/Collation.h"
#include "text/KeyFold.h"
#include "text/Utf8.h"

#include <sqlite3.h>

#include <algorithm>

namespace store {
namespace {

struct Finalize {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// Leaves a statement ready for its next use: one that is not reset holds its read transaction,
// and with it the file's shared lock, open.
struct Reset {
    sqlite3_stmt* st;
    ~Reset() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

Statement prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK)
        throw SqliteFailure{rc};
    return Statement(st);
}

std::string_view textColumn(sqlite3_stmt* st, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(st, column)))
             : std::string_view();
}

void bindText(sqlite3_stmt* st, int index, std::string_view text) {
    sqlite3_bind_text(st, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// The first column of the first row that `sql`, asked of `volume` (?1), answers; nothing when
// it answers no row.
std::optional<std::string> firstAnswer(sqlite3* db, const char* sql, std::string_view volume) {
    const Statement st = prepare(db, sql);
    bindText(st.get(), 1, volume);
    const int step = sqlite3_step(st.get());
    if (step == SQLITE_DONE)
        return std::nullopt;
    if (step != SQLITE_ROW)
        throw SqliteFailure{step};
    return std::string(textColumn(st.get(), 0));
}

// The column of `volume` that the field `name` binds to when it is of the kind `kind` ("" for
// text, as store_sql::kindOfUppercased() names kinds) and stored; nothing otherwise.
std::optional<std::string> column(sqlite3* db, std::string_view volume, const char* name,
                                  std::string_view kind) {
    const Statement st = prepare(db, store_sql::kField);
    bindText(st.get(), 1, volume);
    sqlite3_bind_text(st.get(), 2, name, -1, SQLITE_STATIC);
    const int step = sqlite3_step(st.get());
    if (step == SQLITE_DONE)
        return std::nullopt;
    if (step != SQLITE_ROW)
        throw SqliteFailure{step};
    std::string declared(textColumn(st.get(), 1));
    for (char& c : declared) {
        // A type named in other letters is the reading of the whole volume's to judge, by the
        // rules of Unicode's capitals.
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
    }
    if (store_sql::kindOfUppercased(declared) != kind ||
        store_sql::computedOnReading(sqlite3_column_int64(st.get(), 2)))
        return std::nullopt;
    return std::string(textColumn(st.get(), 0));
}

bool isStoredKeyOf(std::string_view headword, std::string_view key, std::string& scratch) {
    // Headwords of ASCII and Russian letters, nearly all, take the rule that needs no tables.
    if (const std::optional<std::u32string> text = utf8::decode(headword))
        if (const std::optional<std::string> basic = collation::basicStoredKey(*text))
            return *basic == key;
    return collation::storedKeyOfUtf8(headword, scratch) && scratch == key;
}

} // namespace

struct KeyIndex::Columns {
    std::string headword, entry, rowid, volume;
    Statement find;
};

bool nextVolumeRow(sqlite3_stmt* st) {
    const int step = sqlite3_step(st);
    if (step == SQLITE_DONE)
        return false;
    if (step == SQLITE_TOOBIG)
        throw TextTooLong{};
    if (step != SQLITE_ROW)
        throw SqliteFailure{step};
    if (sqlite3_column_bytes(st, 0) > store_sql::kMaxHeadwordBytes)
        throw HeadwordTooLong{};
    return true;
}

std::unique_ptr<KeyIndex> KeyIndex::open(sqlite3* db, std::string_view volume) {
    if (!firstAnswer(db, store_sql::kHasVolume, volume))
        return nullptr;
    const std::optional<std::string> ogl = column(db, volume, "ogl", "");
    const std::optional<std::string> baza = column(db, volume, "baza", "");
    if (!ogl || !baza || !column(db, volume, "key", "Blob"))
        return nullptr;
    std::optional<std::string> rowid = firstAnswer(db, store_sql::kRowidName, volume);
    if (!rowid)
        return nullptr;
    std::unique_ptr<KeyIndex> index(new KeyIndex);
    index->db_ = db;
    // The statement fails to prepare without the writer's index on the key (INDEXED BY): such a
    // volume is read, not scanned row by row.
    sqlite3_stmt* st = nullptr;
    const std::string sql = store_sql::keyedFind(*ogl, *baza, volume, *rowid);
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    index->columns_ = std::make_unique<Columns>(
        Columns{*ogl, *baza, std::move(*rowid), std::string(volume), Statement(st)});
    index->find_ = st;
    return index;
}

KeyIndex::~KeyIndex() = default;

bool KeyIndex::keysHold() {
    const Columns& c = *columns_;
    uint64_t seed = 0;
    sqlite3_randomness(sizeof seed, &seed);
    std::string scratch;
    uint64_t rows = 0, rowSum = 0;
    {
        const Statement st =
            prepare(db_, store_sql::keyedRows(c.headword, c.entry, c.volume, c.rowid));
        while (nextVolumeRow(st.get())) {
            const int keyType = sqlite3_column_type(st.get(), 2);
            const void* key = store_sql::keyOf(st.get(), 2);
            const auto size = std::size_t(sqlite3_column_bytes(st.get(), 2));
            if (sqlite3_column_type(st.get(), 0) == SQLITE_NULL) {
                if (keyType != SQLITE_NULL)
                    return false;
            } else if (keyType != SQLITE_BLOB ||
                       !isStoredKeyOf(textColumn(st.get(), 0),
                                      std::string_view(static_cast<const char*>(key), size),
                                      scratch)) {
                return false;
            }
            rowSum += store_sql::entryHash(seed, sqlite3_column_int64(st.get(), 3), key, size);
            ++rows;
        }
    }
    // And the index holds these rows and no others.
    uint64_t entries = 0, entrySum = 0;
    const Statement st = prepare(db_, store_sql::indexEntries(c.volume, c.rowid));
    for (;;) {
        const int step = sqlite3_step(st.get());
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            throw SqliteFailure{step};
        const int keyType = sqlite3_column_type(st.get(), 0);
        if (keyType != SQLITE_NULL && keyType != SQLITE_BLOB)
            return false;
        entrySum += store_sql::entryHash(seed, sqlite3_column_int64(st.get(), 1),
                                         store_sql::keyOf(st.get(), 0),
                                         std::size_t(sqlite3_column_bytes(st.get(), 0)));
        ++entries;
    }
    return entries == rows && entrySum == rowSum;
}

namespace {

// The one number a count of the index gives.
int64_t counted(sqlite3_stmt* st) {
    const int step = sqlite3_step(st);
    if (step != SQLITE_ROW)
        throw SqliteFailure{step == SQLITE_DONE ? SQLITE_CORRUPT : step};
    return sqlite3_column_int64(st, 0);
}

void bindKey(sqlite3_stmt* st, int index, std::string_view key) {
    sqlite3_bind_blob(st, index, key.data(), int(key.size()), SQLITE_TRANSIENT);
}

} // namespace

std::optional<int64_t> KeyIndex::rowBeginning(std::u16string_view text) {
    const Columns& c = *columns_;
    const std::string wanted = collation::storedKey(text);
    std::string key;
    {
        const Statement st = prepare(db_, store_sql::keyFrom(c.volume));
        bindKey(st.get(), 1, wanted);
        const int step = sqlite3_step(st.get());
        if (step == SQLITE_DONE)
            return std::nullopt;
        if (step != SQLITE_ROW)
            throw SqliteFailure{step};
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st.get(), 0));
        key.assign(bytes ? bytes : "", std::size_t(sqlite3_column_bytes(st.get(), 0)));
    }
    // The smallest key at or after the text's: the text begins a headword only if it begins
    // this one, whose first row in the list's order is the answer.
    if (!std::string_view(key).starts_with(wanted))
        return std::nullopt;
    const Statement nulls = prepare(db_, store_sql::nullKeys(c.volume));
    const Statement below = prepare(db_, store_sql::keysBelow(c.volume));
    bindKey(below.get(), 1, key);
    return counted(nulls.get()) + counted(below.get());
}

std::vector<std::optional<std::string>> KeyIndex::rows(int64_t from, int count) {
    const Columns& c = *columns_;
    struct Entry {
        std::optional<std::string> key;
        int64_t rowid;
    };
    std::vector<Entry> window;
    {
        const Statement st = prepare(db_, store_sql::keyedWindow(c.volume, c.rowid));
        sqlite3_bind_int64(st.get(), 1, from);
        sqlite3_bind_int(st.get(), 2, count);
        for (;;) {
            const int step = sqlite3_step(st.get());
            if (step == SQLITE_DONE)
                break;
            if (step != SQLITE_ROW)
                throw SqliteFailure{step};
            Entry e{std::nullopt, sqlite3_column_int64(st.get(), 1)};
            if (sqlite3_column_type(st.get(), 0) != SQLITE_NULL) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st.get(), 0));
                e.key.emplace(bytes ? bytes : "", std::size_t(sqlite3_column_bytes(st.get(), 0)));
            }
            window.push_back(std::move(e));
        }
    }
    // The index orders the rows of one key by the file's order, the list by their exact text
    // first (любовь before Любовь): each key's rows are read whole and put in the list's order,
    // and the window takes its part of them. A null key is a null headword's.
    std::vector<std::optional<std::string>> headwords(window.size());
    for (std::size_t i = 0; i < window.size();) {
        if (!window[i].key) {
            ++i;
            continue;
        }
        const std::string& key = *window[i].key;
        std::size_t end = i + 1;
        while (end < window.size() && window[end].key == key)
            ++end;
        std::vector<std::pair<std::u16string, std::string>> run;
        {
            const Statement st = prepare(db_, store_sql::keyedRun(c.headword, c.volume, c.rowid));
            bindKey(st.get(), 1, key);
            while (nextVolumeRow(st.get())) {
                const std::string_view headword = textColumn(st.get(), 0);
                run.emplace_back(utf8::toUtf16(headword).value_or(std::u16string()),
                                 std::string(headword));
            }
        }
        std::stable_sort(run.begin(), run.end(), [](const auto& a, const auto& b) {
            return collation::compareExact(a.first, b.first) < 0;
        });
        // Only the window's first key may have rows before the window.
        std::size_t skip = 0;
        if (i == 0) {
            const Statement st = prepare(db_, store_sql::keyedRunBefore(c.volume, c.rowid));
            bindKey(st.get(), 1, key);
            sqlite3_bind_int64(st.get(), 2, window[i].rowid);
            skip = std::size_t(counted(st.get()));
        }
        // The rows of a key are the index's entries of it: fewer would be a file changed
        // underneath, which no answer may paper over.
        if (skip + (end - i) > run.size())
            throw SqliteFailure{SQLITE_CORRUPT};
        for (std::size_t at = i; at < end; ++at)
            headwords[at] = std::move(run[skip + at - i].second);
        i = end;
    }
    return headwords;
}

KeyIndex::Outcome KeyIndex::find(std::u16string_view text, Match match, Row& row) {
    const std::string wanted = collation::storedKey(text);
    sqlite3_stmt* st = find_;
    const Reset reset{st};
    sqlite3_bind_blob(st, 1, wanted.data(), int(wanted.size()), SQLITE_TRANSIENT);
    Outcome outcome = Outcome::NotFound;
    sqlite3_int64 bestRowid = 0;
    std::u16string bestUnits;
    bool first = true;
    std::string scratch;
    for (;;) {
        const int step = sqlite3_step(st);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            throw SqliteFailure{step};
        if (sqlite3_column_type(st, 2) != SQLITE_BLOB)
            return Outcome::Unkeyed;
        const std::string_view rowKey(static_cast<const char*>(sqlite3_column_blob(st, 2)),
                                      std::size_t(sqlite3_column_bytes(st, 2)));
        if (first) {
            // The smallest key at or after the text's: the text begins a headword only if it
            // begins this one.
            if (rowKey.substr(0, wanted.size()) != wanted ||
                (match == Match::Exact && rowKey != wanted))
                return outcome;
            first = false;
        }
        // A key that is not its headword's (a file whose keys were made otherwise) would give
        // another answer than the volume read whole.
        if (sqlite3_column_type(st, 0) == SQLITE_NULL)
            return Outcome::Unkeyed;
        const std::string_view headword = textColumn(st, 0);
        if (!isStoredKeyOf(headword, rowKey, scratch))
            return Outcome::Unkeyed;
        // Valid UTF-8, since its key was made of it.
        std::u16string units = utf8::toUtf16(headword).value_or(std::u16string());
        if (match == Match::Exact && units != text)
            continue;
        // Among equal keys the list orders by the exact text, and keeps the file's order (the
        // rowid's) among equal texts.
        const sqlite3_int64 rowid = sqlite3_column_int64(st, 3);
        const int order =
            outcome == Outcome::Found ? collation::compareExact(units, bestUnits) : -1;
        if (order < 0 || (order == 0 && rowid < bestRowid)) {
            row.headword = std::string(headword);
            if (sqlite3_column_type(st, 1) == SQLITE_NULL)
                row.entry.reset();
            else
                row.entry = std::string(textColumn(st, 1));
            outcome = Outcome::Found;
            bestRowid = rowid;
            bestUnits = std::move(units);
        }
    }
    return outcome;
}

} // namespace store
