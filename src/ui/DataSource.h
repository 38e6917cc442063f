// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace lookup {
class DictionaryTable;
}

namespace ui {

// Links the dictionary table to the controls bound to it. The controls read the table through
// it and follow its signals; none of them ever writes a record (AutoEdit is always off).
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);

    lookup::DictionaryTable* DataSet() const { return dataSet_; }
    void setDataSet(lookup::DictionaryTable* table);

    bool AutoEdit() const { return false; }

signals:
    void dataSetChanged();

private:
    lookup::DictionaryTable* dataSet_ = nullptr;
};

} // namespace ui
