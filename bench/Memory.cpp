// SPDX-License-Identifier: GPL-3.0-or-later
// Resident memory of the window after typing 20 words, each of another volume, letter by letter
// with Enter after each (offscreen platform, driven by the probe plugin), measured two seconds
// after the last key, when the suggestion indexes have loaded; beside it a bare Qt window's.
// Goal: at most what a desktop dictionary program (StarDict) takes on such words under X, 56.5
// MiB as measured when the goal was set; that program is not driven here.
#include "BenchSupport.h"

#include "store/ChooseVolume.h"
#include "lookup/Cp1251.h"
#include "lookup/VolumeCache.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryFile>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kVolumes = 20;
constexpr double kLimitMiB = 56.5;
const char* const kWordList = "/usr/share/hunspell/ru_RU.dic";

// 20 words of the list, spread over it, each routed to a volume none of the others is.
QStringList pickWords(QTextStream& in) {
    in.readLine(); // the count
    QStringList all;
    QString line;
    while (in.readLineInto(&line)) {
        const QString word = line.section(u'/', 0, 0).trimmed();
        if (word.size() >= 4 && word == word.toLower())
            all << word;
    }
    QSet<QString> volumes;
    QStringList words;
    const qsizetype step = std::max<qsizetype>(1, all.size() / 997);
    for (qsizetype i = 0; i < all.size() && words.size() < kVolumes; i += step) {
        const std::string lowered = cp1251::lowercase(cp1251::encode(all[i]));
        const auto volume = ChooseVolume(lowered);
        if (!volume)
            continue;
        const QString name = QString::fromLatin1(volume->data(), qsizetype(volume->size()));
        if (!volumes.contains(name)) {
            volumes.insert(name);
            words << all[i];
        }
    }
    return words;
}

double residentMiB(const bench::Memory& m) {
    return double(m.anonKb + m.fileKb) / 1024;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const auto dictionary = bench::defaultDictionary();
    if (!dictionary)
        return 0;
    QFile list(QString::fromLatin1(kWordList));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::printf("skipped: %s is missing (Debian package hunspell-ru)\n", kWordList);
        return 0;
    }
    QTextStream in(&list);
    const QStringList words = pickWords(in);
    QTemporaryFile wordFile;
    if (!wordFile.open())
        return 1;
    {
        QTextStream out(&wordFile);
        for (const QString& w : words)
            out << w << '\n';
    }
    wordFile.close();

    qputenv("TARVEL_PROBE_SETTLE_MS", "2000");
    const bench::ProbeRun typing = bench::runWithProbe(
        bench::programDirectory() + QStringLiteral("/tarvel"), {}, wordFile.fileName());
    const bench::ProbeRun bare =
        bench::runWithProbe(bench::programDirectory() + QStringLiteral("/bare_qt_window"));
    for (const auto* run : {&typing, &bare})
        if (!run->error.isEmpty()) {
            std::printf("failed: %s\n", qPrintable(run->error));
            return 1;
        }
    const double ours = residentMiB(typing.atEnd);
    std::printf("dictionary: %s\n", qPrintable(*dictionary));
    std::printf("typed %lld words of %d volumes: %s\n", static_cast<long long>(words.size()),
                kVolumes, qPrintable(words.join(u' ')));
    std::printf("resident 2 s after the last key: %.1f MiB (private %.1f + mapped files %.1f); "
                "at the first paint %.1f MiB; volume cache limit %lld MiB\n",
                ours, double(typing.atEnd.anonKb) / 1024, double(typing.atEnd.fileKb) / 1024,
                residentMiB(typing.atFirstPaint),
                static_cast<long long>(lookup::VolumeCache::defaultLimit(
                                           lookup::VolumeCache::kWindowDefaultMebibytes) /
                                       (1024 * 1024)));
    std::printf("bare Qt window: %.1f MiB; limit (a desktop dictionary program on such words, "
                "as measured): %.1f MiB\n",
                residentMiB(bare.atFirstPaint), kLimitMiB);
    std::printf("  tarvel / limit: %.2f (goal <= 1)\n", ours / kLimitMiB);
    return 0;
}
