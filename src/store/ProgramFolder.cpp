// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ProgramFolder.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace program_folder {
namespace {

// The folder of `file` with its links resolved, when it is a program file.
std::optional<std::string> folderOfProgram(const std::string& file) {
    char* real = ::realpath(file.c_str(), nullptr);
    if (!real)
        return std::nullopt;
    std::string resolved = real;
    std::free(real);
    struct stat st {};
    if (::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::access(resolved.c_str(), X_OK) != 0)
        return std::nullopt;
    resolved.erase(resolved.rfind('/'));
    return resolved.empty() ? std::string("/") : resolved;
}

const char* invocationName() {
#if defined(__GLIBC__)
    return program_invocation_name;
#else
    return nullptr;
#endif
}

} // namespace

std::optional<std::string> fromInvocation(std::string_view argv0,
                                          std::optional<std::string_view> path,
                                          std::string_view installed) {
    if (argv0.find('/') != std::string_view::npos)
        return folderOfProgram(std::string(argv0));
    if (!argv0.empty() && path) {
        // As the shell found it: each entry of PATH in turn, an empty one naming the current
        // folder.
        for (std::size_t at = 0; at <= path->size();) {
            std::size_t end = path->find(':', at);
            if (end == std::string_view::npos)
                end = path->size();
            std::string dir(path->substr(at, end - at));
            at = end + 1;
            if (dir.empty())
                dir = ".";
            if (std::optional<std::string> found = folderOfProgram(dir + '/' + std::string(argv0)))
                return found;
        }
    }
    // Started by a name that leads nowhere (exec -a): where the programs were installed.
    struct stat st {};
    if (!installed.empty() && installed.front() == '/' &&
        ::stat(std::string(installed).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return std::string(installed);
    return std::nullopt;
}

namespace {

std::optional<std::string> find() {
    if (char* self = ::realpath("/proc/self/exe", nullptr)) {
        std::string dir = self;
        std::free(self);
        dir.erase(dir.rfind('/'));
        return dir.empty() ? std::string("/") : dir;
    }
    const char* argv0 = invocationName();
    const char* path = std::getenv("PATH");
    return fromInvocation(argv0 ? argv0 : "",
                          path ? std::optional<std::string_view>(path) : std::nullopt,
                          TARVEL_INSTALL_BINDIR);
}

} // namespace

std::optional<std::string> directory() {
    // The program's file stays where it was started for as long as it runs; the folder is
    // asked for at every opening of the dictionary, once a word by a long look-up.
    static const std::optional<std::string> folder = find();
    return folder;
}

} // namespace program_folder
