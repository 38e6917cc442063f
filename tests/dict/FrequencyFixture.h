// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Small frequency lists in the form of data/frequency/, written by the tests.
namespace frequency_fixture {

// `text` as a gzip file.
QByteArray gzip(const QByteArray& text);

// Writes lemmas.tsv.gz and forms.tsv.gz, the lines given, into `folder`.
void write(const QString& folder, const QByteArray& lemmas, const QByteArray& forms);

} // namespace frequency_fixture
