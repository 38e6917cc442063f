// SPDX-License-Identifier: GPL-3.0-or-later
// The copying of volumes, on a source made in memory: no Access file holds volume tables.
#include "StoreWriter.h"
#include "TableSource.h"
#include "VolumeImport.h"
#include "lookup/Error.h"
#include "lookup/SqliteStore.h"
#include "lookup/VolumeSnapshot.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using std::nullopt;

// Checks how volume tables are copied into a SQLite store, using a source held in memory. Tables
// added to the fake source go through `copyVolumes` into a `StoreWriter`, and the finished file is
// read back with `readVolume`, so that what went in can be compared with what a reader gets. The
// writer is committed and gone before the file is read. A separate test sorts rows with the
// import's `sortRows` and holds the result against a `VolumeSnapshot` of the same headwords.
struct FakeTable {
    std::vector<ColumnInfo> columns;
    std::vector<TableSource::Row> rows; // one value per column, in order
};

// Table names have to match exactly, and `at` throws for an unknown one, while column names match
// in either case. `names_` keeps the order of the `add` calls, which the map would lose.
class FakeSource : public TableSource {
public:
    void add(const QString& name, FakeTable t) {
        names_ << name;
        tables_[name] = std::move(t);
    }
    QStringList tables() const override { return names_; }
    std::vector<ColumnInfo> columns(const QString& table) override {
        return tables_.at(table).columns;
    }
    // Values come out in the order of the columns asked for, not of the table: asking for `ogl,
    // baza` where the table declares `BAZA, Ogl` gives the second value first. A name the table
    // lacks adds nothing, so the row is then shorter than the request.
    std::vector<Row> readTable(const QString& table, const QStringList& columns) override {
        const FakeTable& t = tables_.at(table);
        std::vector<Row> out;
        for (const Row& r : t.rows) {
            Row picked;
            for (const QString& c : columns)
                for (size_t i = 0; i < t.columns.size(); ++i)
                    if (t.columns[i].name.compare(c, Qt::CaseInsensitive) == 0)
                        picked.push_back(r[i]);
            out.push_back(picked);
        }
        return out;
    }

private:
    QStringList names_;
    std::map<QString, FakeTable> tables_;
};

const ColumnInfo kText{QStringLiteral("ogl"), true, "TEXT"};
const ColumnInfo kMemo{QStringLiteral("baza"), true, "MEMO"};

// A call that throws nothing gives a marker rather than an empty string, so that a failed
// comparison shows the reason. The text is copied before the exception is gone.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<no error>";
}

class VolumeImportTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Takes its path from `dir`, so it has to stay declared after it.
    QString out = dir.filePath(QStringLiteral("out.sqlite"));
};

TEST_F(VolumeImportTest, CopiesTheVolumesTheSourceHolds) {
    FakeSource source;
    source.add(QStringLiteral("Orders"),
               {{kText, kMemo}, {{QStringLiteral("x"), QStringLiteral("y")}}});
    // The rows are out of order and include a null headword, a null entry and an empty entry, so
    // that both the sorting and the difference between null and empty show.
    source.add(QStringLiteral("a"), {{kText, kMemo},
                                     {{QStringLiteral("ёж"), QStringLiteral("ёж …")},
                                      {QStringLiteral("ель"), QString("")},
                                      {nullopt, QStringLiteral("без заголовка")},
                                      {QStringLiteral("Ель"), nullopt},
                                      {QStringLiteral("ежевика"), QStringLiteral("ежевика …")}}});
    // Names compare without regard to case, as in Access.
    source.add(QStringLiteral("B1"),
               {{{QStringLiteral("BAZA"), true, "MEMO"}, {QStringLiteral("Ogl"), true, "TEXT"}},
                {{QStringLiteral("бобр …"), QStringLiteral("бобр")}}});
    // This table and the next two bear a volume's name without its two text fields: `yo` lacks
    // `baza`, `ts` has a number for `ogl`, and `shch` has neither.
    source.add(QStringLiteral("yo"), {{kText}, {{QStringLiteral("ёлка")}}});
    source.add(QStringLiteral("ts"), {{{QStringLiteral("ogl"), false, "INTEGER"}, kMemo}, {}});
    source.add(QStringLiteral("shch"), {{{QStringLiteral("id"), false, "INTEGER"}}, {}});

    std::vector<std::string> progress;
    volume_import::Report report;
    {
        StoreWriter writer(out);
        report = volume_import::copyVolumes(
            source, writer, [&](size_t done, size_t total, const auto& v) {
                progress.push_back(std::to_string(done) + "/" + std::to_string(total) + " " +
                                   v.volume.toStdString());
            });
        writer.commit();
    }
    EXPECT_EQ(progress,
              (std::vector<std::string>{"1/5 a", "2/5 b1", "3/5 yo", "4/5 ts", "5/5 shch"}));
    ASSERT_EQ(report.volumes.size(), 5u);
    EXPECT_EQ(report.volumes[1].table, QStringLiteral("B1"));
    // Five rows of `a` and one of `B1`. The row of `yo` does not count, because its volume lacks a
    // field.
    EXPECT_EQ(report.rows(), 6u);
    EXPECT_EQ(report.missing.size(), 58 - 5);
    EXPECT_FALSE(report.missing.contains(QStringLiteral("a")));
    EXPECT_TRUE(report.missing.contains(QStringLiteral("b")));

    // Stored in the word list's order, NULL apart from empty text.
    const auto a = lookup::sqlite_store::readVolume(out, QStringLiteral("a"));
    ASSERT_EQ(a.size(), 5u);
    EXPECT_TRUE(a[0].headwordNull);
    QStringList order;
    for (size_t i = 1; i < a.size(); ++i)
        order << a[i].headword;
    // ё counts as a letter after е. Taken as a plain е, it would put ёж first, before ежевика.
    EXPECT_EQ(order.join(u' '), QStringLiteral("ежевика ель Ель ёж"));
    EXPECT_TRUE(a[3].entryTextNull);
    EXPECT_FALSE(a[2].entryTextNull);
    EXPECT_TRUE(a[2].entryText.isEmpty());
    const auto b1 = lookup::sqlite_store::readVolume(out, QStringLiteral("b1"));
    ASSERT_EQ(b1.size(), 1u);
    EXPECT_EQ(b1[0].headword, QStringLiteral("бобр"));

    // Volumes that cannot open fail as the dictionary reader says, and are reported.
    const auto open = [&](const char* v) {
        return errorOf([&] { lookup::sqlite_store::readVolume(out, QLatin1String(v)); });
    };
    EXPECT_EQ(open("yo"), "Field 'baza' not found");
    EXPECT_EQ(open("ts"), "Type mismatch for field 'ogl', expecting: WideString actual: Integer");
    EXPECT_EQ(open("shch"), "Field 'ogl' not found");
    EXPECT_NE(open("b").find("Volume \"b\" is not in the dictionary"), std::string::npos);
    EXPECT_EQ(report.volumes[2].problem, QStringLiteral("field 'baza' not found"));
    EXPECT_EQ(report.volumes[3].problem,
              QStringLiteral("field 'ogl' is of kind INTEGER, not text"));
}

TEST_F(VolumeImportTest, ASourceWithoutVolumesIsAnError) {
    FakeSource source;
    // The fields are right and only the names are not, so it is the table's name that makes a
    // volume. With 14 tables and `and 2 more`, the message spells out twelve.
    for (int i = 0; i < 14; ++i)
        source.add(QStringLiteral("Table%1").arg(i), {{kText, kMemo}, {}});
    StoreWriter writer(out);
    const std::string e = errorOf([&] { volume_import::copyVolumes(source, writer); });
    EXPECT_NE(e.find("holds none of the dictionary's volume tables"), std::string::npos) << e;
    EXPECT_NE(e.find("Table0, Table1,"), std::string::npos) << e;
    EXPECT_NE(e.find("and 2 more"), std::string::npos) << e;
    // `errorOf` keeps only the text, so the type of the exception needs a second call.
    EXPECT_THROW(volume_import::copyVolumes(source, writer), volume_import::NoVolumes);
}

// The import's order is the word list's: a volume written in it opens without a new sort.
TEST(SortRows, GivesTheOrderOfTheWordList) {
    const char* words[] = {"ёж",   "Ёж",  "ель", "ЕЛЬ", "ежевика", "а-ля",  "абажур", "Аист",
                           "аист", "a'b", "50%", "q*",  "x_y",     "Zebra", "zebra",  "ё",
                           "е",    "жук", "",    "я",   "Я",       "ящик",  "ящер"};
    std::vector<volume_import::VolumeRow> rows;
    std::vector<lookup::Record> records;
    for (const char* w : words) {
        rows.push_back({QString::fromUtf8(w), nullopt});
        records.push_back({QString::fromUtf8(w), {}, false, true});
    }
    rows.push_back({nullopt, QStringLiteral("x")});
    records.push_back({{}, {}, true, false});
    volume_import::sortRows(rows);
    const lookup::VolumeSnapshot snapshot(records);
    ASSERT_EQ(size_t(snapshot.size()), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // An empty headword and a null one both read as an empty string in the next check; this
        // one tells them apart.
        EXPECT_EQ(rows[i].headword.has_value(), !snapshot.record(int(i)).headwordNull) << i;
        EXPECT_EQ(rows[i].headword.value_or(QString()), snapshot.record(int(i)).headword) << i;
    }
}

} // namespace
