// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/FileIdentity.h"

#include <sys/stat.h>

namespace lookup {
namespace {

int64_t nanoseconds(const timespec& t) {
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

std::optional<FileIdentity> FileIdentity::ofNative(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    FileIdentity id{uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size),
                    nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
    // An empty log holds no change: a reader that opens the file makes one.
    struct stat log {};
    if (::stat((path + "-wal").c_str(), &log) == 0 && log.st_size > 0) {
        id.logSize = int64_t(log.st_size);
        id.logModifiedNs = nanoseconds(log.st_mtim);
    }
    return id;
}

} // namespace lookup
