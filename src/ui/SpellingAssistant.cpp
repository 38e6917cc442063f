// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SpellingAssistant.h"

#include "lookup/ConnectionSetting.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "lookup/SearchFlow.h"
#include "lookup/VolumeCache.h"
#include "model/SuggestionService.h"
#include "ui/Announcement.h"
#include "ui/MissTint.h"
#include "ui/SearchEdit.h"
#include "ui/SuggestionPopup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

namespace ui {

SpellingAssistant::SpellingAssistant(QLineEdit& box, lookup::DictionaryTable& table,
                                     QWidget& window)
    : QObject(&window), box_(box), table_(table), popup_(new SuggestionPopup(&window)),
      announcement_(new Announcement(&window)), pause_(new QTimer(this)) {
    setObjectName(QStringLiteral("SpellingAssistant"));
    pause_->setSingleShot(true);
    pause_->setInterval(kPauseMs);
    connect(pause_, &QTimer::timeout, this, &SpellingAssistant::onPause);
    // Connected after the window's own handler, so the flow has moved the table when this runs.
    connect(&box_, &QLineEdit::textChanged, this, &SpellingAssistant::onTextChanged);
    connect(popup_, &SuggestionPopup::activated, this, &SpellingAssistant::choose);
    box_.installEventFilter(this);
}

SpellingAssistant::~SpellingAssistant() {
    // The service's thread may still be loading: it stops before anything it reads goes.
    service_.reset();
}

QString SpellingAssistant::missDescription() {
    return tr("not in the dictionary");
}

void SpellingAssistant::setSuggester(std::function<lexicon::Suggester()> load) {
    service_.reset();
    load_ = std::move(load);
}

model::SuggestionService& SpellingAssistant::service() {
    if (!service_) {
        std::function<lexicon::Suggester()> load = load_;
        std::function<bool()> loadedIsCurrent;
        if (!load) {
            // The file the table reads (an Access dictionary's copy was made when the table
            // opened) and the default dictionary, found here: the service's thread gets only
            // their names. A damaged index is told once on standard error, as the window's
            // other warnings are; the window itself answers from what is sound, without a box
            // for what is no failure of the look-up.
            const QString file = lookup::sqliteFileFor(lookup::locateDatabase(
                lookup::ConnectionSetting::parse(table_.ConnectionString())));
            const QString fallback = model::defaultDictionaryFile();
            model::FileWords words = model::fileWords(file, fallback, [](const QString& message) {
                const QString text = tr("warning: %1").arg(lookup::errorBoxText(message));
                std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            });
            load = std::move(words.load);
            loadedIsCurrent = std::move(words.loadedIsCurrent);
        }
        service_ =
            std::make_unique<model::SuggestionService>(std::move(load), std::move(loadedIsCurrent));
        connect(service_.get(), &model::SuggestionService::ready, this,
                &SpellingAssistant::onReady);
        connect(service_.get(), &model::SuggestionService::loaded, this,
                &SpellingAssistant::onLoaded);
    }
    return *service_;
}

void SpellingAssistant::onLoaded(qint64 memoryBytes) {
    // One memory budget for what the window keeps beside its open volume: the volumes kept
    // for going back to them give up what the suggestion indexes take.
    table_.volumeCache().reserve(memoryBytes);
}

void SpellingAssistant::onTextChanged(const QString& typed) {
    // Judged as the flow looks it up: "е" with a combining diaeresis is "ё".
    const QString text = lookup::search_flow::composed(typed);
    ++serial_;
    fresh_ = false;
    beginsOnly_ = askedWhole_ = false;
    answered_ = false;
    // What the text comes to is said once typing pauses, not at each key.
    toSay_ = !text.isEmpty() && table_.Active();
    pause_->start();
    if (popup_->isOpen())
        popup_->clearChoice();
    if (text.isEmpty() || !table_.Active()) {
        // An empty box ends the miss; a closed table has reported its own failure.
        setMiss(false);
        closePopup();
        announcement_->withdraw();
        return;
    }
    // Whether the text is a miss, and what it may have meant, is judged over the whole
    // dictionary on the service's thread; the answer comes within a moment.
    try {
        service().request(serial_, text, lexicon::Suggester::TextIs::BeingTyped);
    } catch (const lookup::Error&) {
        // No dictionary file to suggest from: the table has reported why, or will; what the
        // list found is still said.
        setMiss(false);
        closePopup();
        answered_ = true;
    }
}

void SpellingAssistant::onReady(quint64 serial, const QString& text, const model::Answer& answer) {
    if (serial != serial_)
        return;
    answered_ = true;
    // A text that begins a headword is asked again as a whole word once typing pauses; the
    // pause counts from the keystroke, so an answer that comes after it (its timer has run out)
    // asks at once.
    if (answer.via == lexicon::Resolution::Via::Prefix && !askedWhole_) {
        beginsOnly_ = true;
        if (!pause_->isActive())
            askAsWhole();
    }
    setMiss(answer.miss);
    // Beside a text that is found, the popup says only what the list does not show: a form or
    // a spelling with ё whose headword is not the list's current one (мне → я).
    const lookup::Record* current = table_.Active() ? table_.currentRecord() : nullptr;
    lines_.clear();
    for (const model::Suggestion& s : answer.lines)
        if (answer.miss || !current || current->headwordNull || current->headword != s.headword)
            lines_.push_back(s);
    QStringList shown;
    for (const model::Suggestion& s : lines_)
        shown << s.display(text);
    popup_->showLines(shown, box_);
    fresh_ = !shown.isEmpty();
    emit suggestionsShown(int(shown.size()));
    sayWhenDue();
}

void SpellingAssistant::onPause() {
    // A menu opened over the box (its context menu) is not covered by words nobody asked for:
    // the pause counts again once it is gone.
    if (QApplication::activePopupWidget()) {
        pause_->start();
        return;
    }
    if (beginsOnly_)
        askAsWhole();
    sayWhenDue();
}

void SpellingAssistant::askAsWhole() {
    if (askedWhole_ || !table_.Active())
        return;
    askedWhole_ = true;
    try {
        service().request(serial_, lookup::search_flow::composed(box_.text()),
                          lexicon::Suggester::TextIs::Whole);
        answered_ = false;
    } catch (const lookup::Error&) {
        // No dictionary file: the keystroke's request has already met this.
    }
}

void SpellingAssistant::sayWhenDue() {
    if (!toSay_ || !answered_ || pause_->isActive())
        return;
    toSay_ = false;
    const QString said = result();
    if (said.isEmpty())
        announcement_->withdraw();
    else
        announcement_->announce(said);
}

QString SpellingAssistant::result() const {
    // What a sighted user sees change: the tint of a miss or the headword the list shows, and
    // the first line the popup offers (мне → я, beside the list's Мневники).
    QStringList parts;
    if (miss_) {
        parts << missDescription();
    } else if (!fresh_) {
        const lookup::Record* current = table_.Active() ? table_.currentRecord() : nullptr;
        if (current && !current->headwordNull)
            parts << current->headword;
    }
    if (fresh_ && popup_->count() > 0)
        parts << popup_->item(0)->text();
    return parts.join(QStringLiteral(", "));
}

void SpellingAssistant::choose(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= lines_.size() || !fresh_)
        return;
    const QString headword = lines_[static_cast<std::size_t>(row)].headword;
    closePopup();
    // The box's change runs the flow, which finds the headword as if it had been typed.
    box_.setText(headword);
}

void SpellingAssistant::closePopup() {
    lines_.clear();
    fresh_ = false;
    popup_->showLines({}, box_);
}

void SpellingAssistant::setMiss(bool miss) {
    if (miss == miss_)
        return;
    miss_ = miss;
    if (miss) {
        plainPalette_ = box_.palette();
        plainDescription_ = box_.accessibleDescription();
        QPalette tinted = plainPalette_;
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            tinted.setColor(group, QPalette::Base,
                            miss_tint::tint(tinted.color(group, QPalette::Text),
                                            tinted.color(group, QPalette::Base)));
        box_.setPalette(tinted);
        box_.setAccessibleDescription(missDescription());
    } else {
        box_.setPalette(plainPalette_);
        box_.setAccessibleDescription(plainDescription_);
    }
    markMiss(miss);
}

void SpellingAssistant::markMiss(bool miss) {
    // The box's text reads as misspelt as soon as it is a miss, for a reader that asks; the
    // miss is said once typing pauses (sayWhenDue).
    if (auto* edit = qobject_cast<SearchEdit*>(&box_))
        edit->setInvalidEntry(miss);
}

bool SpellingAssistant::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &box_ || event->type() != QEvent::KeyPress || !popup_->isVisible() || !fresh_)
        return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Down: popup_->moveChoice(1); return true;
    case Qt::Key_Up:
        if (popup_->chosen() < 0)
            break;
        popup_->moveChoice(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (popup_->chosen() < 0)
            break;
        choose(popup_->chosen());
        return true;
    case Qt::Key_Escape: closePopup(); return true;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
