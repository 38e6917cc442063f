// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace catalogue {

// The environment variables that choose the language of a program's messages.
struct LocaleVariables {
    std::string language;   // LANGUAGE: a colon list of languages, first choice first
    std::string lcAll;      // LC_ALL
    std::string lcMessages; // LC_MESSAGES
    std::string lang;       // LANG

    // The variables as the process has them now; an unset one is empty.
    static LocaleVariables ofProcess();
};

// Whether `variables` ask for Russian, exactly where the Qt programs load their Russian
// translation, so that every program of the house speaks the same language in one terminal.
bool asksForRussian(const LocaleVariables& variables);

} // namespace catalogue
