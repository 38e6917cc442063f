// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/BoundedRows.h"

#include "store/StoreSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace store::bounded_rows {
namespace {

struct Finalize {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

struct CloseBlob {
    void operator()(sqlite3_blob* blob) const { sqlite3_blob_close(blob); }
};

Statement prepare(sqlite3* db, const std::string& sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr);
    return Statement(st);
}

// One column of the volume, read a row at a time in pieces.
class Column {
public:
    Column(sqlite3* db, std::string_view volume, std::string_view column, std::string rowidName)
        : db_(db), volume_(volume), column_(column), rowidName_(std::move(rowidName)) {}

    // The value of the row `rowid`, of SQLite's type `type`; `longer` is set when it holds more
    // than `limit` bytes, and then only the first few past the limit are read. Returns an
    // SQLite result.
    int read(int64_t rowid, int type, std::size_t limit, std::optional<std::string>& value,
             bool& longer) {
        value.reset();
        longer = false;
        if (type == SQLITE_NULL)
            return SQLITE_OK;
        if (type != SQLITE_TEXT && type != SQLITE_BLOB)
            return readSmall(rowid, value);
        int rc = SQLITE_OK;
        if (!blob_) {
            sqlite3_blob* raw = nullptr;
            rc = sqlite3_blob_open(db_, "main", volume_.c_str(), column_.c_str(), rowid, 0, &raw);
            blob_.reset(raw);
        } else {
            rc = sqlite3_blob_reopen(blob_.get(), rowid);
        }
        if (rc != SQLITE_OK) {
            blob_.reset();
            return rc;
        }
        const auto size = std::size_t(sqlite3_blob_bytes(blob_.get()));
        longer = size > limit;
        // Past the limit, the few bytes after it tell whether a character goes on there.
        std::string bytes(longer ? std::min(size, limit + 4) : size, '\0');
        if (!bytes.empty()) {
            rc = sqlite3_blob_read(blob_.get(), bytes.data(), int(bytes.size()), 0);
            if (rc != SQLITE_OK)
                return rc;
        }
        value = std::move(bytes);
        return SQLITE_OK;
    }

private:
    // A number in a column that holds whatever it is given: read as text, as a reading of the
    // volume reads it, short whatever it is.
    int readSmall(int64_t rowid, std::optional<std::string>& value) {
        int rc = SQLITE_OK;
        if (!small_) {
            small_ =
                prepare(db_,
                        "SELECT " + store_sql::quoteIdentifier(column_) + " FROM main." +
                            store_sql::quoteIdentifier(volume_) + " WHERE " + rowidName_ + " = ?1",
                        rc);
            if (rc != SQLITE_OK)
                return rc;
        }
        sqlite3_stmt* st = small_.get();
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, rowid);
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            value = std::string(p ? p : "", std::size_t(sqlite3_column_bytes(st, 0)));
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
        sqlite3_reset(st);
        return rc;
    }

    sqlite3* db_;
    std::string volume_, column_, rowidName_;
    std::unique_ptr<sqlite3_blob, CloseBlob> blob_;
    Statement small_;
};

} // namespace

std::string_view cutAtCharacter(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // Back to the first byte of the character the limit falls in (at most three bytes back
    // for well-formed text; text that is not is cut at the limit).
    for (std::size_t back = 0; back < 4 && end > 0; ++back) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80)
            return text.substr(0, end);
        --end;
    }
    return text.substr(0, limit);
}

int readRows(sqlite3* db, std::string_view volume, std::string_view headwordColumn,
             std::string_view entryColumn, const std::function<void(Row&&)>& each) {
    int rc = SQLITE_OK;
    {
        // The pieces are the stored bytes, which are UTF-8 only in a file of that encoding.
        const Statement encoding = prepare(db, "PRAGMA main.encoding", rc);
        if (rc != SQLITE_OK || sqlite3_step(encoding.get()) != SQLITE_ROW)
            return SQLITE_TOOBIG;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(encoding.get(), 0));
        if (!name || std::string_view(name) != "UTF-8")
            return SQLITE_TOOBIG;
    }
    std::string rowidName;
    {
        const Statement st = prepare(db, store_sql::kRowidName, rc);
        if (rc != SQLITE_OK)
            return rc;
        sqlite3_bind_text(st.get(), 1, volume.data(), int(volume.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st.get()) != SQLITE_ROW)
            return SQLITE_TOOBIG;
        rowidName = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    }
    // typeof() reads a value's type from the row's header, never the value itself.
    const std::string sql = "SELECT " + rowidName + ", typeof(" +
                            store_sql::quoteIdentifier(headwordColumn) + "), typeof(" +
                            store_sql::quoteIdentifier(entryColumn) + ") FROM main." +
                            store_sql::quoteIdentifier(volume) + " NOT INDEXED";
    const Statement rows = prepare(db, sql, rc);
    if (rc != SQLITE_OK)
        return SQLITE_TOOBIG; // a table without rowid
    const auto typeOf = [](const unsigned char* name) {
        const std::string_view t(name ? reinterpret_cast<const char*>(name) : "null");
        return t == "text"      ? SQLITE_TEXT
               : t == "blob"    ? SQLITE_BLOB
               : t == "integer" ? SQLITE_INTEGER
               : t == "real"    ? SQLITE_FLOAT
                                : SQLITE_NULL;
    };
    Column headwords(db, volume, headwordColumn, rowidName);
    Column entries(db, volume, entryColumn, rowidName);
    for (;;) {
        rc = sqlite3_step(rows.get());
        if (rc == SQLITE_DONE)
            return SQLITE_OK;
        if (rc != SQLITE_ROW)
            return rc;
        Row row;
        row.rowid = sqlite3_column_int64(rows.get(), 0);
        bool longer = false;
        rc = headwords.read(row.rowid, typeOf(sqlite3_column_text(rows.get(), 1)),
                            std::size_t(store_sql::kMaxHeadwordBytes), row.headword, longer);
        if (rc != SQLITE_OK)
            return rc == SQLITE_ERROR ? SQLITE_TOOBIG : rc;
        if (longer) {
            row.headwordTooLong = true;
        } else {
            rc = entries.read(row.rowid, typeOf(sqlite3_column_text(rows.get(), 2)),
                              std::size_t(store_sql::kMaxEntryBytes), row.entry, longer);
            if (rc != SQLITE_OK)
                return rc == SQLITE_ERROR ? SQLITE_TOOBIG : rc;
            if (longer) {
                row.entryCut = true;
                row.entry->resize(
                    cutAtCharacter(*row.entry, std::size_t(store_sql::kMaxEntryBytes)).size());
            }
        }
        each(std::move(row));
    }
}

} // namespace store::bounded_rows
