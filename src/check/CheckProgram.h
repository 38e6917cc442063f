// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace check {

// Runs `tarvel-query check ARGS...` on the process's standard streams, without Qt: a check
// reads only the dictionary's word indexes, and loading Qt would cost a short run more than
// its whole work. Its messages are in the user's language, as the full tool's. Nothing, having
// read and written nothing, when the arguments ask for what only the full tool does (help, or
// an option it tells the usage of).
std::optional<int> runOnStandardStreams(const std::vector<std::string>& args);

} // namespace check
