// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace ui {

// A message for screen readers alone: an alert with no size of its own, which shows (and so
// is announced) when something is said and hides when it no longer holds. Qt's bridge of this
// version has no announcement event of its own; the showing of an alert is what assistive
// technology presents of an alert.
class Announcement : public QWidget {
    Q_OBJECT
public:
    explicit Announcement(QWidget* parent);

    // Says `text` (again, when it was said before and withdrawn).
    void announce(const QString& text);
    void withdraw();
};

} // namespace ui
