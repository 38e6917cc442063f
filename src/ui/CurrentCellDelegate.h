// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace ui {

class WordGrid;

// Draws the cells of the word list: only the current cell is highlighted, in the highlight
// colour while the list has the focus and in the button-shadow colour while it has not (each
// made readable where the theme's own is not, see ThemeColours); every other cell is text on
// the window colour. No focus frame, no hover, no selection.
class CurrentCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CurrentCellDelegate(WordGrid& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const WordGrid& grid_;
};

} // namespace ui
