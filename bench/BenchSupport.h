// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

// What the window benchmarks share: the programs under test, the default dictionary, and runs
// of a program with the probe plugin loaded.
namespace bench {

// The folder of the benchmark programs, where `tarvel` and the bare reference window are too.
QString programDirectory();

// The dictionary that the default connection setting finds from that folder, as `tarvel`
// finds it; when there is none (or it is no SQLite file), says that the benchmark is skipped
// and gives nothing.
std::optional<QString> defaultDictionary();

// Resident memory of the probed process, in kB: the peak, and the present size split into
// private memory and pages of mapped files (mostly shared library code).
struct Memory {
    long peakKb = -1;
    long anonKb = -1;
    long fileKb = -1;
};

struct ProbeRun {
    double firstPaintMs = -1; // from the start of the process to the window's paint event
    double paintedMs = -1;    // to the end of that first frame
    Memory atFirstPaint;
    Memory atEnd; // after typing, when words were given
    QList<double> keyMs;
    int keysWithoutPaint = 0;
    QString error;
};

// Starts `program` on the offscreen platform with the probe plugin, which reports the first
// paint and, given a file of words, types them; waits until the probe ends the process.
ProbeRun runWithProbe(const QString& program, const QStringList& arguments = {},
                      const QString& wordsFile = QString());

// The value at fraction `q` (0..1) of the sorted values.
double quantile(QList<double> values, double q);

} // namespace bench
