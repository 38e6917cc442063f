// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// Files are read only when they are regular files: opening a pipe waits for a writer, a device
// such as /dev/zero never ends, and neither is a dictionary. These helpers look before opening
// and never block on an open. Paths are the file system's bytes.
namespace store::regular_file {

enum class Kind { Regular, Missing, Folder, Pipe, Socket, Device, Unreachable };

struct Status {
    Kind kind = Kind::Missing;
    int error = 0; // errno of the failed look, for Missing and Unreachable
};

// What stands at `path`, links followed.
Status statusOf(const std::string& path);

// Whether anything stands at `path` itself, a link that leads nowhere too.
bool exists(const std::string& path);

// "a folder", "a pipe", "a socket", "a device" for the kinds that are no regular file,
// translated.
std::string kindName(Kind kind);

// The reason the look failed, from its errno ("Too many levels of symbolic links", ...).
std::string errorText(int error);

// Up to `size` bytes from the start of `path` when it is a regular file, opened without
// blocking; nothing when it is anything else or cannot be read.
std::optional<std::string> readHead(const std::string& path, std::size_t size);

} // namespace store::regular_file
