// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CurrentCellDelegate.h"

#include "ui/ThemeColours.h"
#include "ui/WordGrid.h"

#include <QPainter>

namespace ui {

// The grid is also the parent, so it deletes the delegate and the reference lasts as long as it is
// needed.
CurrentCellDelegate::CurrentCellDelegate(WordGrid& grid)
    : QStyledItemDelegate(&grid), grid_(grid) {}

// The base class's paint is not called, which is what keeps its selection, hover and focus drawing
// out of the cells.
void CurrentCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QPalette& palette = option.palette;
    QColor background = palette.color(QPalette::Base);
    QColor text = palette.color(QPalette::Text);
    // Background and text change together, since the two colours are chosen as a pair.
    if (grid_.isCurrentCell(index)) {
        const theme_colours::CellColours current =
            theme_colours::currentCell(palette, grid_.hasFocus());
        background = current.background;
        text = current.text;
    }
    // The fill covers the whole cell, margins included: of a cell 100 pixels wide, the text gets
    // the middle 96.
    painter->fillRect(option.rect, background);
    painter->setPen(text);
    painter->setFont(option.font);
    // The text starts two pixels in from the cell's left edge and is clipped, not elided.
    painter->drawText(option.rect.adjusted(2, 0, -2, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
}

} // namespace ui
