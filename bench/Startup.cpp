// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first painted window: `tarvel` against a bare Qt window started the same way
// in the same run (offscreen platform, the same probe), alternating, median of the runs.
// Goal: at most 1.2 x the bare window, from the start to the window's first paint event. Also
// prints the time to the end of that first frame, where the bare window with a line of text has
// set up its fonts too (the bare window's paint event comes before any font is loaded; the
// program's window lays out its texts while it is built), the bare window with an empty text
// box, which cannot paint before the font system is set up either, and the resident peak at
// the first paint.
#include "BenchSupport.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int kRuns = 15;
constexpr double kGoal = 1.2;

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const auto dictionary = bench::defaultDictionary();
    if (!dictionary)
        return 0;
    const QString tarvel = bench::programDirectory() + QStringLiteral("/tarvel");
    const QString bare = bench::programDirectory() + QStringLiteral("/bare_qt_window");

    struct Program {
        const char* name;
        QString path;
        QStringList arguments;
        QList<double> ms, frameMs, kb;
    } programs[] = {
        {"tarvel", tarvel, {}, {}, {}, {}},
        {"bare Qt window", bare, {}, {}, {}, {}},
        {"bare Qt window with a line of text", bare, {QStringLiteral("--text")}, {}, {}, {}},
        {"bare Qt window with an empty text box", bare, {QStringLiteral("--box")}, {}, {}, {}},
    };
    // One unmeasured start of each first, so that all find their libraries in the page cache.
    for (int i = -1; i < kRuns; ++i) {
        for (Program& p : programs) {
            const bench::ProbeRun run = bench::runWithProbe(p.path, p.arguments);
            if (!run.error.isEmpty()) {
                std::printf("failed: %s\n", qPrintable(run.error));
                return 1;
            }
            if (i < 0)
                continue;
            p.ms << run.firstPaintMs;
            p.frameMs << run.paintedMs;
            p.kb << double(run.atFirstPaint.peakKb);
        }
    }
    std::printf("dictionary: %s\n", qPrintable(*dictionary));
    std::printf("start to first painted window, median of %d alternating runs:\n", kRuns);
    for (const Program& p : programs)
        std::printf("  %-38s %6.1f ms (first frame done %6.1f ms), resident peak %5.1f MB\n",
                    p.name, bench::quantile(p.ms, 0.5), bench::quantile(p.frameMs, 0.5),
                    bench::quantile(p.kb, 0.5) / 1024);
    const double ratio =
        bench::quantile(programs[0].ms, 0.5) / bench::quantile(programs[1].ms, 0.5);
    std::printf("  tarvel / bare Qt window: %.2f x (goal <= %.1f x): %.2f of the limit\n", ratio,
                kGoal, ratio / kGoal);
    std::printf("  tarvel / bare Qt window with text: %.2f x; to the end of the first frame: "
                "%.2f x\n",
                bench::quantile(programs[0].ms, 0.5) / bench::quantile(programs[2].ms, 0.5),
                bench::quantile(programs[0].frameMs, 0.5) /
                    bench::quantile(programs[2].frameMs, 0.5));
    std::printf(
        "  bare Qt window with a text box / bare Qt window: %.2f x; tarvel / bare Qt window "
        "with a text box: %.2f x\n",
        bench::quantile(programs[3].ms, 0.5) / bench::quantile(programs[1].ms, 0.5),
        bench::quantile(programs[0].ms, 0.5) / bench::quantile(programs[3].ms, 0.5));
    return 0;
}
