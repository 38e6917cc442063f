// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <string>
#include <vector>

struct sqlite3;

// A dictionary file made in a test: an SQLite database in a fresh temporary folder, filled by
// the SQL statements given.
class SqliteFixture {
public:
    explicit SqliteFixture(const QString& fileName = QStringLiteral("spelling.sqlite"));

    void exec(const std::string& sql);
    void exec(std::initializer_list<std::string> statements);

    QString path() const { return path_; }
    QString dir() const { return dir_.path(); }

    // A volume with the two fields and the given headwords, each entry text "<headword> …".
    void volume(const std::string& name, std::initializer_list<std::string> headwords);

private:
    QTemporaryDir dir_;
    QString path_;
};

// The volumes of the dictionary open in `db`, by name: its tables with a headword column, the
// table of headwords no volume holds aside.
std::vector<std::string> volumeNames(sqlite3* db);
