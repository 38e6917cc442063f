// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/RegularFile.h"

#include "text/Messages.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#else
#include <io.h>
#endif

namespace store::regular_file {

// Sorts what a path names into kinds and reads the first bytes of regular files. statusOf() and
// exists() look by path, so their answer can be outdated by the time a file is opened. readHead()
// therefore relies on neither and checks the descriptor it has opened.
Status statusOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Unreachable, errno};
    if (S_ISREG(st.st_mode))
        return {Kind::Regular, 0};
    if (S_ISDIR(st.st_mode))
        return {Kind::Folder, 0};
#ifndef _WIN32
    if (S_ISFIFO(st.st_mode))
        return {Kind::Pipe, 0};
    if (S_ISSOCK(st.st_mode))
        return {Kind::Socket, 0};
#endif
    // What is left counts as a device, character and block devices alike.
    return {Kind::Device, 0};
}

bool exists(const std::string& path) {
    struct stat st {};
#ifdef _WIN32
    return ::stat(path.c_str(), &st) == 0;
#else
    // lstat() does not follow a final link, so a dangling one exists here while statusOf() calls
    // it Missing.
    return ::lstat(path.c_str(), &st) == 0;
#endif
}

std::string kindName(Kind kind) {
    switch (kind) {
    case Kind::Folder: return messages::translate("lookup", "a folder");
    case Kind::Pipe: return messages::translate("lookup", "a pipe");
    case Kind::Socket: return messages::translate("lookup", "a socket");
    case Kind::Device: return messages::translate("lookup", "a device");
    default: return messages::translate("lookup", "not a regular file");
    }
}

std::string errorText(int error) {
    return std::strerror(error);
}

std::optional<std::string> readHead(const std::string& path, std::size_t size) {
#ifdef _WIN32
    const int fd = ::_open(path.c_str(), _O_RDONLY | _O_BINARY);
#else
    // O_NONBLOCK: should a pipe take the file's place after a look, the open still returns.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
#endif
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<std::string> head;
    // Asked of the descriptor, not the path, so the file checked is the file read even after a
    // rename.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string bytes(size, '\0');
        std::size_t got = 0;
        // One read may return less than asked. With size 20 and a 12-byte file, got reaches 12,
        // the next read returns 0, and the result is cut to 12 bytes.
        while (got < size) {
            const auto n = ::read(fd, bytes.data() + got, static_cast<unsigned>(size - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        head = std::move(bytes);
    }
    ::close(fd);
    return head;
}

} // namespace store::regular_file
