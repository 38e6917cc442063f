// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/StoreSql.h"

#include <sqlite3.h>

namespace store_sql {

void guardConnection(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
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
    return "SELECT " + quoteIdentifier(headwordColumn) + ", " + quoteIdentifier(entryColumn) +
           " FROM main." + quoteIdentifier(volume);
}

std::string keyedFind(std::string_view headwordColumn, std::string_view entryColumn,
                      std::string_view volume) {
    const std::string table = quoteIdentifier(volume);
    const std::string index = quoteIdentifier(std::string(volume) + " key");
    return "SELECT " + quoteIdentifier(headwordColumn) + ", " + quoteIdentifier(entryColumn) +
           ", key, rowid FROM main." + table + " INDEXED BY " + index +
           " WHERE key = (SELECT key FROM main." + table + " INDEXED BY " + index +
           " WHERE key >= ?1 ORDER BY key LIMIT 1)";
}

} // namespace store_sql
