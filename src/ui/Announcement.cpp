// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Announcement.h"

namespace ui {
namespace {

// Puts a zero-size bar in the window with the announcement as its child, and speaks by storing the
// text as the accessible name and toggling visibility.
const QLatin1String kBarName("AnnouncementBar");

QWidget* makeBar(QWidget* window) {
    auto* bar = new QWidget(window);
    bar->setObjectName(kBarName);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->setGeometry(0, 0, 0, 0);
    return bar;
}

} // namespace

Announcement::Announcement(QWidget* window) : QWidget(makeBar(window)) {
    setObjectName(QStringLiteral("Announcement"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    // An explicit hide keeps it from appearing along with its window.
    hide();
}

void Announcement::announce(const QString& text) {
    // Set before the show, so that a reader finds the new text.
    setAccessibleName(text);
    // Readers speak a notification as it shows; one that shows already is shown again.
    hide();
    show();
}

void Announcement::withdraw() {
    hide();
}

QString Announcement::text() const {
    // Withdrawing leaves the name set, so visibility decides; taken relative to the bar, it holds
    // even while the window is hidden.
    return isVisibleTo(parentWidget()) ? accessibleName() : QString();
}

bool Announcement::isBar(const QObject* object) {
    return object && object->objectName() == kBarName && object->inherits("QWidget") &&
           !object->inherits("ui::Announcement");
}

} // namespace ui
