// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

namespace ui {

// The small list of suggestions under the search box. It lies over the window's other
// controls without moving them, and never takes the focus: the keys reach it through the
// search box (see SpellingAssistant), the mouse directly.
class SuggestionPopup : public QListWidget {
    Q_OBJECT
public:
    explicit SuggestionPopup(QWidget* parent = nullptr);

    // Shows these lines under `anchor` (a sibling, the search box), the first one best, none
    // chosen; an empty list closes the popup.
    void showLines(const QStringList& lines, const QWidget& anchor);

    // The chosen line, -1 for none.
    int chosen() const { return currentRow(); }
    // Moves the choice by `delta` lines, from "none" into the list and back out of its top.
    void moveChoice(int delta);

signals:
    // A line was clicked.
    void activated(int row);

private:
    void onClicked(const QModelIndex& index);
};

} // namespace ui
