// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WordGridAccessible.h"

#include "ui/WordCellAccessible.h"
#include "ui/WordGrid.h"

namespace ui {

// Presents the grid as a table whose cell objects are made on first request and kept until the
// model changes. A cell's child index counts row by row without header cells, and the same number
// is its key in the hash, so child(), indexOfChild(), cellAt() and WordGrid's focus events must
// keep to one numbering. Selection is never stored here: it is worked out from the grid's current
// row each time.
WordGridAccessible::WordGridAccessible(WordGrid* grid)
    : QAccessibleWidget(grid, QAccessible::Table) {}

WordGridAccessible::~WordGridAccessible() {
    // Cells have no QObject whose destruction would remove them from Qt's accessibility cache, so
    // they are deleted here.
    dropCells();
}

WordGrid* WordGridAccessible::grid() const {
    return static_cast<WordGrid*>(widget());
}

void* WordGridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State WordGridAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
}

int WordGridAccessible::childCount() const {
    return rowCount() * columnCount();
}

QAccessibleInterface* WordGridAccessible::child(int index) const {
    const int columns = columnCount();
    if (index < 0 || columns == 0 || index >= childCount())
        return nullptr;
    // With two columns, index 7 is row 3, column 1; indexOfChild() reverses this as 3 * 2 + 1.
    return cellAt(index / columns, index % columns);
}

int WordGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The parent's object is compared, so that a cell of another table gets -1 rather than an
    // index that looks right here.
    if (!child || child->role() != QAccessible::Cell || child->parent() == nullptr ||
        child->parent()->object() != object())
        return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    return cell ? cell->rowIndex() * columnCount() + cell->columnIndex() : -1;
}

QAccessibleInterface* WordGridAccessible::childAt(int x, int y) const {
    // The point comes in screen coordinates, while indexAt() expects those of the viewport.
    const QPoint local = grid()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = grid()->indexAt(local);
    return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
}

QAccessibleInterface* WordGridAccessible::cellAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return nullptr;
    const int key = row * columnCount() + column;
    if (const auto it = cells_.constFind(key); it != cells_.constEnd())
        return QAccessible::accessibleInterface(*it);
    auto* cell = new WordCellAccessible(grid(), row, column);
    // Registering hands the cell over to Qt's cache; the hash keeps just the id, through which
    // later calls find the same object.
    cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int WordGridAccessible::selectedCellCount() const {
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface*> WordGridAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (const int row : selectedRows())
        for (int column = 0; column < columnCount(); ++column)
            cells << cellAt(row, column);
    return cells;
}

QString WordGridAccessible::columnDescription(int column) const {
    return grid()->model()->headerData(column, Qt::Horizontal).toString();
}

int WordGridAccessible::selectedRowCount() const {
    return static_cast<int>(selectedRows().size());
}

int WordGridAccessible::columnCount() const {
    return grid()->model()->columnCount();
}

int WordGridAccessible::rowCount() const {
    return grid()->model()->rowCount();
}

QList<int> WordGridAccessible::selectedRows() const {
    const int row = grid()->currentRow();
    return row >= 0 && row < rowCount() ? QList<int>{row} : QList<int>{};
}

bool WordGridAccessible::isRowSelected(int row) const {
    // The test for a negative row matters while the table is closed: the current row is then -1,
    // and row -1 would otherwise count as selected.
    return row >= 0 && row == grid()->currentRow();
}

void WordGridAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    // Every kind of change drops all the cells. Pointers to them given out earlier are dead after
    // this and must be fetched again.
    dropCells();
}

void WordGridAccessible::dropCells() {
    for (const QAccessible::Id id : std::as_const(cells_))
        QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
}

} // namespace ui
