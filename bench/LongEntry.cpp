// SPDX-License-Identifier: GPL-3.0-or-later
// Typing into the real window (offscreen platform, driven by the probe plugin) over a dictionary
// whose entry texts are one line of a megabyte each: one of words, one a single word without a
// place to wrap, between short ones. Prints the time from a key press to the window repainted
// with such an entry shown (goal: at most 100 ms for every key, the longest included).
#include "BenchSupport.h"

#include "store/ChooseVolume.h"
#include "lookup/Cp1251.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

constexpr double kLimitMs = 100.0;
// Just under the megabyte that an entry text may take.
constexpr qsizetype kEntryBytes = 1024 * 1024 - 64;

std::string volumeOf(const QString& word) {
    if (const auto v = ChooseVolume(cp1251::lowercase(cp1251::encode(word))))
        return std::string(*v);
    return "a";
}

// One line of kEntryBytes in UTF-8, made of `word` again and again.
QByteArray oneLine(const QString& word) {
    QByteArray text;
    const QByteArray piece = word.toUtf8();
    while (text.size() + piece.size() <= kEntryBytes)
        text += piece;
    return text;
}

bool exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Every volume, empty but for the headwords given, each with its entry text.
bool writeDictionary(const QString& path, const QList<std::pair<QString, QByteArray>>& rows) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK;
    for (const std::string_view name : kVolumeNames)
        ok = ok && exec(db, "CREATE TABLE \"" + std::string(name) + "\"(ogl TEXT, baza TEXT)");
    for (const auto& [headword, entry] : rows) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = "INSERT INTO \"" + volumeOf(headword) + "\" VALUES(?1, ?2)";
        ok = ok && sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
        const QByteArray h = headword.toUtf8();
        ok = ok && sqlite3_bind_text(st, 1, h.constData(), int(h.size()), SQLITE_STATIC) == 0 &&
             sqlite3_bind_text(st, 2, entry.constData(), int(entry.size()), SQLITE_STATIC) == 0 &&
             sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // A copy of the program with the dictionary beside it, which it finds first.
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString program = bin + QStringLiteral("/tarvel");
    if (!QDir().mkpath(bin) ||
        !QFile::copy(bench::programDirectory() + QStringLiteral("/tarvel"), program)) {
        std::printf("failed: cannot copy the program\n");
        return 1;
    }
    const QList<std::pair<QString, QByteArray>> rows = {
        {QStringLiteral("абв"), oneLine(QStringLiteral("ы"))},
        {QStringLiteral("абзац"), oneLine(QStringLiteral("слово "))},
        {QStringLiteral("аз"), QByteArray("аз …")},
        {QStringLiteral("дом"), QByteArray("дом …")},
        {QStringLiteral("дым"), oneLine(QStringLiteral("дым, "))},
    };
    if (!writeDictionary(bin + QStringLiteral("/spelling.sqlite"), rows)) {
        std::printf("failed: cannot write the dictionary\n");
        return 1;
    }
    // Each long entry is typed to, away from and back to, a few times over.
    const QString wordsPath = dir.filePath(QStringLiteral("words.txt"));
    {
        QFile words(wordsPath);
        if (!words.open(QIODevice::WriteOnly | QIODevice::Text))
            return 1;
        QTextStream out(&words);
        for (int i = 0; i < 5; ++i)
            out << "абв\nаз\nабзац\nдом\nдым\nаз\n";
    }
    const bench::ProbeRun run = bench::runWithProbe(program, {}, wordsPath);
    if (!run.error.isEmpty()) {
        std::printf("failed: %s\n", qPrintable(run.error));
        return 1;
    }
    const double longest = bench::quantile(run.keyMs, 1.0);
    std::printf("typed %lld keys over entries of one line of %.2f MiB (words; one word; words "
                "and commas)\n",
                static_cast<long long>(run.keyMs.size()), double(kEntryBytes) / (1024 * 1024));
    std::printf("key press to repaint: median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                bench::quantile(run.keyMs, 0.5), bench::quantile(run.keyMs, 0.99), longest);
    std::printf("  max = %.2f x the %.0f ms limit (goal <= 1)\n", longest / kLimitMs, kLimitMs);
    return 0;
}
