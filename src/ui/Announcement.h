// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace ui {

// A message for screen readers alone: a notification with no size of its own inside a status
// bar of no size, which shows (and so is spoken) when something is said and hides when it no
// longer holds. Qt's bridge of this version has no announcement event, and what it sends for a
// changed name or description carries no text, which readers cannot speak; the showing of a
// notification is what they present at once, without moving the focus, and one inside a status
// bar they speak without naming its role. The status bar also keeps the last message for a
// reader's command that reads it again.
class Announcement : public QWidget {
    Q_OBJECT
public:
    // Lives in `window`, in a status bar of its own.
    explicit Announcement(QWidget* window);

    // Says `text`, also when it is what was said last.
    void announce(const QString& text);
    void withdraw();
    // What was said last and still holds; empty once withdrawn.
    QString text() const;

    // Whether `object` is the status bar an announcement lives in.
    static bool isBar(const QObject* object);
};

} // namespace ui
