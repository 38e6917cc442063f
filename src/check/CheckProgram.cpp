// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/CheckProgram.h"

#include "catalogue/Catalogue.h"
#include "check/CheckCommand.h"
#include "check/Speller.h"
#include "text/Messages.h"

#include <clocale>
#include <iostream>

namespace check {

std::optional<int> runOnStandardStreams(const std::vector<std::string>& args) {
    bool operandsOnly = false;
    for (const std::string& a : args) {
        if (operandsOnly || a == "-" || a.empty() || a[0] != '-')
            continue;
        if (a == "--")
            operandsOnly = true;
        else if (a != "--json" && a != "--list")
            return std::nullopt;
    }
    if (catalogue::installForEnvironment()) {
        // The reason a file cannot be read, in the language of the rest, as the full tool
        // tells it once its application object has set the locale.
        std::setlocale(LC_CTYPE, "");
        std::setlocale(LC_MESSAGES, "");
    }
    // The text is read and written in large pieces, not through C's streams a byte at a time.
    std::ios::sync_with_stdio(false);
    CommandTexts texts;
    texts.cannotRead = messages::translate("tarvel-query", "cannot read %1: %2");
    texts.invalidUtf8 = messages::translate("tarvel-query", "%1:%2: the text is not valid UTF-8");
    texts.noDictionary = messages::translate("tarvel-query", "cannot open the dictionary: %1");
    return run(
        args, std::cin, std::cout, std::cerr, [] { return openDefaultSpeller(); }, texts,
        checkThreads(), /*leftToExit=*/true);
}

} // namespace check
