// SPDX-License-Identifier: GPL-3.0-or-later
// mdb_mutants FIRST-SEED COUNT OUT-DIR FILE...: writes COUNT damaged copies of each Access FILE
// into OUT-DIR, made by the tests' seeded mutator. The long fuzz run starts from them, so that
// its corpus holds damaged files from the start without any being kept in the project.
#include "MdbFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool okSeed = false;
    bool okCount = false;
    const unsigned first = args.value(1).toUInt(&okSeed);
    const unsigned count = args.value(2).toUInt(&okCount);
    if (args.size() < 5 || !okSeed || !okCount) {
        std::fputs("usage: mdb_mutants FIRST-SEED COUNT OUT-DIR FILE...\n", stderr);
        return 2;
    }
    const QDir out(args[3]);
    for (qsizetype i = 4; i < args.size(); ++i) {
        QFile f(args[i]);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "mdb_mutants: cannot read %s\n", qPrintable(args[i]));
            return 2;
        }
        const QByteArray original = f.readAll();
        const QString stem = QFileInfo(args[i]).completeBaseName();
        for (unsigned seed = first; seed < first + count; ++seed)
            mdb_fixtures::writeFile(out.filePath(QStringLiteral("%1-%2.mdb").arg(stem).arg(seed)),
                                    mdb_fixtures::mutant(original, seed));
    }
    return 0;
}
