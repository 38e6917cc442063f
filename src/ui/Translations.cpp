// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui::translations {

// Tries the two catalogues independently, so a missing Qt one changes neither the program's own
// texts nor the result.
bool install(const QLocale& locale) {
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;

    // The program's own translations are compiled into it (resources under /i18n).
    auto* own = new QTranslator(QCoreApplication::instance());
    // For ru_RU this also tries the shorter name tarvel_ru, so one language file serves its
    // regions.
    if (own->load(locale, QStringLiteral("tarvel"), QStringLiteral("_"),
                  QStringLiteral(":/i18n"))) {
        // The translator installed last is searched first, so these texts win over Qt's.
        QCoreApplication::installTranslator(own);
        return true;
    }
    delete own;
    return false;
}

} // namespace ui::translations
