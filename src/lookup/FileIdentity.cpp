// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/FileIdentity.h"

#include <QFile>

#ifdef _WIN32
#include <QDateTime>
#include <QFileInfo>
#else
#include <sys/stat.h>
#endif

namespace lookup {
namespace {

struct Status {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
};

#ifdef _WIN32
std::optional<Status> status(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    const auto ns = [](const QDateTime& t) { return t.toMSecsSinceEpoch() * 1000000; };
    return Status{0, 0, info.size(), ns(info.lastModified()), ns(info.metadataChangeTime())};
}
#else
int64_t nanoseconds(const timespec& t) {
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::optional<Status> status(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return Status{uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size),
                  nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}
#endif

} // namespace

std::optional<FileIdentity> FileIdentity::of(const QString& path) {
    const std::optional<Status> file = status(path);
    if (!file)
        return std::nullopt;
    FileIdentity id{file->device, file->inode, file->size, file->modifiedNs, file->changedNs};
    // An empty log holds no change: a reader that opens the file makes one.
    if (const std::optional<Status> log = status(path + QStringLiteral("-wal"));
        log && log->size > 0) {
        id.logSize = log->size;
        id.logModifiedNs = log->modifiedNs;
    }
    return id;
}

} // namespace lookup
