// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Access files for tests: the shared samples (read in place, never copied into the project),
// copies of them patched in a temporary folder, and broken files made from nothing.
namespace mdb_fixtures {

// The folder of the Access samples, or an empty string when it is absent.
QString samples();
QString sample(const char* file);

// Skips the test, with a message, when the samples are absent.
#define SKIP_WITHOUT_MDB_SAMPLES()                                                                 \
    if (mdb_fixtures::samples().isEmpty())                                                         \
    GTEST_SKIP() << "Access samples not found (../shared/testdata/mdb): skipped"

// `to` in place of every occurrence of `from`, padded with NUL bytes to the same length, in a
// copy of `source` written to `target`. libmdb reads a name up to its first NUL, so a table or
// column can be renamed without moving a byte of the file.
void patchedCopy(const QString& source, const QString& target,
                 const std::vector<std::pair<QByteArray, QByteArray>>& renames);

// A copy of fx_jet3_cp1251.mdb (Jet 3, code page 1251) in which the table Employees is the
// volume "a": its column `headword` reads as "ogl" and `entryText` as "baza". Row 1 has
// LastName "Иванова" and a Notes memo beginning "Ёжик в тумане".
QString volumeFile(const QString& dir, const QByteArray& headword = "LastName",
                   const QByteArray& entryText = "Notes",
                   const QString& name = QStringLiteral("spelling.mdb"));

// A file that starts as a Jet 3 database does and goes on with `pages` pages of noise.
QByteArray jetHeaderAndNoise(int pages, unsigned seed = 1);

void writeFile(const QString& path, const QByteArray& bytes);

// A damaged copy of an Access file, the same for the same seed: a few bytes, 16-bit numbers
// (counts, offsets, page numbers) and whole pages past the header page changed at random.
QByteArray mutant(const QByteArray& original, unsigned seed);

} // namespace mdb_fixtures
