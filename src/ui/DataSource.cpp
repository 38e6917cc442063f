// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DataSource.h"

namespace ui {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

void DataSource::setDataSet(lookup::DictionaryTable* table) {
    // Setting the same table again emits nothing.
    if (table == dataSet_)
        return;
    // Stored before the signal, because listeners read DataSet() while handling it.
    dataSet_ = table;
    emit dataSetChanged();
}

} // namespace ui
