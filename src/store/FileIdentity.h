// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QString;

namespace lookup {

// What tells one state of a dictionary file from another without reading it: the file itself
// (device and inode), its size, and the times of its last change of content and of its
// inode, together with the size and time of a write-ahead log beside it, through which a
// writer changes the content without touching the file. Equal identities mean the same file,
// unchanged as far as the file system can tell.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    int64_t logSize = -1; // -1: no log, or an empty one
    int64_t logModifiedNs = 0;

    // The identity of the file at `path` now; nothing when there is no such file.
    static std::optional<FileIdentity> of(const QString& path);
#ifndef _WIN32
    // The same for a path in the file system's own bytes, without Qt (the query tool's quick
    // look-up checks its file by the same identity as the table).
    static std::optional<FileIdentity> ofNative(const std::string& path);
#endif

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

} // namespace lookup
