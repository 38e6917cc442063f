// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdbWarnings.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include <sys/types.h>

namespace mdb_warnings {
namespace {

FILE* shownTo = nullptr; // the process's own standard error
std::atomic<std::size_t> shown{0};
std::atomic<std::size_t> dropped{0};

ssize_t write(void*, const char* data, size_t size) {
    const std::size_t before = shown.fetch_add(size);
    if (before < kShownBytes) {
        const std::size_t room = kShownBytes - before;
        std::fwrite(data, 1, size < room ? size : room, shownTo);
        if (size > room) {
            dropped += size - room;
            std::fputs("\n(further warnings of the Access reader are left out)\n", shownTo);
        }
    } else {
        dropped += size;
    }
    // Whatever was shown or left out, libmdb is told that all of it was written.
    return ssize_t(size);
}

} // namespace

void cap() {
    static std::once_flag once;
    std::call_once(once, [] {
        cookie_io_functions_t io{};
        io.write = write;
        FILE* budget = fopencookie(nullptr, "w", io);
        if (!budget)
            return;
        std::setvbuf(budget, nullptr, _IONBF, 0);
        // libmdb writes to the C library's `stderr`, which is a variable that may be set; the
        // C++ streams keep the stream they were made with, so the program's own messages are
        // never held back.
        shownTo = stderr;
        stderr = budget;
    });
}

std::size_t leftOut() {
    return dropped.load();
}

} // namespace mdb_warnings
