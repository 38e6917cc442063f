// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace program_folder {

// The folder of the running program, links resolved; nothing when it cannot be told. Read from
// /proc/self/exe where the system has it; else (a container or chroot without /proc) from the
// name the program was started by: a path as given, or a bare name looked for in PATH; else the
// folder the programs were installed into, when it exists. No Qt: the quick look-up uses it.
std::optional<std::string> directory();

// The same, from what a system without /proc offers: `argv0` (the name the program was started
// by), `path` (the PATH variable, or nothing when unset) and `installed` (the installed
// programs' folder). Resolves links; gives nothing for a name that leads to no program file.
std::optional<std::string> fromInvocation(std::string_view argv0,
                                          std::optional<std::string_view> path,
                                          std::string_view installed);

} // namespace program_folder
