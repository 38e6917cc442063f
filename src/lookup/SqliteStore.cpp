// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/SqliteStore.h"

#include "store/BoundedRows.h"
#include "store/CheckedVolumes.h"
#include "store/KeyIndex.h"
#include "store/RegularFile.h"
#include "store/ChooseVolume.h"
#include "lookup/Collation.h"
#include "lookup/Error.h"
#include "text/KeyFold.h"
#include "store/StoreSql.h"
#include "text/Messages.h"
#include "text/Utf8.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

namespace lookup::sqlite_store {
namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct Finalize {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

[[noreturn]] void fail(sqlite3* db, int rc, const QString& file) {
    const QString reason = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        throw Error(
            QCoreApplication::translate("lookup", "The file \"%1\" is not a dictionary database")
                .arg(file));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw Error(QCoreApplication::translate(
                        "lookup", "The dictionary \"%1\" is locked by another program; try "
                                  "again when it is done")
                        .arg(file));
    case SQLITE_CORRUPT:
        throw Error(QCoreApplication::translate("lookup", "The dictionary \"%1\" is damaged: %2")
                        .arg(file, reason));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        throw Error(
            QCoreApplication::translate("lookup", "The dictionary \"%1\" cannot be opened: %2")
                .arg(file, reason));
    default:
        throw Error(
            QCoreApplication::translate("lookup", "The dictionary \"%1\" cannot be read: %2")
                .arg(file, reason));
    }
}

Statement prepare(sqlite3* db, const QString& sql, const QString& file) {
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &st, nullptr);
    if (rc != SQLITE_OK)
        fail(db, rc, file);
    return Statement(st);
}

void exec(sqlite3* db, const char* sql, const QString& file) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(db, rc, file);
}

// The kind a field expects and the kind of a column by its declared type, in the names the
// type-mismatch message uses; empty for text.
QString columnKind(const QString& declared) {
    return QString::fromLatin1(store_sql::kindOfUppercased(declared.toUpper().toStdString()));
}

struct Field {
    QString name;     // as the field object names it
    QString expected; // the kind it expects
    QString column;   // the column's own name in the table
};

// Leaves a kept statement ready for its next use: a statement that is not reset holds its read
// transaction, and with it the file's shared lock, open.
struct ResetAfterUse {
    sqlite3_stmt* st;
    ~ResetAfterUse() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

void bindText(sqlite3_stmt* st, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void bind(sqlite3* db, sqlite3_stmt* st, const QString& file, const QString& volume, Field& field) {
    const ResetAfterUse reset{st};
    bindText(st, 1, volume);
    bindText(st, 2, field.name);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE)
        throw Error(QStringLiteral("Field '%1' not found").arg(field.name));
    if (rc != SQLITE_ROW)
        fail(db, rc, file);
    field.column = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    const QString declared =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    const QString kind = columnKind(declared);
    if (!kind.isEmpty())
        throw Error(QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                        .arg(field.name, field.expected, kind));
    if (store_sql::computedOnReading(sqlite3_column_int64(st, 2)))
        throw Error(QCoreApplication::translate(
                        "lookup", "Field '%1' of volume \"%2\" is computed at every reading; a "
                                  "dictionary must store its texts")
                        .arg(field.name, volume));
}

// The failure of a volume's text that is longer than a dictionary may hold (SQLITE_TOOBIG,
// store_sql::limitValues()), where even a reading in pieces cannot read it
// (store::bounded_rows::readRows()).
[[noreturn]] void failTooLong(const QString& volume) {
    throw Error(QCoreApplication::translate(
                    "lookup", "Volume \"%1\" holds a text longer than %2 MiB, more than a "
                              "dictionary may hold")
                    .arg(volume)
                    .arg(store_sql::kMaxEntryBytes / (1024 * 1024)));
}

// A warning on standard error, once a process for each `key`: a volume read again (another
// switch to it, the window and a read ahead) tells it no second time.
void warnOnce(const QString& key, const QString& text) {
    static std::mutex mutex;
    static QSet<QString> told;
    {
        const std::lock_guard lock(mutex);
        if (told.contains(key))
            return;
        told.insert(key);
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// A headword from the file as a message names it: its beginning, escaped.
QString shownHeadword(std::string_view bytes) {
    const std::string_view shown =
        store::bounded_rows::cutAtCharacter(bytes, store::bounded_rows::kShownHeadwordBytes);
    return QString::fromStdString(messages::quotedText(shown)) +
           (shown.size() < bytes.size() ? QStringLiteral("…") : QString());
}

// A row whose headword is past its limit is no row of the volume: it is left out, and told.
void tellLeftOut(const QString& file, const QString& volume, std::string_view headword) {
    const QString shown = shownHeadword(headword);
    warnOnce(QStringLiteral("left out\n") + file + u'\n' + volume + u'\n' + shown,
             QCoreApplication::translate(
                 "lookup", "warning: volume \"%1\" holds a headword longer than %2 bytes, more "
                           "than a dictionary may hold; it is left out: \"%3\"")
                 .arg(volume)
                 .arg(store_sql::kMaxHeadwordBytes)
                 .arg(shown));
}

// An entry text past its limit is shown up to it, with a mark that says so, and told.
void tellCut(const QString& file, const QString& volume, std::string_view headword) {
    const QString shown = shownHeadword(headword);
    warnOnce(QStringLiteral("cut\n") + file + u'\n' + volume + u'\n' + shown,
             QCoreApplication::translate(
                 "lookup", "warning: volume \"%1\" holds a text longer than %2 MiB, more than "
                           "a dictionary may hold; the entry of \"%3\" is cut there")
                 .arg(volume)
                 .arg(store_sql::kMaxEntryBytes / (1024 * 1024))
                 .arg(shown));
}

std::string_view headwordBytes(sqlite3_stmt* st) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    return p ? std::string_view(p, size_t(sqlite3_column_bytes(st, 0))) : std::string_view();
}

// A row of the statement as a record: column 0 its headword, column 1 its entry text, NULL kept
// apart from empty text in both. With `entryBytes` the entry text's bytes are left there for
// the caller to keep (valid until the next step) and the record owns none; without, the
// record owns a copy.
Record recordOf(sqlite3_stmt* st, std::string_view* entryBytes) {
    Record r;
    if (sqlite3_column_type(st, 0) == SQLITE_NULL) {
        r.headwordNull = true;
    } else {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        r.headword = QString::fromUtf8(p, sqlite3_column_bytes(st, 0));
    }
    std::string_view bytes;
    if (sqlite3_column_type(st, 1) == SQLITE_NULL) {
        r.entryTextNull = true;
    } else {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        bytes = std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st, 1)));
    }
    if (entryBytes)
        *entryBytes = bytes;
    else if (!r.entryTextNull)
        r.entryText = QByteArray(bytes.data(), qsizetype(bytes.size()));
    return r;
}

// One read transaction around the readings of a volume: its catalogue and its rows come from
// the same state of the file, and the file's lock is taken once rather than per statement.
// Within a reading the store holds already (SqliteStore::holdReading()), it is that one.
class ReadTransaction {
public:
    ReadTransaction(sqlite3* db, const QString& file)
        : db_(db), owned_(sqlite3_get_autocommit(db) != 0) {
        if (owned_)
            exec(db, "BEGIN", file);
    }
    ~ReadTransaction() {
        if (owned_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* db_;
    bool owned_;
};

// A new read-only connection to the dictionary file. It creates nothing beside the file: no
// journal, and for a WAL-mode file neither "-shm" nor "-wal", which a plain read-only
// connection would make and leave, and could not make in a folder the user may not write.
// What is wrong with the file itself is told of `file`; what is wrong with its content, of
// `name`, the file the user knows.
// Fails unless a regular file stands at `path` now, with the message that tells what stands
// there instead.
void checkRegular(const QString& path, const QString& file) {
    namespace regular_file = store::regular_file;
    using regular_file::Kind;
    const regular_file::Status status =
        regular_file::statusOf(QFile::encodeName(path).toStdString());
    switch (status.kind) {
    case Kind::Regular: return;
    case Kind::Missing:
        throw Error(
            QCoreApplication::translate("lookup", "The dictionary file \"%1\" does not exist")
                .arg(file));
    case Kind::Unreachable:
        throw Error(
            QCoreApplication::translate("lookup", "The dictionary \"%1\" cannot be opened: %2")
                .arg(file, QString::fromStdString(regular_file::errorText(status.error))));
    default:
        // Opening a pipe would wait for a writer, and a device is no dictionary.
        throw Error(QCoreApplication::translate("lookup", "\"%1\" is %2, not a dictionary file")
                        .arg(file, QString::fromStdString(regular_file::kindName(status.kind))));
    }
}

Db openReadOnly(const QString& file, const QString& name) {
    const QString path = QFileInfo(file).absoluteFilePath();
    checkRegular(path, file);
    const std::optional<std::string> head =
        store::regular_file::readHead(QFile::encodeName(path).toStdString(), 100);
    if (head && head->empty())
        throw Error(QCoreApplication::translate(
                        "lookup", "The file \"%1\" is empty, not a dictionary database")
                        .arg(file));

    sqlite3* raw = nullptr;
    const int rc = store_sql::openDictionary(path.toStdString(), &raw);
    Db db(raw);
    if (rc != SQLITE_OK) {
        // The file may have been moved away, or replaced by what SQLite refuses to open.
        checkRegular(path, file);
        fail(db.get(), rc, name);
    }
    if (const int guarded = store_sql::guardConnection(db.get(), kBusyTimeoutMs);
        guarded != SQLITE_OK)
        fail(db.get(), guarded, name);
    return db;
}

// Whether the file holds the table `name` (one of the small tables that are no volume).
bool hasTable(sqlite3* db, const char* name, const QString& file) {
    Statement st = prepare(
        db, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1"), file);
    sqlite3_bind_text(st.get(), 1, name, -1, SQLITE_STATIC);
    return sqlite3_step(st.get()) == SQLITE_ROW;
}

// A connection that reads the small table `about` (key, value), or null when the file has none.
// What --version and the About window show is bounded as an entry text is: a longer value fails
// its statement, told by its stored size before it is read; and its columns must be stored, for
// an expression computed at every reading could cost any time or memory before a limit is met.
Db openAbout(const QString& file) {
    Db db = openReadOnly(file, file);
    store_sql::limitValues(db.get());
    if (!hasTable(db.get(), "about", file))
        return nullptr;
    Statement column = prepare(db.get(), QString::fromLatin1(store_sql::kField), file);
    for (const char* name : {"key", "value"}) {
        const ResetAfterUse reset{column.get()};
        sqlite3_bind_text(column.get(), 1, "about", -1, SQLITE_STATIC);
        sqlite3_bind_text(column.get(), 2, name, -1, SQLITE_STATIC);
        if (sqlite3_step(column.get()) == SQLITE_ROW &&
            store_sql::computedOnReading(sqlite3_column_int64(column.get(), 2)))
            throw Error(QCoreApplication::translate(
                            "lookup", "Column '%1' of the table \"about\" in \"%2\" is computed at "
                                      "every reading; a dictionary must store its texts")
                            .arg(QLatin1String(name), file));
    }
    return db;
}

// A reading of `about` that failed; a value past the limit is said so.
[[noreturn]] void failAbout(sqlite3* db, int rc, const QString& file) {
    if (rc == SQLITE_TOOBIG)
        throw Error(QCoreApplication::translate(
                        "lookup", "The table \"about\" in \"%1\" holds a value longer than %2 "
                                  "MiB, more than a dictionary may hold")
                        .arg(file)
                        .arg(store_sql::kMaxEntryBytes / (1024 * 1024)));
    fail(db, rc, file);
}

} // namespace

std::vector<Record> readVolume(const QString& file, const QString& volume, const QString& shownAs) {
    return SqliteStore(file, shownAs).readVolume(volume);
}

QString readNotice(const QString& file) {
    const Db db = openAbout(file);
    if (!db)
        return {};
    Statement st = prepare(db.get(),
                           QStringLiteral("SELECT value FROM about WHERE key = 'changes' UNION ALL "
                                          "SELECT value FROM about WHERE key = 'notice'"),
                           file);
    QStringList parts;
    int step;
    while ((step = sqlite3_step(st.get())) == SQLITE_ROW)
        parts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)),
                                   sqlite3_column_bytes(st.get(), 0));
    if (step != SQLITE_DONE)
        failAbout(db.get(), step, file);
    return parts.join(QStringLiteral("\n\n"));
}

QString readAbout(const QString& file, const QString& key) {
    const Db db = openAbout(file);
    if (!db)
        return {};
    Statement st =
        prepare(db.get(), QStringLiteral("SELECT value FROM about WHERE key = ?1 LIMIT 1"), file);
    const QByteArray k = key.toUtf8();
    sqlite3_bind_text(st.get(), 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_DONE)
        return {};
    if (rc != SQLITE_ROW)
        failAbout(db.get(), rc, file);
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)),
                             sqlite3_column_bytes(st.get(), 0));
}

} // namespace lookup::sqlite_store

namespace lookup {

struct SqliteStore::Statements {
    sqlite_store::Statement hasTable;
    sqlite_store::Statement field;
    // The key index of each volume asked for; null for a volume that has none that holds.
    std::map<QString, std::unique_ptr<store::KeyIndex>> keyed;
};

void SqliteStore::Close::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

SqliteStore::SqliteStore(const QString& file, const QString& shownAs)
    : file_(file), name_(shownAs.isEmpty() ? file : shownAs) {
    using namespace sqlite_store;
    db_.reset(openReadOnly(file, name_).release());
    opened_ = checked_volumes::ofOpened(QFile::encodeName(file_).toStdString());
    store_sql::limitValues(db_.get());
    statements_ = std::make_unique<Statements>(
        Statements{prepare(db_.get(), QString::fromLatin1(store_sql::kHasVolume), name_),
                   prepare(db_.get(), QString::fromLatin1(store_sql::kField), file),
                   {}});
}

SqliteStore::~SqliteStore() {
    // The statements go before the connection that they belong to.
    statements_.reset();
}

void SqliteStore::holdReading() {
    if (sqlite3_get_autocommit(db_.get()))
        sqlite_store::exec(db_.get(), "BEGIN", name_);
}

void SqliteStore::letGo() {
    if (!sqlite3_get_autocommit(db_.get()))
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

std::vector<Record> SqliteStore::readVolume(const QString& volume, TextBlocks* entryTexts) {
    using namespace sqlite_store;
    sqlite3* db = db_.get();
    const ReadTransaction transaction(db, name_);
    {
        sqlite3_stmt* st = statements_->hasTable.get();
        const ResetAfterUse reset{st};
        bindText(st, 1, volume);
        const int step = sqlite3_step(st);
        if (step == SQLITE_DONE)
            throw Error(
                QCoreApplication::translate("lookup", "Volume \"%1\" is not in the dictionary %2")
                    .arg(volume, name_));
        if (step != SQLITE_ROW)
            fail(db, step, name_);
    }

    Field ogl{QStringLiteral("ogl"), QStringLiteral("WideString"), {}};
    Field baza{QStringLiteral("baza"), QStringLiteral("Memo"), {}};
    bind(db, statements_->field.get(), file_, volume, ogl);
    bind(db, statements_->field.get(), file_, volume, baza);

    Statement st =
        prepare(db,
                QString::fromStdString(store_sql::readVolume(
                    ogl.column.toStdString(), baza.column.toStdString(), volume.toStdString())),
                name_);
    std::vector<Record> records;
    // Blocks of a fixed size, filled in turn and never moved: no text is copied twice, and
    // the memory of a large volume is not asked for twice its size while it grows.
    constexpr size_t kBlockSize = 64 * 1024;
    // An empty text refers to a character of its own, never to nothing, so that it stays apart
    // from a null one.
    static const char empty = 0;
    size_t firstInLastBlock = 0;
    for (;;) {
        const int step = sqlite3_step(st.get());
        if (step == SQLITE_DONE)
            break;
        if (step == SQLITE_TOOBIG) {
            // A value past the limit: the volume is read again in pieces, which reads no more
            // of any value than the limit.
            st.reset();
            records.clear();
            if (entryTexts)
                entryTexts->clear();
            readBounded(volume, ogl.column, baza.column, records);
            return records;
        }
        if (step != SQLITE_ROW)
            fail(db, step, name_);
        if (sqlite3_column_bytes(st.get(), 0) > store_sql::kMaxHeadwordBytes) {
            tellLeftOut(name_, volume, headwordBytes(st.get()));
            continue;
        }
        std::string_view entry;
        Record r = recordOf(st.get(), entryTexts ? &entry : nullptr);
        if (entryTexts && !r.entryTextNull) {
            const auto* p = entry.data();
            const auto size = entry.size();
            if (size == 0) {
                r.entryText = QByteArray::fromRawData(&empty, 0);
            } else {
                if (entryTexts->empty() ||
                    entryTexts->back().capacity() - entryTexts->back().size() < size) {
                    entryTexts->emplace_back();
                    entryTexts->back().reserve(std::max(kBlockSize, size));
                    firstInLastBlock = records.size();
                }
                std::vector<char>& block = entryTexts->back();
                const char* at = block.data() + block.size();
                block.insert(block.end(), p, p + size);
                r.entryText = QByteArray::fromRawData(at, qsizetype(size));
            }
        }
        records.push_back(std::move(r));
    }
    if (entryTexts && !entryTexts->empty() &&
        entryTexts->back().capacity() - entryTexts->back().size() > 4096) {
        // The last block is mostly empty: its texts move to one of their own size, so that a
        // small volume does not keep a large block.
        const std::vector<char>& loose = entryTexts->back();
        std::vector<char> tight(loose.begin(), loose.end());
        const char* const from = loose.data();
        for (size_t i = firstInLastBlock; i < records.size(); ++i) {
            QByteArray& text = records[i].entryText;
            if (!text.isEmpty())
                text =
                    QByteArray::fromRawData(tight.data() + (text.constData() - from), text.size());
        }
        entryTexts->back() = std::move(tight);
    }
    return records;
}

void SqliteStore::readBounded(const QString& volume, const QString& headwordColumn,
                              const QString& entryColumn, std::vector<Record>& records) {
    const QByteArray mark = QCoreApplication::translate("lookup", "… [text cut]").toUtf8();
    const int rc = store::bounded_rows::readRows(
        db_.get(), volume.toStdString(), headwordColumn.toStdString(), entryColumn.toStdString(),
        [&](store::bounded_rows::Row&& row) {
            if (row.headwordTooLong) {
                sqlite_store::tellLeftOut(name_, volume, *row.headword);
                return;
            }
            Record r;
            r.headwordNull = !row.headword;
            if (row.headword)
                r.headword =
                    QString::fromUtf8(row.headword->data(), qsizetype(row.headword->size()));
            r.entryTextNull = !row.entry;
            if (row.entry)
                r.entryText = QByteArray(row.entry->data(), qsizetype(row.entry->size()));
            if (row.entryCut) {
                r.entryText += mark;
                sqlite_store::tellCut(name_, volume, row.headword ? *row.headword : std::string());
            }
            records.push_back(std::move(r));
        });
    if (rc == SQLITE_TOOBIG)
        sqlite_store::failTooLong(volume);
    if (rc != SQLITE_OK)
        sqlite_store::fail(db_.get(), rc, name_);
}

store::KeyIndex* SqliteStore::keyIndex(const QString& volume) {
    const auto kept = statements_->keyed.find(volume);
    if (kept != statements_->keyed.end())
        return kept->second.get();
    std::unique_ptr<store::KeyIndex>& index = statements_->keyed[volume];
    sqlite3* db = db_.get();
    try {
        const sqlite_store::ReadTransaction transaction(db, name_);
        std::unique_ptr<store::KeyIndex> opened = store::KeyIndex::open(db, volume.toStdString());
        // Checked by an earlier run on this very file, unchanged since: not read again.
        if (opened &&
            checked_volumes::holds(opened_, QFile::encodeName(file_).toStdString(),
                                   volume.toStdString(), [&] { return opened->keysHold(); }))
            index = std::move(opened);
    } catch (const Error&) {
    } catch (const store::SqliteFailure&) {
    } catch (const store::HeadwordTooLong&) {
    } catch (const store::TextTooLong&) {
    }
    // Any doubt makes the volume one that is read whole.
    return index.get();
}

SqliteStore::KeyedFind SqliteStore::findKeyed(const QString& volume, const QString& text,
                                              Match match) {
    store::KeyIndex* index = keyIndex(volume);
    if (!index)
        return {};
    store::KeyIndex::Row row;
    store::KeyIndex::Outcome outcome;
    try {
        outcome = index->find(collation::units(text),
                              match == Match::Exact ? store::KeyIndex::Match::Exact
                                                    : store::KeyIndex::Match::Prefix,
                              row);
    } catch (const store::SqliteFailure& failure) {
        sqlite_store::fail(db_.get(), failure.code, name_);
    }
    switch (outcome) {
    case store::KeyIndex::Outcome::Found: {
        Record r;
        r.headword = QString::fromStdString(row.headword);
        r.entryTextNull = !row.entry;
        if (row.entry)
            r.entryText = QByteArray::fromStdString(*row.entry);
        return {KeyedFind::Outcome::Found, std::move(r)};
    }
    case store::KeyIndex::Outcome::NotFound: return {KeyedFind::Outcome::NotFound, {}};
    case store::KeyIndex::Outcome::Unkeyed: break;
    }
    return {};
}

} // namespace lookup
