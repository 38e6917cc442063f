// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/FileIdentity.h"

#include <QFile>
#include <QString>

#ifdef _WIN32
#include <QDateTime>
#include <QFileInfo>
#endif

namespace lookup {

#ifdef _WIN32
namespace {

// Builds the identity of a dictionary file, by which a change of it can be noticed, from sizes and
// times on Windows and through ofNative() elsewhere.
struct Status {
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
};

std::optional<Status> status(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    // Milliseconds become nanoseconds, so 1500 gives 1500000000 and nothing finer than a
    // millisecond is told apart.
    const auto ns = [](const QDateTime& t) { return t.toMSecsSinceEpoch() * 1000000; };
    return Status{info.size(), ns(info.lastModified()), ns(info.metadataChangeTime())};
}

} // namespace

std::optional<FileIdentity> FileIdentity::of(const QString& path) {
    const std::optional<Status> file = status(path);
    if (!file)
        return std::nullopt;
    // The two leading zeros are the same for every file here, so the size and times alone tell
    // files apart.
    FileIdentity id{0, 0, file->size, file->modifiedNs, file->changedNs};
    // An empty log holds no change: a reader that opens the file makes one.
    if (const std::optional<Status> log = status(path + QStringLiteral("-wal"));
        log && log->size > 0) {
        id.logSize = log->size;
        id.logModifiedNs = log->modifiedNs;
    }
    return id;
}
#else
std::optional<FileIdentity> FileIdentity::of(const QString& path) {
    return ofNative(QFile::encodeName(path).toStdString());
}
#endif

} // namespace lookup
