// SPDX-License-Identifier: GPL-3.0-or-later
#include "PointLookup.h"

#include "lookup/DatabaseLocator.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "lookup/SearchFlow.h"
#include "lookup/SqliteStore.h"

#include <new>

namespace query {

PointLookup::PointLookup() = default;

PointLookup::~PointLookup() = default;

bool PointLookup::start(const QString& connectionString) {
    try {
        setting_ = lookup::ConnectionSetting::parse(connectionString);
        const lookup::DatabaseLocation location = lookup::locateDatabase(*setting_);
        file_ = lookup::sqliteFileFor(location);
        direct_ = location.format == lookup::StoreFormat::Sqlite && location.path == file_;
        identity_ = lookup::FileIdentity::of(file_);
        if (identity_) {
            store_ = std::make_unique<lookup::SqliteStore>(file_, location.path);
            // The table's first opening reads volume "a" and fails when it cannot; the first
            // look-up in a volume reads it through as the table would, without keeping it, and
            // is Unkeyed where the table would fail.
            if (store_->findKeyed(volume_, QStringLiteral("а")).outcome !=
                lookup::SqliteStore::KeyedFind::Outcome::Unkeyed)
                return true;
        }
    } catch (const lookup::Error&) {
    } catch (const std::bad_alloc&) {
    }
    stop();
    return false;
}

bool PointLookup::restart(const QString& connectionString) {
    const QString volume = volume_;
    stop();
    volume_ = volume;
    return start(connectionString);
}

void PointLookup::stop() {
    store_.reset();
    setting_.reset();
    identity_.reset();
    file_.clear();
    direct_ = false;
}

QString PointLookup::standsIn(const lookup::search_flow::Route& where) const {
    return where.volume.isEmpty() ? volume_ : where.volume;
}

// What the table checks at every opening of a volume: the dictionary found anew is the same
// file, unchanged. A file that moved, was replaced or rewritten is the table's to meet.
bool PointLookup::sameFile() const {
    try {
        // An SQLite file found as it is, unchanged, still has the format it had: the search
        // need only end where it ended. An Access file's copy is its importer's to check.
        if (direct_)
            return lookup::FileIdentity::of(file_) == identity_ &&
                   lookup::findDatabase(*setting_) == file_;
        return lookup::sqliteFileFor(lookup::locateDatabase(*setting_)) == file_ &&
               lookup::FileIdentity::of(file_) == identity_;
    } catch (const lookup::Error&) {
        return false;
    }
}

std::optional<lookup::Record> PointLookup::find(const QString& word) {
    if (!store_)
        return std::nullopt;
    // The search flow's own routing: a text that is nothing in Windows-1251 finds nothing.
    const lookup::search_flow::Route where = lookup::search_flow::route(word);
    if (!where.looks)
        return std::nullopt;
    const QString volume = standsIn(where);
    // Where the flow switches volumes, the table would look at the file again.
    if (volume != volume_ && !sameFile()) {
        stop();
        return std::nullopt;
    }
    try {
        store_->holdReading();
        lookup::SqliteStore::KeyedFind found = store_->findKeyed(volume, word);
        if (found.outcome != lookup::SqliteStore::KeyedFind::Outcome::Found)
            return std::nullopt;
        volume_ = volume;
        return std::move(found.record);
    } catch (const lookup::Error&) {
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}

std::optional<lookup::Record> PointLookup::exact(const QString& volume, const QString& headword,
                                                 bool& answered) {
    answered = false;
    if (!store_)
        return std::nullopt;
    if (volume != volume_ && !sameFile()) {
        stop();
        return std::nullopt;
    }
    try {
        store_->holdReading();
        lookup::SqliteStore::KeyedFind found =
            store_->findKeyed(volume, headword, lookup::SqliteStore::Match::Exact);
        if (found.outcome == lookup::SqliteStore::KeyedFind::Outcome::Unkeyed)
            return std::nullopt;
        answered = true;
        if (found.outcome == lookup::SqliteStore::KeyedFind::Outcome::NotFound)
            return std::nullopt;
        return std::move(found.record);
    } catch (const lookup::Error&) {
    } catch (const std::bad_alloc&) {
    }
    answered = false;
    return std::nullopt;
}

void PointLookup::pause() {
    if (store_)
        store_->letGo();
}

void PointLookup::note(const QString& word) {
    volume_ = standsIn(lookup::search_flow::route(word));
}

void PointLookup::align(lookup::DictionaryTable& table, const QString& word) {
    const QString volume = standsIn(lookup::search_flow::route(word));
    // Where the flow switches, the table switches too, even onto the volume it holds: the
    // opening checks the file as the flow's switch would have.
    if (!table.Active() || table.TableName() != volume || volume != volume_)
        table.SwitchVolume(volume);
}

void PointLookup::follow(const lookup::DictionaryTable& table) {
    volume_ = table.TableName();
    // The table may have met a file other than the one the index is read from; the words of
    // its volume are then the table's too.
    if (store_ && !sameFile())
        stop();
}

} // namespace query
