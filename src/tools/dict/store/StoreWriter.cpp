// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreWriter.h"

#include "store/ChooseVolume.h"
#include "lookup/Collation.h"
#include "lexicon/FormIndexFormat.h"
#include "lexicon/HeadwordIndex.h"
#include "store/StoreSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file that a signal ending the program removes. A signal handler may only touch
// plain memory and call async-signal-safe functions, hence a fixed buffer and unlink().
char interruptedTemp[PATH_MAX];
volatile sig_atomic_t interruptedTempSet = 0;

extern "C" void removeTempAndDie(int signal) {
    if (interruptedTempSet)
        ::unlink(interruptedTemp);
    // The signal then ends the program as it would have without the handler: the parent sees
    // it, and a crash still leaves its core where the system keeps one.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
}

#if defined(__SANITIZE_ADDRESS__)
#define TARVEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEL_ADDRESS_SANITIZER 1
#endif
#endif

// Every signal whose default ends the program: those that stop it from outside (a terminal
// that closed, a pipe whose reader went away, `| head`, a timer, a user's own signals, a file
// size limit, kill) and the crashes, whose handler runs on a stack of its own, so that an
// overflow of the program's stack still removes the file. The sanitizers' builds leave the
// crashes to the sanitizer, which reports them.
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
    SIGXFSZ, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGABRT, SIGSYS,
#if !defined(TARVEL_ADDRESS_SANITIZER)
    SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,
#endif
};

void guardTemp() {
    static const bool installed = [] {
#if !defined(TARVEL_ADDRESS_SANITIZER)
        // The sanitizer keeps a stack of its own for the crashes it reports.
        static char alternateStack[64 * 1024];
        stack_t stack{};
        stack.ss_sp = alternateStack;
        stack.ss_size = sizeof alternateStack;
        ::sigaltstack(&stack, nullptr);
#endif
        auto guard = [](int s) {
            struct sigaction action {};
            action.sa_handler = removeTempAndDie;
            action.sa_flags = SA_ONSTACK;
            // One handler at a time: a second signal waits until the first has ended the run.
            ::sigfillset(&action.sa_mask);
            struct sigaction before {};
            ::sigaction(s, nullptr, &before);
            // Only a signal that would end the program is taken: one ignored when the program
            // started stays ignored (`nohup` asked for SIGHUP to be, a shell for SIGINT in a
            // background job), and one that a handler of the process's own takes (a test
            // harness's timer, say) stays that handler's.
            if (before.sa_handler == SIG_DFL && !(before.sa_flags & SA_SIGINFO))
                ::sigaction(s, &action, nullptr);
        };
        for (const int s : kEndingSignals)
            guard(s);
        for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
            guard(s);
        // A signal blocked by whoever started the program would still end it once unblocked,
        // past the handler's reach no longer: the build takes them as they come.
        sigset_t ending;
        ::sigemptyset(&ending);
        for (const int s : kEndingSignals)
            ::sigaddset(&ending, s);
        ::sigprocmask(SIG_UNBLOCK, &ending, nullptr);
        return true;
    }();
    (void)installed;
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}

// Makes the file of the template in interruptedTemp (mkstemps(), which fills in the name in
// place) with the ending signals held back until the handler knows it: none can come between
// the file's making and its guarding. Returns the descriptor, or -1 with errno set.
int makeGuardedTemp() {
    guardTemp();
    sigset_t ending;
    sigset_t before;
    ::sigemptyset(&ending);
    for (const int s : kEndingSignals)
        ::sigaddset(&ending, s);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
        ::sigaddset(&ending, s);
    ::sigprocmask(SIG_BLOCK, &ending, &before);
    interruptedTempSet = 0;
    const int fd = ::mkstemps(interruptedTemp, 5);
    const int error = errno;
    if (fd >= 0)
        interruptedTempSet = 1;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return fd;
}

void unguardTemp() {
    interruptedTempSet = 0;
}

QString quoteIdentifier(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

void bindText(sqlite3_stmt* st, int index, const std::optional<QString>& value) {
    if (!value) {
        sqlite3_bind_null(st, index);
        return;
    }
    const QByteArray utf8 = value->toUtf8();
    sqlite3_bind_text(st, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// The look-up key of a headword; NULL for a null one.
void bindKey(sqlite3_stmt* st, int index, const std::optional<QString>& headword) {
    if (!headword) {
        sqlite3_bind_null(st, index);
        return;
    }
    // An empty key is a blob of no bytes, not NULL: the pointer must not be null.
    static const char none = 0;
    const QByteArray key = collation::storedKey(*headword);
    sqlite3_bind_blob(st, index, key.isEmpty() ? &none : key.constData(),
                      static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

} // namespace

bool StoreWriter::guardFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= qsizetype(sizeof interruptedTemp))
        return false;
    guardTemp();
    interruptedTempSet = 0;
    std::memcpy(interruptedTemp, name.constData(), size_t(name.size()) + 1);
    interruptedTempSet = 1;
    return true;
}

int StoreWriter::createGuardedFile(QByteArray& name) {
    if (name.size() >= qsizetype(sizeof interruptedTemp) || !name.endsWith("XXXXXX.part")) {
        errno = ENAMETOOLONG;
        return -1;
    }
    interruptedTempSet = 0;
    std::memcpy(interruptedTemp, name.constData(), size_t(name.size()) + 1);
    const int fd = makeGuardedTemp();
    if (fd >= 0)
        name = QByteArray(interruptedTemp);
    return fd;
}

void StoreWriter::releaseGuard() {
    unguardTemp();
}

bool StoreWriter::isDictionaryFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3", 16))
        return false;
    file.close();
    // Read as unchanging: neither a journal nor the "-shm" of a WAL-mode file is made beside it.
    sqlite3* db = nullptr;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> owner(nullptr, sqlite3_close);
    const int rc =
        store_sql::openReadOnly(QFile::encodeName(path).toStdString(), "mode=ro&immutable=1", &db);
    owner.reset(db);
    if (rc != SQLITE_OK || store_sql::guardConnection(db, 0) != SQLITE_OK)
        return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, store_sql::kHasVolume, -1, &st, nullptr) != SQLITE_OK)
        return false;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(st, sqlite3_finalize);
    for (const std::string_view volume : kVolumeNames) {
        sqlite3_bind_text(st, 1, volume.data(), int(volume.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW)
            return true;
        sqlite3_reset(st);
    }
    return false;
}

void StoreWriter::checkTarget(const QString& target, const QStringList& inputs,
                              Overwrite overwrite) {
    const QString out = QFileInfo(target).absoluteFilePath();
    struct stat outStat {};
    const bool outExists = ::stat(QFile::encodeName(out).constData(), &outStat) == 0;
    if (outExists && !S_ISREG(outStat.st_mode))
        throw std::runtime_error("the output \"" + out.toStdString() + "\" is " +
                                 kindOf(outStat.st_mode) +
                                 ", not a regular file; only a file is ever replaced");
    for (const QString& input : inputs) {
        const QString in = QFileInfo(input).absoluteFilePath();
        struct stat inStat {};
        const bool same = outExists ? ::stat(QFile::encodeName(in).constData(), &inStat) == 0 &&
                                          inStat.st_dev == outStat.st_dev &&
                                          inStat.st_ino == outStat.st_ino
                                    : QDir::cleanPath(in) == QDir::cleanPath(out);
        if (same)
            throw std::runtime_error("the output \"" + out.toStdString() +
                                     "\" would overwrite the input \"" + in.toStdString() +
                                     "\", which is never written");
    }
    // An empty file holds nothing to lose; anything else that no run of this program could
    // have written is most likely an input named where the output belongs.
    if (outExists && overwrite == Overwrite::Dictionary && outStat.st_size > 0 &&
        !isDictionaryFile(out))
        throw NotADictionary(out);
}

StoreWriter::NotADictionary::NotADictionary(const QString& path)
    : std::runtime_error("\"" + path.toStdString() +
                         "\" exists and is not a dictionary file, so it is not replaced"),
      file(path) {}

StoreWriter::StoreWriter(const QString& target, const QStringList& inputs, Overwrite overwrite)
    : target_(QFileInfo(target).absoluteFilePath()), inputs_(inputs), overwrite_(overwrite) {
    checkTarget(target_, inputs_, overwrite_);
    QByteArray name = QFile::encodeName(target_) + ".XXXXXX.part";
    // The signal handler is armed before the file exists, so that no moment is left in which
    // an interrupt would leave it behind: mkstemps() fills in the name in place.
    if (name.size() >= qsizetype(sizeof interruptedTemp))
        throw WriteFailure("cannot create a file beside \"" + target_.toStdString() +
                           "\": the name is too long");
    interruptedTempSet = 0;
    std::memcpy(interruptedTemp, name.constData(), size_t(name.size()) + 1);
    int fd = makeGuardedTemp();
    if (fd < 0) {
        const int error = errno;
        throw WriteFailure("cannot create a file beside \"" + target_.toStdString() +
                           "\": " + std::strerror(error));
    }
    temp_ = QFile::decodeName(interruptedTemp);
    // mkstemps() makes the file readable by its owner only; the store is made as any new file
    // would be.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    struct stat made {};
    ::fstat(fd, &made);
    try {
        const int rc = sqlite3_open_v2(QFile::encodeName(temp_).constData(), &db_,
                                       SQLITE_OPEN_READWRITE, nullptr);
        // SQLite opens by name: it must be the file made above, not one put in its place.
        struct stat opened {};
        if (rc == SQLITE_OK && (::stat(QFile::encodeName(temp_).constData(), &opened) != 0 ||
                                opened.st_dev != made.st_dev || opened.st_ino != made.st_ino))
            throw std::runtime_error("the file \"" + temp_.toStdString() +
                                     "\" was replaced while it was being created");
        ::close(fd);
        fd = -1;
        if (rc != SQLITE_OK)
            throw WriteFailure("cannot create \"" + temp_.toStdString() +
                               "\": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
        // One transaction for the whole file; the rename, not the journal, makes it atomic.
        exec("PRAGMA journal_mode = OFF");
        exec("PRAGMA synchronous = OFF");
        exec("PRAGMA page_size = 4096");
        exec("BEGIN");
    } catch (...) {
        // No destructor runs for a constructor that throws.
        if (fd >= 0)
            ::close(fd);
        sqlite3_close(db_);
        db_ = nullptr;
        QFile::remove(temp_);
        unguardTemp();
        throw;
    }
}

StoreWriter::~StoreWriter() {
    finishStatement();
    if (db_)
        sqlite3_close(db_);
    if (!committed_)
        QFile::remove(temp_);
    unguardTemp();
}

void StoreWriter::check(int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw WriteFailure(std::string(what) + " in \"" + temp_.toStdString() +
                           "\": " + sqlite3_errmsg(db_));
}

void StoreWriter::finishStatement() {
    if (insert_) {
        sqlite3_finalize(insert_);
        insert_ = nullptr;
    }
}

void StoreWriter::exec(const char* sql) {
    check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), sql);
}

void StoreWriter::exec(const char* sql, const QStringList& params) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db_, sql, -1, &st, nullptr), sql);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(st, sqlite3_finalize);
    for (qsizetype i = 0; i < params.size(); ++i)
        bindText(st, static_cast<int>(i + 1), params[i]);
    check(sqlite3_step(st), sql);
}

void StoreWriter::execBlob(const char* sql, const QByteArray& blob) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db_, sql, -1, &st, nullptr), sql);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(st, sqlite3_finalize);
    check(
        sqlite3_bind_blob64(st, 1, blob.constData(), sqlite3_uint64(blob.size()), SQLITE_TRANSIENT),
        sql);
    check(sqlite3_step(st), sql);
}

void StoreWriter::finishVolume() {
    finishStatement();
    if (volume_.isEmpty())
        return;
    // A volume's name is letters and digits, so "<volume> key" names no volume. Made after the
    // rows are in, the index is written once in order rather than kept up row by row.
    exec(QStringLiteral("CREATE INDEX %1 ON %2(key)")
             .arg(quoteIdentifier(volume_ + QStringLiteral(" key")), quoteIdentifier(volume_))
             .toUtf8()
             .constData());
    volume_.clear();
}

void StoreWriter::beginVolume(const QString& volume) {
    finishVolume();
    const QString table = quoteIdentifier(volume);
    exec(QStringLiteral("CREATE TABLE %1(ogl TEXT, baza TEXT, key BLOB)")
             .arg(table)
             .toUtf8()
             .constData());
    volume_ = volume;
    const QByteArray sql =
        QStringLiteral("INSERT INTO %1(ogl, baza, key) VALUES(?1, ?2, ?3)").arg(table).toUtf8();
    check(sqlite3_prepare_v2(db_, sql.constData(), -1, &insert_, nullptr), "prepare insert");
}

namespace {

// The start of a long headword, for a message.
std::string shortened(std::string_view headword) {
    const QString text = QString::fromUtf8(headword.data(), qsizetype(headword.size()));
    return text.size() <= 40 ? text.toStdString() : (text.left(40) + u'…').toStdString();
}

// A file that every look-up of its volume would refuse is never written.
void checkLimits(std::string_view headword, std::size_t entryBytes) {
    if (headword.size() > StoreWriter::kMaxHeadwordBytes)
        throw std::length_error("the headword \"" + shortened(headword) + "\" takes " +
                                std::to_string(headword.size()) + " bytes, more than the " +
                                std::to_string(StoreWriter::kMaxHeadwordBytes) +
                                " a dictionary may hold");
    if (entryBytes > StoreWriter::kMaxEntryBytes)
        throw std::length_error("the entry text of \"" + shortened(headword) + "\" takes " +
                                std::to_string(entryBytes) + " bytes, more than the " +
                                std::to_string(StoreWriter::kMaxEntryBytes) +
                                " a dictionary may hold");
}

} // namespace

void StoreWriter::insert(const std::optional<QString>& headword,
                         const std::optional<QString>& entryText) {
    if (!insert_)
        throw std::logic_error("StoreWriter::insert before beginVolume");
    checkLimits(headword ? headword->toStdString() : std::string(),
                entryText ? std::size_t(entryText->toUtf8().size()) : 0);
    bindText(insert_, 1, headword);
    bindText(insert_, 2, entryText);
    bindKey(insert_, 3, headword);
    check(sqlite3_step(insert_), "insert");
    sqlite3_reset(insert_);
    if (headword)
        headwords_.push_back(*headword);
}

void StoreWriter::insertUtf8(std::string_view headword, std::string_view entryText) {
    if (!insert_)
        throw std::logic_error("StoreWriter::insertUtf8 before beginVolume");
    checkLimits(headword, entryText.size());
    // An empty view may have no data pointer, which SQLite would store as NULL.
    sqlite3_bind_text(insert_, 1, headword.empty() ? "" : headword.data(),
                      static_cast<int>(headword.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert_, 2, entryText.empty() ? "" : entryText.data(),
                      static_cast<int>(entryText.size()), SQLITE_STATIC);
    QString text = QString::fromUtf8(headword.data(), qsizetype(headword.size()));
    bindKey(insert_, 3, text);
    check(sqlite3_step(insert_), "insert");
    sqlite3_reset(insert_);
    headwords_.push_back(std::move(text));
}

void StoreWriter::commit() {
    finishVolume();
    // Every headword in one index beside the volumes, so that a reader finds a word by its
    // whole spelling, or near it, without a pass over every volume.
    if (!headwords_.empty()) {
        std::vector<std::string> utf8;
        utf8.reserve(headwords_.size());
        for (const QString& h : headwords_)
            if (!h.isNull())
                utf8.push_back(h.toStdString());
        headwords_ = {};
        const lexicon::HeadwordIndex built = lexicon::HeadwordIndex::build(utf8);
        const QByteArray index(built.blob().data(), qsizetype(built.blob().size()));
        exec("CREATE TABLE headword_index(data BLOB NOT NULL)");
        // In rows of a page each, as the form index: a short look-up reads the few it needs.
        for (qsizetype at = 0; at < index.size(); at += qsizetype(form_index::kPart))
            execBlob("INSERT INTO headword_index(data) VALUES(?1)",
                     index.mid(at, qsizetype(form_index::kPart)));
    }
    exec("COMMIT");
    exec("VACUUM");
    check(sqlite3_close(db_), "close");
    db_ = nullptr;
    // The data must be on disk before the name points at it.
    const int fd = ::open(temp_.toUtf8().constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw WriteFailure("cannot flush \"" + temp_.toStdString() + "\": " + std::strerror(error));
    }
    ::close(fd);
    // The build may have taken a while: what stands at the target now is what is replaced.
    checkTarget(target_, inputs_, overwrite_);
    if (::rename(temp_.toUtf8().constData(), target_.toUtf8().constData()) != 0) {
        const int error = errno;
        throw WriteFailure("cannot rename \"" + temp_.toStdString() + "\" to \"" +
                           target_.toStdString() + "\": " + std::strerror(error));
    }
    committed_ = true;
}
