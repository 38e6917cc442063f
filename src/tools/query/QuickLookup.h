// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// `tarvel-query lookup` without Qt, for the common case: every word begins a headword found
// through the key index of a dictionary file this program wrote. Loading Qt Core alone takes
// longer than a whole look-up of a console dictionary, so a short run that needs nothing else
// is answered here, and everything else (a miss and its forms, standard input, an Access file,
// a file without keys, any failure or doubt) by the full tool, from the start and as if this
// had not run. What this answers is byte for byte what the full tool would print.
namespace quick {

// What the dictionary's search depends on in the process's surroundings.
struct Environment {
    std::string executableDirectory; // the program's folder, links resolved
    std::string currentDirectory;
    std::optional<std::string> home;        // $HOME
    std::optional<std::string> xdgDataHome; // $XDG_DATA_HOME
    std::optional<std::string> xdgDataDirs; // $XDG_DATA_DIRS

    // This process's; nothing when its folder or the current one cannot be told.
    static std::optional<Environment> current();
};

// An absolute path without empty, "." and ".." parts and without a closing "/", as the full
// tool writes paths; nothing for a path that is not absolute or climbs above the root.
std::optional<std::string> cleanPath(std::string_view absolute);

// A path named on the command line as an absolute one, from the current folder.
std::optional<std::string> absolutePath(std::string_view path, const Environment& env);

// The folders a dictionary named without a folder is looked for in, in order; nothing when
// the environment holds anything whose reading could differ from the full tool's.
std::optional<std::vector<std::string>> searchDirectories(const Environment& env);

struct Answer {
    std::string out;
    int status = 0;
};

// The answer to `tarvel-query lookup ARGS...`, or nothing when the full tool must give it.
std::optional<Answer> lookup(const std::vector<std::string>& args, const Environment& env);

// Writes the answer to standard output. Nothing when not one byte could be written, so that
// the full tool can still run and tell why in its own words.
std::optional<int> deliver(const Answer& answer);

} // namespace quick
