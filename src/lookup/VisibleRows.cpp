// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/VisibleRows.h"

#include "lookup/DictionaryTable.h"

#include <algorithm>

namespace lookup {

// Each opening announced by recordsChanged starts again at the first record, while the other two
// signals only move the window within the volume.
VisibleRows::VisibleRows(const DictionaryTable& table, int rows, QObject* parent)
    : QObject(parent), table_(table), rows_(std::max(1, rows)) {
    connect(&table, &DictionaryTable::recordsChanged, this, [this] { setTop(0); });
    connect(&table, &DictionaryTable::currentChanged, this, &VisibleRows::keepVisible);
    connect(&table, &DictionaryTable::recentreRequested, this,
            [this](int row) { setTop(centredTop(row, rows_, table_.recordCount())); });
}

void VisibleRows::setRows(int rows) {
    rows_ = std::max(1, rows);
    keepVisible(table_.currentRow());
}

int VisibleRows::filled() const {
    return std::clamp(table_.recordCount() - top_, 0, rows_);
}

// Row 10 in a 7-row window gives 10 - 3 = 7, but with only 12 records the last full window starts
// at 5, so 5 wins. A volume shorter than the window makes count - rows negative, and the outer max
// turns that into 0.
int VisibleRows::centredTop(int row, int rows, int count) {
    const int top = row - (rows - 1) / 2;
    return std::max(0, std::min(top, count - rows));
}

void VisibleRows::setTop(int top) {
    if (top == top_)
        return;
    top_ = top;
    emit topChanged(top_);
}

// With top 0 and 7 rows, row 7 is just below the window and gives top 1.
void VisibleRows::keepVisible(int row) {
    if (row < 0)
        return;
    if (row < top_)
        setTop(row);
    else if (row >= top_ + rows_)
        setTop(row - rows_ + 1);
}

} // namespace lookup
