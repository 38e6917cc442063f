// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/DatabaseLocator.h"

#include "lookup/ConnectionSetting.h"
#include "lookup/Error.h"
#ifndef _WIN32
#include "store/ProgramFolder.h"
#endif
#include "lookup/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace lookup {
namespace {

AccessImporter& importerSlot() {
    static AccessImporter importer;
    return importer;
}

QString sqliteTwin(const QString& name) {
    const QFileInfo fi(name);
    const QString base = fi.completeBaseName();
    const QString dir = fi.path();
    const QString file = base + QStringLiteral(".sqlite");
    return dir == QStringLiteral(".") && !name.startsWith(QStringLiteral("./")) ? file
                                                                                : dir + u'/' + file;
}

// A path that names something: a file, or something else that the opening must reject with a
// message of its own (a folder, a pipe, a loop of links, say), rather than "not found".
bool exists(const QString& path) {
#ifdef _WIN32
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
#else
    // The entry itself, a link that leads nowhere too: one call, as the search runs at every
    // opening of a volume.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
#endif
}

} // namespace

QString executableDirectory() {
#ifdef _WIN32
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
#else
    // One rule with the quick look-up, with or without an application object, and also where
    // the system has no /proc.
    const std::optional<std::string> dir = program_folder::directory();
    return dir ? QString::fromStdString(*dir) : QString();
#endif
}

QStringList databaseSearchDirectories() {
    const QString exeDir = executableDirectory();
    QStringList dirs;
    // A folder that cannot be told is left out, never read as the root of the file system.
    if (!exeDir.isEmpty())
        dirs << exeDir << QDir::cleanPath(exeDir + QStringLiteral("/../share/tarvel"));
    for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dirs << QDir::cleanPath(d + QStringLiteral("/tarvel"));
    dirs.removeDuplicates();
    return dirs;
}

StoreFormat detectStoreFormat(const QString& path) {
    // Never a plain open: a pipe in a search folder would keep the caller waiting for ever.
    const std::optional<QByteArray> read = regular_file::readHead(path, 20);
    if (!read)
        return StoreFormat::Unknown;
    const QByteArray& head = *read;
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return StoreFormat::Sqlite;
    const QByteArray sig = head.mid(4, 15);
    if (sig == "Standard Jet DB" || sig == "Standard ACE DB")
        return StoreFormat::Access;
    return StoreFormat::Unknown;
}

DatabaseLocation locateDatabase(const ConnectionSetting& setting) {
    const QString path = findDatabase(setting);
    return {path, detectStoreFormat(path)};
}

QString findDatabase(const ConnectionSetting& setting) {
    const QString name = setting.database();
    if (name.isEmpty())
        throw Error(QCoreApplication::translate(
            "lookup", "The connection setting names no database (DBQ is empty)"));

    QStringList candidates;
    QStringList lookedIn;
    const bool bare = !name.contains(u'/') && !name.contains(u'\\');
    if (bare && setting.defaultDir().isEmpty()) {
        lookedIn = databaseSearchDirectories();
        for (const QString& twin : {name, sqliteTwin(name)})
            for (const QString& dir : lookedIn)
                candidates << dir + u'/' + twin;
    } else {
        const QString base = bare || QDir::isRelativePath(name) ? setting.defaultDir() : QString();
        const QString full = base.isEmpty() ? name : base + u'/' + name;
        candidates << full << sqliteTwin(full);
    }

    for (const QString& c : candidates) {
        if (exists(c))
            return QFileInfo(c).absoluteFilePath();
    }
    if (!lookedIn.isEmpty()) {
        // Each folder on a line of its own: a message box wraps long lines at blanks, and a
        // list of paths joined by commas would break in the middle of one.
        QStringList folders;
        for (const QString& dir : lookedIn)
            folders << QStringLiteral("    ") + QDir::toNativeSeparators(dir);
        throw Error(QCoreApplication::translate(
                        "lookup", "The dictionary was not found. Looked for \"%1\" and \"%2\" "
                                  "in these folders:\n%3\nPut a dictionary file into one of them")
                        .arg(name, sqliteTwin(name), folders.join(u'\n')));
    }
    throw Error(QCoreApplication::translate("lookup", "The dictionary file \"%1\" does not exist")
                    .arg(QDir::toNativeSeparators(candidates.front())));
}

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
