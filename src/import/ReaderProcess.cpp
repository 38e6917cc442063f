// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ReaderProcess.h"

#include "import/Sanitizer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace access_import {
namespace {

constexpr qsizetype kStderrKept = 64 * 1024;
constexpr qint64 kMiB = 1024 * 1024;
// The tool reports after opening the file and after each volume; a sound file never keeps it
// silent for long, a damaged catalogue can keep libmdb busy for ever. A damaged file is to fail
// within ten seconds, the check's own delay included.
constexpr qint64 kStallMs = 8000;
// The processor time the reading may use: a damaged file that sends libmdb round in circles is
// stopped by it even when the clock of the caller does not get to run.
constexpr long kCpuSeconds = 10;
constexpr long kCpuSecondsPerMiB = 1;
// The address space it may map: enough for the largest volume of a sound file several times
// over; a damaged catalogue that allocates without end fails within seconds.
constexpr qint64 kAddressSpace = qint64(1) << 30;
constexpr qint64 kAddressSpacePerByte = 4;

// The processor time the process `pid` has used so far, in ms; nothing when it cannot be told.
std::optional<qint64> processorMs(qint64 pid) {
    clockid_t clock{};
    timespec used{};
    if (pid <= 0 || ::clock_getcpuclockid(pid_t(pid), &clock) != 0 ||
        ::clock_gettime(clock, &used) != 0)
        return std::nullopt;
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

} // namespace

bool ReaderEnd::fileAtFault() const {
    switch (kind) {
    case Kind::Exited: return code != 0 && code != kPassingFailureStatus;
    case Kind::Crashed:
        return code == SIGSEGV || code == SIGBUS || code == SIGILL || code == SIGFPE ||
               code == SIGABRT || code == SIGTRAP || code == SIGSYS;
    case Kind::OutOfCpuTime: return true;
    case Kind::Stalled: return busy;
    case Kind::TimedOut:
    case Kind::NotStarted:
    case Kind::Cancelled: return false;
    }
    return false;
}

ReaderLimits ReaderLimits::forSource(qint64 sourceBytes, qint64 timeoutMs) {
    ReaderLimits l;
    l.timeoutMs = timeoutMs > 0 ? timeoutMs : 60000 + 2000 * (sourceBytes / kMiB);
    l.stallMs = std::min(kStallMs, l.timeoutMs);
    l.cpuSeconds = std::min(long(l.timeoutMs / 1000 + 1),
                            kCpuSeconds + kCpuSecondsPerMiB * long(sourceBytes / kMiB));
    l.addressSpace = kAddressSanitizer ? 0 : kAddressSpace + kAddressSpacePerByte * sourceBytes;
    return l;
}

QStringList readerArguments(const QString& source, const QString& output, const QString& shownAs) {
    QString option = QString::fromLatin1(kReaderOption);
    if (!shownAs.isEmpty())
        option += u'=' + shownAs;
    return {QStringLiteral("import"), option, source, output};
}

QString reachableByReader(const QString& path) {
    static const QString own = QStringLiteral("/proc/self/");
    if (!path.startsWith(own))
        return path;
    return QStringLiteral("/proc/%1/").arg(::getpid()) + path.mid(own.size());
}

void removeReaderOutputs(const QString& output) {
    QFile::remove(output);
    const QFileInfo info(output);
    for (const QFileInfo& part : QDir(info.path())
                                     .entryInfoList({info.fileName() + QStringLiteral(".*.part")},
                                                    QDir::Files | QDir::Hidden))
        QFile::remove(part.absoluteFilePath());
}

ReaderEnd runReader(const QString& program, const QStringList& args, const ReaderLimits& limits,
                    const ReaderHooks& hooks) {
    ReaderEnd end;
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    // libmdb's own options would change what it reads ("no_memo" skips every memo).
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("MDBOPTS"));
    p.setProcessEnvironment(env);
    const rlim_t cpuSeconds = rlim_t(limits.cpuSeconds);
    const rlim_t addressSpace = rlim_t(limits.addressSpace);
    p.setChildProcessModifier([cpuSeconds, addressSpace] {
        // A run that loops is stopped by its processor time as well as by the clock below, one
        // that allocates without end by its address space; a crash leaves no core file behind.
        const rlimit cpu{cpuSeconds, cpuSeconds + 5};
        ::setrlimit(RLIMIT_CPU, &cpu);
        if (addressSpace > 0) {
            const rlimit as{addressSpace, addressSpace};
            ::setrlimit(RLIMIT_AS, &as);
        }
        const rlimit core{0, 0};
        ::setrlimit(RLIMIT_CORE, &core);
#ifdef __linux__
        // A caller that dies (an interrupted tool, a window closed by force) takes the reading
        // with it, which then removes its temporary file.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
    });

    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted()) {
        end.error = p.errorString();
        return end;
    }

    static const QRegularExpression progressLine(QStringLiteral("^\\[(\\d+)/(\\d+)\\]"));
    QByteArray out;
    int done = 0;
    int total = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 lastLineMs = 0;
    // The processor time used by the last line: what the reading did while silent.
    std::optional<qint64> lastLineCpuMs = processorMs(p.processId());
    bool cancelled = false;
    const auto stop = [&p] {
        p.kill();
        p.waitForFinished();
    };
    for (;;) {
        const bool finished = p.waitForFinished(hooks.tickMs) || p.state() == QProcess::NotRunning;
        out += p.readAllStandardOutput();
        const QByteArray err = p.readAllStandardError();
        end.stderrTail += err;
        if (end.stderrTail.size() > kStderrKept)
            end.stderrTail = end.stderrTail.right(kStderrKept);
        if (!err.isEmpty() && hooks.errors && !hooks.errors(err))
            cancelled = true;
        for (qsizetype nl; !cancelled && (nl = out.indexOf('\n')) >= 0; out.remove(0, nl + 1)) {
            if (lastLineMs != clock.elapsed()) {
                lastLineMs = clock.elapsed();
                lastLineCpuMs = processorMs(p.processId());
            }
            const QByteArray line = out.left(nl);
            const auto m = progressLine.match(QString::fromUtf8(line));
            if (m.hasMatch()) {
                done = m.captured(1).toInt();
                total = m.captured(2).toInt();
            }
            if (hooks.line && !hooks.line(line))
                cancelled = true;
        }
        if (finished && !cancelled && !out.isEmpty() && hooks.line && !hooks.line(out))
            cancelled = true;
        if (cancelled) {
            stop();
            end.kind = ReaderEnd::Kind::Cancelled;
            return end;
        }
        if (finished)
            break;
        if (hooks.progress)
            hooks.progress(done, total);
        const bool stalled = clock.elapsed() - lastLineMs > limits.stallMs;
        if (stalled || clock.elapsed() > limits.timeoutMs) {
            // Busy for at least a quarter of its silence: a reading that waits uses next to none.
            const std::optional<qint64> cpuMs = processorMs(p.processId());
            end.busy = cpuMs && lastLineCpuMs && *cpuMs - *lastLineCpuMs >= limits.stallMs / 4;
            stop();
            end.kind = stalled ? ReaderEnd::Kind::Stalled : ReaderEnd::Kind::TimedOut;
            return end;
        }
    }
    if (hooks.progress)
        hooks.progress(done, total);

    if (p.exitStatus() == QProcess::CrashExit) {
        // The exit code of a crashed process is the signal that ended it. Past the soft limit
        // of processor time the kernel sends SIGXCPU, past the hard one SIGKILL.
        end.code = p.exitCode();
        end.kind = end.code == SIGXCPU ? ReaderEnd::Kind::OutOfCpuTime : ReaderEnd::Kind::Crashed;
        return end;
    }
    end.kind = ReaderEnd::Kind::Exited;
    end.code = p.exitCode();
    return end;
}

} // namespace access_import
