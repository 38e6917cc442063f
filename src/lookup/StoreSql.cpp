// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/StoreSql.h"

#include <sqlite3.h>

namespace store_sql {

// Opens an SQLite file read-only, restricts the connection and builds the SELECT texts that read a
// table whole or look up a key in it. The limits guardConnection() sets hold only for statements
// run after it, so it belongs right after the opening. The functions share no state. Failures come
// back as SQLite result codes, and even a failed opening can leave a handle in `db` that the
// caller has to close.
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
            // The unsigned byte keeps both indexes within 0 to 15; "?" is 0x3F and becomes %3F, so
            // it cannot start the options early.
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    uri += '?';
    uri += options;
    return sqlite3_open_v2(uri.c_str(), db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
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

std::string quoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier.
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// The first match wins, so the order of the tests matters: "BIGINT" gives LargeInt, "TINYINT"
// Integer. An empty result means text, which includes a column declared without a type.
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
    return "SELECT " + quoteIdentifier(headwordColumn) + ", " + quoteIdentifier(entryColumn) +
           " FROM main." + quoteIdentifier(volume);
}

std::string keyedFind(std::string_view headwordColumn, std::string_view entryColumn,
                      std::string_view volume) {
    const std::string table = quoteIdentifier(volume);
    const std::string index = quoteIdentifier(std::string(volume) + " key");
    // The inner SELECT takes the smallest key not below ?1, the outer one every row sharing it:
    // with keys "ab" and "abd", "abc" finds "abd", so the caller must still check the prefix.
    // Without such a key the comparison is with NULL and no row returns. INDEXED BY makes
    // preparing fail when the index is missing, instead of scanning the table.
    return "SELECT " + quoteIdentifier(headwordColumn) + ", " + quoteIdentifier(entryColumn) +
           ", key, rowid FROM main." + table + " INDEXED BY " + index +
           " WHERE key = (SELECT key FROM main." + table + " INDEXED BY " + index +
           " WHERE key >= ?1 ORDER BY key LIMIT 1)";
}

} // namespace store_sql
