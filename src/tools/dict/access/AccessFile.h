// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TableSource.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <optional>

// An Access database (Jet 3, Jet 4 or later), opened read-only through libmdb. Every failure is
// a std::runtime_error whose message names the file and says what is wrong with it.
class AccessFile : public TableSource {
public:
    enum class Format { Jet3, Jet4, Ace };

    // The longest value, in bytes of its decoded form, that a column read may return; a longer
    // one is an error rather than a value cut short. A memo typed into Access (65,535
    // characters of up to three bytes each) fits with room to spare.
    static constexpr std::size_t kDefaultValueLimit = std::size_t(1) << 20;

    struct Options {
        // The code page of Jet 3 text; without it, the one the file's header names.
        std::optional<int> codePage;
        std::size_t valueLimit = kDefaultValueLimit;
    };

    // Opens the file for reading only and reads its catalogue of tables once.
    AccessFile(const QString& path, Options options);
    explicit AccessFile(const QString& path);
    ~AccessFile() override;
    AccessFile(const AccessFile&) = delete;
    AccessFile& operator=(const AccessFile&) = delete;

    const QString& path() const;
    Format format() const;
    // The code page that the header names (0 when none), and the one Jet 3 text is read in.
    int headerCodePage() const;
    int codePage() const;

    QStringList tables() const override;
    std::vector<ColumnInfo> columns(const QString& table) override;
    // Text and memo values are decoded; a column of another kind gives libmdb's text form of
    // its values. Throws when the table or a column is not there, a value is longer than the
    // value limit, or a memo cannot be read.
    std::vector<Row> readTable(const QString& table, const QStringList& columns) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
