// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace lookup {

class ConnectionSetting;

enum class StoreFormat { Sqlite, Access, Unknown };

struct DatabaseLocation {
    QString path; // absolute
    StoreFormat format = StoreFormat::Unknown;
};

// Where a database named without a directory is looked for, in order: beside the program,
// ../share/tarvel relative to it, then the XDG data directories (each with "tarvel" appended).
QStringList databaseSearchDirectories();

// The format of a file by its first bytes, never by its name.
StoreFormat detectStoreFormat(const QString& path);

// Finds the database that the setting names. A name without a directory is looked for in
// DefaultDir when the setting gives one, else in databaseSearchDirectories(); when the name is
// found nowhere, the same name with the extension ".sqlite" is looked for the same way. Throws
// lookup::Error with a sentence naming the file when there is none.
DatabaseLocation locateDatabase(const ConnectionSetting& setting);

// The path that locateDatabase() finds, without reading the file to tell its format: for a
// caller that knows the file's content unchanged since it was located. Throws as that does.
QString findDatabase(const ConnectionSetting& setting);

// Turns an Access file into an SQLite file that holds the same volumes, and returns the path
// of the latter; throws lookup::Error when it cannot. Programs that can import Access files
// install one; without it an Access file fails to open with a clear message.
using AccessImporter = std::function<QString(const QString& accessFile)>;
void setAccessImporter(AccessImporter importer);

// The SQLite file that holds the volumes of the located database.
QString sqliteFileFor(const DatabaseLocation& location);

// The folder of the running program's file, links resolved; empty when it cannot be told.
QString executableDirectory();

} // namespace lookup
