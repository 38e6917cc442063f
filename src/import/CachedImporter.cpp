// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/CachedImporter.h"

#include "import/ImportObserver.h"
#include "import/ReaderProcess.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/Error.h"
#include "store/FileIdentity.h"
#include "store/Locator.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace access_import {
namespace {

// The failure of an import is kept beside the copies, so that the same unchanged file is not
// imported again, and waited for again, at every start of the program.
const QString kFailedSuffix = QStringLiteral(".failed");

QString hex(const QByteArray& bytes, int chars) {
    return QString::fromLatin1(bytes.toHex().left(chars));
}

// The source's name, kept readable in the cache's file names, with only harmless characters.
QString stemOf(const QString& path) {
    QString stem = QFileInfo(path).completeBaseName().left(40);
    for (QChar& c : stem)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'_')
            c = u'_';
    return stem.isEmpty() ? QStringLiteral("dictionary") : stem;
}

// The bytes of the file's real path, every link followed; empty when it cannot be told.
QByteArray realPathOf(const QString& file) {
    char* real = ::realpath(QFile::encodeName(file).constData(), nullptr);
    if (!real)
        return {};
    const QByteArray bytes(real);
    std::free(real);
    return bytes;
}

// The name the importer reads the file by: its real path, unless that path is no text (a
// folder named in Latin-1), which a QString would turn into another file's name; then the
// absolute name it was given (a folder opened for the run, /proc/self/fd/N). Empty when
// the file does not exist.
QString sourceOf(const QString& accessFile, const QByteArray& real) {
    if (real.isEmpty())
        return {};
    const QString decoded = QFile::decodeName(real);
    if (QFile::encodeName(decoded) == real)
        return decoded;
    return QFileInfo(accessFile).absoluteFilePath();
}

[[noreturn]] void fail(const QString& source, const QString& reason) {
    throw lookup::Error(QCoreApplication::translate(
                            "access_import", "Cannot import the Access dictionary \"%1\": %2")
                            .arg(QDir::toNativeSeparators(source), reason));
}

// The tool's own sentence names the file already ("\"/x/spelling.mdb\" is damaged: ...").
[[noreturn]] void failWithToolReason(const QString& source, const QString& reason) {
    if (reason.startsWith(u'"' + source + u'"'))
        throw lookup::Error(
            QCoreApplication::translate("access_import", "Cannot import the Access dictionary: ") +
            reason);
    fail(source, reason);
}

// The last line the tool wrote about its failure, without its "tarvel-dict: " prefix.
QString toolReason(const QByteArray& stderrTail) {
    const QString text = QString::fromUtf8(stderrTail);
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].startsWith(QStringLiteral("tarvel-dict: ")))
            return lines[i].mid(13).trimmed();
    return {};
}

// What identifies the import program: a new one may read a file that an older one could not.
QString toolStamp(const QString& tool) {
    const QFileInfo info(tool);
    return QStringLiteral("%1 %2 %3")
        .arg(info.absoluteFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

// The copies hold the user's own dictionary, which may be private: the folders made for them
// and the folder of the copies are the owner's only (mode 700), whatever the umask, and so is
// each file in it (mode 600). A folder of the copies made wider before is narrowed where it is
// the user's. False when the folder cannot be made.
bool makePrivateFolder(const QString& dir) {
    const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    QStringList missing;
    for (QString at = clean; !QFileInfo(at).exists(); at = QFileInfo(at).absolutePath()) {
        if (at == QFileInfo(at).absolutePath())
            return false;
        missing.prepend(at);
    }
    for (const QString& folder : missing) {
        const QByteArray path = QFile::encodeName(folder);
        // The umask may take bits from the mode given to mkdir(), never add any.
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        ::chmod(path.constData(), 0700);
    }
    const QByteArray path = QFile::encodeName(clean);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        ::chmod(path.constData(), st.st_mode & 0700);
    return true;
}

bool makePrivateFile(const QString& file) {
    return ::chmod(QFile::encodeName(file).constData(), 0600) == 0;
}

class ObserverScope {
public:
    ObserverScope(ImportObserver* o, const QString& file) : o_(o) {
        if (o_)
            o_->importStarted(file);
    }
    ~ObserverScope() {
        if (o_)
            o_->importFinished();
    }
    void progress(int done, int total) {
        if (o_)
            o_->importProgress(done, total);
    }
    ObserverScope(const ObserverScope&) = delete;
    ObserverScope& operator=(const ObserverScope&) = delete;

private:
    ImportObserver* o_;
};

} // namespace

struct CachedImporter::State {
    Options options;
    ImportObserver* observer = nullptr;
    struct Known {
        // The state of the source without reading it: when all of it is unchanged, so is the
        // content (the change time moves on every write, even one that restores the mtime).
        std::optional<lookup::FileIdentity> stamp;
        QString cacheFile;
        // Why the import of this state of the file failed: it is not run again, at every
        // opening of a volume, until the file changes, or for a failure that is not the file's
        // own, until `retry` has passed.
        std::optional<lookup::Error> failure;
        QDeadlineTimer retry{QDeadlineTimer::Forever};
    };
    QHash<QString, Known> known; // by the source's canonical path

    // Sets `fileAtFault` when the tool ended as only the file makes it end.
    void runImport(const QString& source, const QString& output, bool& fileAtFault);

    // The message of an earlier failure of the same tool on the same state of the file.
    std::optional<QString> rememberedFailure(const QString& failedFile) const;
    void rememberFailure(const QString& failedFile, const QString& message) const;
};

std::optional<QString> CachedImporter::State::rememberedFailure(const QString& failedFile) const {
    QFile f(failedFile);
    if (!QFileInfo(failedFile).isFile() || f.size() > 64 * 1024 || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype nl = text.indexOf(u'\n');
    if (nl < 0 || text.left(nl) != toolStamp(options.tool) || nl + 1 >= text.size())
        return std::nullopt;
    return text.mid(nl + 1);
}

void CachedImporter::State::rememberFailure(const QString& failedFile,
                                            const QString& message) const {
    // Written whole under another name and renamed, so that a reader never sees half of it.
    const QString temporary = failedFile + QStringLiteral(".%1").arg(::getpid());
    QFile f(temporary);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QByteArray text = (toolStamp(options.tool) + u'\n' + message).toUtf8();
    const bool written = makePrivateFile(temporary) && f.write(text) == text.size() && f.flush();
    f.close();
    if (!written || ::rename(QFile::encodeName(temporary).constData(),
                             QFile::encodeName(failedFile).constData()) != 0)
        QFile::remove(temporary);
}

CachedImporter::CachedImporter(Options options, ImportObserver* observer)
    : state_(std::make_shared<State>()) {
    if (options.tool.isEmpty())
        options.tool = lookup::executableDirectory() + QStringLiteral("/tarvel-dict");
    if (options.cacheDir.isEmpty())
        options.cacheDir = defaultCacheDirectory();
    state_->options = std::move(options);
    state_->observer = observer;
}

CachedImporter::~CachedImporter() = default;

QString CachedImporter::defaultCacheDirectory() {
    // The one rule of every program: XDG_CACHE_HOME or HOME, absolute, HOME not the root.
    const std::optional<std::string> folder = store::Surroundings::current().cacheFolder;
    return folder ? QFile::decodeName(QByteArray::fromStdString(*folder)) : QString();
}

QString CachedImporter::cacheFileFor(const QString& accessFile) {
    // The copy is named by the real path's bytes, the same in every run and every program.
    const QByteArray real = realPathOf(accessFile);
    const QString source = sourceOf(accessFile, real);
    if (source.isEmpty())
        fail(accessFile, QCoreApplication::translate("access_import", "the file does not exist"));
    if (state_->options.cacheDir.isEmpty())
        fail(source, QCoreApplication::translate(
                         "access_import", "there is no cache folder to import it into (neither "
                                          "XDG_CACHE_HOME nor HOME is set)"));
    const std::optional<lookup::FileIdentity> stamp = lookup::FileIdentity::of(source);
    if (const auto it = state_->known.constFind(source);
        it != state_->known.cend() && it->stamp == stamp)
        return it->cacheFile;

    // The content decides, so that a copy restored with its old times is not mistaken for the
    // file it replaced; hashing is done once per state of the file in this process.
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly))
        fail(source, QCoreApplication::translate("access_import", "the file cannot be read (%1)")
                         .arg(f.errorString()));
    QCryptographicHash content(QCryptographicHash::Blake2b_256);
    if (!content.addData(&f))
        fail(source, QCoreApplication::translate("access_import", "the file cannot be read (%1)")
                         .arg(f.errorString()));

    QCryptographicHash state(QCryptographicHash::Blake2b_256);
    state.addData(real);
    state.addData(QByteArray::number(stamp ? stamp->size : -1) + '\n' +
                  QByteArray::number(stamp ? stamp->modifiedNs : 0) + '\n' + content.result());
    const QString file =
        QStringLiteral("%1/%2-%3-%4.sqlite")
            .arg(state_->options.cacheDir, stemOf(source),
                 hex(QCryptographicHash::hash(real, QCryptographicHash::Blake2b_256), 12),
                 hex(state.result(), 16));
    state_->known.insert(source, {stamp, file, std::nullopt});
    return file;
}

QString CachedImporter::operator()(const QString& accessFile) {
    const QString cache = cacheFileFor(accessFile);
    const QString source = sourceOf(accessFile, realPathOf(accessFile));
    State::Known& known = state_->known[source];
    if (known.failure && !known.retry.hasExpired())
        throw *known.failure;
    known.failure.reset();
    const QString failedFile = cache + kFailedSuffix;
    if (const std::optional<QString> reason = state_->rememberedFailure(failedFile)) {
        known.failure = lookup::Error(*reason);
        throw *known.failure;
    }
    if (QFileInfo(cache).isFile() &&
        lookup::detectStoreFormat(cache) == lookup::StoreFormat::Sqlite) {
        // A copy that an older version left readable to others is narrowed too.
        makePrivateFolder(state_->options.cacheDir);
        makePrivateFile(cache);
        return cache;
    }

    const QString dir = state_->options.cacheDir;
    if (!makePrivateFolder(dir))
        fail(source, QCoreApplication::translate("access_import",
                                                 "the cache folder \"%1\" cannot be created")
                         .arg(dir));
    // A name of this process's own: another program importing the same file at the same time
    // writes elsewhere, and whichever finishes last renames its complete copy into place.
    const QString output = cache + QStringLiteral(".%1.import").arg(::getpid());
    bool fileAtFault = false;
    try {
        state_->runImport(source, output, fileAtFault);
    } catch (const lookup::Error& e) {
        removeReaderOutputs(output);
        known.failure = e;
        known.retry = fileAtFault ? QDeadlineTimer(QDeadlineTimer::Forever)
                                  : QDeadlineTimer(state_->options.retryMs);
        if (fileAtFault)
            state_->rememberFailure(failedFile, e.message());
        throw;
    } catch (...) {
        removeReaderOutputs(output);
        throw;
    }
    if (!makePrivateFile(output) || ::rename(QFile::encodeName(output).constData(),
                                             QFile::encodeName(cache).constData()) != 0) {
        QFile::remove(output);
        fail(source,
             QCoreApplication::translate("access_import", "the copy cannot be stored as \"%1\"")
                 .arg(cache));
    }

    // A failure of an older import program is no longer true; copies of earlier states of the
    // same file are of no further use.
    QFile::remove(failedFile);
    const QFileInfo cacheInfo(cache);
    const QString prefix = cacheInfo.fileName().section(u'-', 0, -2) + u'-';
    for (const QFileInfo& old :
         QDir(dir).entryInfoList({prefix + QStringLiteral("*.sqlite"),
                                  prefix + QStringLiteral("*.sqlite") + kFailedSuffix},
                                 QDir::Files))
        if (old.fileName() != cacheInfo.fileName())
            QFile::remove(old.absoluteFilePath());
    return cache;
}

void CachedImporter::State::runImport(const QString& source, const QString& output,
                                      bool& fileAtFault) {
    if (!QFileInfo(options.tool).isExecutable())
        fail(source,
             QCoreApplication::translate("access_import", "the import program \"%1\" is missing")
                 .arg(options.tool));

    const ReaderLimits limits =
        ReaderLimits::forSource(QFileInfo(source).size(), options.timeoutMs);
    ObserverScope observe(observer, source);
    ReaderHooks hooks;
    hooks.progress = [&observe](int done, int total) { observe.progress(done, total); };
    hooks.tickMs = ImportObserver::kTickMs;
    const QString reached = reachableByReader(source);
    const ReaderEnd end =
        runReader(options.tool, readerArguments(reached, reachableByReader(output)), limits, hooks);
    if (end.kind == ReaderEnd::Kind::NotStarted)
        fail(source, QCoreApplication::translate("access_import",
                                                 "the import program \"%1\" cannot be started (%2)")
                         .arg(options.tool, end.error));
    fileAtFault = end.fileAtFault();

    switch (end.kind) {
    case ReaderEnd::Kind::Stalled:
        if (end.busy)
            fail(source, QCoreApplication::translate("access_import",
                                                     "the import made no progress for %1 s and "
                                                     "was stopped; the file is probably damaged")
                             .arg(limits.stallMs / 1000));
        fail(source, QCoreApplication::translate(
                         "access_import", "the import waited %1 s for the file without progress "
                                          "and was stopped; it is tried again later")
                         .arg(limits.stallMs / 1000));
    case ReaderEnd::Kind::TimedOut:
        fail(source, QCoreApplication::translate("access_import",
                                                 "the import did not finish within %1 s and was "
                                                 "stopped; it is tried again later")
                         .arg(limits.timeoutMs / 1000));
    case ReaderEnd::Kind::OutOfCpuTime:
        fail(source, QCoreApplication::translate("access_import",
                                                 "the import used %1 s of processor time and was "
                                                 "stopped; the file is probably damaged")
                         .arg(limits.cpuSeconds));
    case ReaderEnd::Kind::Crashed:
        if (!fileAtFault)
            fail(source, QCoreApplication::translate(
                             "access_import", "the import was ended by signal %1 (%2); it is "
                                              "tried again later")
                             .arg(end.code)
                             .arg(QString::fromLocal8Bit(::strsignal(end.code))));
        [[fallthrough]];
    case ReaderEnd::Kind::Cancelled:
        fail(source, QCoreApplication::translate(
                         "access_import", "the import stopped unexpectedly; the file is probably "
                                          "damaged"));
    case ReaderEnd::Kind::NotStarted:
    case ReaderEnd::Kind::Exited: break;
    }
    if (end.code != 0) {
        // The reading names the file as it reached it.
        const QString reason = QString(toolReason(end.stderrTail)).replace(reached, source);
        failWithToolReason(source, reason.isEmpty()
                                       ? QCoreApplication::translate(
                                             "access_import", "the import failed (exit status %1)")
                                             .arg(end.code)
                                       : reason);
    }
    if (lookup::detectStoreFormat(output) != lookup::StoreFormat::Sqlite)
        fail(source,
             QCoreApplication::translate("access_import", "the import left no usable copy"));
}

void installAccessImporter(ImportObserver* observer) {
    auto importer = std::make_shared<CachedImporter>(CachedImporter::defaultOptions(), observer);
    lookup::setAccessImporter(
        [importer](const QString& accessFile) { return (*importer)(accessFile); });
}

} // namespace access_import
