// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayCheck.h"

#include <QDir>
#include <QFileInfo>

namespace display_check {
namespace {

// The value of the option `name` ("-platform", "-display"), given as "-name VALUE",
// "--name VALUE" or "-name=VALUE"; the last one counts, as in Qt.
QString optionValue(const QStringList& arguments, const QString& name) {
    QString value;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString a = arguments[i];
        if (a.startsWith(QStringLiteral("--")))
            a.remove(0, 1);
        if (a == name && i + 1 < arguments.size())
            value = arguments[++i];
        else if (a.startsWith(name + u'='))
            value = a.mid(name.size() + 1);
    }
    return value;
}

bool waylandSocket(const Environment& environment) {
    const QByteArray name = environment("WAYLAND_DISPLAY");
    if (!name.isEmpty() && name.startsWith('/'))
        return QFileInfo::exists(QFile::decodeName(name));
    const QByteArray runtime = environment("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return false;
    // Without WAYLAND_DISPLAY a client connects to "wayland-0" in the runtime folder.
    return QFileInfo::exists(
        QDir(QFile::decodeName(runtime))
            .filePath(name.isEmpty() ? QStringLiteral("wayland-0") : QFile::decodeName(name)));
}

bool platformAvailable(const QString& entry, const QStringList& arguments,
                       const Environment& environment) {
    // "xcb:option=value" passes options to the plugin.
    const QString name = entry.section(u':', 0, 0).trimmed();
    if (name == QStringLiteral("xcb"))
        return !environment("DISPLAY").isEmpty() ||
               !optionValue(arguments, QStringLiteral("-display")).isEmpty();
    if (name.startsWith(QStringLiteral("wayland")))
        return waylandSocket(environment);
    return true;
}

} // namespace

bool available(const QStringList& arguments, const Environment& environment) {
    QString platforms = optionValue(arguments, QStringLiteral("-platform"));
    if (platforms.isEmpty())
        platforms = QString::fromLocal8Bit(environment("QT_QPA_PLATFORM"));
    // Without a platform named, Qt takes X, and Wayland first in a Wayland session.
    if (platforms.trimmed().isEmpty())
        return platformAvailable(QStringLiteral("xcb"), arguments, environment) ||
               (environment("XDG_SESSION_TYPE") == "wayland" &&
                platformAvailable(QStringLiteral("wayland"), arguments, environment));
    for (const QString& entry : platforms.split(u';', Qt::SkipEmptyParts))
        if (platformAvailable(entry, arguments, environment))
            return true;
    return false;
}

} // namespace display_check
