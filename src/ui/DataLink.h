// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QObject;

namespace lookup {
class DictionaryTable;
}

namespace ui {

class DataSource;

// The link of one data-aware control to its data source: it follows the source, and calls the
// control back whenever the table behind the source may have changed, so that each control
// only says how it binds to a table.
class DataLink {
public:
    DataLink(QObject* control, std::function<void()> rebind);

    DataSource* source() const { return source_; }
    // Follows `source` from now on and rebinds the control at once.
    void setSource(DataSource* source);
    // The table behind the source, or null.
    lookup::DictionaryTable* table() const;

private:
    QObject* control_;
    std::function<void()> rebind_;
    DataSource* source_ = nullptr;
};

} // namespace ui
