// SPDX-License-Identifier: GPL-3.0-or-later
#include "DictCommands.h"

#include "ImportCommand.h"

namespace dict {

std::vector<Command> commands() {
    return {
        {"import", runImport},
    };
}

} // namespace dict
