// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/DataLink.h"

#include <QPlainTextEdit>

#include <vector>

namespace lookup {
class DictionaryTable;
}

namespace ui {

class DataSource;

// The entry text of the table's current record: read-only, wrapped at the right edge, with a
// vertical scroll bar; its text can be selected, with the mouse or the keyboard, and copied.
// Empty for a null entry text and while the table is closed. It reloads whenever the current
// record changes or the table opens or closes.
//
// A long line is shown in pieces of at most kPieceLength characters, each a paragraph of its
// own, cut after a blank where the piece has one: the text edit lays out only the paragraphs
// that come into view, and the cost of laying out one paragraph grows with the square of its
// length where it has no place to wrap, so that one line of a megabyte would hold the window
// for a minute. The pieces still read as one text: what is copied is the entry text itself,
// without the breaks between pieces.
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

    // The text shown, as the record holds it (Windows line ends as "\n"), without the breaks
    // between the pieces of a long line.
    const QString& text() const { return text_; }

    // The longest paragraph laid out at once.
    static constexpr qsizetype kPieceLength = 2048;

protected:
    void changeEvent(QEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void allowKeyboardSelection();
    void bind();
    void reload();
    // Where the document's position `at` is in text_.
    qsizetype textPosition(qsizetype at) const;

    DataLink link_{this, [this] { bind(); }};
    lookup::DictionaryTable* table_ = nullptr;
    QString field_ = QStringLiteral("baza");
    QString text_;
    // The document's positions of the breaks put between pieces, ascending.
    std::vector<qsizetype> breaks_;
};

} // namespace ui
