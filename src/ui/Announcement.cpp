// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Announcement.h"

namespace ui {

Announcement::Announcement(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Announcement"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcement::announce(const QString& text) {
    setAccessibleName(text);
    hide();
    show();
}

void Announcement::withdraw() {
    hide();
}

} // namespace ui
