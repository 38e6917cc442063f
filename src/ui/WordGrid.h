// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/DataLink.h"

#include <QTableView>

#include <memory>

class QScrollBar;

namespace lookup {
class DictionaryTable;
class VisibleRows;
} // namespace lookup

namespace ui {

class DataSource;
class WordListModel;

// The word list: the records of the table's open volume, one row each, following the table's
// current record. Which rows show is decided by lookup::VisibleRows (a look-up puts the found
// record in the middle row). The vertical scroll bar is that of the records: its range is the
// records, its page the visible rows, its thumb the current record, and moving it moves the
// current record. Keys and the mouse move the current record, never the view alone.
class WordGrid : public QTableView {
    Q_OBJECT
public:
    explicit WordGrid(QWidget* parent = nullptr);
    ~WordGrid() override;

    DataSource* dataSource() const { return link_.source(); }
    void setDataSource(DataSource* source);

    // The current cell: the table's current record in this column.
    int currentColumn() const { return column_; }
    bool isCurrentCell(const QModelIndex& index) const;
    // The table's current record, -1 while the table is closed.
    int currentRow() const;

    // The record shown in the first row, and how many whole rows the list shows.
    int topRow() const;
    int visibleRowCount() const;

    QScrollBar* recordScrollBar() const { return recordBar_; }

signals:
    // The left button was released over a cell of a data row.
    void CellClick(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void bind();
    void applyMetrics();
    void applyColumnWidths();
    void setCurrentColumn(int column);
    void followCurrent();
    void followTop();
    void syncScrolling();
    void syncRecordBar();
    void layoutViewport();
    int rowHeight() const;
    void announceCurrentCell();

    DataLink link_{this, [this] { bind(); }};
    lookup::DictionaryTable* table_ = nullptr;
    WordListModel* model_;
    std::unique_ptr<lookup::VisibleRows> rows_;
    QScrollBar* recordBar_;
    int column_ = 0;
    int wheelDelta_ = 0;
    bool clickPending_ = false;
    bool inGeometry_ = false;
};

} // namespace ui
