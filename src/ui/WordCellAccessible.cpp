// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WordCellAccessible.h"

#include "ui/WordGrid.h"

#include <QWidget>
#include <QWindow>

namespace ui {

// Answers questions about one grid position by reading the grid and its model at the moment of the
// call. Only the row and column numbers are stored, so text, rectangle and state follow whatever
// record now stands there. All three depend on isValid(), which fails once the grid is destroyed
// or the model has shrunk past the position.
WordCellAccessible::WordCellAccessible(WordGrid* grid, int row, int column)
    : grid_(grid), row_(row), column_(column) {}

bool WordCellAccessible::isValid() const {
    // Only the upper bounds are tested; WordGridAccessible::cellAt() turns negative positions away
    // before it makes a cell.
    return grid_ && row_ < grid_->model()->rowCount() && column_ < grid_->model()->columnCount();
}

QWindow* WordCellAccessible::window() const {
    return grid_ ? grid_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* WordCellAccessible::parent() const {
    return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
}

QString WordCellAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid())
        return {};
    return grid_->model()->index(row_, column_).data().toString();
}

QRect WordCellAccessible::rect() const {
    if (!isValid())
        return {};
    const QRect cell = grid_->visualRect(grid_->model()->index(row_, column_));
    // A cell wider than the viewport is reported only as far as it shows: 350 pixels starting at
    // the left edge of a 200-pixel viewport give 200.
    const QRect shown = cell.intersected(grid_->viewport()->rect());
    if (shown.isEmpty())
        return {};
    return QRect(grid_->viewport()->mapToGlobal(shown.topLeft()), shown.size());
}

QAccessible::State WordCellAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.readOnly = true;
    s.selectable = true;
    s.focusable = true;
    s.selected = isSelected();
    // Selection covers the whole current row, focus just the cell in the current column.
    s.focused = grid_->hasFocus() && grid_->isCurrentCell(grid_->model()->index(row_, column_));
    if (rect().isEmpty()) {
        s.invisible = true;
        s.offscreen = true;
    }
    return s;
}

void* WordCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::TableCellInterface
               ? static_cast<QAccessibleTableCellInterface*>(this)
               : nullptr;
}

bool WordCellAccessible::isSelected() const {
    return isValid() && grid_->currentRow() == row_;
}

QAccessibleInterface* WordCellAccessible::table() const {
    return parent();
}

} // namespace ui
