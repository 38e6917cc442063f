// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SearchEditAccessible.h"

#include "ui/SearchEdit.h"
#include "ui/SuggestionPopup.h"

namespace ui {

SearchEditAccessible::SearchEditAccessible(SearchEdit* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

SearchEdit* SearchEditAccessible::box() const {
    // The constructor accepts only a SearchEdit, so the widget behind this interface is one.
    return static_cast<SearchEdit*>(widget());
}

void* SearchEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Each base class sits at its own address within this object, and the caller turns the void
    // pointer straight back into the interface it asked for. The cast to that base must therefore
    // come before the conversion to void.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString SearchEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return box()->displayText();
    QString s = QAccessibleWidget::text(t);
    // The placeholder steps in only where the base class has no description, so "Latin" is read in
    // Latin typing, but the description set for a miss goes before it.
    if (s.isEmpty() && t == QAccessible::Description)
        s = box()->placeholderText();
    return s;
}

QAccessible::State SearchEditAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.selectableText = true;
    s.readOnly = box()->isReadOnly();
    // Like the entry of a combo box: it may open a list of suggestions.
    s.expandable = true;
    s.hasPopup = true;
    // A box without a popup counts as collapsed. Exactly one of expanded and collapsed is set, and
    // it has to agree with what relations() reports.
    const SuggestionPopup* popup = SuggestionPopup::of(box());
    s.expanded = popup && popup->isVisible();
    s.collapsed = !s.expanded;
    return s;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
SearchEditAccessible::relations(QAccessible::Relation match) const {
    auto related = QAccessibleWidget::relations(match);
    // `match` is a mask that may ask for several relations at once, hence the bit test. A hidden
    // popup is left out.
    if (match & QAccessible::Controlled) {
        if (SuggestionPopup* popup = SuggestionPopup::of(box()); popup && popup->isVisible())
            if (QAccessibleInterface* list = QAccessible::queryAccessibleInterface(popup))
                related.append({list, QAccessible::Controlled});
    }
    return related;
}

void SearchEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, so index 0 is the only valid one; for others both
    // offsets stay 0. The end is exclusive: three characters selected from 2 give 2 and 5.
    if (selectionIndex != 0 || !box()->hasSelectedText())
        return;
    *startOffset = box()->selectionStart();
    *endOffset = *startOffset + int(box()->selectedText().size());
}

int SearchEditAccessible::selectionCount() const {
    return box()->hasSelectedText() ? 1 : 0;
}

void SearchEditAccessible::addSelection(int startOffset, int endOffset) {
    // With room for a single selection, adding one replaces the one that is there.
    setSelection(0, startOffset, endOffset);
}

void SearchEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        box()->deselect();
}

void SearchEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // The box wants a length, not an end: 3 to 7 becomes start 3, length 4.
    if (selectionIndex == 0)
        box()->setSelection(startOffset, endOffset - startOffset);
}

int SearchEditAccessible::cursorPosition() const {
    return box()->cursorPosition();
}

void SearchEditAccessible::setCursorPosition(int position) {
    box()->setCursorPosition(position);
}

QString SearchEditAccessible::text(int startOffset, int endOffset) const {
    // Without this check, start 5 and end 4 would give mid() a length of -1, which means
    // everything up to the end.
    if (startOffset > endOffset)
        return {};
    return box()->displayText().mid(startOffset, endOffset - startOffset);
}

// Offset -2 stands for the caret.
QString SearchEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                               int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset,
                                                      type, startOffset, endOffset);
}

QString SearchEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                              int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset, type,
                                                     startOffset, endOffset);
}

QString SearchEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type,
                                           int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textAtOffset(offset == -2 ? cursorPosition() : offset, type,
                                                  startOffset, endOffset);
}

int SearchEditAccessible::characterCount() const {
    // Counted on the displayed text, as text() is, so that offsets from one fit the other.
    return int(box()->displayText().size());
}

QRect SearchEditAccessible::characterRect(int offset) const {
    const QRect r = box()->characterRect(offset);
    // An offset outside the text gives a null rect, which must stay null: mapped to the screen, it
    // would look like a real place.
    return r.isNull() ? r : QRect(box()->mapToGlobal(r.topLeft()), r.size());
}

int SearchEditAccessible::offsetAtPoint(const QPoint& point) const {
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
}

void SearchEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The box keeps its caret in view, so moving the caret does the scrolling. The start comes
    // last, which leaves the caret at startIndex; a selection is lost on the way.
    box()->setCursorPosition(endIndex);
    box()->setCursorPosition(startIndex);
}

QString SearchEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // The whole text of a miss is one misspelt word; otherwise it has no attributes.
    const int length = characterCount();
    // The offset just past the last character counts too, so a caret at the end of a four-letter
    // miss (offset 4) still reads the attribute.
    if (box()->invalidEntry() && length > 0 && offset >= 0 && offset <= length) {
        *startOffset = 0;
        *endOffset = length;
        return QStringLiteral("invalid:spelling;");
    }
    *startOffset = 0;
    *endOffset = length;
    return {};
}

void SearchEditAccessible::deleteText(int startOffset, int endOffset) {
    // setText() makes the box report the change, so the look-up and the suggestions follow as they
    // do after typing. It also moves the caret to the end and clears the undo history.
    box()->setText(box()->text().remove(startOffset, endOffset - startOffset));
}

void SearchEditAccessible::insertText(int offset, const QString& text) {
    box()->setText(box()->text().insert(offset, text));
}

void SearchEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    // One setText() for removal and insertion together, so listeners never see the half-edited
    // text.
    box()->setText(box()->text().replace(startOffset, endOffset - startOffset, text));
}

} // namespace ui
