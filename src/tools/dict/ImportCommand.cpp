// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportCommand.h"

#include "cli/PathArguments.h"
#include "text/Utf8.h"

#include "AccessFile.h"
#include "DictCommands.h"
#include "StoreWriter.h"
#include "VolumeImport.h"
#include "import/ReaderProcess.h"
#include "import/Sanitizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include <limits.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dict {
namespace {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Arguments {
    QString source;
    QString target;
    std::optional<int> codePage;
    StoreWriter::Overwrite overwrite = StoreWriter::Overwrite::Dictionary; // --force: AnyFile
    // Run as the reading process of a guarded import (ReaderProcess.h): the caller has made
    // the output's name and checked what it replaces; `shownAs` names the output in messages.
    bool reader = false;
    QString shownAs;
};

Arguments parse(const QStringList& args) {
    Arguments a;
    QStringList operands;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString value;
        if (args[i] == QStringLiteral("--codepage")) {
            if (++i >= args.size())
                throw UsageError("--codepage needs a number");
            value = args[i];
        } else if (args[i].startsWith(QStringLiteral("--codepage="))) {
            value = args[i].mid(11);
        } else if (args[i] == QStringLiteral("--force")) {
            a.overwrite = StoreWriter::Overwrite::AnyFile;
            continue;
        } else if (args[i] == QLatin1String(access_import::kReaderOption) ||
                   args[i].startsWith(QLatin1String(access_import::kReaderOption) + u'=')) {
            a.reader = true;
            a.shownAs = args[i].section(u'=', 1);
            continue;
        } else if (args[i].startsWith(QStringLiteral("--")) && args[i] != QStringLiteral("--")) {
            throw UsageError("unknown option " + args[i].toStdString());
        } else {
            operands << args[i];
            continue;
        }
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok || n <= 0)
            throw UsageError("--codepage needs a number, not \"" + value.toStdString() + "\"");
        a.codePage = n;
    }
    operands.removeAll(QStringLiteral("--"));
    if (operands.size() != 2)
        throw UsageError("import needs FILE.mdb and OUT.sqlite");
    a.source = operands[0];
    a.target = operands[1];
    return a;
}

// The temporary store must not outlive a run that ends by a signal: an interrupt, the caller
// stopping a run that takes too long, a reader of the progress that went away, or a crash
// inside libmdb on a damaged file.
void guardTemporaryFile(const QString& path) {
    StoreWriter::guardFile(path);
}

void releaseTemporaryFile() {
    StoreWriter::releaseGuard();
}

// A damaged catalogue can send libmdb into a loop that allocates without end; a cap on the
// heap turns that into a failed allocation within seconds instead of a machine out of memory.
void capMemory() {
    if (access_import::kAddressSanitizer)
        return;
    constexpr rlim_t kCap = rlim_t(2) << 30;
    rlimit limit{};
    if (::getrlimit(RLIMIT_DATA, &limit) == 0 &&
        (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kCap)) {
        limit.rlim_cur = kCap;
        ::setrlimit(RLIMIT_DATA, &limit);
    }
}

const char* formatName(AccessFile::Format f) {
    switch (f) {
    case AccessFile::Format::Jet3: return "Jet 3";
    case AccessFile::Format::Jet4: return "Jet 4";
    case AccessFile::Format::Ace: return "ACE";
    }
    return "";
}

// The reading itself, in the process that the guard below (or the window's importer) runs.
int readAccessFile(const Arguments& a) {
    QElapsedTimer clock;
    clock.start();
    capMemory();
    // libmdb's own options would change what it reads ("no_memo" skips every memo).
    ::unsetenv("MDBOPTS");

    const QString source = QFileInfo(a.source).absoluteFilePath();
    const QString target = QFileInfo(a.target).absoluteFilePath();
    const QString shownAs = a.shownAs.isEmpty() ? target : a.shownAs;
    StoreWriter::checkTarget(target, {source}, StoreWriter::Overwrite::AnyFile);

    AccessFile file(source, AccessFile::Options{a.codePage, AccessFile::kDefaultValueLimit});
    std::cout << "Reading " << source.toStdString() << " (" << formatName(file.format());
    if (file.format() == AccessFile::Format::Jet3) {
        std::cout << ", text in code page " << file.codePage();
        if (a.codePage)
            std::cout << " as asked";
        else if (file.codePage() == file.headerCodePage())
            std::cout << " as its header says";
        else
            std::cout << ", since its header names code page " << file.headerCodePage()
                      << ", which this program cannot read";
    } else if (a.codePage) {
        std::cout << ", whose text is Unicode: --codepage does not apply";
    }
    std::cout << ")\n" << std::flush;

    StoreWriter writer(target, {source}, StoreWriter::Overwrite::AnyFile);
    guardTemporaryFile(writer.temporaryFile());
    volume_import::Report report;
    try {
        report = volume_import::copyVolumes(
            file, writer,
            [](std::size_t done, std::size_t total, const volume_import::VolumeReport& v) {
                std::cout << '[' << done << '/' << total << "] " << v.volume.toStdString();
                if (v.problem.isEmpty())
                    std::cout << ": " << v.rows << " rows\n";
                else
                    std::cout << ": " << v.problem.toStdString() << "; opening it will fail\n";
                std::cout << std::flush;
            });
    } catch (const volume_import::NoVolumes& e) {
        throw std::runtime_error("\"" + source.toStdString() + "\" " + e.what());
    }
    // Progress that could not be written is lost output: the run fails before it replaces
    // anything, as it would on any other failure.
    if (!std::cout.flush())
        throw std::runtime_error(std::string("cannot write the progress to standard output") +
                                 (errno ? std::string(" (") + std::strerror(errno) + ")" : ""));
    writer.commit();
    releaseTemporaryFile();

    std::cout << "Imported " << report.volumes.size() << " volumes, " << report.rows()
              << " rows, into " << shownAs.toStdString() << " in "
              << QString::number(double(clock.elapsed()) / 1000.0, 'f', 1).toStdString() << " s\n";
    for (const volume_import::VolumeReport& v : report.volumes) {
        std::cout << "  " << v.volume.toStdString();
        if (v.table != v.volume)
            std::cout << " (table \"" << v.table.toStdString() << "\")";
        if (v.problem.isEmpty())
            std::cout << '\t' << v.rows << '\n';
        else
            std::cout << "\tnot copied: " << v.problem.toStdString() << '\n';
    }
    if (!report.missing.isEmpty())
        std::cout << "Not in the file, so opening them will fail: "
                  << report.missing.join(QStringLiteral(", ")).toStdString() << '\n';
    return 0;
}

std::string text(const QString& s) {
    return s.toStdString();
}

// Why the reading broke down, for the line before the verdict.
QString breakdown(const access_import::ReaderEnd& end, const access_import::ReaderLimits& limits) {
    using Kind = access_import::ReaderEnd::Kind;
    switch (end.kind) {
    case Kind::Stalled:
        return QCoreApplication::translate("tarvel-dict",
                                           "the reading made no progress for %1 s and was stopped")
            .arg(limits.stallMs / 1000);
    case Kind::TimedOut:
        return QCoreApplication::translate("tarvel-dict",
                                           "the reading did not finish within %1 s and was stopped")
            .arg(limits.timeoutMs / 1000);
    case Kind::OutOfCpuTime:
        return QCoreApplication::translate(
                   "tarvel-dict", "the reading used %1 s of processor time and was stopped")
            .arg(limits.cpuSeconds);
    case Kind::Crashed:
        return QCoreApplication::translate("tarvel-dict", "the reading was ended by signal %1 (%2)")
            .arg(end.code)
            .arg(QString::fromLocal8Bit(::strsignal(end.code)));
    default:
        return QCoreApplication::translate("tarvel-dict", "the reading ended with status %1")
            .arg(end.code);
    }
}

// `tarvel-dict import` run by a user: the reading goes to a process of its own under the
// window's limits, so that a damaged file that crashes libmdb or sends it round in circles
// ends in a message, with nothing left behind, rather than in a crash or a wait without end.
// The reading writes a complete store under a name made here, which replaces OUT only once it
// has succeeded and its progress has all been written.
int importGuarded(const Arguments& a) {
    const QString source = QFileInfo(a.source).absoluteFilePath();
    const QString target = QFileInfo(a.target).absoluteFilePath();
    try {
        StoreWriter::checkTarget(target, {source}, a.overwrite);
    } catch (const StoreWriter::NotADictionary& e) {
        std::cerr << "tarvel-dict import: "
                  << text(QCoreApplication::translate(
                              "tarvel-dict",
                              "\"%1\" exists and is not a dictionary file, so it is not "
                              "replaced; import takes FILE.mdb OUT.sqlite, the output last "
                              "(--force replaces any file)")
                              .arg(e.file))
                  << '\n';
        return 2;
    }

    QByteArray name = QFile::encodeName(target) + ".XXXXXX.part";
    if (name.size() >= PATH_MAX)
        throw std::runtime_error("cannot create a file beside \"" + text(target) +
                                 "\": the name is too long");
    const int fd = StoreWriter::createGuardedFile(name);
    if (fd < 0)
        throw std::runtime_error("cannot create a file beside \"" + text(target) +
                                 "\": " + std::strerror(errno));
    ::close(fd);
    const QString part = QFile::decodeName(name);

    // The reading runs in a process of its own, which reaches a folder this one opened for a
    // name that is no UTF-8 through this one.
    QStringList args = access_import::readerArguments(cli::forChildProcess(source),
                                                      cli::forChildProcess(part), target);
    if (a.codePage)
        args << QStringLiteral("--codepage") << QString::number(*a.codePage);
    const access_import::ReaderLimits limits =
        access_import::ReaderLimits::forSource(QFileInfo(source).size());
    access_import::ReaderHooks hooks;
    int outputError = 0;
    hooks.line = [&outputError](const QByteArray& given) {
        // The reading names the file as it reached it.
        const QByteArray line =
            utf8::valid(std::string_view(given.constData(), std::size_t(given.size())))
                ? cli::shownPaths(QString::fromUtf8(given)).toUtf8()
                : given;
        std::cout.write(line.constData(), line.size()) << '\n' << std::flush;
        if (!std::cout)
            outputError = errno;
        return bool(std::cout);
    };
    hooks.errors = [](const QByteArray& bytes) {
        std::cerr.write(bytes.constData(), bytes.size()).flush();
        return true;
    };
    const access_import::ReaderEnd end =
        access_import::runReader(QCoreApplication::applicationFilePath(), args, limits, hooks);

    const auto failed = [&part] {
        access_import::removeReaderOutputs(part);
        releaseTemporaryFile();
    };
    using Kind = access_import::ReaderEnd::Kind;
    if (end.kind == Kind::NotStarted) {
        failed();
        throw std::runtime_error("cannot start the reading of \"" + text(source) +
                                 "\": " + text(end.error));
    }
    if (end.kind == Kind::Cancelled) {
        failed();
        throw std::runtime_error(
            std::string("cannot write the progress to standard output") +
            (outputError ? std::string(" (") + std::strerror(outputError) + ")" : ""));
    }
    // The reading says why it failed itself, with status 2 (or the status of a failure that is
    // not the file's, which is 2 here); any other end is its breakdown.
    if (end.brokeDown() || (end.kind == Kind::Exited && end.code != 0 && end.code != 2 &&
                            end.code != access_import::kPassingFailureStatus)) {
        failed();
        std::cerr << "tarvel-dict: " << text(breakdown(end, limits)) << '\n'
                  << "tarvel-dict: "
                  << text(end.fileAtFault()
                              ? QCoreApplication::translate("tarvel-dict",
                                                            "damaged or unreadable Access file: %1")
                                    .arg(source)
                              : QCoreApplication::translate(
                                    "tarvel-dict", "the reading of %1 was stopped before its end "
                                                   "by a cause that need not be the file's; try "
                                                   "again")
                                    .arg(source))
                  << '\n';
        return 2;
    }
    if (end.code != 0) {
        failed();
        return 2;
    }
    // The reading may have taken a while: what stands at OUT now is what is replaced.
    try {
        StoreWriter::checkTarget(target, {source}, a.overwrite);
    } catch (...) {
        failed();
        throw;
    }
    if (::rename(name.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        failed();
        throw std::runtime_error("cannot rename \"" + text(part) + "\" to \"" + text(target) +
                                 "\": " + std::strerror(error));
    }
    releaseTemporaryFile();
    return 0;
}

} // namespace

int runImport(const QStringList& args) {
    Arguments a;
    try {
        a = parse(args);
    } catch (const UsageError& e) {
        std::cerr << "tarvel-dict: " << e.what() << '\n' << kUsage;
        return 2;
    }
    if (!a.reader)
        return importGuarded(a);
    // A failure that is not the file's (the output cannot be written, memory ran out) is told by
    // a status of its own, so that the caller does not take it for the file's.
    try {
        return readAccessFile(a);
    } catch (const StoreWriter::WriteFailure& e) {
        std::cerr << "tarvel-dict: " << e.what() << '\n';
    } catch (const std::bad_alloc&) {
        std::cerr << "tarvel-dict: not enough memory to go on\n";
    }
    return access_import::kPassingFailureStatus;
}

} // namespace dict
