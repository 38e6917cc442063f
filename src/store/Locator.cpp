// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Locator.h"

#include "store/RegularFile.h"
#ifndef _WIN32
#include "store/ProgramFolder.h"
#endif

#include <algorithm>
#include <cstdlib>

#ifndef _WIN32
#include <unistd.h>
#else
#include <direct.h>
#endif

namespace store {
namespace {

// Gathers the environment and the program's folder into one Surroundings value, derives an ordered
// list of folders from it, and resolves a database name to a path. findDatabase() builds its
// candidates first, the name before its ".sqlite" twin, and then probes them in order until
// something exists. cleanPath() underlies all of this and works on the text alone: a ".." removes
// the part before it even when that part is a link on disk. The functions share no state; what
// they need comes in as arguments.
bool isAbsolute(std::string_view path) {
#ifdef _WIN32
    // The size test guards path[2]. A drive without a separator, such as "C:words", counts as
    // relative.
    return path.size() > 2 && path[1] == ':' && (path[2] == '/' || path[2] == '\\');
#else
    return !path.empty() && path.front() == '/';
#endif
}

// A variable that names a folder by the XDG rules: set, absolute; nothing otherwise.
std::optional<std::string> folderVariable(const std::function<const char*(const char*)>& variable,
                                          const char* name) {
    const char* value = variable(name);
    // The null test must come first, as a string_view cannot be made from null. An empty value
    // fails isAbsolute() and so counts as unset.
    if (!value || !isAbsolute(value))
        return std::nullopt;
    return cleanPath(value);
}

// $HOME as a base for the user's folders: the root of the file system is no home (a service
// run without one gets it), and files made there would be everybody's.
std::optional<std::string> homeOf(const std::function<const char*(const char*)>& variable) {
    std::optional<std::string> home = folderVariable(variable, "HOME");
    // The value is already clean, so "//" and "/.." are caught here too.
    if (home && *home == "/")
        return std::nullopt;
    return home;
}

} // namespace

Surroundings Surroundings::fromVariables(const std::function<const char*(const char*)>& variable,
                                         std::optional<std::string> programFolder) {
    Surroundings s;
    s.programFolder = std::move(programFolder);
    const std::optional<std::string> home = homeOf(variable);
    if (const std::optional<std::string> data = folderVariable(variable, "XDG_DATA_HOME"))
        s.dataFolders.push_back(*data);
    else if (home)
        s.dataFolders.push_back(*home + "/.local/share");
    const char* dirs = variable("XDG_DATA_DIRS");
    // Only an unset or empty variable brings the defaults. A list holding nothing but relative
    // folders adds none, and the defaults stay out.
    if (!dirs || !*dirs) {
        s.dataFolders.insert(s.dataFolders.end(), {"/usr/local/share", "/usr/share"});
    } else {
        std::string_view rest = dirs;
        while (!rest.empty()) {
            // Without a further colon find() gives npos, which min() turns into the rest's length,
            // so the last folder is taken whole. For "/a:/b" colon is 2 both times: first "/a" is
            // taken and 3 characters go, then "/b" and the remaining 2.
            const std::size_t colon = std::min(rest.find(':'), rest.size());
            if (const std::string_view dir = rest.substr(0, colon); isAbsolute(dir))
                s.dataFolders.push_back(cleanPath(dir));
            rest.remove_prefix(std::min(colon + 1, rest.size()));
        }
    }
    if (const std::optional<std::string> cache = folderVariable(variable, "XDG_CACHE_HOME"))
        s.cacheFolder = *cache + "/tarvel";
    else if (home)
        s.cacheFolder = *home + "/.cache/tarvel";
    return s;
}

Surroundings Surroundings::current() {
#ifdef _WIN32
    std::optional<std::string> folder;
#else
    std::optional<std::string> folder = program_folder::directory();
#endif
    return fromVariables([](const char* name) { return std::getenv(name); }, std::move(folder));
}

std::string cleanPath(std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    // The bound is <= so that `at` may stand at the very end: that gives one empty part, which is
    // skipped, and then at passes the size and the loop ends.
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // The parts serve as a stack. "/a/./b/../c" drops b and gives "/a/c"; the relative
            // "a/../../b" has nothing left to drop at its second ".." and keeps it, giving "../b".
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    std::string clean = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            clean += '/';
        clean += parts[i];
    }
    return clean.empty() ? std::string(".") : clean;
}

std::string absolutePath(std::string_view path, std::string_view currentFolder) {
    if (isAbsolute(path))
        return cleanPath(path);
    // Needs a non-empty currentFolder, or the joined "/" would place the path at the root.
    std::string full(currentFolder);
    full += '/';
    full += path;
    return cleanPath(full);
}

std::vector<std::string> searchFolders(const Surroundings& around) {
    std::vector<std::string> folders;
    // Compares as text, which works because each caller cleans the folder first; the earliest
    // place in the order is kept.
    const auto add = [&folders](std::string folder) {
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    };
    // A folder that cannot be told is left out, never read as the root of the file system.
    if (around.programFolder && !around.programFolder->empty()) {
        add(cleanPath(*around.programFolder));
        // From "/usr/bin" this gives "/usr/share/tarvel", the same as the data folder "/usr/share"
        // gives below, which add() then drops.
        add(cleanPath(*around.programFolder + "/../share/tarvel"));
    }
    for (const std::string& data : around.dataFolders)
        add(cleanPath(data + "/tarvel"));
    return folders;
}

std::string sqliteTwin(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    // Looked for in the last part only, so a dot in a folder's name is left alone: "dir.d/words"
    // becomes "dir.d/words.sqlite".
    const std::size_t dot = file.rfind('.');
    std::string twin(dot == std::string_view::npos ? file : file.substr(0, dot));
    twin += ".sqlite";
    if (slash == std::string_view::npos)
        return twin;
    return std::string(name.substr(0, slash == 0 ? 1 : slash)) + '/' + twin;
}

Location findDatabase(std::string_view name, std::string_view defaultDir,
                      const Surroundings& around, std::string_view currentFolder) {
    Location location;
    if (name.empty())
        return location;
    std::vector<std::string> candidates;
    const bool bare = name.find_first_of("/\\") == std::string_view::npos;
    if (bare && defaultDir.empty()) {
        location.lookedIn = searchFolders(around);
        // The name is the outer loop: the name as given is tried in every folder before its twin
        // is tried in any.
        for (const std::string& file : {std::string(name), sqliteTwin(name)})
            for (const std::string& folder : location.lookedIn)
                candidates.push_back(folder + '/' + file);
    } else {
        std::string full(name);
        // An absolute name ignores defaultDir, while a relative one goes under it even with a
        // folder of its own: "sub/a.mdb" with "/d" becomes "/d/sub/a.mdb".
        if ((bare || !isAbsolute(name)) && !defaultDir.empty())
            full = std::string(defaultDir) + '/' + full;
        candidates.push_back(full);
        candidates.push_back(sqliteTwin(full));
    }
    for (const std::string& candidate : candidates) {
        std::string path = absolutePath(candidate, currentFolder);
        if (regular_file::exists(path)) {
            location.outcome = Location::Outcome::Found;
            location.path = std::move(path);
            return location;
        }
    }
    location.outcome =
        location.lookedIn.empty() ? Location::Outcome::Missing : Location::Outcome::NotFound;
    // Named as the setting names it, not as the search made it.
    location.path = candidates.front();
    return location;
}

std::optional<std::string> defaultDictionaryFile(const Surroundings& around) {
    for (const std::string& folder : searchFolders(around)) {
        const std::string file = folder + "/spelling.sqlite";
        // The kind is tested first, so only a regular file has its first bytes read; a file of
        // another format does not end the search.
        if (regular_file::statusOf(file).kind == regular_file::Kind::Regular &&
            formatOf(file) == FileFormat::Sqlite)
            return file;
    }
    return std::nullopt;
}

std::optional<std::string> currentFolder() {
#ifdef _WIN32
    char* cwd = ::_getcwd(nullptr, 0);
#else
    char* cwd = ::getcwd(nullptr, 0);
#endif
    if (!cwd)
        return std::nullopt;
    // Given a null buffer, the library allocated this one, so it is copied and then released with
    // free().
    std::string folder = cwd;
    std::free(cwd);
    return folder;
}

FileFormat formatOf(const std::string& path) {
    // Never a plain open: a pipe in a search folder would keep the caller waiting for ever.
    const std::optional<std::string> head = regular_file::readHead(path, 20);
    if (!head)
        return FileFormat::Unknown;
    // The length is given because the signature ends in a zero byte, which a plain literal would
    // lose. A shorter head simply compares unequal.
    if (head->compare(0, 16, std::string_view("SQLite format 3\0", 16)) == 0)
        return FileFormat::Sqlite;
    // substr() throws when its start lies past the end, so the offset is held to the size of a
    // head shorter than 4 bytes.
    const std::string_view signature =
        std::string_view(*head).substr(std::min<std::size_t>(4, head->size()), 15);
    if (signature == "Standard Jet DB" || signature == "Standard ACE DB")
        return FileFormat::Access;
    return FileFormat::Unknown;
}

} // namespace store
