// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/RegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lookup::regular_file {

// Tells what stands at a path without opening it, and reads the first bytes of a regular file.
// statusOf() looks by name, and its result feeds the wording of kindName() and errorText().
// readHead() relies on no earlier look: it asks again of the descriptor it has opened, as the path
// may lead elsewhere by then.
Status statusOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Unreachable, errno};
    if (S_ISREG(st.st_mode))
        return {Kind::Regular, 0};
    if (S_ISDIR(st.st_mode))
        return {Kind::Folder, 0};
    if (S_ISFIFO(st.st_mode))
        return {Kind::Pipe, 0};
    if (S_ISSOCK(st.st_mode))
        return {Kind::Socket, 0};
    return {Kind::Device, 0};
}

QString kindName(Kind kind) {
    switch (kind) {
    case Kind::Folder: return QCoreApplication::translate("lookup", "a folder");
    case Kind::Pipe: return QCoreApplication::translate("lookup", "a pipe");
    case Kind::Socket: return QCoreApplication::translate("lookup", "a socket");
    case Kind::Device: return QCoreApplication::translate("lookup", "a device");
    // Regular, Missing and Unreachable end here; checkRegular() handles those three before it asks
    // for a name.
    default: return QCoreApplication::translate("lookup", "not a regular file");
    }
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

std::optional<QByteArray> readHead(const QString& path, qsizetype size) {
    // O_NONBLOCK: should a pipe take the file's place after a look, the open still returns.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<QByteArray> head;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        QByteArray bytes(size, '\0');
        qsizetype got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(size - got));
            // A signal came before any byte was read: the same read is tried again.
            if (n < 0 && errno == EINTR)
                continue;
            // End of file or a failed read; what came before is kept. For `size` 100 and a file of
            // 40 bytes, the reads give 40, then 0, and the array is cut to 40.
            if (n <= 0)
                break;
            got += n;
        }
        bytes.truncate(got);
        // An empty regular file gives an empty array, not std::nullopt; openReadOnly() needs the
        // difference to report an empty file.
        head = std::move(bytes);
    }
    ::close(fd);
    return head;
}

} // namespace lookup::regular_file
