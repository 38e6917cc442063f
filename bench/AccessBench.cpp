// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of importing an Access file: the whole path of `tarvel-dict import` (open, read, decode,
// sort, write, commit) per 10,000 rows of the sample tables, against the bare minimum of the
// same work (a libmdb scan into its default buffers, the strings inserted into SQLite as they
// come), and the time that gives for a dictionary the size of the default one.
#include "AccessFile.h"
#include "StoreWriter.h"
#include "VolumeImport.h"
#include "store/ChooseVolume.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <glib.h> // before mdbtools.h, which includes it inside extern "C"
#include <mdbtools.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kDefaultDictionaryRows = 146000;
constexpr double kDictionaryLimitSeconds = 10; // "seconds, not minutes"

struct Sample {
    const char* file;
    const char* table;
    const char* headword; // the columns read as "ogl" and "baza"
    const char* entryText;
    const char* label;
    std::size_t rows = 0;
    int copies = 1; // volumes of it in one store: enough for 10,000 rows, at most 58
};

QString samplePath(const Sample& s) {
    return QStringLiteral(TARVEL_MDB_SAMPLES "/") + QLatin1String(s.file);
}

// The whole import of `copies` volumes, each a copy of the sample table.
void import(benchmark::State& state, const Sample* s) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.sqlite"));
    for (auto _ : state) {
        AccessFile file(samplePath(*s));
        StoreWriter writer(out);
        for (int i = 0; i < s->copies; ++i)
            volume_import::copyTable(file, QLatin1String(s->table), QLatin1String(s->headword),
                                     QLatin1String(s->entryText), writer,
                                     QStringLiteral("v%1").arg(i));
        writer.commit();
    }
    state.counters["rows"] = double(s->rows) * s->copies;
}

// libmdb and SQLite alone: open, catalogue, a scan of the same rows into libmdb's default
// buffers, each row inserted as it comes into one table per copy, one transaction, synced to
// disk at the end as the store is.
void bare(benchmark::State& state, const Sample* s) {
    const QByteArray path = QFile::encodeName(samplePath(*s));
    QTemporaryDir dir;
    const QByteArray out = QFile::encodeName(dir.filePath(QStringLiteral("bare.sqlite")));
    for (auto _ : state) {
        QFile::remove(QFile::decodeName(out));
        sqlite3* db = nullptr;
        sqlite3_open(out.constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL; BEGIN", nullptr,
                     nullptr, nullptr);
        MdbHandle* mdb = mdb_open(path.constData(), MDB_NOFLAGS);
        mdb_read_catalog(mdb, MDB_TABLE);
        for (int i = 0; i < s->copies; ++i) {
            MdbCatalogEntry* entry = nullptr;
            for (unsigned k = 0; k < mdb->num_catalog; ++k) {
                auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, k));
                if (e->object_type == MDB_TABLE && std::string(e->object_name) == s->table)
                    entry = e;
            }
            MdbTableDef* t = mdb_read_table(entry);
            mdb_read_columns(t);
            std::vector<char> a(mdb->bind_size), b(mdb->bind_size);
            mdb_bind_column_by_name(t, const_cast<gchar*>(s->headword), a.data(), nullptr);
            mdb_bind_column_by_name(t, const_cast<gchar*>(s->entryText), b.data(), nullptr);
            const std::string table = "v" + std::to_string(i);
            sqlite3_exec(db, ("CREATE TABLE " + table + "(ogl TEXT, baza TEXT)").c_str(), nullptr,
                         nullptr, nullptr);
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, ("INSERT INTO " + table + " VALUES(?1, ?2)").c_str(), -1,
                               &insert, nullptr);
            mdb_rewind_table(t);
            while (mdb_fetch_row(t)) {
                sqlite3_bind_text(insert, 1, a.data(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 2, b.data(), -1, SQLITE_TRANSIENT);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            mdb_free_tabledef(t);
        }
        mdb_close(mdb);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}

// The median of the repetitions of each benchmark, in milliseconds of real time.
class Collect : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                ms[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> ms;
};

void ratio(const char* what, double value, double limit, const char* unit) {
    std::printf("%-62s %9.1f %s  limit %9.1f %s  ratio %.2f %s\n", what, value, unit, limit, unit,
                value / limit, value <= limit ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Sample> samples{
        {"nwind.mdb", "Order Details", "OrderID", "ProductID", "Order Details (numbers)"},
        {"nwind.mdb", "Orders", "ShipName", "ShipAddress", "Orders (text)"},
        {"fx_jet3_cp1251.mdb", "Employees", "LastName", "Notes", "Employees (text, memo)"},
    };
    if (!QDir(QStringLiteral(TARVEL_MDB_SAMPLES)).exists()) {
        std::printf("no Access samples in %s: bench_access skipped\n", TARVEL_MDB_SAMPLES);
        return 0;
    }
    for (Sample& s : samples) {
        AccessFile file(samplePath(s));
        s.rows = file.readTable(QLatin1String(s.table), {QLatin1String(s.headword)}).size();
        s.copies = std::min(int((10000 + s.rows - 1) / s.rows), int(kVolumeNames.size()));
        const std::string l = s.label;
        for (auto* b : {benchmark::RegisterBenchmark(("import/" + l).c_str(), import, &s),
                        benchmark::RegisterBenchmark(("bare/" + l).c_str(), bare, &s)})
            b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
    }

    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n");
    // An import costs about a fixed amount per volume (its table read and created) and an
    // amount per row. The 58 small volumes of Employees give the first, with memos; the larger
    // tables the second.
    double perRowMs = 0;
    for (const Sample& s : samples) {
        const std::string l = s.label;
        const double rows = double(s.rows) * s.copies;
        const double importMs = reporter.ms["import/" + l];
        const double bareMs = reporter.ms["bare/" + l];
        std::printf("%s: %zu rows, imported as %d volumes of one store (%.0f rows), %.1f ms\n",
                    l.c_str(), s.rows, s.copies, rows, importMs);
        ratio(("import per 10,000 rows vs 2 x bare, " + l).c_str(), importMs * 1e4 / rows,
              2 * bareMs * 1e4 / rows, "ms");
        if (s.copies < int(kVolumeNames.size()))
            perRowMs = std::max(perRowMs, importMs / rows);
    }
    const Sample& small = samples.back();
    const double fixedMs = reporter.ms["import/" + std::string(small.label)];
    ratio("estimated import of 146,000 rows in 58 volumes",
          (fixedMs + perRowMs * kDefaultDictionaryRows) / 1000, kDictionaryLimitSeconds, "s");
    std::printf("(58 volumes of %s: %.1f ms, plus 146,000 rows at the slower large table's "
                "%.2f ms per 1,000 rows; every row a memo as in %s would be at most %.1f s)\n",
                small.label, fixedMs, perRowMs * 1000, small.label,
                fixedMs / (double(small.rows) * small.copies) * kDefaultDictionaryRows / 1000);
    benchmark::Shutdown();
    return 0;
}
