// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Desktop.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>
#include <QUrl>

#include <utility>

namespace desktop {

namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

QIcon iconFromResources(const QString& name) {
    QIcon icon;
    for (int size : kIconSizes)
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size), QSize(size, size));
    return icon;
}

void openWithDesktop(const QString& address) {
    // The address is already a complete URL, escapes included; tolerant parsing keeps it as
    // it is.
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

LinkOpener& currentOpener() {
    static LinkOpener opener = openWithDesktop;
    return opener;
}

} // namespace

QString applicationId() {
    return QStringLiteral(TARVEL_APP_ID);
}

QIcon applicationIcon() {
    return iconFromResources(QStringLiteral("tarvel"));
}

QIcon mainWindowIcon() {
    return iconFromResources(QStringLiteral("tarvel-window"));
}

void identifyApplication() {
    QGuiApplication::setDesktopFileName(applicationId());
    QGuiApplication::setWindowIcon(applicationIcon());
}

void openLink(const QString& address) {
    currentOpener()(address);
}

void setLinkOpener(LinkOpener opener) {
    currentOpener() = opener ? std::move(opener) : LinkOpener(openWithDesktop);
}

} // namespace desktop
