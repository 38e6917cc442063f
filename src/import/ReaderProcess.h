// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace access_import {

// An Access file is only ever read in a process of its own: libmdb trusts the file's catalogue,
// and a damaged one can send it reading outside its buffers or round in circles for ever. The
// reading process runs under limits on its processor time and memory, is stopped when it goes
// silent or takes too long, leaves no core file, and dies with its caller. The window's importer
// and `tarvel-dict import` run by itself both read through here.
struct ReaderLimits {
    qint64 timeoutMs = 0;    // the whole run
    qint64 stallMs = 0;      // without a new line on standard output
    long cpuSeconds = 0;     // processor time
    qint64 addressSpace = 0; // bytes the process may map; 0: no limit (AddressSanitizer)

    // The limits for a source of `sourceBytes`: one minute plus two seconds per MiB in all
    // (or `timeoutMs` when it is positive), 8 s of silence, 10 s of processor time plus one
    // per MiB, and 1 GiB of memory plus four times the source.
    static ReaderLimits forSource(qint64 sourceBytes, qint64 timeoutMs = 0);
};

// How a reading process ended.
struct ReaderEnd {
    enum class Kind {
        NotStarted,   // `error` says why
        Exited,       // `code` is its exit status
        Crashed,      // ended by the signal `code`
        OutOfCpuTime, // its processor time ran out (SIGXCPU, or SIGKILL past the hard limit)
        Stalled,      // silent for ReaderLimits::stallMs, and stopped
        TimedOut,     // ran past ReaderLimits::timeoutMs, and stopped
        Cancelled,    // a hook asked for it to be stopped
    };
    Kind kind = Kind::NotStarted;
    int code = 0;
    QString error;
    QByteArray stderrTail; // the last 64 KiB it wrote to standard error
    // Stalled: whether it spent most of its silence on the processor (round in circles on the
    // file) rather than waiting (for a slow or sleeping disk, a network share, a busy machine).
    bool busy = false;

    // Whether the reading itself broke down (a crash, a signal or a limit) rather than ending
    // with a status and a reason of its own; fileAtFault() tells whether the file is to blame.
    bool brokeDown() const {
        return kind == Kind::Crashed || kind == Kind::OutOfCpuTime || kind == Kind::Stalled ||
               kind == Kind::TimedOut;
    }

    // Whether the end is the file's own, so that the same file would end so again: the reading
    // refused the file (any status but 0 and kPassingFailureStatus), crashed on it (a signal of
    // a fault: SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS; libmdb aborts so when
    // a damaged catalogue makes it allocate without end), used up its processor time, or went
    // silent while busy. Not the file's: an end by the clock while the reading waited, a signal
    // sent from outside (SIGKILL of the kernel's out-of-memory killer, SIGTERM, SIGINT, SIGHUP,
    // SIGXFSZ of a file size limit ...), a failure of the output or of memory
    // (kPassingFailureStatus), a reading that did not start or was stopped by its caller.
    bool fileAtFault() const;
};

// The status by which the reading process says that it failed for a reason that is not the
// file's: its output could not be written (a full disk or cache, a quota, a read-only folder) or
// memory ran out. The same file may well be read once the cause is gone (sysexits' EX_TEMPFAIL).
inline constexpr int kPassingFailureStatus = 75;

struct ReaderHooks {
    // Each line of standard output, without its line end; false stops the process.
    std::function<bool(const QByteArray& line)> line;
    // Standard error as it comes; false stops the process.
    std::function<bool(const QByteArray& bytes)> errors;
    // Called at least every `tickMs` while the process runs, with the progress it reported
    // ("[done/total] ..." lines): `total` is 0 until the volumes are counted.
    std::function<void(int done, int total)> progress;
    int tickMs = 100;
};

// Runs `program` with `args` under `limits` and waits for it, handing its output to `hooks`.
ReaderEnd runReader(const QString& program, const QStringList& args, const ReaderLimits& limits,
                    const ReaderHooks& hooks = {});

// `path` as the reading process reaches it: a folder this process opened for a name that is
// no UTF-8 (/proc/self/fd/N) is named through this process (/proc/PID/fd/N), which the
// reading, run while this one waits, can follow.
QString reachableByReader(const QString& path);

// The arguments that make `tool` (tarvel-dict) read `source` into the new store `output` in
// the process it runs in. `shownAs` is the output's name in its messages (default: `output`).
QStringList readerArguments(const QString& source, const QString& output,
                            const QString& shownAs = {});
// The option that marks such a run: its caller has made the output's name and guards it.
inline constexpr const char* kReaderOption = "--reader";

// Removes what a reading into `output` may leave when it is stopped by force: the output and
// the temporary files of the store writer beside it (OUTPUT.<random>.part).
void removeReaderOutputs(const QString& output);

} // namespace access_import
