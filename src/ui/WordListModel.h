// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

namespace lookup {
class DictionaryTable;
}

namespace ui {

// The records of the open volume as the word list shows them: one row a record in headword
// order, the headword and then the entry-text column, which names the kind of the field
// rather than showing its text. Read-only; holds nothing of its own and follows the table.
class WordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Headword, EntryText, ColumnCount };

    explicit WordListModel(QObject* parent = nullptr);

    // Follows `table` (none: no rows) from now on.
    void setTable(const lookup::DictionaryTable* table);
    const lookup::DictionaryTable* table() const { return table_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The column names: the list shows no header row, but assistive technology reads them.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // What the entry-text column shows: "(MEMO)" for an entry text, "(Memo)" for a null one.
    static QString memoDisplayText(bool isNull);

private:
    const lookup::DictionaryTable* table_ = nullptr;
};

} // namespace ui
