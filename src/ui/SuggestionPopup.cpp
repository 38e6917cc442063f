// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SuggestionPopup.h"

#include <algorithm>

namespace ui {
namespace {

// The popup reaches from the left edge of the search row to the right one: the lines (a form
// with its labels) are wider than the box.
constexpr int kLeft = 8;
constexpr int kRightMargin = 8;

} // namespace

SuggestionPopup::SuggestionPopup(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("SuggestionPopup"));
    setAccessibleName(tr("Suggestions"));
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setUniformItemSizes(true);
    setFrameShape(QFrame::Box);
    QFont f = font();
    f.setBold(false);
    setFont(f);
    hide();
    connect(this, &QAbstractItemView::clicked, this, &SuggestionPopup::onClicked);
}

void SuggestionPopup::showLines(const QStringList& lines, const QWidget& anchor) {
    clear();
    if (lines.isEmpty()) {
        hide();
        return;
    }
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, this);
        // The whole line, labels and all, where the popup is too narrow for it.
        item->setToolTip(line);
    }
    setCurrentRow(-1);
    const QWidget* parent = parentWidget();
    const int width = (parent ? parent->width() : anchor.width() + kLeft) - kLeft - kRightMargin;
    const int rowHeight = std::max(sizeHintForRow(0), fontMetrics().height());
    const int height = rowHeight * int(lines.size()) + 2 * frameWidth();
    setGeometry(kLeft, anchor.geometry().bottom() + 1, width, height);
    raise();
    show();
}

void SuggestionPopup::moveChoice(int delta) {
    if (count() == 0)
        return;
    const int row = currentRow() + delta;
    if (row < 0) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(std::min(row, count() - 1));
}

void SuggestionPopup::onClicked(const QModelIndex& index) {
    if (index.isValid())
        emit activated(index.row());
}

} // namespace ui
