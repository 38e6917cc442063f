// SPDX-License-Identifier: GPL-3.0-or-later
// Prints "qt=ru rule=en" and the like: whether Qt's translators load the program's Russian
// translation for this process's locale, and whether the rule without Qt says they do. A
// fresh process for each environment, since Qt reads the system locale once.
#include "catalogue/LocaleVariables.h"
#include "cli/Translations.h"

#include <QLocale>
#include <QStringList>

#include <cstdio>

int main() {
    const bool qt = cli::translations::available(QLocale());
    const bool rule = catalogue::asksForRussian(catalogue::LocaleVariables::ofProcess());
    std::printf("qt=%s rule=%s (%s)\n", qt ? "ru" : "en", rule ? "ru" : "en",
                qPrintable(QLocale().uiLanguages().join(u',')));
    return 0;
}
