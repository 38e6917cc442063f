// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/LocaleVariables.h"

#include <cstdlib>
#include <string_view>

namespace catalogue {
namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a locale name ("ru_RU.UTF-8", "ru", "rus", "RU-ru", "ru@euro") names Russian: its
// language, the part before the first '_', '-', '.' or '@', is "ru" or "rus" in any case. A
// name whose language runs on into another character ("ru1", "ru:en", "ru ") names no language
// at all, and "russian" is no code.
bool namesRussian(std::string_view name) {
    const std::string_view language = name.substr(0, name.find_first_of("_-.@"));
    if (language.size() != 2 && language.size() != 3)
        return false;
    constexpr std::string_view code = "rus";
    for (std::size_t i = 0; i < language.size(); ++i)
        if (lower(language[i]) != code[i])
            return false;
    return true;
}

// The locale of the messages: LC_ALL over LC_MESSAGES over LANG, the first that is not empty.
const std::string& messagesLocale(const LocaleVariables& v) {
    if (!v.lcAll.empty())
        return v.lcAll;
    if (!v.lcMessages.empty())
        return v.lcMessages;
    return v.lang;
}

} // namespace

LocaleVariables LocaleVariables::ofProcess() {
    return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

bool asksForRussian(const LocaleVariables& v) {
    // LANGUAGE wins over the locale, even over LC_ALL=C, as Qt reads it. Qt tries its entries
    // in turn and loads the first that has a translation; Russian being the only one, any
    // entry that names it is enough. Qt reads an empty entry as the system's locale: for an
    // empty first entry that is the messages locale, for a later one the language of the
    // first entry, which is looked at anyway.
    if (!v.language.empty()) {
        std::string_view rest = v.language;
        for (bool first = true;; first = false) {
            const std::size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            if (entry.empty() ? first && namesRussian(messagesLocale(v)) : namesRussian(entry))
                return true;
            if (colon == std::string_view::npos)
                return false;
            rest.remove_prefix(colon + 1);
        }
    }
    // "C", "POSIX", "C.UTF-8" and no locale at all name no language: English.
    return namesRussian(messagesLocale(v));
}

} // namespace catalogue
