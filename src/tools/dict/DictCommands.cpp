// SPDX-License-Identifier: GPL-3.0-or-later
#include "DictCommands.h"

#include <iostream>

namespace dict {

std::vector<Command> commands() {
    // Filled in as each command lands.
    return {};
}

} // namespace dict
