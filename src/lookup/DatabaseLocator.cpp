// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/DatabaseLocator.h"

#include "lookup/ConnectionSetting.h"
#include "lookup/Error.h"
#include "store/Locator.h"
#ifndef _WIN32
#include "store/ProgramFolder.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#ifdef _WIN32
#include <QStandardPaths>
#endif

namespace lookup {
namespace {

// Finds the dictionary file that a connection setting names and settles which file is to be opened
// for it. locateDatabase runs the search and then detects the format of the file found;
// sqliteFileFor hands an Access file to the importer and passes other paths through unchanged. The
// importer is one slot for the whole process, empty at first, so setAccessImporter has to run
// before an Access file is asked for. The search in store works on byte strings, and paths are
// converted on the way in and out.
AccessImporter& importerSlot() {
    static AccessImporter importer;
    return importer;
}

std::string pathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString pathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The surroundings the search reads, with the program's folder as this program tells it.
store::Surroundings surroundings() {
    store::Surroundings around = store::Surroundings::current();
#ifdef _WIN32
    const QString exeDir = executableDirectory();
    // With no application object the folder is unknown, and the search is told so by nullopt
    // rather than given an empty path.
    around.programFolder =
        exeDir.isEmpty() ? std::nullopt : std::optional<std::string>(pathBytes(exeDir));
    // Qt's list replaces the data folders found by current() instead of adding to them, and keeps
    // Qt's order.
    around.dataFolders.clear();
    for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        around.dataFolders.push_back(pathBytes(d));
#endif
    return around;
}

} // namespace

QString executableDirectory() {
#ifdef _WIN32
    // applicationDirPath() needs an application object; an empty string tells the caller that
    // there is none yet.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
#else
    // One rule with the engine, with or without an application object, and also where the
    // system has no /proc.
    const std::optional<std::string> dir = program_folder::directory();
    return dir ? pathText(*dir) : QString();
#endif
}

QStringList databaseSearchDirectories() {
    QStringList dirs;
    for (const std::string& folder : store::searchFolders(surroundings()))
        dirs << pathText(folder);
    return dirs;
}

StoreFormat detectStoreFormat(const QString& path) {
    switch (store::formatOf(pathBytes(path))) {
    case store::FileFormat::Sqlite: return StoreFormat::Sqlite;
    case store::FileFormat::Access: return StoreFormat::Access;
    case store::FileFormat::Unknown: break;
    }
    return StoreFormat::Unknown;
}

// Throws what findDatabase throws, so the format is read only for a file that the search reported
// as found.
DatabaseLocation locateDatabase(const ConnectionSetting& setting) {
    const QString path = findDatabase(setting);
    return {path, detectStoreFormat(path)};
}

// Returns only when the file is found; an empty name, a fruitless search and a missing file each
// throw an Error with its own text for the user.
QString findDatabase(const ConnectionSetting& setting) {
    const QString name = setting.database();
    const std::optional<std::string> current = store::currentFolder();
    const store::Location found =
        store::findDatabase(pathBytes(name), pathBytes(setting.defaultDir()), surroundings(),
                            current ? *current : std::string("/"));
    switch (found.outcome) {
    case store::Location::Outcome::Found: return pathText(found.path);
    case store::Location::Outcome::NoName:
        throw Error(QCoreApplication::translate(
            "lookup", "The connection setting names no database (DBQ is empty)"));
    case store::Location::Outcome::NotFound: {
        // Each folder on a line of its own: a message box wraps long lines at blanks, and a
        // list of paths joined by commas would break in the middle of one.
        QStringList folders;
        for (const std::string& dir : found.lookedIn)
            folders << QStringLiteral("    ") + QDir::toNativeSeparators(pathText(dir));
        // One arg() call with three strings fills the places in a single pass, so a file name that
        // itself contains "%3" is shown as it is.
        throw Error(
            QCoreApplication::translate(
                "lookup", "The dictionary was not found. Looked for \"%1\" and \"%2\" "
                          "in these folders:\n%3\nPut a dictionary file into one of them")
                .arg(name, pathText(store::sqliteTwin(pathBytes(name))), folders.join(u'\n')));
    }
    case store::Location::Outcome::Missing: break;
    }
    // The cases above return or throw, so this is the outcome Missing, with the path it was looked
    // for at.
    throw Error(QCoreApplication::translate("lookup", "The dictionary file \"%1\" does not exist")
                    .arg(QDir::toNativeSeparators(pathText(found.path))));
}

// Replaces the importer set before; an empty one makes sqliteFileFor throw for Access files again.
void setAccessImporter(AccessImporter importer) {
    importerSlot() = std::move(importer);
}

QString sqliteFileFor(const DatabaseLocation& location) {
    if (location.format != StoreFormat::Access)
        return location.path;
    const AccessImporter& importer = importerSlot();
    if (!importer)
        throw Error(QCoreApplication::translate(
                        "lookup", "The dictionary \"%1\" is an Access database, which this "
                                  "program cannot read")
                        .arg(location.path));
    return importer(location.path);
}

} // namespace lookup
