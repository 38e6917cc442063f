// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace lookup {

class DictionaryTable;

// Which records the word list shows: a window of `rows` records starting at `top`, following
// the table. An opening shows the volume from its first record; a move of the current record
// scrolls just enough to keep it visible; a successful look-up puts the found record in the
// middle row, clamped so the list neither starts before the first record nor runs past the
// last.
class VisibleRows : public QObject {
    Q_OBJECT
public:
    explicit VisibleRows(const DictionaryTable& table, int rows = 7, QObject* parent = nullptr);

    int top() const { return top_; }
    int rows() const { return rows_; }
    void setRows(int rows);

    // How many rows hold a record now (fewer than rows() near a short volume's end).
    int filled() const;

    // The row a look-up of `row` shows first.
    static int centredTop(int row, int rows, int count);

signals:
    void topChanged(int top);

private:
    void setTop(int top);
    void keepVisible(int row);

    const DictionaryTable& table_;
    int rows_;
    int top_ = 0;
};

} // namespace lookup
