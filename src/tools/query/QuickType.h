// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QuickLookup.h"

#include <optional>
#include <string>
#include <vector>

namespace quick {

// Runs `tarvel-query type ARGS...` without Qt: the search box replayed over the key indexes of
// a dictionary file this program wrote, each step printed as the full tool prints it. Every
// volume the texts are routed to is read before anything is written, so that a run is
// answered here whole or not at all: nothing, having written nothing, when the full tool must
// run it (help, a usage error, a file or a volume this reader does not read, any failure, whose
// message and state after it are the full tool's to give).
std::optional<int> type(const std::vector<std::string>& args, const Environment& env, Io& io);

} // namespace quick
