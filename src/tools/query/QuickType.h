// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QuickLookup.h"

#include <optional>
#include <string>
#include <vector>

namespace quick {

// Runs `tarvel-query type ARGS...` without Qt: the search box replayed over the key indexes of
// a dictionary file this program wrote, which give the row a look-up finds and the rows the list
// shows without reading a volume, each step printed as the full tool prints it. The whole run is
// worked out before anything is written, so that it is answered here whole or not at all:
// nothing, having written nothing, when the full tool must run it (help, a usage error, a file
// or a volume this reader does not read, any failure, whose message and the state after it are
// the full tool's to give).
std::optional<int> type(const std::vector<std::string>& args, const Environment& env, Io& io);

} // namespace quick
