// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Desktop.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace desktop {

namespace {

// Each size needs its own image in the resources for every icon name used below.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// The name and size make the path: "tarvel" at 16 gives ":/icons/tarvel-16.png".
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

// Waits as an event filter for the window's first paint event, queues the callback once and then
// deletes itself. As a child of the window, it also goes away if the window is never painted.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> then)
        : QObject(window), window_(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint) {
            // Removed first, so that a second paint cannot queue the callback again after it has
            // been moved out.
            window_->removeEventFilter(this);
            // After the paint event has been handled, not inside it.
            QTimer::singleShot(0, window_, std::move(then_));
            // Deletion is deferred because this object's own eventFilter is still running.
            deleteLater();
        }
        // The event is only observed; returning true would keep the window from painting.
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> then_;
};

// Holds the one opener that openLink calls and setLinkOpener replaces, set to the desktop's on
// first use.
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

void afterFirstPaint(QWidget* window, std::function<void()> then) {
    new FirstPaint(window, std::move(then));
}

void openLink(const QString& address) {
    currentOpener()(address);
}

// An empty opener restores the default, so openLink never calls an empty function, which would
// throw.
void setLinkOpener(LinkOpener opener) {
    currentOpener() = opener ? std::move(opener) : LinkOpener(openWithDesktop);
}

} // namespace desktop
