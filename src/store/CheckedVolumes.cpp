// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/CheckedVolumes.h"

#include "store/Locator.h"

#include "store/StoreSql.h"

#ifndef _WIN32
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace checked_volumes {

#ifdef _WIN32

std::optional<std::string> recordFile() {
    return std::nullopt;
}

bool known(const lookup::FileIdentity&, std::string_view) {
    return false;
}

void remember(const lookup::FileIdentity&, std::string_view) {}

std::optional<lookup::FileIdentity> ofOpened(const std::string&) {
    return std::nullopt;
}

bool holds(const std::optional<lookup::FileIdentity>&, const std::string&, std::string_view,
           const std::function<bool()>& check) {
    return check();
}

#else

namespace {

// A record larger than this is no record of ours: it is passed over, and written anew.
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

std::optional<std::string> folder() {
    return store::Surroundings::current().cacheFolder;
}

// The names of volumes and of the word indexes checked the same way (form_index): a few
// lowercase ASCII letters, digits and underscores.
bool isVolumeName(std::string_view volume) {
    if (volume.empty() || volume.size() > 16)
        return false;
    for (const char c : volume)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

std::string lineOf(const lookup::FileIdentity& f, std::string_view volume) {
    std::string line;
    for (const int64_t n : {int64_t(f.device), int64_t(f.inode), f.size, f.modifiedNs, f.changedNs,
                            f.logSize, f.logModifiedNs}) {
        line += std::to_string(n);
        line += ' ';
    }
    line += volume;
    return line;
}

// A line as lineOf() writes it, and no other.
bool isLine(std::string_view line) {
    int numbers = 0;
    while (numbers < 7) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos)
            return false;
        int64_t n = 0;
        const std::string_view field = line.substr(0, blank);
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), n);
        if (error != std::errc() || end != field.data() + field.size() || field.empty())
            return false;
        line.remove_prefix(blank + 1);
        ++numbers;
    }
    return isVolumeName(line);
}

// The record as a run last read it: a look-up of many words asks it at each volume, and reads
// it again only when it is another file or has changed.
struct ReadRecord {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};
    std::vector<std::string> lines;

    bool is(const std::string& file, const struct stat& st) const {
        return path == file && device == st.st_dev && inode == st.st_ino && size == st.st_size &&
               modified.tv_sec == st.st_mtim.tv_sec && modified.tv_nsec == st.st_mtim.tv_nsec &&
               changed.tv_sec == st.st_ctim.tv_sec && changed.tv_nsec == st.st_ctim.tv_nsec;
    }
};

std::mutex lastReadGuard;
ReadRecord lastRead;

// The lines of the record, each checked; none when there is no record or it is not ours.
std::vector<std::string> readLines() {
    std::vector<std::string> lines;
    const std::optional<std::string> file = recordFile();
    if (!file)
        return lines;
    // Never a wait on a pipe, never a device: only a regular file is read.
    const int fd = ::open(file->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return lines;
    struct stat st {};
    std::string text;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular) {
        const std::lock_guard<std::mutex> lock(lastReadGuard);
        if (lastRead.is(*file, st)) {
            ::close(fd);
            return lastRead.lines;
        }
    }
    if (regular && std::size_t(st.st_size) <= kMaxRecordBytes) {
        text.resize(std::size_t(st.st_size));
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        text.resize(got);
    }
    ::close(fd);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            break; // a line cut short is no line
        const std::string_view line(text.data() + at, end - at);
        if (isLine(line))
            lines.emplace_back(line);
        at = end + 1;
    }
    if (regular && text.size() == std::size_t(st.st_size)) {
        const std::lock_guard<std::mutex> lock(lastReadGuard);
        lastRead =
            ReadRecord{*file, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, lines};
    }
    return lines;
}

// The file a line speaks of: its device and inode (the first two numbers), and all that
// identifies it as it was (the seven numbers).
std::string_view fileOf(std::string_view line) {
    const std::size_t blank = line.find(' ');
    return line.substr(0, line.find(' ', blank + 1));
}

std::string_view identityOf(std::string_view line) {
    return line.substr(0, line.rfind(' '));
}

// `lines` as the whole record, written whole and renamed into place, so that two runs never
// mix their lines.
void write(const std::vector<std::string>& lines) {
    const std::optional<std::string> dir = folder();
    const std::optional<std::string> target = recordFile();
    if (!dir || !target)
        return;
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    // The folder and its parent, as a cache folder is made.
    const std::size_t slash = dir->rfind('/');
    if (slash > 0)
        ::mkdir(dir->substr(0, slash).c_str(), 0700);
    ::mkdir(dir->c_str(), 0700);
    std::string temporary = *target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            break;
        written += std::size_t(n);
    }
    const bool whole = ::close(fd) == 0 && written == text.size();
    if (!whole || ::rename(temporary.c_str(), target->c_str()) != 0)
        ::unlink(temporary.c_str());
}

// The lines of the file of `line` moved after all others, in their order: the files in use
// stay at the newest end, and what goes when the record is full is a file no run asked of for
// longest, all its lines at once.
void moveToEnd(std::vector<std::string>& lines, std::string_view line) {
    const std::string identity(identityOf(line));
    std::stable_partition(lines.begin(), lines.end(),
                          [&](const std::string& l) { return identityOf(l) != identity; });
}

} // namespace

std::optional<std::string> recordFile() {
    const std::optional<std::string> dir = folder();
    if (!dir)
        return std::nullopt;
    return *dir + "/checked-volumes";
}

bool known(const lookup::FileIdentity& file, std::string_view volume) {
    if (!isVolumeName(volume))
        return false;
    const std::string wanted = lineOf(file, volume);
    std::vector<std::string> lines = readLines();
    const auto hit = std::find(lines.begin(), lines.end(), wanted);
    if (hit == lines.end())
        return false;
    // A file asked of again, its lines among the older half, is moved to the newest end: other
    // files checked since (a test's dictionaries, by the hundred) do not push out the one in
    // use, at the price of one writing of the record a half record of new lines.
    if (std::size_t(hit - lines.begin()) < lines.size() / 2) {
        moveToEnd(lines, wanted);
        write(lines);
    }
    return true;
}

void remember(const lookup::FileIdentity& file, std::string_view volume) {
    if (!recordFile() || !isVolumeName(volume))
        return;
    const std::string added = lineOf(file, volume);
    std::vector<std::string> lines = readLines();
    // The lines of the same file as it was before a change can never be asked of again.
    const std::string_view same = fileOf(added);
    const std::string_view identity = identityOf(added);
    std::erase_if(lines, [&](const std::string& l) {
        return l == added || (fileOf(l) == same && identityOf(l) != identity);
    });
    lines.push_back(added);
    moveToEnd(lines, added);
    // Full: the files asked of longest ago go, each with all its lines.
    while (lines.size() > kMaxEntries) {
        const std::string oldest(identityOf(lines.front()));
        std::erase_if(lines, [&](const std::string& l) { return identityOf(l) == oldest; });
    }
    write(lines);
}

std::optional<lookup::FileIdentity> ofOpened(const std::string& path) {
    const std::optional<store_sql::OpenedFile> opened = store_sql::openedFile();
    if (!opened)
        return std::nullopt;
    std::optional<lookup::FileIdentity> file = lookup::FileIdentity::ofNative(path);
    if (!file || file->device != opened->device || file->inode != opened->inode)
        return std::nullopt;
    return file;
}

bool holds(const std::optional<lookup::FileIdentity>& opened, const std::string& path,
           std::string_view volume, const std::function<bool()>& check) {
    // Unchanged since the opening: the record of an earlier run speaks of this very content.
    const bool same = opened && lookup::FileIdentity::ofNative(path) == opened;
    if (same && known(*opened, volume))
        return true;
    if (!check())
        return false;
    if (same)
        remember(*opened, volume);
    return true;
}

#endif

} // namespace checked_volumes
