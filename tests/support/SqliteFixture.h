// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <string>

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
