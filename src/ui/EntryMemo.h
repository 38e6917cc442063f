// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/DataLink.h"

#include <QPlainTextEdit>

namespace lookup {
class DictionaryTable;
}

namespace ui {

class DataSource;

// The entry text of the table's current record: read-only, wrapped at the right edge, with a
// vertical scroll bar; its text can be selected, with the mouse or the keyboard, and copied.
// Empty for a null entry text and while the table is closed. It reloads whenever the current
// record changes or the table opens or closes.
class EntryMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE setDataField)
public:
    explicit EntryMemo(QWidget* parent = nullptr);

    DataSource* dataSource() const { return link_.source(); }
    void setDataSource(DataSource* source);

    // The field shown: "baza" (the entry text) or "ogl" (the headword).
    QString DataField() const { return field_; }
    void setDataField(const QString& field);

protected:
    void changeEvent(QEvent* event) override;

private:
    void allowKeyboardSelection();
    void bind();
    void reload();

    DataLink link_{this, [this] { bind(); }};
    lookup::DictionaryTable* table_ = nullptr;
    QString field_ = QStringLiteral("baza");
};

} // namespace ui
