// SPDX-License-Identifier: GPL-3.0-or-later
// One million random edits of the search text over the default dictionary, through the real
// table and search flow: typing, deleting, Enter, clicks in the list, and the volume switches
// they cause. No error may be reported, and memory must stay flat.
#include "store/ChooseVolume.h"
#include "lookup/ConnectionSetting.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "lookup/SearchFlow.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include <unistd.h>

using lookup::DictionaryTable;
namespace flow = lookup::search_flow;

namespace {

long residentKiB() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// The search box with the central handler's part: every failure is counted and the first
// few are printed.
class Box : public lookup::TextSearchBox {
public:
    using TextSearchBox::TextSearchBox;
    void set(const QString& t) {
        try {
            setText(t);
        } catch (const lookup::Error& e) {
            ++errors;
            if (errors <= 5)
                std::printf("error: %s\n", e.what());
        }
    }
    long errors = 0;
};

TEST(Soak, MillionRandomEditsOverTheDefaultDictionary) {
    QString file;
    try {
        file = lookup::sqliteFileFor(lookup::locateDatabase(
            lookup::ConnectionSetting::parse(lookup::defaultConnectionString())));
    } catch (const lookup::Error& e) {
        GTEST_SKIP() << "no default dictionary here (" << e.what() << ")";
    }
    const long edits = qEnvironmentVariableIntValue("TARVEL_SOAK_EDITS") > 0
                           ? qEnvironmentVariableIntValue("TARVEL_SOAK_EDITS")
                           : 1000000;

    // Words to type: a sample of every volume's headwords.
    QStringList words;
    for (std::string_view name : kVolumeNames) {
        DictionaryTable t;
        t.setConnectionString(lookup::connectionStringForFile(file));
        t.setTableName(QString::fromLatin1(name.data(), qsizetype(name.size())));
        t.setActive(true);
        for (int row = 0; row < t.recordCount(); row += std::max(1, t.recordCount() / 50))
            if (!t.record(row).headwordNull)
                words << t.record(row).headword;
    }
    ASSERT_GT(words.size(), 1000);

    DictionaryTable table;
    table.setConnectionString(lookup::connectionStringForFile(file));
    table.setActive(true);
    Box box(table);
    std::mt19937 rng(2026);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    QString target = words[pick(int(words.size()))];

    long start = 0, peak = 0, switches = 0;
    QString volume = table.TableName();
    for (long i = 0; i < edits; ++i) {
        const int action = pick(100);
        const QString text = box.text();
        if (action < 70) {
            // Type the next letter of the word, or a stray one.
            if (text.size() < target.size() && pick(10) > 0)
                box.set(text + target[text.size()]);
            else
                box.set(text + QChar(u'а' + pick(32)));
        } else if (action < 85) {
            box.set(text.left(std::max<qsizetype>(0, text.size() - 1 - pick(3))));
        } else if (action < 93) {
            flow::EFamKeyDown(box, flow::kEnterKey);
            target = words[pick(int(words.size()))];
        } else {
            if (table.recordCount() > 0)
                table.moveTo(pick(table.recordCount()));
            flow::DBGridEh1CellClick(box);
            target = words[pick(int(words.size()))];
        }
        if (table.TableName() != volume) {
            ++switches;
            volume = table.TableName();
        }
        if (i == edits / 10)
            start = residentKiB();
        if (i > edits / 10 && (i & 1023) == 0)
            peak = std::max(peak, residentKiB());
    }
    const long end = residentKiB();
    std::printf("edits %ld, volume switches %ld, errors %ld\n", edits, switches, box.errors);
    std::printf("resident memory after warm-up %ld KiB, peak %ld KiB, at the end %ld KiB\n", start,
                peak, end);
    EXPECT_EQ(box.errors, 0);
    // Flat: after the first tenth, no growth beyond what one more open volume could explain.
    EXPECT_LT(end, start + 64 * 1024);
}

} // namespace
