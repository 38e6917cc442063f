// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/DictionaryTable.h"

#include "lookup/ConnectionSetting.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/Error.h"
#include "lookup/FreedMemory.h"
#include "lookup/VolumeCache.h"

#include <QCoreApplication>

#include <algorithm>

namespace lookup {

// Opens one volume of the dictionary as a shared snapshot and keeps a current row in it, telling
// listeners of changes by signals. setActive() leads to open() and close(); open() parses the
// connection setting, locates the database and takes the snapshot from the cache before it
// replaces the table's own. Locate(), moveTo() and moveBy() change the row alone. snapshot_ and
// current_ go together: with no snapshot, or an empty one, the row is -1. A new volume name needs
// a closed table, so SwitchVolume() closes before it renames.
DictionaryTable::DictionaryTable(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)), connectionString_(defaultConnectionString()),
      cache_(std::make_unique<VolumeCache>()) {}

DictionaryTable::~DictionaryTable() = default;

void DictionaryTable::fail(const QString& text) const {
    throw Error(name_ + QStringLiteral(": ") + text);
}

void DictionaryTable::setConnectionString(const QString& text) {
    // The present text is accepted even while the table is open; a different one is refused.
    if (Active() && text != connectionString_)
        fail(QStringLiteral("Cannot perform this operation on an open dataset"));
    // The parsed setting belongs to the old text; open() parses anew when it finds none.
    if (text != connectionString_)
        setting_.reset();
    connectionString_ = text;
}

void DictionaryTable::setTableName(const QString& volume) {
    // Compared before the open check, so that naming the open volume again is no error.
    if (volume == tableName_)
        return;
    if (Active())
        fail(QStringLiteral("Cannot perform this operation on an open dataset"));
    tableName_ = volume;
}

void DictionaryTable::setActive(bool active) {
    if (active == Active())
        return;
    if (active)
        open();
    else
        close();
}

void DictionaryTable::open() {
    // Filled as a local first: a failure in the steps below leaves before a signal is sent or
    // snapshot_ and current_ change, so the table stays closed.
    std::shared_ptr<const VolumeSnapshot> snapshot;
    try {
        if (!setting_)
            setting_ = ConnectionSetting::parse(connectionString_);
        // The search runs at every opening, so that a dictionary put in a place that is looked
        // at earlier, or one that went away, counts from the next opening on.
        const DatabaseLocation location = locateDatabase(*setting_);
        const QString file = sqliteFileFor(location);
        snapshot = cache_->open(file, tableName_, location.path);
    } catch (const Error& e) {
        fail(e.message());
    } catch (const std::bad_alloc&) {
        fail(QCoreApplication::translate("lookup", "Not enough memory to read volume \"%1\"")
                 .arg(tableName_));
    }
    emit aboutToChangeRecords();
    snapshot_ = std::move(snapshot);
    current_ = snapshot_->size() > 0 ? 0 : -1;
    emit recordsChanged();
    emit currentChanged(current_);
}

void DictionaryTable::release() {
    // A volume that no cache keeps is freed here; its memory goes back at once.
    const bool last = snapshot_.use_count() == 1;
    // The count is taken before this reset, since afterwards the pointer no longer tells whether
    // others hold the volume.
    snapshot_.reset();
    if (last)
        freed_memory::giveBack();
}

std::unique_ptr<VolumeReadAhead> DictionaryTable::readAhead(const QString& connectionString,
                                                            const QString& volume) {
    try {
        // Found as the opening will find it.
        const DatabaseLocation location =
            locateDatabase(ConnectionSetting::parse(connectionString));
        if (location.format == StoreFormat::Sqlite)
            return std::make_unique<VolumeReadAhead>(location.path, volume, location.path);
    } catch (const Error&) {
    }
    return nullptr;
}

void DictionaryTable::close() {
    emit aboutToChangeRecords();
    release();
    // currentRecord() takes a row of 0 or more as proof of a snapshot, so the row must go before
    // listeners hear of the closing.
    current_ = -1;
    emit recordsChanged();
    emit currentChanged(current_);
}

void DictionaryTable::SwitchVolume(const QString& volume) {
    setActive(false);
    setTableName(volume);
    setActive(true);
}

bool DictionaryTable::Locate(const QString& keyFields, const QString& keyValue,
                             LocateOptions options) {
    if (!Active())
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
    int row = -1;
    try {
        // One key field, the headword; any other is a search that cannot be carried out.
        if (keyFields.compare(QLatin1StringView("ogl"), Qt::CaseInsensitive) != 0)
            return false;
        row = snapshot_->find(keyValue, options.testFlag(CaseInsensitive),
                              options.testFlag(PartialKey));
    } catch (const std::exception&) {
        // What the search throws counts as no match; the check for a closed table stands outside
        // the try, so its error does leave.
        return false;
    }
    if (row < 0)
        return false;
    if (row != current_) {
        current_ = row;
        emit currentChanged(row);
    }
    emit recentreRequested(row);
    return true;
}

const Record* DictionaryTable::currentRecord() const {
    return current_ >= 0 ? &snapshot_->record(current_) : nullptr;
}

QString DictionaryTable::entryText(int row) const {
    return entryTextOf(record(row));
}

void DictionaryTable::moveTo(int row) {
    const int n = recordCount();
    if (n == 0)
        return;
    // The upper bound is valid because an empty table has returned already.
    row = std::clamp(row, 0, n - 1);
    if (row == current_)
        return;
    current_ = row;
    emit currentChanged(row);
}

void DictionaryTable::moveBy(int delta) {
    if (current_ < 0)
        return;
    // Widen before adding so that a huge delta cannot overflow.
    const long long target = static_cast<long long>(current_) + delta;
    // With 10 records, row 7 and a delta of 5, the target 12 becomes 10 here, which fits an int,
    // and moveTo() brings it to 9, the last row.
    moveTo(static_cast<int>(std::clamp<long long>(target, 0, recordCount())));
}

} // namespace lookup
