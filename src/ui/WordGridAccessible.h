// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace ui {

class WordGrid;

// What assistive technology sees of the word list: a read-only table whose columns are named
// by the model's header texts (the list shows no header row), whose current record is its one
// selected row, and whose cells offer no action: a click or a key moves the current record,
// there is nothing to toggle.
class WordGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit WordGridAccessible(WordGrid* grid);
    ~WordGridAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    WordGrid* grid() const;
    // Forgets the cells handed out; the model's rows are no longer what they described.
    void dropCells();

    mutable QHash<int, QAccessible::Id> cells_;
};

} // namespace ui
