// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WordGrid.h"

#include "lookup/DictionaryTable.h"
#include "lookup/VisibleRows.h"
#include "ui/CurrentCellDelegate.h"
#include "ui/DataSource.h"
#include "ui/WordListModel.h"

#include <QAccessible>
#include <QHeaderView>
#include <QTimer>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace ui {
namespace {

// Display widths of the two fields, in characters "0" of the list's font: the declared size of
// the headword field, and the default width of a memo field.
constexpr int kHeadwordDisplayWidth = 50;
constexpr int kEntryTextDisplayWidth = 10;

constexpr int kWheelNotch = 120;

} // namespace

WordGrid::WordGrid(QWidget* parent)
    : QTableView(parent), model_(new WordListModel(this)),
      recordBar_(new QScrollBar(Qt::Vertical, this)) {
    setModel(model_);
    setItemDelegate(new CurrentCellDelegate(*this));
    // The view's own scrolling only carries out what VisibleRows decides; the scroll bar the
    // user sees is that of the records.
    setAutoScroll(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    recordBar_->setFocusPolicy(Qt::NoFocus);
    recordBar_->setSingleStep(1);
    recordBar_->hide();
    // The strip below the last whole row and the scroll bar's side have the list's colour.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    connect(recordBar_, &QScrollBar::actionTriggered, this, [this] {
        if (table_)
            table_->moveTo(recordBar_->sliderPosition());
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &WordGrid::applyColumnWidths);
    applyMetrics();
}

WordGrid::~WordGrid() = default;

void WordGrid::setDataSource(DataSource* source) {
    link_.setSource(source);
}

void WordGrid::bind() {
    if (table_)
        disconnect(table_, nullptr, this, nullptr);
    rows_.reset();
    table_ = link_.table();
    model_->setTable(table_);
    if (table_) {
        rows_ = std::make_unique<lookup::VisibleRows>(*table_, visibleRowCount());
        connect(rows_.get(), &lookup::VisibleRows::topChanged, this, &WordGrid::followTop);
        connect(table_, &lookup::DictionaryTable::currentChanged, this, &WordGrid::followCurrent);
    }
    followCurrent();
    followTop();
}

bool WordGrid::isCurrentCell(const QModelIndex& index) const {
    return table_ && index.row() == table_->currentRow() && index.column() == column_;
}

int WordGrid::currentRow() const {
    return table_ ? table_->currentRow() : -1;
}

int WordGrid::topRow() const {
    return rows_ ? rows_->top() : 0;
}

int WordGrid::rowHeight() const {
    return std::max(1, verticalHeader()->defaultSectionSize());
}

int WordGrid::visibleRowCount() const {
    return std::max(1, contentsRect().height() / rowHeight());
}

void WordGrid::applyMetrics() {
    const QFontMetrics metrics(font());
    verticalHeader()->setDefaultSectionSize(metrics.height() + 3);
    applyColumnWidths();
    updateGeometries();
}

void WordGrid::applyColumnWidths() {
    const int zero = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    horizontalHeader()->resizeSection(WordListModel::Headword, kHeadwordDisplayWidth * zero + 4);
    horizontalHeader()->resizeSection(WordListModel::EntryText, kEntryTextDisplayWidth * zero + 4);
}

void WordGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyMetrics();
}

void WordGrid::setCurrentColumn(int column) {
    column = std::clamp(column, 0, WordListModel::ColumnCount - 1);
    if (column == column_)
        return;
    column_ = column;
    followCurrent();
    syncScrolling();
}

void WordGrid::followCurrent() {
    const int row = table_ ? table_->currentRow() : -1;
    if (row >= 0)
        selectionModel()->setCurrentIndex(model_->index(row, column_),
                                          QItemSelectionModel::NoUpdate);
    syncRecordBar();
    viewport()->update();
}

void WordGrid::followTop() {
    // A reset of the model lays the view out later; the scroll range must be the new volume's
    // before the first row is set.
    executeDelayedItemsLayout();
    syncScrolling();
}

void WordGrid::syncScrolling() {
    verticalScrollBar()->setValue(topRow());
    horizontalScrollBar()->setValue(column_ == 0 ? 0 : horizontalScrollBar()->maximum());
    // The headword column is wider than the list. The view scrolled to its end would align the
    // entry-text column with the right edge; it is brought into view at the left edge instead,
    // the headwords scrolled out of sight.
    horizontalHeader()->setOffsetToSectionPosition(column_);
    viewport()->update();
}

void WordGrid::syncRecordBar() {
    const int count = table_ ? table_->recordCount() : 0;
    const int rows = visibleRowCount();
    recordBar_->setRange(0, std::max(0, count - 1));
    recordBar_->setPageStep(rows);
    recordBar_->setValue(std::max(0, table_ ? table_->currentRow() : 0));
    const bool needed = count > rows;
    if (recordBar_->isVisibleTo(this) != needed) {
        recordBar_->setVisible(needed);
        layoutViewport();
    }
}

void WordGrid::layoutViewport() {
    const QRect area = contentsRect();
    const int barWidth = recordBar_->isVisibleTo(this)
                             ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
                             : 0;
    // Only whole rows show; the spare pixels below the last one stay empty, so that the last
    // record of a volume can stand in the last row.
    const int spare = std::max(0, area.height() - visibleRowCount() * rowHeight());
    const QMargins margins(0, 0, barWidth, spare);
    if (viewportMargins() != margins)
        setViewportMargins(margins);
    recordBar_->setGeometry(area.right() - barWidth + 1, area.top(), barWidth, area.height());
}

void WordGrid::updateGeometries() {
    QTableView::updateGeometries();
    if (inGeometry_)
        return;
    inGeometry_ = true;
    if (rows_)
        rows_->setRows(visibleRowCount());
    layoutViewport();
    syncRecordBar();
    syncScrolling();
    inGeometry_ = false;
}

void WordGrid::keyPressEvent(QKeyEvent* event) {
    if (!table_) {
        event->ignore();
        return;
    }
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const int rows = visibleRowCount();
    const int firstVisible = topRow();
    const int lastVisible = firstVisible + (rows_ ? rows_->filled() : 1) - 1;
    switch (event->key()) {
    case Qt::Key_Up: ctrl ? table_->moveTo(firstVisible) : table_->prior(); break;
    case Qt::Key_Down: ctrl ? table_->moveTo(lastVisible) : table_->next(); break;
    case Qt::Key_PageUp: ctrl ? table_->moveTo(firstVisible) : table_->moveBy(-rows); break;
    case Qt::Key_PageDown: ctrl ? table_->moveTo(lastVisible) : table_->moveBy(rows); break;
    case Qt::Key_Home: ctrl ? table_->first() : setCurrentColumn(0); break;
    case Qt::Key_End:
        ctrl ? table_->last() : setCurrentColumn(WordListModel::ColumnCount - 1);
        break;
    case Qt::Key_Left: setCurrentColumn(column_ - 1); break;
    case Qt::Key_Right: setCurrentColumn(column_ + 1); break;
    default:
        // Enter, letters, F2, Ctrl+Delete and the rest do nothing in a read-only list.
        event->ignore();
        return;
    }
    event->accept();
}

void WordGrid::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (!table_)
        return;
    wheelDelta_ += event->angleDelta().y();
    for (; wheelDelta_ >= kWheelNotch; wheelDelta_ -= kWheelNotch)
        table_->prior();
    for (; wheelDelta_ <= -kWheelNotch; wheelDelta_ += kWheelNotch)
        table_->next();
}

void WordGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || !table_)
        return;
    clickPending_ = true;
    setCurrentColumn(index.column());
    table_->moveTo(index.row());
}

void WordGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like the first.
    mousePressEvent(event);
}

void WordGrid::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void WordGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (!std::exchange(clickPending_, false))
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        emit CellClick(index.column());
}

} // namespace ui

namespace ui {

void WordGrid::currentChanged(const QModelIndex& current, const QModelIndex&) {
    // The view's own announcement numbers the cells as if header cells came first; the list's
    // accessible table numbers them row by row without any (WordGridAccessible).
    viewport()->update();
    if (!QAccessible::isActive() || !current.isValid())
        return;
    QAccessibleEvent selection(this, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&selection);
    if (hasFocus())
        announceCurrentCell();
}

void WordGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Qt announces the list itself as focused once this event is over; the reader is then told
    // of the current cell, the word it would otherwise have to look for.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            announceCurrentCell();
    });
}

void WordGrid::announceCurrentCell() {
    if (!QAccessible::isActive() || !table_ || table_->currentRow() < 0)
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(table_->currentRow() * WordListModel::ColumnCount + column_);
    QAccessible::updateAccessibility(&focus);
}

} // namespace ui
