// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DataLink.h"

#include "ui/DataSource.h"

namespace ui {

DataLink::DataLink(QObject* control, std::function<void()> rebind)
    : control_(control), rebind_(std::move(rebind)) {}

void DataLink::setSource(DataSource* source) {
    if (source == source_)
        return;
    // Drops every connection from the old source to the control, not only the one made below.
    if (source_)
        QObject::disconnect(source_, nullptr, control_, nullptr);
    source_ = source;
    // The control is the connection's context, so its destruction ends the calls; the link itself
    // must live until then.
    if (source_)
        QObject::connect(source_, &DataSource::dataSetChanged, control_, [this] { rebind_(); });
    rebind_();
}

lookup::DictionaryTable* DataLink::table() const {
    return source_ ? source_->DataSet() : nullptr;
}

} // namespace ui
