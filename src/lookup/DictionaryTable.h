// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lookup/ConnectionSetting.h"
#include "lookup/VolumeSnapshot.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace lookup {

enum LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

class VolumeCache;
class VolumeReadAhead;

// The dictionary table: one volume of the dictionary open at a time, read whole into a
// snapshot when it opens, with a current record that the word list and the look-up move.
// Its own failures are lookup::Error with messages "<name>: <text>".
// Every opening looks for the database anew, as the connection setting says; the volumes
// read before stay in a cache of the table, with its one connection to the file, and are
// taken from there while the file is the same, unchanged (VolumeCache).
class DictionaryTable : public QObject {
    Q_OBJECT
public:
    explicit DictionaryTable(QString name = QStringLiteral("ADOTable1"), QObject* parent = nullptr);
    ~DictionaryTable() override;

    const QString& name() const { return name_; }

    QString ConnectionString() const { return connectionString_; }
    void setConnectionString(const QString& text);

    // The volume name last assigned, whether open or closed.
    QString TableName() const { return tableName_; }
    // Allowed only while closed; assigning the present name does nothing.
    void setTableName(const QString& volume);

    bool Active() const { return snapshot_ != nullptr; }
    // True reads the volume named by TableName (throws lookup::Error and stays closed when it
    // cannot); false releases it. Assigning the present state does nothing.
    void setActive(bool active);

    // Starts reading `volume` of the dictionary that `connectionString` names ahead, on a
    // thread of its own, for the first opening of it to take (VolumeReadAhead); nothing when
    // the dictionary is not found or is no SQLite file (an Access file is imported by the
    // opening itself). Any failure is left for the opening to meet and report.
    static std::unique_ptr<VolumeReadAhead> readAhead(const QString& connectionString,
                                                      const QString& volume);

    // The volumes that were open before, kept for later openings.
    VolumeCache& volumeCache() { return *cache_; }
    const VolumeCache& volumeCache() const { return *cache_; }

    // Closes, renames, reopens. When the reopening fails the table stays closed under the new
    // name and the error leaves this call.
    void SwitchVolume(const QString& volume);

    // Makes the first record whose headword begins with `keyValue` current and asks the list
    // to recentre on it. Returns false and moves nothing when there is none or the search
    // cannot be carried out. Throws only when the table is closed.
    bool Locate(const QString& keyFields, const QString& keyValue, LocateOptions options);

    // Dataset services for the word list and the memo. Rows count from 0 in headword order.
    int recordCount() const { return snapshot_ ? snapshot_->size() : 0; }
    int currentRow() const { return current_; } // -1 when closed or empty
    const Record& record(int row) const { return snapshot_->record(row); }
    // The open volume's records and look-up keys; null while closed.
    const VolumeSnapshot* snapshot() const { return snapshot_.get(); }
    const Record* currentRecord() const;
    // The entry text of a row as text; empty for null.
    QString entryText(int row) const;

    void moveTo(int row); // clamped to the records
    void moveBy(int delta);
    void first() { moveTo(0); }
    void last() { moveTo(recordCount() - 1); }
    void next() { moveBy(1); }
    void prior() { moveBy(-1); }

signals:
    // Before the records change (an opening or a closing), and after.
    void aboutToChangeRecords();
    void recordsChanged();
    void currentChanged(int row);
    // A successful look-up: the list places `row` in its middle, even when it was current.
    void recentreRequested(int row);

private:
    [[noreturn]] void fail(const QString& text) const;
    void open();
    void close();
    void release();

    QString name_;
    QString connectionString_;
    std::optional<ConnectionSetting> setting_; // connectionString_ parsed, once needed
    QString tableName_ = QStringLiteral("a");
    std::unique_ptr<VolumeCache> cache_;
    std::shared_ptr<const VolumeSnapshot> snapshot_;
    int current_ = -1;
};

} // namespace lookup
