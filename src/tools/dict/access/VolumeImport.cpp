// SPDX-License-Identifier: GPL-3.0-or-later
#include "VolumeImport.h"

#include "StoreWriter.h"
#include "TableSource.h"
#include "store/ChooseVolume.h"
#include "lookup/Collation.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

namespace volume_import {
namespace {

const QString kHeadword = QStringLiteral("ogl");
const QString kEntryText = QStringLiteral("baza");

// The pointer points into `columns`, so it holds only while the caller keeps that vector alive and
// unchanged. Where two names differ only in case, the first wins.
const ColumnInfo* findColumn(const std::vector<ColumnInfo>& columns, const QString& name) {
    for (const ColumnInfo& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// A volume whose fields do not fit is stored with the same faults, so that opening it fails
// with the dictionary reader's own message ("Field 'ogl' not found", "Type mismatch ...").
// Every part of the statement is this program's own text: the volume name is one of the fixed
// names, the types come from a fixed list.
void writeUnopenableVolume(StoreWriter& writer, const QString& volume, const ColumnInfo* headword,
                           const ColumnInfo* entryText) {
    // Either pointer may be null, and a null one leaves its field out. With no headword and a memo
    // entry text the statement becomes CREATE TABLE "a"(baza MEMO). The fields get this program's
    // spelling of their names, not the source's.
    QStringList columns;
    if (headword)
        columns << kHeadword + u' ' + QLatin1String(headword->sqlType);
    if (entryText)
        columns << kEntryText + u' ' + QLatin1String(entryText->sqlType);
    if (columns.isEmpty())
        columns << QStringLiteral("other BLOB"); // a table needs a column
    writer.exec(QStringLiteral("CREATE TABLE \"%1\"(%2)")
                    .arg(volume, columns.join(QStringLiteral(", ")))
                    .toUtf8()
                    .constData());
}

// An empty result means that the field fits; copyVolumes chooses between copying and
// writeUnopenableVolume by it.
QString problemOf(const ColumnInfo* column, const QString& field) {
    if (!column)
        return QStringLiteral("field '%1' not found").arg(field);
    if (!column->isText)
        return QStringLiteral("field '%1' is of kind %2, not text")
            .arg(field, QLatin1String(column->sqlType));
    return {};
}

} // namespace

// Sorts indices instead of rows, so that each collation key is computed once and `keys` stays
// aligned with `rows` throughout the sort. A null headword keeps an empty key, which the
// comparison never looks at.
void sortRows(std::vector<VolumeRow>& rows) {
    const size_t n = rows.size();
    std::vector<std::u16string> keys(n);
    for (size_t i = 0; i < n; ++i)
        if (rows[i].headword)
            keys[i] = collation::key(*rows[i].headword);
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    // Stable, so rows with equal headwords keep the order in which the source gave them.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const bool nullA = !rows[a].headword;
        const bool nullB = !rows[b].headword;
        if (nullA != nullB)
            return nullA;
        // Both are null here, and two nulls must compare as equal for the ordering to be valid.
        // This return also keeps the dereferences below away from an empty optional.
        if (nullA)
            return false;
        if (const int c = keys[a].compare(keys[b]); c != 0)
            return c < 0;
        return collation::compareExact(*rows[a].headword, *rows[b].headword) < 0;
    });
    // `order` names each index exactly once, so no row is moved from twice.
    std::vector<VolumeRow> sorted;
    sorted.reserve(n);
    for (size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

// Holds the whole table in memory, since it can only be written once it is sorted. The column
// order passed to readTable decides that value 0 of a row is the headword and value 1 the entry
// text.
std::size_t copyTable(TableSource& source, const QString& table, const QString& headwordColumn,
                      const QString& entryTextColumn, StoreWriter& writer, const QString& volume) {
    std::vector<TableSource::Row> read = source.readTable(table, {headwordColumn, entryTextColumn});
    std::vector<VolumeRow> rows;
    rows.reserve(read.size());
    for (TableSource::Row& r : read)
        rows.push_back({std::move(r.at(0)), std::move(r.at(1))});
    read.clear();
    sortRows(rows);
    // Begun only after the read and the sort, so a table that cannot be read throws before its
    // volume is started in the writer.
    writer.beginVolume(volume);
    for (const VolumeRow& r : rows)
        writer.insert(r.headword, r.entryText);
    return rows.size();
}

// A volume with a problem adds nothing, because its count stays at 0.
std::size_t Report::rows() const {
    std::size_t n = 0;
    for (const VolumeReport& v : volumes)
        n += v.rows;
    return n;
}

// Matches all names first and copies afterwards, so the total given to `progress` is known from
// the start and NoVolumes is thrown before the writer is touched.
Report copyVolumes(TableSource& source, StoreWriter& writer, const Progress& progress) {
    const QStringList tables = source.tables();
    Report report;
    std::vector<std::pair<QString, QString>> found; // volume, table
    for (std::string_view name : kVolumeNames) {
        const QString volume = QString::fromLatin1(name.data(), qsizetype(name.size()));
        // Access compares table names without regard to case; an exact match goes first.
        QString table;
        // An exact match replaces whatever was found before, while a match by case alone counts
        // only if nothing was found yet. With tables "A1" and "a1", volume "a1" takes "a1" in
        // whichever order they come.
        for (const QString& t : tables)
            if (t == volume || (table.isEmpty() && t.compare(volume, Qt::CaseInsensitive) == 0))
                table = t;
        if (table.isEmpty())
            report.missing << volume;
        else
            found.emplace_back(volume, table);
    }
    if (found.empty()) {
        constexpr qsizetype kShown = 12;
        QString listed = tables.isEmpty() ? QStringLiteral("none")
                                          : tables.mid(0, kShown).join(QStringLiteral(", "));
        // With 15 tables the message lists 12 names and ends in " and 3 more".
        if (tables.size() > kShown)
            listed += QStringLiteral(" and %1 more").arg(tables.size() - kShown);
        throw NoVolumes("holds none of the dictionary's volume tables (\"a\", \"a1\", ... "
                        "\"ya\"); its tables are: " +
                        listed.toStdString());
    }

    for (const auto& [volume, table] : found) {
        VolumeReport v{volume, table, 0, {}};
        const std::vector<ColumnInfo> columns = source.columns(table);
        // Both pointers refer to `columns`, which lives until the end of this pass.
        const ColumnInfo* headword = findColumn(columns, kHeadword);
        const ColumnInfo* entryText = findColumn(columns, kEntryText);
        v.problem = problemOf(headword, kHeadword);
        // Only the first fault is reported, the headword's before the entry text's; the table
        // written for the volume shows both.
        if (v.problem.isEmpty())
            v.problem = problemOf(entryText, kEntryText);
        // The source is asked for its own spelling of the column names, which may differ in case
        // from "ogl" and "baza".
        if (v.problem.isEmpty())
            v.rows = copyTable(source, table, headword->name, entryText->name, writer, volume);
        else
            writeUnopenableVolume(writer, volume, headword, entryText);
        report.volumes.push_back(v);
        // The report is already in the list, so the count of volumes done runs from 1 to the
        // total. Calling an empty std::function would throw, hence the test.
        if (progress)
            progress(report.volumes.size(), found.size(), report.volumes.back());
    }
    return report;
}

} // namespace volume_import
