// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The messages of the programs that run without Qt, in Russian where the user's locale asks
// for it: the same translations as the Qt programs', compiled into a table at build time.
namespace catalogue {

// The Russian translation of `source` (UTF-8) in `context`, or an empty text where there is
// none, so that messages::translate keeps the English source.
std::string russian(const char* context, const char* source);

// Installs russian() as the translator of messages::translate when the process's locale
// variables ask for Russian (see asksForRussian); otherwise leaves the translator as it is.
// Returns whether it installed it. Call it once at start, before the engine is used.
bool installForEnvironment();

} // namespace catalogue
