// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/EntryMemo.h"

#include "lookup/DictionaryTable.h"
#include "ui/DataSource.h"

namespace ui {

EntryMemo::EntryMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    allowKeyboardSelection();
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setUndoRedoEnabled(false);
}

void EntryMemo::allowKeyboardSelection() {
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void EntryMemo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // Making the memo read-only (as its form does) leaves only the mouse to select with; the
    // keyboard selects too, so that the text can be copied without a mouse.
    if (event->type() == QEvent::ReadOnlyChange && isReadOnly())
        allowKeyboardSelection();
}

void EntryMemo::setDataSource(DataSource* source) {
    link_.setSource(source);
}

void EntryMemo::setDataField(const QString& field) {
    field_ = field;
    reload();
}

void EntryMemo::bind() {
    if (table_)
        disconnect(table_, nullptr, this, nullptr);
    table_ = link_.table();
    if (table_) {
        // Opening and closing the table also report a change of the current record.
        connect(table_, &lookup::DictionaryTable::currentChanged, this, &EntryMemo::reload);
    }
    reload();
}

void EntryMemo::reload() {
    QString text;
    if (const lookup::Record* r = table_ ? table_->currentRecord() : nullptr) {
        if (field_.compare(QLatin1String("ogl"), Qt::CaseInsensitive) == 0)
            text = r->headword;
        else if (field_.compare(QLatin1String("baza"), Qt::CaseInsensitive) == 0)
            text = table_->entryText(table_->currentRow());
    }
    // Entry texts may come with Windows line ends; the memo keeps the breaks, not the returns.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(text);
}

} // namespace ui
