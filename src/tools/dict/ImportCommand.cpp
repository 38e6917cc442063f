// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportCommand.h"

#include "AccessFile.h"
#include "DictCommands.h"
#include "StoreWriter.h"
#include "VolumeImport.h"
#include "import/Sanitizer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include <sys/resource.h>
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
// stopping a run that takes too long, or a crash inside libmdb on a damaged file.
char gTemporaryFile[4096];

extern "C" void removeTemporaryAndDie(int sig) {
    if (gTemporaryFile[0])
        ::unlink(gTemporaryFile);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void guardTemporaryFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof gTemporaryFile)
        return;
    std::memcpy(gTemporaryFile, name.constData(), size_t(name.size()) + 1);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGXCPU})
        std::signal(sig, removeTemporaryAndDie);
}

void releaseTemporaryFile() {
    gTemporaryFile[0] = '\0';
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

} // namespace

int runImport(const QStringList& args) {
    Arguments a;
    try {
        a = parse(args);
    } catch (const UsageError& e) {
        std::cerr << "tarvel-dict: " << e.what() << '\n' << kUsage;
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    capMemory();
    // libmdb's own options would change what it reads ("no_memo" skips every memo).
    ::unsetenv("MDBOPTS");

    const QString source = QFileInfo(a.source).absoluteFilePath();
    const QString target = QFileInfo(a.target).absoluteFilePath();
    StoreWriter::checkTarget(target, {source});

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

    StoreWriter writer(target, {source});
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
              << " rows, into " << target.toStdString() << " in "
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

} // namespace dict
