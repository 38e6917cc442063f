// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Dictionary.h"

#include "lexicon/FormTable.h"
#include "lexicon/HeadwordTable.h"
#include "store/StoredIndex.h"
#include "store/CheckedVolumes.h"
#include "store/ChooseVolume.h"
#include "store/FileIdentity.h"
#include "store/KeyIndex.h"
#include "store/Locator.h"
#include "store/RegularFile.h"
#include "store/StoreSql.h"
#include "text/Cp1251Bytes.h"
#include "text/Utf8.h"

#include <sqlite3.h>

#include <map>

namespace engine {
namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// The file's identity as every reader takes it. A write-ahead log beside the file, even an
// empty one, means the file's content is more than its own bytes: not this reader's.
lookup::FileIdentity identityOf(const std::string& path) {
    if (store::regular_file::exists(path + "-wal"))
        throw Unsupported("a write-ahead log beside the file");
    const std::optional<lookup::FileIdentity> identity = lookup::FileIdentity::ofNative(path);
    if (!identity)
        throw Unsupported("no such file");
    return *identity;
}

std::u16string unitsOf(std::string_view utf8) {
    return utf8::toUtf16(utf8).value_or(std::u16string());
}

} // namespace

struct Dictionary::State {
    std::string path;
    lookup::FileIdentity identity;
    std::optional<lookup::FileIdentity> opened; // checked_volumes::ofOpened()
    std::unique_ptr<sqlite3, CloseDb> db;
    bool reading = false;
    std::map<std::string, std::unique_ptr<store::KeyIndex>, std::less<>> keyed;
    std::shared_ptr<const store::StoredIndexBytes> headwordBytes, formBytes;
    std::unique_ptr<lexicon::HeadwordTable> headwords;
    std::unique_ptr<lexicon::FormTable> forms;
    std::unique_ptr<lexicon::Resolver> resolver;

    void read() {
        if (reading)
            return;
        // One read of the file for a whole run of look-ups: each statement would otherwise take
        // and give back the file's lock and read its header again, hundreds of times for the
        // rows of the word indexes.
        if (sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw Unsupported("the file cannot be read");
        reading = true;
    }

    // The key index of a volume, checked before its first use: a volume a reading cannot read
    // to its end, or whose keys or index are not what the writer makes, is not this reader's.
    store::KeyIndex& keyIndex(std::string_view volume) {
        read();
        const auto kept = keyed.find(volume);
        if (kept != keyed.end())
            return *kept->second;
        std::unique_ptr<store::KeyIndex> index = store::KeyIndex::open(db.get(), volume);
        // Checked by an earlier run on this very file, unchanged since: not read again.
        if (!index ||
            !checked_volumes::holds(opened, path, volume, [&index] { return index->keysHold(); }))
            throw Unsupported("a volume without a key index that holds");
        return *keyed.emplace(std::string(volume), std::move(index)).first->second;
    }

    // A word index of the file, checked whole at its first use for the file as it is, then read
    // in place: a short look-up reads a few dozen of its rows. Null when the file has none.
    template <typename Table>
    std::shared_ptr<const store::StoredIndexBytes> index(const char* table) {
        std::shared_ptr<const store::StoredIndexBytes> bytes =
            store::StoredIndexBytes::open(db.get(), table);
        if (bytes && !checked_volumes::holds(opened, path, table, [&bytes] {
                Table(std::make_shared<store::OwnedBytes>(bytes->all())).check();
                return true;
            }))
            throw Unsupported("a word index that does not hold");
        return bytes;
    }

    // What `read` reads of the key index of `volume`; a failure of the reading is a volume
    // this reader cannot search by key.
    template <typename Read> auto byKey(std::string_view volume, Read&& read) {
        try {
            return read(keyIndex(volume));
        } catch (const store::SqliteFailure&) {
        } catch (const store::HeadwordTooLong&) {
        } catch (const store::TextTooLong&) {
        }
        throw Unsupported("a volume that cannot be read by key");
    }

    std::optional<Entry> find(std::string_view volume, std::u16string_view text,
                              store::KeyIndex::Match match) {
        store::KeyIndex::Row row;
        try {
            switch (keyIndex(volume).find(text, match, row)) {
            case store::KeyIndex::Outcome::Found:
                return Entry{std::move(row.headword), std::move(row.entry)};
            case store::KeyIndex::Outcome::NotFound: return std::nullopt;
            case store::KeyIndex::Outcome::Unkeyed: break;
            }
        } catch (const store::SqliteFailure&) {
        } catch (const store::HeadwordTooLong&) {
        } catch (const store::TextTooLong&) {
        }
        throw Unsupported("a volume that cannot be searched by key");
    }
};

Dictionary::Dictionary() : state_(std::make_unique<State>()) {}
Dictionary::~Dictionary() = default;

std::optional<std::string> Dictionary::locate() {
    const std::optional<std::string> current = store::currentFolder();
    if (!current)
        return std::nullopt;
    const store::Location found =
        store::findDatabase("spelling.mdb", {}, store::Surroundings::current(), *current);
    if (found.outcome != store::Location::Outcome::Found)
        return std::nullopt;
    return found.path;
}

std::unique_ptr<Dictionary> Dictionary::open(const std::string& path) {
    std::unique_ptr<Dictionary> d(new Dictionary);
    State& s = *d->state_;
    s.path = path;
    s.identity = identityOf(path);
    const std::optional<std::string> head = store::regular_file::readHead(path, 100);
    // A file in write-ahead-log mode is read differently; an Access file is imported first.
    if (!head || head->size() < 20 ||
        head->compare(0, 16, std::string_view("SQLite format 3\0", 16)) != 0 || (*head)[18] != 1 ||
        (*head)[19] != 1)
        throw Unsupported("not a dictionary of this program's format");
    sqlite3* raw = nullptr;
    const int rc = store_sql::openReadOnly(path, "mode=ro", &raw);
    s.db.reset(raw);
    s.opened = checked_volumes::ofOpened(path);
    // Never a wait for a writer's lock: a locked file is for a reader that can wait.
    if (rc != SQLITE_OK || store_sql::guardConnection(raw, 0) != SQLITE_OK)
        throw Unsupported("the file cannot be opened");
    store_sql::limitValues(raw);
    // A run over running text looks up thousands of headwords all over the file: a page cache
    // of 2 MiB keeps the upper pages of the volumes' b-trees read once. The word indexes keep
    // their own rows (store/StoredIndex.h), and a run its answers, within its memory goal.
    sqlite3_exec(raw, "PRAGMA cache_size = -2048", nullptr, nullptr, nullptr);
    s.read();
    try {
        // What a first opening of the window checks: volume "a" is there, keyed, readable.
        s.keyIndex("a");
        s.headwordBytes = s.index<lexicon::HeadwordTable>("headword_index");
        s.formBytes = s.index<lexicon::FormTable>("form_index");
        if (!s.headwordBytes)
            throw Unsupported("no headword index");
        s.headwords = std::make_unique<lexicon::HeadwordTable>(s.headwordBytes);
        s.forms = s.formBytes ? std::make_unique<lexicon::FormTable>(s.formBytes)
                              : std::make_unique<lexicon::FormTable>();
    } catch (const lexicon::stored_blob::Damaged&) {
        throw Unsupported("a damaged word index");
    } catch (const store::SqliteFailure&) {
        throw Unsupported("the file cannot be read");
    } catch (const store::HeadwordTooLong&) {
        throw Unsupported("a headword too long");
    } catch (const store::TextTooLong&) {
        throw Unsupported("a text too long");
    }
    s.resolver =
        std::make_unique<lexicon::Resolver>(*s.headwords, *s.forms, s.formBytes != nullptr);
    return d;
}

const std::string& Dictionary::path() const {
    return state_->path;
}

bool Dictionary::hasForms() const {
    return state_->formBytes != nullptr;
}

lexicon::Resolution Dictionary::resolve(std::string_view word) const {
    state_->read();
    try {
        return state_->resolver->resolve(word);
    } catch (const lexicon::stored_blob::Damaged&) {
        throw Unsupported("a damaged word index");
    }
}

std::optional<Entry> Dictionary::entry(std::string_view headword) {
    const std::optional<std::string_view> home = HomeVolume(cp1251::lowercaseKey(headword));
    return state_->find(home ? *home : kUnroutedTable, unitsOf(headword),
                        store::KeyIndex::Match::Exact);
}

std::optional<Entry> Dictionary::firstBeginning(std::string_view volume, std::u16string_view text) {
    return state_->find(volume, text, store::KeyIndex::Match::Prefix);
}

std::optional<std::int64_t> Dictionary::rowBeginning(std::string_view volume,
                                                     std::u16string_view text) {
    return state_->byKey(volume, [&](store::KeyIndex& index) { return index.rowBeginning(text); });
}

std::vector<std::optional<std::string>> Dictionary::listRows(std::string_view volume,
                                                             std::int64_t from, int count) {
    return state_->byKey(volume, [&](store::KeyIndex& index) { return index.rows(from, count); });
}

bool Dictionary::unchanged() const {
    try {
        return identityOf(state_->path) == state_->identity;
    } catch (const Unsupported&) {
        return false;
    }
}

void Dictionary::pause() {
    if (state_->reading)
        sqlite3_exec(state_->db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    state_->reading = false;
}

} // namespace engine
