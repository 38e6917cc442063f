// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the per-keystroke path: Locate against a bare lower_bound over the same keys, the
// first opening of a volume against a bare SQLite scan of the same table, a switch back to a
// volume opened before (from the table's cache), and the routing rule.
#include "StoreWriter.h"
#include "store/ChooseVolume.h"
#include "lookup/Collation.h"
#include "lookup/ConnectionSetting.h"
#include "lookup/Cp1251.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "lookup/VolumeCache.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <optional>
#include <random>
#include <ranges>
#include <string>
#include <vector>

// Counts every allocation, so that the routing rule's promise of none can be checked.
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Volume {
    QString file;
    QString name;
    QString label;
};

// A volume of `count` random Cyrillic words with entry texts of a realistic length, written in
// the list's order as the dictionary builder writes it.
Volume makeLargeVolume(const QTemporaryDir& dir, int count) {
    std::mt19937 rng(42);
    const QString letters = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    std::uniform_int_distribution<int> len(3, 14), letter(0, int(letters.size()) - 1);
    std::map<std::u16string, QString> words;
    while (int(words.size()) < count) {
        QString w;
        for (int i = len(rng); i > 0; --i)
            w += letters[letter(rng)];
        words.emplace(collation::key(w) + u'\0' + w.toStdU16String(), w);
    }
    Volume v{dir.filePath(QStringLiteral("large.sqlite")), QStringLiteral("a"),
             QStringLiteral("200,000 records")};
    StoreWriter writer(v.file);
    writer.beginVolume(v.name);
    for (const auto& [key, w] : words)
        writer.insert(w, w + QStringLiteral("; ") + w + QStringLiteral("а; ") + w +
                             QStringLiteral("ы; ") + w + QStringLiteral("ов; ") + w +
                             QStringLiteral("ам; ") + w + QStringLiteral("ами; ") + w +
                             QStringLiteral("ах"));
    // A small second volume, to switch away to and back.
    writer.beginVolume(QStringLiteral("b"));
    writer.insert(QStringLiteral("бак"), QStringLiteral("бак"));
    writer.commit();
    return v;
}

// The largest volume of the default dictionary, if there is one.
std::optional<Volume> largestDefaultVolume() {
    QString file;
    try {
        const auto loc = lookup::locateDatabase(
            lookup::ConnectionSetting::parse(lookup::defaultConnectionString()));
        file = lookup::sqliteFileFor(loc);
    } catch (const lookup::Error& e) {
        std::printf("default dictionary not found (%s): its figures are skipped\n", e.what());
        return std::nullopt;
    }
    std::optional<Volume> best;
    int bestCount = -1;
    for (std::string_view name : kVolumeNames) {
        lookup::DictionaryTable t;
        t.setConnectionString(lookup::connectionStringForFile(file));
        t.setTableName(QString::fromLatin1(name.data(), qsizetype(name.size())));
        try {
            t.setActive(true);
        } catch (const lookup::Error&) {
            continue;
        }
        if (t.recordCount() > bestCount) {
            bestCount = t.recordCount();
            best = Volume{file, t.TableName(),
                          QStringLiteral("default volume \"%1\", %2 records")
                              .arg(t.TableName())
                              .arg(bestCount)};
        }
    }
    return best;
}

// Prefixes of random headwords, of random lengths: what a person types.
std::vector<QString> queries(const lookup::DictionaryTable& t, int count) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> row(0, t.recordCount() - 1);
    std::vector<QString> out;
    while (int(out.size()) < count) {
        const QString& h = t.record(row(rng)).headword;
        if (h.isEmpty())
            continue;
        out.push_back(h.left(std::uniform_int_distribution<int>(1, int(h.size()))(rng)));
    }
    return out;
}

void locate(benchmark::State& state, const Volume* v) {
    lookup::DictionaryTable t;
    t.setConnectionString(lookup::connectionStringForFile(v->file));
    t.setTableName(v->name);
    t.setActive(true);
    const auto qs = queries(t, 4096);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.Locate(QStringLiteral("ogl"), qs[i++ & 4095],
                                          lookup::CaseInsensitive | lookup::PartialKey));
    }
}

// The bare search: std::lower_bound over the same prepared keys, the query already folded.
void lowerBound(benchmark::State& state, const Volume* v) {
    lookup::DictionaryTable t;
    t.setConnectionString(lookup::connectionStringForFile(v->file));
    t.setTableName(v->name);
    t.setActive(true);
    const lookup::VolumeSnapshot& snapshot = *t.snapshot();
    std::vector<std::u16string> qs;
    for (const QString& q : queries(t, 4096))
        qs.push_back(collation::key(q));
    const auto rows = std::views::iota(0, snapshot.size());
    size_t i = 0;
    for (auto _ : state) {
        const std::u16string_view q = qs[i++ & 4095];
        benchmark::DoNotOptimize(std::ranges::lower_bound(
            rows, q, std::less<>{}, [&](int row) { return snapshot.key(row); }));
    }
}

// A first opening: the cache and its connection are let go each time, so that every opening
// connects and reads the volume, as the bare scan does.
void open(benchmark::State& state, const Volume* v) {
    lookup::DictionaryTable t;
    t.setConnectionString(lookup::connectionStringForFile(v->file));
    t.setTableName(v->name);
    for (auto _ : state) {
        t.volumeCache().clear();
        t.setActive(true);
        t.setActive(false);
    }
}

// SwitchVolume between the volume and another one, both opened before: each is a switch back
// to a cached volume, with the search for the file and the check that it is unchanged.
void switchBack(benchmark::State& state, const Volume* v) {
    lookup::DictionaryTable t;
    t.setConnectionString(lookup::connectionStringForFile(v->file));
    const QString other =
        v->name == QStringLiteral("a") ? QStringLiteral("b") : QStringLiteral("a");
    t.setTableName(other);
    t.setActive(true);
    t.SwitchVolume(v->name);
    size_t i = 0;
    for (auto _ : state)
        t.SwitchVolume(i++ & 1 ? v->name : other);
}

// The bare scan: connect, read both columns of every row into memory, disconnect.
void bareScan(benchmark::State& state, const Volume* v) {
    const QByteArray path = v->file.toUtf8();
    const QByteArray sql = QStringLiteral("SELECT ogl, baza FROM \"%1\"").arg(v->name).toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        std::vector<std::pair<std::string, std::string>> rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* a = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const auto* b = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            rows.emplace_back(std::string(a, size_t(sqlite3_column_bytes(st, 0))),
                              std::string(b, size_t(sqlite3_column_bytes(st, 1))));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        benchmark::DoNotOptimize(rows.data());
    }
}

std::vector<std::string> routingTexts() {
    std::vector<std::string> out;
    for (const char* w : {"привет", "по-моему", "а-ля", "яблоко", "сл", "пол", "при", "з", "ёж",
                          "кот", "щука", "абв", "нё", "q", "по1", "т"})
        out.push_back(cp1251::lowercase(cp1251::encode(QString::fromUtf8(w))));
    return out;
}

void route(benchmark::State& state) {
    const auto texts = routingTexts();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ChooseVolume(texts[i++ & 15]));
}

class Collect : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            ns[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> ns;
};

void ratio(const char* what, double value, double limit, const char* unit) {
    std::printf("%-58s %10.1f %s  limit %10.1f %s  ratio %.2f %s\n", what, value, unit, limit, unit,
                value / limit, value <= limit ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    std::printf("preparing a 200,000-record volume...\n");
    std::vector<Volume> volumes{makeLargeVolume(dir, 200000)};
    if (auto v = largestDefaultVolume())
        volumes.push_back(*v);

    for (const Volume& v : volumes) {
        const std::string l = v.label.toStdString();
        benchmark::RegisterBenchmark(("Locate/" + l).c_str(), locate, &v)
            ->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark(("lower_bound/" + l).c_str(), lowerBound, &v)
            ->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark(("Open/" + l).c_str(), open, &v)->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark(("bare scan/" + l).c_str(), bareScan, &v)
            ->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark(("Switch back/" + l).c_str(), switchBack, &v)
            ->Unit(benchmark::kNanosecond);
    }
    benchmark::RegisterBenchmark("ChooseVolume", route)->Unit(benchmark::kNanosecond);

    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n");
    for (const Volume& v : volumes) {
        const std::string l = v.label.toStdString();
        ratio(("Locate vs 1.5 x lower_bound, " + l).c_str(), reporter.ns["Locate/" + l],
              1.5 * reporter.ns["lower_bound/" + l], "ns");
        ratio(("First opening vs 1.5 x bare scan, " + l).c_str(), reporter.ns["Open/" + l] / 1e6,
              1.5 * reporter.ns["bare scan/" + l] / 1e6, "ms");
        ratio(("Switch back to a cached volume, " + l).c_str(),
              reporter.ns["Switch back/" + l] / 1e3, 50, "us");
    }
    ratio("ChooseVolume per call", reporter.ns["ChooseVolume"], 20, "ns");

    const auto texts = routingTexts();
    const long before = gAllocations.load();
    for (int i = 0; i < 1000000; ++i)
        benchmark::DoNotOptimize(ChooseVolume(texts[size_t(i) & 15]));
    std::printf("ChooseVolume allocations in 1,000,000 calls: %ld\n", gAllocations.load() - before);
    benchmark::Shutdown();
    return 0;
}
