// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PathArguments.h"

#include "cli/StandardOptions.h"
#include "store/Locator.h"
#include "text/Messages.h"
#include "text/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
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
    // Ends in a slash where it stands for an opened folder; otherwise it is a whole path as Qt
    // decoded it.
    QString name;
    QString shown;
};

std::mutex aliasesGuard;
// Callers hold aliasesGuard for as long as they use the list. Entries are only added, so a name
// once made can be shown for the rest of the run.
std::vector<Alias>& aliases() {
    static std::vector<Alias> all;
    return all;
}

// Takes the lock itself, and std::mutex is not recursive, so it must not be called with
// aliasesGuard held.
void keep(QString name, const std::string& path) {
    const std::lock_guard<std::mutex> lock(aliasesGuard);
    aliases().push_back({std::move(name), QString::fromStdString(messages::quotedPath(path))});
}

#ifndef _WIN32
// The current folder in its own bytes; empty when it cannot be told.
std::string currentFolder() {
    std::string folder(4096, '\0');
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        // ERANGE means that the buffer is too short, so it doubles from 4096 bytes; other errors,
        // or a failure with more than 1 MiB, give up.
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
        // Made absolute so that there are folders to climb through even for a bare file name, and
        // so that messages show the full path.
        const std::string path = store::absolutePath(given, folder);
        // The nearest folder above the rest of the path, the rest UTF-8, that opens.
        for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
             slash = path.rfind('/', slash - 1)) {
            const std::string_view rest = std::string_view(path).substr(slash + 1);
            // Each step up only lengthens the rest at its front, so a rest that is not UTF-8 stays
            // so and climbing further cannot help.
            if (!utf8::valid(rest))
                break;
            // O_PATH opens the folder without needing permission to list it. O_CLOEXEC keeps the
            // descriptor out of programs started later, which is why forChildProcess() goes
            // through this process's number.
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
    // The closing slash of a folder's name keeps /proc/self/fd/1/ from matching inside
    // /proc/self/fd/12/.
    for (const Alias& a : aliases())
        shown.replace(a.name, a.shown);
    return shown;
}

QStringList argumentList(int argc, const char* const* argv,
                         std::initializer_list<const char*> pathOptions) {
    // Qt's decoding fills the list first, index for index with argv; the values are then made anew
    // from the raw bytes, which the decoded text may have lost.
    QStringList list = argumentList(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        if (a == "--")
            break;
        for (const char* option : pathOptions) {
            const std::string_view o(option);
            if (a == o && i + 1 < argc) {
                // Steps over the value too, so that the loop does not read it as an option.
                ++i;
                list[i] = pathArgument(argv[i]);
            } else if (a.size() > o.size() && a.substr(0, o.size()) == o && a[o.size()] == '=') {
                // For "--db=FILE" the option has 4 characters, a[4] is the equals sign, and the
                // path starts at argv[i] + 5.
                list[i] = QString::fromUtf8(option) + u'=' + pathArgument(argv[i] + o.size() + 1);
            }
        }
    }
    return list;
}

QStringList fileArgumentList(int argc, const char* const* argv,
                             std::initializer_list<const char*> pathOptions) {
    QStringList list = argumentList(argc, argv, pathOptions);
    bool operandsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        if (!operandsOnly && a == "--") {
            operandsOnly = true;
            continue;
        }
        if (operandsOnly || a.empty() || a[0] != '-') {
            // The value of a path option was made already.
            if (i > 1 && !operandsOnly &&
                std::any_of(pathOptions.begin(), pathOptions.end(),
                            [&](const char* o) { return std::string_view(argv[i - 1]) == o; }))
                continue;
            list[i] = pathArgument(argv[i]);
        }
    }
    return list;
}

QString forChildProcess(const QString& path) {
#ifndef _WIN32
    static const QString own = QStringLiteral("/proc/self/fd/");
    if (!path.startsWith(own))
        return path;
    const qsizetype slash = path.indexOf(u'/', own.size());
    const QString folder = path.left(slash < 0 ? path.size() : slash + 1);
    // "self" would mean the child in the child, so the number is written out: in process 42,
    // /proc/self/fd/7/a.txt has the folder /proc/self/fd/7/ and becomes /proc/42/fd/7/a.txt.
    const QString through = QStringLiteral("/proc/%1/fd/").arg(::getpid()) + folder.mid(own.size());
    {
        const std::lock_guard<std::mutex> lock(aliasesGuard);
        const auto made = std::find_if(aliases().begin(), aliases().end(),
                                       [&](const Alias& a) { return a.name == folder; });
        // A path that merely looks like such a name, but was not made by pathArgument(), is left
        // alone.
        if (made == aliases().end())
            return path;
        // The other process's messages name it so.
        aliases().push_back({through, made->shown});
    }
    return through + path.mid(folder.size());
#else
    return path;
#endif
}

// Sets no put area, so each character comes through overflow() and is gathered in line_ until a
// newline sends the line on.
class ShownPathsOnStandardError::Buffer : public std::streambuf {
public:
    explicit Buffer(std::streambuf* to) : to_(to) {}
    ~Buffer() override { flushLine(); }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        line_ += traits_type::to_char_type(c);
        if (c == '\n' && !flushLine())
            return traits_type::eof();
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        // On failure the count of characters taken before it is returned, as streambuf callers
        // expect.
        for (std::streamsize i = 0; i < n; ++i)
            if (traits_type::eq_int_type(overflow(traits_type::to_int_type(s[i])),
                                         traits_type::eof()))
                return i;
        return n;
    }
    // A name may come in pieces (std::cerr flushes after each insertion): a line goes out
    // whole, at its end or when the stream goes.
    int sync() override { return to_->pubsync() == 0 ? 0 : -1; }

private:
    bool flushLine() {
        if (line_.empty())
            return true;
        std::string shown = line_;
        // Going through QString would turn bytes that are no UTF-8 into U+FFFD, so such a line
        // skips the replacement.
        if (utf8::valid(line_))
            shown = shownPaths(QString::fromStdString(line_)).toStdString();
        // Emptied before the write, so a line that fails to go out is not sent again with the next
        // one.
        line_.clear();
        return to_->sputn(shown.data(), std::streamsize(shown.size())) ==
               std::streamsize(shown.size());
    }
    std::streambuf* to_;
    std::string line_;
};

ShownPathsOnStandardError::ShownPathsOnStandardError()
    : buffer_(new Buffer(std::cerr.rdbuf())), replaced_(std::cerr.rdbuf(buffer_)) {}

ShownPathsOnStandardError::~ShownPathsOnStandardError() {
    // The old buffer goes back first, so std::cerr never points at a deleted one; deleting then
    // sends an unfinished line to the old buffer, which must still exist.
    std::cerr.rdbuf(replaced_);
    delete buffer_;
}

} // namespace cli
