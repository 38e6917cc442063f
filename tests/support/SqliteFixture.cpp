// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqliteFixture.h"

#include <sqlite3.h>

#include <stdexcept>

// Builds small SQLite dictionaries in a temporary folder and lists the volumes of an open one. The
// object keeps only the folder and a path; each SQL string runs on its own connection, so later
// calls see just what the file holds. The database is created by the first exec, not here.
SqliteFixture::SqliteFixture(const QString& fileName) : path_(dir_.filePath(fileName)) {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
}

void SqliteFixture::exec(const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path_.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create fixture database");
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // Copied before sqlite3_free releases the text; the throw waits until the connection is
    // closed.
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("fixture SQL failed: " + message + " in " + sql);
}

void SqliteFixture::exec(std::initializer_list<std::string> statements) {
    // A BEGIN in one statement would not reach the next, which has another connection.
    for (const std::string& s : statements)
        exec(s);
}

void SqliteFixture::volume(const std::string& name, std::initializer_list<std::string> headwords) {
    std::string sql = "CREATE TABLE \"" + name + "\"(ogl TEXT, baza TEXT);";
    for (std::string h : headwords) {
        // Doubles quotes for the SQL literal, resuming past both: o'k becomes o''k and the search
        // continues at 3.
        for (size_t i = h.find('\''); i != std::string::npos; i = h.find('\'', i + 2))
            h.insert(i, 1, '\'');
        sql += "INSERT INTO \"" + name + "\" VALUES('" + h + "', '" + h + " …');";
    }
    exec(sql);
}

std::vector<std::string> volumeNames(sqlite3* db) {
    std::vector<std::string> volumes;
    sqlite3_stmt* st = nullptr;
    // A failed prepare yields an empty list, just as a database without volumes does.
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_schema AS s WHERE type = 'table' AND "
                           "name <> 'unrouted' AND EXISTS (SELECT 1 FROM "
                           "pragma_table_info(s.name) WHERE name = 'ogl') ORDER BY name",
                           -1, &st, nullptr) != SQLITE_OK)
        return volumes;
    while (sqlite3_step(st) == SQLITE_ROW)
        volumes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return volumes;
}
