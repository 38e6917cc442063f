// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class StoreWriter;
class TableSource;

// Copying the volumes of a dictionary from another database into a new store.
namespace volume_import {

struct VolumeRow {
    std::optional<QString> headword;
    std::optional<QString> entryText;
};

// The word list's order: null headwords first, then by collation key, then by exact text. A
// volume written in this order opens without being sorted again.
void sortRows(std::vector<VolumeRow>& rows);

// Copies two text columns of `table` into the writer as the volume `volume`, sorted; returns
// the number of rows.
std::size_t copyTable(TableSource& source, const QString& table, const QString& headwordColumn,
                      const QString& entryTextColumn, StoreWriter& writer, const QString& volume);

struct VolumeReport {
    QString volume;
    QString table; // the source's own name for it
    std::size_t rows = 0;
    // Why opening this volume will fail (a field missing or not text), or empty. The volume
    // is then stored in a form that makes its opening fail with the same complaint.
    QString problem;
};

struct Report {
    std::vector<VolumeReport> volumes; // in the order of the volume names
    QStringList missing;               // volumes the source lacks; they stay absent
    std::size_t rows() const;
};

// The source holds not one volume table.
struct NoVolumes : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// After each volume: how many are done, of how many the source holds.
using Progress = std::function<void(std::size_t done, std::size_t total, const VolumeReport&)>;

// Copies every volume table the source holds, found by name without regard to case, with its
// fields "ogl" and "baza". Throws NoVolumes when the source holds none of them.
Report copyVolumes(TableSource& source, StoreWriter& writer, const Progress& progress = {});

} // namespace volume_import
