// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/VersionText.h"

#include "lookup/ConnectionSetting.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/Error.h"
#include "lookup/SqliteStore.h"

#include <QCoreApplication>

namespace cli {
namespace {

// lupdate files the texts of a tr() inside namespace cli under the context "cli", so that is
// the context they are looked up in.
QString tr(const char* text) {
    return QCoreApplication::translate("cli", text);
}

QString dictionaryLines() {
    lookup::DatabaseLocation location;
    try {
        // Only the lookup of the file is guarded here; without a location there is nothing to
        // read, so the failure becomes the whole answer.
        location = lookup::locateDatabase(
            lookup::ConnectionSetting::parse(lookup::defaultConnectionString()));
    } catch (const lookup::Error& e) {
        return tr("Dictionary: none found (%1)").arg(e.message()) + u'\n';
    }
    // Returns before readAbout(), which is for SQLite stores, so asking for the version starts no
    // import.
    if (location.format == lookup::StoreFormat::Access)
        return tr("Dictionary: %1 (Access file, imported when it is opened)").arg(location.path) +
               u'\n';
    // Set before the reads below, so that the path is still shown when they fail.
    QString text = tr("Dictionary: %1").arg(location.path) + u'\n';
    try {
        const QString source =
            lookup::sqlite_store::readAbout(location.path, QStringLiteral("source"));
        // Both values are read before either is added: if this second read throws, the text holds
        // the path and the error, without a source line. An empty value simply gets no line.
        const QString version =
            lookup::sqlite_store::readAbout(location.path, QStringLiteral("version"));
        if (!source.isEmpty())
            text += tr("Source: %1").arg(source) + u'\n';
        if (!version.isEmpty())
            text += tr("Version: %1").arg(version) + u'\n';
    } catch (const lookup::Error& e) {
        text += tr("It cannot be read: %1").arg(e.message()) + u'\n';
    }
    return text;
}

} // namespace

QString programVersion() {
    return QStringLiteral(TARVEL_VERSION);
}

QString versionText(const QString& program) {
    // Each path through dictionaryLines() ends its text with a newline, so none is added here.
    return program + u' ' + programVersion() + u'\n' + dictionaryLines();
}

} // namespace cli
