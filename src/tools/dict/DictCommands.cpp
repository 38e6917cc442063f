// SPDX-License-Identifier: GPL-3.0-or-later
#include "DictCommands.h"

#include "BuildCommand.h"
#include "ImportCommand.h"

namespace dict {

// Pairs each command word with its function; the cast picks runBuild's one-argument overload,
// matching Command::run.
std::vector<Command> commands() {
    return {
        {"build", static_cast<int (*)(const QStringList&)>(runBuild)},
        {"import", runImport},
    };
}

} // namespace dict
