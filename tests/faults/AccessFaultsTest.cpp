// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged Access dictionaries opened as the program opens them (through the import in a process
// of its own): made from a sample by the seeded mutator, among them the seeds that once kept the
// import busy for minutes or read past a buffer. Each opening ends with the dictionary or with a
// clear reason, and the same unchanged file fails again at once from the remembered failure.
#include "MdbFixtures.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Opening {
    int status = -1;
    QString err;
};

Opening lookUp(const QString& mdb, const QString& cache) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARVEL_QUERY),
            {QStringLiteral("lookup"), QStringLiteral("--db"), mdb, QStringLiteral("а")});
    // A guard against a hang: the import is stopped by its own limits long before.
    EXPECT_TRUE(p.waitForFinished(120000)) << "the opening did not end";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

struct Damage {
    const char* sample; // a sample file, or nullptr for the one-volume dictionary made from one
    unsigned seed;
    // Whether the reading breaks down (crashes, loops, allocates without end) rather than
    // ending with a reason of its own.
    bool breaksDown = false;
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << (d.sample ? d.sample : "volume") << " seed " << d.seed;
}

class DamagedAccessFile : public testing::TestWithParam<Damage> {
protected:
    // The damaged file, spelling.mdb in `dir`.
    QString make() {
        const Damage& d = GetParam();
        const QString mdb = d.sample ? dir.filePath(QStringLiteral("spelling.mdb"))
                                     : mdb_fixtures::volumeFile(dir.path());
        QFile f(d.sample ? mdb_fixtures::sample(d.sample) : mdb);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray original = f.readAll();
        f.close();
        mdb_fixtures::writeFile(mdb, mdb_fixtures::mutant(original, d.seed));
        return mdb;
    }
    QTemporaryDir dir;
};

TEST_P(DamagedAccessFile, OpensOrFailsWithAReasonAndIsNotImportedAgain) {
    SKIP_WITHOUT_MDB_SAMPLES();
    const QString mdb = make();
    const QString cache = dir.filePath(QStringLiteral("cache"));

    const Opening first = lookUp(mdb, cache);
    ASSERT_TRUE(first.status == 0 || first.status == 1 || first.status == 2) << first.status;
    if (first.status != 2)
        return; // the damage left the volume readable
    EXPECT_TRUE(first.err.startsWith(
        QStringLiteral("tarvel-query: ADOTable1: Cannot import the Access dictionary")))
        << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(mdb)) << first.err.toStdString();
    EXPECT_EQ(first.err.count(u'\n'), 1) << "one line: " << first.err.toStdString();
    // No half-made copy stays; the failure does, for the next start.
    const QStringList left = QDir(cache + QStringLiteral("/tarvel")).entryList(QDir::Files);
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    EXPECT_TRUE(left[0].endsWith(QStringLiteral(".sqlite.failed"))) << left[0].toStdString();

    const Opening again = lookUp(mdb, cache);
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, first.err);
}

// `tarvel-dict import` run by itself reads the file in a process of its own under the same
// limits: it ends with the copy or with a message, leaving nothing else in the folder and no
// core file.
TEST_P(DamagedAccessFile, TheToolRunByItselfEndsWithAMessageAndLeavesNothingBehind) {
    SKIP_WITHOUT_MDB_SAMPLES();
    const QString mdb = make();
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(TARVEL_DICT),
            {QStringLiteral("import"), mdb, dir.filePath(QStringLiteral("out.sqlite"))});
    ASSERT_TRUE(p.waitForFinished(120000)) << "the import did not end";
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QStringList after = QDir(dir.path()).entryList(QDir::Files);
    if (p.exitCode() == 0) {
        EXPECT_FALSE(GetParam().breaksDown) << "the damage left the file readable";
        after.removeAll(QStringLiteral("out.sqlite"));
    } else {
        EXPECT_EQ(p.exitCode(), 2) << err.toStdString();
        const QString last = err.trimmed().section(u'\n', -1);
        EXPECT_TRUE(last.startsWith(QStringLiteral("tarvel-dict: "))) << err.toStdString();
        EXPECT_TRUE(last.contains(mdb)) << err.toStdString();
        if (GetParam().breaksDown) {
            EXPECT_EQ(last,
                      QStringLiteral("tarvel-dict: damaged or unreadable Access file: ") + mdb);
        }
    }
    EXPECT_EQ(after, before) << "left: " << after.join(u' ').toStdString();
}

// Seeds of the mutator whose files kept the import busy without end (inside libmdb, reading the
// catalogue's properties) before the import was bounded; one (6681) whose catalogue makes
// libmdb read past a buffer while it turns a property's name into text, which the sanitizer
// build sees as the crash of the reading process and the normal build as a catalogue without
// volumes; and others whose files fail cleanly or still read.
INSTANTIATE_TEST_SUITE_P(
    Seeds, DamagedAccessFile,
    testing::Values(Damage{"fx_jet4_cyr.mdb", 47, true}, Damage{"fx_jet4_cyr.mdb", 137, true},
                    Damage{"fx_jet4_cyr.mdb", 301, true}, Damage{"fx_jet4_cyr.mdb", 6681},
                    Damage{"fx_jet4_cyr.mdb", 181}, Damage{nullptr, 30}, Damage{nullptr, 43}),
    [](const testing::TestParamInfo<Damage>& i) {
        return std::string(i.param.sample ? "Jet4Sample" : "Volume") + "Seed" +
               std::to_string(i.param.seed);
    });

} // namespace
