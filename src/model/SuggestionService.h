// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/Suggester.h"
#include "model/Suggestions.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace model {

// Computes suggestions on a thread of its own, so that no keystroke waits for them. Only the
// newest request counts: one that is overtaken before its turn is never computed, and every
// answer carries the number of its request, so that the receiver can drop an answer to a text
// that has changed since. The indexes are loaded by the first request, on the same thread, and
// again by the first after their file has changed.
class SuggestionService : public QObject {
    Q_OBJECT
public:
    // `load` runs on the service's thread; a lookup::Error or store::FileError from it leaves
    // the service without suggestions (each answer then is empty). `loadedIsCurrent`, when
    // given, runs there before each answer: false (the file the indexes came from has changed
    // since) has them loaded anew, so that they answer for the file the table reads now.
    explicit SuggestionService(std::function<lexicon::Suggester()> load,
                               std::function<bool()> loadedIsCurrent = {},
                               QObject* parent = nullptr);
    ~SuggestionService() override;

    // Asks what `text` is and for its suggestions (model::suggest(), the text taken as
    // `textIs` says); answered by ready() with the same `serial`, on this object's thread.
    void request(quint64 serial, const QString& text,
                 lexicon::Suggester::TextIs textIs = lexicon::Suggester::TextIs::BeingTyped);

signals:
    // The indexes are loaded and hold `memoryBytes`; sent once, before the first answer.
    void loaded(qint64 memoryBytes);
    void ready(quint64 serial, const QString& text, const model::Answer& answer);

private:
    struct Request {
        quint64 serial = 0;
        QString text;
        lexicon::Suggester::TextIs textIs = lexicon::Suggester::TextIs::BeingTyped;
    };
    void run();

    std::function<lexicon::Suggester()> load_;
    std::function<bool()> loadedIsCurrent_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> pending_;
    bool stopping_ = false;
    // Raised when the service goes: a search under way ends at its next step, so that closing
    // the window never waits for one.
    std::atomic<bool> cancelled_{false};
    std::thread thread_;
};

} // namespace model
