// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SuggestionService.h"

#include "lookup/Error.h"
#include "store/IndexFile.h"

namespace model {

SuggestionService::SuggestionService(std::function<lexicon::Suggester()> load,
                                     std::function<bool()> loadedIsCurrent, QObject* parent)
    : QObject(parent), load_(std::move(load)), loadedIsCurrent_(std::move(loadedIsCurrent)) {}

SuggestionService::~SuggestionService() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        pending_.reset();
    }
    cancelled_.store(true, std::memory_order_relaxed);
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void SuggestionService::request(quint64 serial, const QString& text,
                                lexicon::Suggester::TextIs textIs) {
    {
        const std::lock_guard lock(mutex_);
        pending_ = Request{serial, text, textIs};
        // The thread starts with the first request.
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void SuggestionService::run() {
    std::optional<lexicon::Suggester> suggester;
    bool prepared = false;
    for (;;) {
        Request r;
        {
            std::unique_lock lock(mutex_);
            // The tables of the walks are worked out while no text waits: after the first
            // answer, long before the next key, rather than in the first text that needs them.
            if (suggester && !prepared && !stopping_ && !pending_) {
                lock.unlock();
                suggester->prepareWalks();
                prepared = true;
                lock.lock();
            }
            wake_.wait(lock, [this] { return stopping_ || pending_; });
            if (stopping_)
                return;
            r = std::move(*pending_);
            pending_.reset();
        }
        if (suggester && loadedIsCurrent_ && !loadedIsCurrent_()) {
            suggester.reset();
            prepared = false;
        }
        if (!suggester) {
            try {
                suggester = load_();
            } catch (const lookup::Error&) {
                suggester.emplace();
            } catch (const store::FileError&) {
                suggester.emplace();
            } catch (const std::bad_alloc&) {
                suggester.emplace();
            }
            QMetaObject::invokeMethod(
                this, [this, bytes = suggester->memoryBytes()] { emit loaded(bytes); },
                Qt::QueuedConnection);
        }
        {
            // Overtaken while the indexes loaded: answer only the newest.
            const std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            if (pending_)
                continue;
        }
        lexicon::SearchBudget budget(lexicon::SearchBudget::kDefaultSteps, &cancelled_);
        Answer answer = suggest(*suggester, r.text, &budget, r.textIs);
        // Delivered on this object's thread; the queued call is dropped if the object is gone.
        QMetaObject::invokeMethod(
            this,
            [this, serial = r.serial, text = r.text, answer = std::move(answer)] {
                emit ready(serial, text, answer);
            },
            Qt::QueuedConnection);
    }
}

} // namespace model
