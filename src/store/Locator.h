// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the dictionary file and the user's cache are: one rule for every program (the window,
// the terminal tools, a module loaded by another program). Paths are the file system's own
// bytes, whatever their encoding.
namespace store {

// What the search depends on in the process's surroundings.
struct Surroundings {
    // The running program's folder, links resolved; nothing when it cannot be told (or in a
    // process that is not ours, such as a host of the spelling module).
    std::optional<std::string> programFolder;
    // The user's data folders in the order of the XDG rules: $XDG_DATA_HOME, else
    // $HOME/.local/share; then each folder of $XDG_DATA_DIRS, else /usr/local/share and
    // /usr/share. A relative path is no folder (the rules say to ignore it), nor is a home of
    // "/" or none.
    std::vector<std::string> dataFolders;
    // $XDG_CACHE_HOME/tarvel, else $HOME/.cache/tarvel, by the same rules; nothing when there is
    // no such folder to be had: the programs then work without a cache.
    std::optional<std::string> cacheFolder;

    // This process's, read from its environment once.
    static Surroundings current();
    // The same from the variables that `variable` gives (null for an unset one).
    static Surroundings fromVariables(const std::function<const char*(const char*)>& variable,
                                      std::optional<std::string> programFolder);
};

// `path` without empty, "." and ".." parts and without a closing "/" (a ".." at the root stays
// at the root); the current folder's "." for an empty relative path.
std::string cleanPath(std::string_view path);

// `path` as an absolute, clean path, from `currentFolder` when it is relative.
std::string absolutePath(std::string_view path, std::string_view currentFolder);

// The folders a dictionary named without a folder is looked for in, in order: the program's
// folder, ../share/tarvel beside it, then each data folder with "tarvel" appended; each once.
std::vector<std::string> searchFolders(const Surroundings& around);

// The name with the extension ".sqlite" in place of its own: "spelling.mdb" also stands
// converted beside the original, or alone.
std::string sqliteTwin(std::string_view name);

// What findDatabase() found.
struct Location {
    enum class Outcome {
        Found,    // `path` is the file (absolute, clean), or something else that stands there
        NoName,   // the setting names no database
        NotFound, // a bare name found in none of `lookedIn`
        Missing,  // a name with a folder: nothing stands at `path`, the name as given
    };
    Outcome outcome = Outcome::NoName;
    std::string path;
    std::vector<std::string> lookedIn;
};

// Finds the database `name`: a name without a folder in `defaultDir` when given, else in
// searchFolders(); when it is found nowhere, the same name with ".sqlite" is looked for the same
// way. A relative name or folder is taken from `currentFolder`. Anything that stands at a
// candidate path counts (a folder, a pipe, a link that leads nowhere), for the opening to
// refuse with a message of its own rather than "not found".
Location findDatabase(std::string_view name, std::string_view defaultDir,
                      const Surroundings& around, std::string_view currentFolder);

// The default dictionary this program ships: the first search folder's "spelling.sqlite" that
// is an SQLite file; nothing when none is. What a dictionary without word forms borrows them
// from, and what a spelling check opens.
std::optional<std::string> defaultDictionaryFile(const Surroundings& around);

// The process's current folder; nothing when it cannot be told.
std::optional<std::string> currentFolder();

// The format of a file by its first bytes, never by its name; Unknown for a file that cannot
// be read without waiting (a pipe, a device) or is no regular file.
enum class FileFormat { Sqlite, Access, Unknown };
FileFormat formatOf(const std::string& path);

} // namespace store
