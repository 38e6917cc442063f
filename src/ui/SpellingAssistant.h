// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/Suggester.h"
#include "model/Suggestions.h"

#include <QObject>
#include <QPalette>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QTimer;

namespace lookup {
class DictionaryTable;
} // namespace lookup
namespace model {
class SuggestionService;
} // namespace model

namespace ui {

class Announcement;
class SuggestionPopup;

// What the window adds beside the search flow, judged over the whole dictionary rather than the
// open volume (lexicon::Suggester): the box is tinted and described as "нет в словаре" while its
// text begins no headword and is no word form, and a popup beside the window offers what the
// user may have meant, on a miss, or a headword the list does not show for a word form or a
// spelling with е (мне → я). It follows the box's text after the flow has run and never changes
// what the flow does; the answer is computed on a thread of its own, and one to a text that has
// changed since is dropped. A text that only begins some headword may be a word still being
// typed, which the list already follows: it is offered what it may have meant as a whole word
// only once typing pauses (kPauseMs). Once typing pauses and the answer is in, screen readers
// hear what the text came to (Announcement): "not in the dictionary" for a miss, else the
// headword the list shows, and the first line the popup offers; while typing goes on, nothing.
//
// Keys, while the popup is open: Down moves into the list and down it, Up back up and out of
// it, Enter puts the chosen line's headword into the box (without a chosen line Enter does
// what it always does), Esc closes the popup. A click on a line is the same as Enter.
class SpellingAssistant : public QObject {
    Q_OBJECT
public:
    // Watches `box`, which must have its flow connected already, over `table`, and shows the
    // popup in `window`. The suggestions come from the dictionary file the table reads, with the
    // default dictionary's form index when that file has none; they are loaded on first need.
    SpellingAssistant(QLineEdit& box, lookup::DictionaryTable& table, QWidget& window);
    ~SpellingAssistant() override;

    // How long the box's text stays as it is before a text that begins a headword is taken as a
    // whole word.
    static constexpr int kPauseMs = 600;

    // The accessible description of the box while its text is a miss, and what a reader hears
    // of it ("нет в словаре" in Russian).
    static QString missDescription();
    // What a reader hears once typing pauses on the present text; empty for an empty box.
    QString result() const;

    bool missShown() const { return miss_; }
    SuggestionPopup* popup() const { return popup_; }
    Announcement* announcement() const { return announcement_; }
    const std::vector<model::Suggestion>& lines() const { return lines_; }

    // Replaces how the suggestions are made (tests give a fixed index); by default they come
    // from the dictionary file the table reads.
    void setSuggester(std::function<lexicon::Suggester()> load);

signals:
    // The popup shows fresh lines for the present text (or has closed for lack of them).
    void suggestionsShown(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextChanged(const QString& text);
    void onPause();
    void askAsWhole();
    void onLoaded(qint64 memoryBytes);
    void onReady(quint64 serial, const QString& text, const model::Answer& answer);
    void choose(int row);
    void closePopup();
    void setMiss(bool miss);
    void markMiss(bool miss);
    void sayWhenDue();
    model::SuggestionService& service();

    QLineEdit& box_;
    lookup::DictionaryTable& table_;
    SuggestionPopup* popup_;
    Announcement* announcement_;
    std::function<lexicon::Suggester()> load_; // empty: from the table's dictionary
    std::unique_ptr<model::SuggestionService> service_;
    QTimer* pause_;
    bool beginsOnly_ = false; // its answer found it to begin a headword only
    bool askedWhole_ = false; // it has been asked as a whole word
    quint64 serial_ = 0;
    bool fresh_ = false; // the popup shows the lines of the present text
    bool miss_ = false;
    bool answered_ = false; // the last question about the present text has its answer
    bool toSay_ = false;    // what the present text came to is yet to be said
    QPalette plainPalette_;
    QString plainDescription_;
    std::vector<model::Suggestion> lines_;
};

} // namespace ui
