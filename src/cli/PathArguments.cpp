// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PathArguments.h"

#include "cli/StandardOptions.h"
#include "store/Locator.h"
#include "text/Messages.h"
#include "text/Utf8.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace cli {
namespace {

// The names made for paths that are no UTF-8, and the paths they stand for as messages show them.
struct Alias {
    QString name;
    QString shown;
};

std::mutex aliasesGuard;
std::vector<Alias>& aliases() {
    static std::vector<Alias> all;
    return all;
}

void keep(QString name, const std::string& path) {
    const std::lock_guard<std::mutex> lock(aliasesGuard);
    aliases().push_back({std::move(name), QString::fromStdString(messages::quotedPath(path))});
}

#ifndef _WIN32
// The current folder in its own bytes; empty when it cannot be told.
std::string currentFolder() {
    std::string folder(4096, '\0');
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE || folder.size() > (1u << 20))
            return {};
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::strlen(folder.c_str()));
    return folder;
}
#endif

} // namespace

QString pathArgument(const char* bytes) {
    const std::string_view given(bytes);
    if (utf8::valid(given))
        return QString::fromUtf8(given.data(), qsizetype(given.size()));
    const QString decoded = QString::fromLocal8Bit(bytes);
#ifndef _WIN32
    const std::string folder = currentFolder();
    if (!folder.empty()) {
        const std::string path = store::absolutePath(given, folder);
        // The nearest folder above the rest of the path, the rest UTF-8, that opens.
        for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
             slash = path.rfind('/', slash - 1)) {
            const std::string_view rest = std::string_view(path).substr(slash + 1);
            if (!utf8::valid(rest))
                break;
            const int fd = ::open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                continue;
            const std::string name = "/proc/self/fd/" + std::to_string(fd);
            if (::access(name.c_str(), F_OK) != 0) {
                ::close(fd);
                break;
            }
            // Kept open for the run: the name stands for the folder as long as the program
            // lives, also when the folder is renamed meanwhile.
            keep(QString::fromStdString(name + '/'), path.substr(0, slash + 1));
            return QString::fromStdString(name + '/') +
                   QString::fromUtf8(rest.data(), qsizetype(rest.size()));
        }
        keep(QString::fromLocal8Bit(path.c_str()), path);
        return decoded;
    }
#endif
    keep(decoded, std::string(given));
    return decoded;
}

QString shownPaths(const QString& text) {
    const std::lock_guard<std::mutex> lock(aliasesGuard);
    QString shown = text;
    for (const Alias& a : aliases())
        shown.replace(a.name, a.shown);
    return shown;
}

QStringList argumentList(int argc, const char* const* argv,
                         std::initializer_list<const char*> pathOptions) {
    QStringList list = argumentList(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        if (a == "--")
            break;
        for (const char* option : pathOptions) {
            const std::string_view o(option);
            if (a == o && i + 1 < argc) {
                ++i;
                list[i] = pathArgument(argv[i]);
            } else if (a.size() > o.size() && a.substr(0, o.size()) == o && a[o.size()] == '=') {
                list[i] = QString::fromUtf8(option) + u'=' + pathArgument(argv[i] + o.size() + 1);
            }
        }
    }
    return list;
}

} // namespace cli
