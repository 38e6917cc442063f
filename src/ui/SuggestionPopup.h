// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>
#include <QPointer>

namespace ui {

// The small list of suggestions for the search box. It is a window of its own beside the main
// window (ui::popup_placement says where), so that the entry text and the word list stay
// readable while it is open, and it moves with the main window. It never takes the focus: the
// keys reach it through the search box (see SpellingAssistant), the mouse directly; the line
// under the mouse is highlighted. It hides while the main window is minimised or inactive and
// comes back with it.
//
// For assistive technology the box controls it: the box reads as expanded while it is open
// (SearchEditAccessible), a chosen line gets the focus events, and the focus events return to
// the box when the choice leaves the list or the popup closes.
class SuggestionPopup : public QListWidget {
    Q_OBJECT
public:
    explicit SuggestionPopup(QWidget* parent = nullptr);

    // Shows these lines beside the window of `anchor` (the search box), the first one best,
    // none chosen; an empty list closes the popup.
    void showLines(const QStringList& lines, QWidget& anchor);

    // The chosen line, -1 for none.
    int chosen() const { return currentRow(); }
    // Moves the choice by `delta` lines, from "none" into the list and back out of its top.
    void moveChoice(int delta);
    // No line chosen.
    void clearChoice();

    // The line under the mouse, -1 for none.
    int hovered() const { return hovered_; }
    // Whether it shows lines (also while hidden with the main window).
    bool isOpen() const { return open_; }
    // The box it belongs to, while it is open.
    QWidget* anchor() const { return open_ ? anchor_.data() : nullptr; }
    // The popup open for `box`, if any.
    static SuggestionPopup* of(const QWidget* box);

signals:
    // A line was clicked.
    void activated(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onClicked(const QModelIndex& index);
    void place();
    void setHovered(int row);
    void follow(QWidget* window);
    void focusLine(int row);
    void focusAnchor();
    void tellAnchorExpanded();

    QPointer<QWidget> anchor_;
    QPointer<QWidget> followed_; // the window it moves with
    int hovered_ = -1;
    bool open_ = false;
};

} // namespace ui
