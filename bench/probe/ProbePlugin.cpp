// SPDX-License-Identifier: GPL-3.0-or-later
// A Qt generic plugin that the benchmarks load into the program under test (and into the bare
// reference window) through QT_QPA_GENERIC_PLUGINS, so that both are measured the same way and
// the program carries no measuring code of its own.
//
// When the first window has been painted, it prints "first-paint-ns <CLOCK_MONOTONIC ns>" (its
// paint event arrived), "painted-ns <ns>" (the whole frame is painted, every control's text
// laid out in its font) and the memory figures "peak-kb", "anon-kb" and "file-kb". When
// TARVEL_PROBE_WORDS names a file of words (one a line), it then types them into the focused widget
// key by key, each key press followed by the repaint it causes, and prints "key-ns <ns> <widgets
// painted>" for every key and the memory figures once more at the end (TARVEL_PROBE_SETTLE_MS
// milliseconds after the last key, when that is set). Then it ends the process at once.
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

// A figure of /proc/self/status in kB, -1 when it cannot be read.
long statusKb(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The peak resident size, then the present resident size split into private memory and pages
// of mapped files (mostly the code of shared libraries).
void printMemory() {
    std::printf("peak-kb %ld\nanon-kb %ld\nfile-kb %ld\n", statusKb("VmHWM"), statusKb("RssAnon"),
                statusKb("RssFile"));
}

void press(QWidget* target, Qt::Key key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &down);
    // Deliver the update request that the key caused: the window paints and flushes now.
    QCoreApplication::sendPostedEvents();
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &up);
}

class Probe : public QObject {
public:
    Probe() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints_;
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            painted_ = true;
            const long long at = monotonicNs();
            // The window's paint event comes first; the rest of it is painted and flushed
            // before the next event is taken.
            QTimer::singleShot(0, this, [this, at] { afterFirstPaint(at); });
        }
        return false;
    }

private:
    void afterFirstPaint(long long at) {
        std::printf("first-paint-ns %lld\n", at);
        // The whole first frame, every control with its text, has been painted by now.
        std::printf("painted-ns %lld\n", monotonicNs());
        printMemory();
        const QByteArray words = qgetenv("TARVEL_PROBE_WORDS");
        if (!words.isEmpty())
            type(QString::fromLocal8Bit(words));
        std::fflush(stdout);
        std::_Exit(0);
    }

    void type(const QString& file) {
        QFile f(file);
        QWidget* box = QApplication::focusWidget();
        if (!box || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::printf("error no focused widget or no word file\n");
            return;
        }
        QTextStream in(&f);
        QString word;
        while (in.readLineInto(&word)) {
            for (const QChar c : word) {
                const long long start = monotonicNs();
                const int paintsBefore = paints_;
                press(box, Qt::Key(c.toUpper().unicode()), QString(c));
                std::printf("key-ns %lld %d\n", monotonicNs() - start, paints_ - paintsBefore);
            }
            press(box, Qt::Key_Return, QStringLiteral("\r"));
        }
        settle();
        printMemory();
    }

    // With TARVEL_PROBE_SETTLE_MS, the program runs on that long after the last key, so that
    // what it does in the background (loading, reading ahead) is done when memory is measured.
    static void settle() {
        const int ms = qEnvironmentVariableIntValue("TARVEL_PROBE_SETTLE_MS");
        if (ms <= 0)
            return;
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    bool painted_ = false;
    int paints_ = 0;
};

} // namespace

class ProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
public:
    QObject* create(const QString&, const QString&) override { return new Probe; }
};

#include "ProbePlugin.moc"
