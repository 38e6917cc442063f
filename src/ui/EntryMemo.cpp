// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/EntryMemo.h"

#include "lookup/DictionaryTable.h"
#include "ui/DataSource.h"

#include <QMimeData>

#include <algorithm>

namespace ui {
namespace {

// `text` with a paragraph break after every piece of a line longer than `length`: after the
// last blank of the piece where its second half has one, else after `length` characters (never
// between the two halves of a surrogate pair). `breaks` gets the positions of the breaks in
// the result.
QString inPieces(const QString& text, qsizetype length, std::vector<qsizetype>& breaks) {
    breaks.clear();
    QString shown;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype lineEnd = text.indexOf(u'\n', at);
        const qsizetype stop = lineEnd < 0 ? text.size() : lineEnd;
        if (stop - at <= length) {
            shown += QStringView(text).mid(at, stop - at + (lineEnd < 0 ? 0 : 1));
            at = stop + 1;
            continue;
        }
        if (shown.isEmpty())
            shown.reserve(text.size() + text.size() / length + 1);
        qsizetype cut = at + length;
        // Only the piece's second half is searched, so that a line without blanks costs one
        // pass, not one back to its start for every piece.
        const qsizetype half = at + length / 2;
        const qsizetype blank = QStringView(text).mid(half, cut - half).lastIndexOf(u' ');
        if (blank >= 0)
            cut = half + blank + 1;
        else if (text[cut - 1].isHighSurrogate())
            --cut;
        shown += QStringView(text).mid(at, cut - at);
        breaks.push_back(shown.size());
        shown += u'\n';
        at = cut;
    }
    return breaks.empty() ? text : shown;
}

} // namespace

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
    text_ = std::move(text);
    setPlainText(inPieces(text_, kPieceLength, breaks_));
}

qsizetype EntryMemo::textPosition(qsizetype at) const {
    // The breaks before `at` are not in text_; one at `at` comes after it.
    const auto before = std::lower_bound(breaks_.begin(), breaks_.end(), at) - breaks_.begin();
    return std::min(at - qsizetype(before), text_.size());
}

QMimeData* EntryMemo::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    const qsizetype from = textPosition(cursor.selectionStart());
    const qsizetype to = textPosition(cursor.selectionEnd());
    auto* data = new QMimeData;
    data->setText(text_.mid(from, to - from));
    return data;
}

} // namespace ui
