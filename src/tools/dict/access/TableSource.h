// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A column of a table as the import sees it.
struct ColumnInfo {
    QString name;
    // Text of any length: a text column or a memo. Other kinds (numbers, dates, binary data)
    // cannot hold a headword or an entry text.
    bool isText = false;
    // The column's kind as an SQL type name that the dictionary reader maps back to the same
    // kind: "TEXT", "MEMO", "INTEGER", "DOUBLE", "BOOLEAN", "DATETIME", "BLOB", "NUMERIC", ...
    const char* sqlType = "TEXT";
};

// Tables with named columns of text; what the import copies volumes from.
class TableSource {
public:
    using Row = std::vector<std::optional<QString>>; // std::nullopt is NULL, kept apart from ""

    virtual ~TableSource() = default;

    // The user tables, in the order of the source's own catalogue.
    virtual QStringList tables() const = 0;
    virtual std::vector<ColumnInfo> columns(const QString& table) = 0;
    // Every row of the table, with the values of the named columns in the order named.
    virtual std::vector<Row> readTable(const QString& table, const QStringList& columns) = 0;
};
