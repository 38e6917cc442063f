// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchSupport.h"

#include "lookup/ConnectionSetting.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/Error.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace bench {
namespace {

// The monotonic clock is shared by all processes of the system, so runWithProbe can subtract its
// own start reading from the times the child prints.
long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

} // namespace

QString programDirectory() {
    return QCoreApplication::applicationDirPath();
}

std::optional<QString> defaultDictionary() {
    try {
        const lookup::DatabaseLocation location = lookup::locateDatabase(
            lookup::ConnectionSetting::parse(lookup::defaultConnectionString()));
        // A store found in another format falls through to the message below, just as a failed
        // search does.
        if (location.format == lookup::StoreFormat::Sqlite)
            return location.path;
    } catch (const lookup::Error&) {
    }
    std::printf("skipped: no default dictionary (spelling.sqlite) found beside %s; build it "
                "first, then run again\n",
                qPrintable(programDirectory()));
    return std::nullopt;
}

ProbeRun runWithProbe(const QString& program, const QStringList& arguments,
                      const QString& wordsFile) {
    ProbeRun run;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(TARVEL_PROBE_PLUGIN_DIR));
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("tarvelprobe"));
    // A value inherited from the caller's environment would otherwise make a run without words
    // type some.
    env.remove(QStringLiteral("TARVEL_PROBE_WORDS"));
    if (!wordsFile.isEmpty())
        env.insert(QStringLiteral("TARVEL_PROBE_WORDS"), wordsFile);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);

    // Read before the start, so that creating the process and loading its libraries count in the
    // paint times.
    const long long start = monotonicNs();
    process.start(program, arguments);
    // False after ten minutes, but also when the program could not be started at all.
    if (!process.waitForFinished(600'000)) {
        process.kill();
        process.waitForFinished();
        run.error = QStringLiteral("%1 did not end: %2").arg(program, process.errorString());
        return run;
    }
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    // The memory figures come once after the first paint and once more after typing.
    Memory* memory = &run.atFirstPaint;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 2)
            continue;
        if (f[0] == "first-paint-ns")
            run.firstPaintMs = double(f[1].toLongLong() - start) / 1e6;
        else if (f[0] == "painted-ns")
            run.paintedMs = double(f[1].toLongLong() - start) / 1e6;
        else if (f[0] == "peak-kb") {
            // A peak of -1 means that no figures have come yet. The second peak-kb line moves on
            // to atEnd, and the anon-kb and file-kb lines after it follow, so the peak has to lead
            // each group.
            if (memory->peakKb >= 0)
                memory = &run.atEnd;
            memory->peakKb = f[1].toLong();
        } else if (f[0] == "anon-kb")
            memory->anonKb = f[1].toLong();
        else if (f[0] == "file-kb")
            memory->fileKb = f[1].toLong();
        else if (f[0] == "key-ns") {
            // Already a duration, unlike the paint times, so the start is not subtracted: 2500000
            // gives 2.5 ms.
            run.keyMs << double(f[1].toLongLong()) / 1e6;
            // A missing third field also reads as 0. The key's time stays in keyMs either way.
            if (f.value(2).toInt() == 0)
                ++run.keysWithoutPaint;
        } else if (f[0] == "error")
            run.error = QString::fromUtf8(line);
    }
    // An error the probe itself reported is kept, being more exact than this one.
    if (run.firstPaintMs < 0 && run.error.isEmpty())
        run.error = QStringLiteral("%1 painted no window (exit %2): %3")
                        .arg(program)
                        .arg(process.exitCode())
                        .arg(QString::fromLocal8Bit(process.readAllStandardError()).left(500));
    return run;
}

// Takes a copy, so sorting leaves the caller's list in its order.
double quantile(QList<double> values, double q) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, without interpolation: of 5 values, q = 0.5 gives ceil(2.5) - 1 = 2, the
    // third. For q = 0 the rank is -1, which the clamp raises to 0.
    const auto rank = static_cast<qsizetype>(std::ceil(q * double(values.size()))) - 1;
    return values[std::clamp<qsizetype>(rank, 0, values.size() - 1)];
}

} // namespace bench
