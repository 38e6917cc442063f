// SPDX-License-Identifier: GPL-3.0-or-later
// Typing into the real window: 500 words of the Russian hunspell list, letter by letter, with
// Enter after each, in the running `tarvel` (offscreen platform, driven by the probe plugin).
// Every volume is visited; 100 misspelt words among them make the suggestions work. Prints the
// time from a key press to the window repainted (median and 99th percentile; goal: the 99th
// percentile within one 60 Hz frame, 16 ms), and the peak
// resident memory after typing through every volume next to that of a bare Qt window (goal:
// at most the bare window's plus 3 x the text of the largest volume, plus the memory limit of
// the table's cache of opened volumes, which the window fills by design).
#include "BenchSupport.h"

#include "store/ChooseVolume.h"
#include "lookup/Cp1251.h"
#include "lookup/VolumeCache.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryFile>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

namespace {

constexpr int kWords = 500;
constexpr double kFrameMs = 16.0;
const char* const kWordList = "/usr/share/hunspell/ru_RU.dic";
// Misspelt words typed among the others, so that the window's suggestions are computed and
// shown while the keys are timed.
const char* const kMisspellings = TARVEL_SOURCE_DIR "/tests/data/misspellings.tsv";
constexpr int kMisspelt = 100;

// Every fifth word is followed by a misspelt one.
QStringList withMisspellings(QStringList words) {
    QFile f(QString::fromUtf8(kMisspellings));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return words;
    QTextStream in(&f);
    QStringList misspelt;
    QString line;
    while (in.readLineInto(&line) && misspelt.size() < kMisspelt)
        if (!line.startsWith(u'#') && line.contains(u'\t'))
            misspelt << line.section(u'\t', 0, 0);
    for (qsizetype i = 0; i < misspelt.size() && (i + 1) * 6 <= words.size(); ++i)
        words.insert((i + 1) * 6 - 1, misspelt[i]);
    return words;
}

std::optional<std::string> volumeOf(const QString& word) {
    const std::string lowered = cp1251::lowercase(cp1251::encode(word));
    if (lowered.empty())
        return std::nullopt;
    if (const auto v = ChooseVolume(lowered))
        return std::string(*v);
    return std::nullopt;
}

// 500 words spread over the whole list, at least one for every volume, in a fixed random
// order (a person looks up words of all volumes one after another).
QStringList pickWords(const QStringList& all) {
    std::map<std::string, QString> firstOfVolume;
    for (const QString& w : all)
        if (const auto v = volumeOf(w))
            firstOfVolume.emplace(*v, w);
    // A volume that no word of the list opens with (one begins with "ы") is visited by the
    // shortest text that routes to it.
    const QString letters = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    for (const std::string_view name : kVolumeNames) {
        const std::string volume(name);
        for (qsizetype i = 0; i < letters.size() && !firstOfVolume.count(volume); ++i)
            for (qsizetype j = -1; j < letters.size() && !firstOfVolume.count(volume); ++j) {
                const QString text =
                    QString(letters[i]) + (j < 0 ? QString() : QString(letters[j]));
                if (volumeOf(text) == volume)
                    firstOfVolume.emplace(volume, text);
            }
    }
    QSet<QString> chosen;
    QStringList words;
    for (const auto& [volume, word] : firstOfVolume)
        if (!chosen.contains(word)) {
            chosen.insert(word);
            words << word;
        }
    const qsizetype step = std::max<qsizetype>(1, all.size() / kWords);
    for (qsizetype i = 0; i < all.size() && words.size() < kWords; i += step)
        if (!chosen.contains(all[i])) {
            chosen.insert(all[i]);
            words << all[i];
        }
    std::mt19937 random(20240601);
    std::shuffle(words.begin(), words.end(), random);
    return words;
}

// The UTF-8 size of the headwords and entry texts of the largest volume.
std::pair<QString, double> largestVolumeText(const QString& dictionary) {
    sqlite3* db = nullptr;
    std::pair<QString, double> largest{QString(), 0};
    if (sqlite3_open_v2(dictionary.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        for (const std::string_view name : kVolumeNames) {
            const std::string sql = "SELECT total(length(CAST(ogl AS BLOB)) + "
                                    "length(CAST(baza AS BLOB))) FROM \"" +
                                    std::string(name) + "\"";
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW && sqlite3_column_double(st, 0) > largest.second)
                largest = {QString::fromLatin1(name.data(), name.size()),
                           sqlite3_column_double(st, 0)};
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return largest;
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
    QStringList all;
    QTextStream in(&list);
    in.readLine(); // the count
    QString line;
    while (in.readLineInto(&line)) {
        const QString word = line.section(u'/', 0, 0).trimmed();
        if (!word.isEmpty())
            all << word;
    }
    const QStringList dictionaryWords = pickWords(all);
    const QStringList words = withMisspellings(dictionaryWords);
    QTemporaryFile wordFile;
    if (!wordFile.open())
        return 1;
    {
        QTextStream out(&wordFile);
        for (const QString& w : words)
            out << w << '\n';
    }
    wordFile.close();

    const bench::ProbeRun typing = bench::runWithProbe(
        bench::programDirectory() + QStringLiteral("/tarvel"), {}, wordFile.fileName());
    const bench::ProbeRun bare =
        bench::runWithProbe(bench::programDirectory() + QStringLiteral("/bare_qt_window"));
    for (const auto* run : {&typing, &bare})
        if (!run->error.isEmpty()) {
            std::printf("failed: %s\n", qPrintable(run->error));
            return 1;
        }

    QSet<QString> volumes;
    for (const QString& w : words)
        if (const auto v = volumeOf(w))
            volumes.insert(QString::fromStdString(*v));
    const double median = bench::quantile(typing.keyMs, 0.5);
    const double p99 = bench::quantile(typing.keyMs, 0.99);
    std::printf("dictionary: %s\n", qPrintable(*dictionary));
    std::printf("typed %lld words, %lld of them misspelt (%lld key presses, %lld volumes); %d key "
                "presses painted nothing\n",
                static_cast<long long>(words.size()),
                static_cast<long long>(words.size() - dictionaryWords.size()),
                static_cast<long long>(typing.keyMs.size()), static_cast<long long>(volumes.size()),
                typing.keysWithoutPaint);
    std::printf("key press to repaint: median %.2f ms, p99 %.2f ms, max %.2f ms\n", median, p99,
                bench::quantile(typing.keyMs, 1.0));
    std::printf("  p99 = %.2f x the 16 ms frame (goal <= 1)\n", p99 / kFrameMs);

    const auto [largestName, largestBytes] = largestVolumeText(*dictionary);
    const double peakMb = double(typing.atEnd.peakKb) / 1024;
    const double bareMb = double(bare.atFirstPaint.peakKb) / 1024;
    const double cacheMb =
        double(lookup::VolumeCache::defaultLimit(lookup::VolumeCache::kWindowDefaultMebibytes)) /
        (1024 * 1024);
    const double limitMb = bareMb + 3 * largestBytes / (1024 * 1024) + cacheMb;
    std::printf("peak resident after every volume: %.1f MB; bare Qt window: %.1f MB\n", peakMb,
                bareMb);
    std::printf("  limit: bare + 3 x largest volume text (\"%s\", %.2f MB) + volume cache limit "
                "%.0f MB = %.1f MB; ratio %.2f (goal <= 1)\n",
                qPrintable(largestName), largestBytes / (1024 * 1024), cacheMb, limitMb,
                peakMb / limitMb);
    std::printf("  resident now: private %.1f MB + mapped files %.1f MB; bare Qt window: private "
                "%.1f MB + mapped files %.1f MB\n",
                double(typing.atEnd.anonKb) / 1024, double(typing.atEnd.fileKb) / 1024,
                double(bare.atFirstPaint.anonKb) / 1024, double(bare.atFirstPaint.fileKb) / 1024);
    return 0;
}
