// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Translations.h"

#include "text/Messages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace cli::translations {
namespace {

// The program's own translations are compiled into it (resources under /i18n).
bool loadOwn(QTranslator& translator, const QLocale& locale) {
    // Qt builds the file name from the locale's languages and shortens it until one loads: for
    // ru_RU, tarvel_ru_RU.qm, then tarvel_ru.qm.
    return translator.load(locale, QStringLiteral("tarvel"), QStringLiteral("_"),
                           QStringLiteral(":/i18n"));
}

// The engine's messages go through the same translators as the program's own.
std::string translateForEngine(const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
}

} // namespace

bool available(const QLocale& locale) {
    QTranslator own;
    return loadOwn(own, locale);
}

bool install(const QLocale& locale) {
    // Set whether or not a translation loads below: without one, translate() hands back the source
    // text.
    messages::setTranslator(translateForEngine);
    // The application owns the translator as its parent, so only one that fails to load is deleted
    // here.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;

    auto* own = new QTranslator(QCoreApplication::instance());
    if (loadOwn(*own, locale)) {
        // Qt searches the translator installed last first, so the program's own texts win over
        // Qt's.
        QCoreApplication::installTranslator(own);
        return true;
    }
    delete own;
    return false;
}

QString translated(const char* context, const char* source, const QLocale& locale) {
    QTranslator own;
    if (loadOwn(own, locale)) {
        // Asked directly, without being installed; a text it lacks comes back empty and falls
        // through to the source.
        const QString text = own.translate(context, source);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(source);
}

} // namespace cli::translations
