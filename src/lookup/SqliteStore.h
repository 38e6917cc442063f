// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lookup/Record.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace lookup {

// Reading volumes from an SQLite dictionary file. Every call connects anew, read-only, and
// releases the connection before it returns.
namespace sqlite_store {

// All records of the volume, fields "ogl" and "baza" bound by name (further columns are not
// read). Throws lookup::Error, without the table's prefix, when the file cannot be opened,
// is no database, lacks the volume or a field, or a field is of a kind that is not text.
std::vector<Record> readVolume(const QString& file, const QString& volume);

// Every headword of every volume the file holds, in no particular order, nulls left out, for
// the spelling suggestions. A volume that is missing or cannot be read is passed over: its
// failure is the dictionary table's to report. Throws lookup::Error when the file cannot be
// opened at all.
std::vector<QString> readHeadwords(const QString& file);

// The dictionary's own notice (its origin, changes and copyright), kept in a small table that
// is no volume; empty when the file has none. Throws lookup::Error when the file cannot be read.
QString readNotice(const QString& file);

// The stored form index (see lookup/FormIndex.h): the one blob of the table `form_index`, or
// an empty array when the file has none. Throws lookup::Error when the file cannot be read.
QByteArray readFormIndex(const QString& file);

// How long an opening waits for another program's write lock before it fails.
inline constexpr int kBusyTimeoutMs = 500;

} // namespace sqlite_store
} // namespace lookup
