// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace lookup {

class DictionaryTable;

// What the search flow needs of the search box.
class SearchBox {
public:
    virtual ~SearchBox() = default;
    virtual QString text() const = 0;
    // Empties the box; the box raises its change event before this returns.
    virtual void clear() = 0;
};

// A search box that is only its text, raising the change event on every change as the window's
// box does: the query tool replays typed texts through it, and tests drive the flow with it.
// A failure of the flow leaves setText() (and clear()) as lookup::Error.
class TextSearchBox : public SearchBox {
public:
    explicit TextSearchBox(DictionaryTable& table) : table_(table) {}
    QString text() const override { return text_; }
    void clear() override { setText(QString()); }
    void setText(const QString& text);

private:
    DictionaryTable& table_;
    QString text_;
};

// The search as you type, written once for the window and the query tool. Nothing here
// catches: a failure of the table leaves as lookup::Error for the caller's central handler.
namespace search_flow {

// The virtual-key code of Enter, main keyboard and keypad alike.
inline constexpr int kEnterKey = 13;

// Where the flow looks for a text: `looks` is false for a text with nothing Windows-1251 can
// write, which finds nothing; otherwise `volume` is the volume the rule names for its
// lowercased bytes, or empty where it names none and the open volume stays.
struct Route {
    bool looks = false;
    QString volume;
};
Route route(const QString& text);

// The text as the dictionary spells its headwords (normalization::asSpelt()).
QString composed(const QString& text);

// Routes the text to its volume, switches the table when another volume is open, and moves
// it to the first headword that begins with the text. Returns whether one was found. The text
// is looked up composed (composed()); otherwise as typed, neither lowercased nor trimmed.
bool lookUp(DictionaryTable& table, const QString& text);

// After every change of the box's text: empty text does nothing, any other is looked up.
void EFamChange(const SearchBox& box, DictionaryTable& table);

// Enter empties the box (which leaves the table where it is); other keys do nothing.
void EFamKeyDown(SearchBox& box, int key);

// A click in the word list empties the box.
void DBGridEh1CellClick(SearchBox& box);

} // namespace search_flow
} // namespace lookup
