// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/Locator.h"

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
    store::Surroundings around;
    std::string currentDirectory;

    // This process's; nothing when its folder or the current one cannot be told.
    static std::optional<Environment> current();
};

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
