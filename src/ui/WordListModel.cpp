// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WordListModel.h"

#include "lookup/DictionaryTable.h"

namespace ui {

// Passes the table's records through to the view without copying them: each count and each text is
// read from the table when asked for. Changes arrive as whole model resets, opened and closed by
// two signals of the table, so the two must come in pairs and in that order.
WordListModel::WordListModel(QObject* parent) : QAbstractTableModel(parent) {}

void WordListModel::setTable(const lookup::DictionaryTable* table) {
    // Setting the same table again causes no reset and no second set of connections.
    if (table == table_)
        return;
    beginResetModel();
    if (table_)
        disconnect(table_, nullptr, this, nullptr);
    // The pointer changes inside the reset, so that views don't see the row count jump between two
    // tables unannounced.
    table_ = table;
    if (table_) {
        connect(table_, &lookup::DictionaryTable::aboutToChangeRecords, this,
                &WordListModel::beginResetModel);
        connect(table_, &lookup::DictionaryTable::recordsChanged, this,
                &WordListModel::endResetModel);
    }
    endResetModel();
}

int WordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !table_ ? 0 : table_->recordCount();
}

int WordListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString WordListModel::memoDisplayText(bool isNull) {
    const QString kind = QStringLiteral("Memo");
    return QStringLiteral("(%1)").arg(isNull ? kind : kind.toUpper());
}

QVariant WordListModel::data(const QModelIndex& index, int role) const {
    // This also guards table_: without a table the row count is 0, no index passes the check, and
    // record() below is not reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    const lookup::Record& r = table_->record(index.row());
    switch (index.column()) {
    case Headword: return r.headwordNull ? QString() : r.headword;
    case EntryText: return memoDisplayText(r.entryTextNull);
    default: return {};
    }
}

QVariant WordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Headword: return tr("Word");
    case EntryText: return tr("Entry text");
    default: return {};
    }
}

Qt::ItemFlags WordListModel::flags(const QModelIndex& index) const {
    // Cells lack the selectable flag; the current record, not the view's selection, marks the row.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

} // namespace ui
