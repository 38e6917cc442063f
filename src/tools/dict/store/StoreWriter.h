// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/StoreSql.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Writes a new dictionary store: one table per volume with the text columns "ogl" and "baza",
// and "key", the look-up key of the headword (collation::storedKey; NULL for a null headword),
// indexed as "<volume> key", so that a reader can find a headword without reading the volume.
// Everything goes to a temporary file beside the target, of a name of this writer's own made
// with exclusive creation (no other run shares it, and no file already there is touched), which
// replaces the target only when commit() succeeds; a writer destroyed before that (an error, an
// interrupted run) removes its temporary file and leaves any existing target as it was. The same
// calls in the same order give a byte-identical file. Every signal that ends the program (SIGINT,
// SIGTERM, SIGHUP, SIGPIPE, SIGALRM, SIGUSR1, SIGXFSZ, a crash ...) removes the temporary file of
// the newest writer before the program ends by it; one ignored when the program started stays
// ignored.
class StoreWriter {
public:
    // What an existing regular file at the target may be for the writer to replace it.
    enum class Overwrite {
        // Only a dictionary file (see isDictionaryFile()) or an empty file: an operand
        // forgotten on the command line must not make a user's file the output.
        Dictionary,
        // Any regular file (the user asked for it with --force, or the file is the caller's own).
        AnyFile,
    };

    // The most that a dictionary's reader takes (UTF-8 bytes): a headword or an entry text
    // past these would refuse its whole volume, so the builders refuse their input or leave
    // the row out before it comes here, and insert() refuses it.
    static constexpr std::size_t kMaxHeadwordBytes = store_sql::kMaxHeadwordBytes;
    static constexpr std::size_t kMaxEntryBytes = store_sql::kMaxEntryBytes;

    // The output could not be written (a full or read-only file system, a folder that may not
    // be written, a file size limit): a failure of the output, not of the input it is built
    // from. Its message names the file and the reason.
    struct WriteFailure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // An existing target that is not a dictionary file, under Overwrite::Dictionary.
    struct NotADictionary : std::runtime_error {
        explicit NotADictionary(const QString& file);
        QString file; // absolute
    };

    // Refuses a target that would destroy something: one of `inputs` (the files the store is
    // made from, which are never written), compared as files, so that links, hard links and
    // other spellings of a path count as the same; something that exists and is not a
    // regular file (a device such as /dev/null, a pipe, a socket, a folder); or, unless
    // `overwrite` allows it, a file that is not a dictionary (NotADictionary). Every command
    // calls it with all of its inputs before it reads them. Throws std::runtime_error.
    static void checkTarget(const QString& target, const QStringList& inputs,
                            Overwrite overwrite = Overwrite::Dictionary);

    // Has every signal that ends the program remove `path` first, as it removes a writer's own
    // temporary file: for a temporary file made beside a writer's (the newest of either is
    // removed). False, and nothing guarded, when the name is too long to keep.
    static bool guardFile(const QString& path);
    // Creates a file of its own from `name`, which ends in "XXXXXX.part" (mkstemps()), guarded
    // as guardFile() guards one from the moment it exists; `name` becomes its name. Returns its
    // descriptor, or -1 with errno set.
    static int createGuardedFile(QByteArray& name);
    // The file guarded last is left alone from now on.
    static void releaseGuard();

    // Whether `path` is a file this writer could have made: an SQLite database with at least
    // one volume table. It is read without writing anything, beside it either.
    static bool isDictionaryFile(const QString& path);

    // Checks the target as checkTarget() does. Throws std::runtime_error naming the file when
    // the target is refused, WriteFailure when the temporary file cannot be created. Every
    // later call that cannot write the file throws WriteFailure.
    explicit StoreWriter(const QString& target, const QStringList& inputs = {},
                         Overwrite overwrite = Overwrite::Dictionary);
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Creates the volume's table; rows then go to it with insert(). The volume before it is
    // finished: its key index is made once its rows are in. The table of the headwords that no
    // volume can hold (kUnroutedTable) is made the same way, and its headwords, like
    // those of every volume, go into the headword index.
    void beginVolume(const QString& volume);
    // A row of the current volume; std::nullopt stores NULL. A headword or an entry text past
    // the limits above throws std::length_error naming the headword.
    void insert(const std::optional<QString>& headword, const std::optional<QString>& entryText);
    // The same with both values already UTF-8, which spares a large build two conversions.
    void insertUtf8(std::string_view headword, std::string_view entryText);

    // Runs SQL that is part of this program (never outside text), e.g. a table of notices.
    void exec(const char* sql);
    // The same with outside text bound to the parameters ?1, ?2, ... and never parsed as SQL.
    void exec(const char* sql, const QStringList& params);

    // The same with one blob bound to ?1.
    void execBlob(const char* sql, const QByteArray& blob);

    // Finishes the file and renames it over the target.
    void commit();

    const QString& target() const { return target_; }
    // Where the file is written until commit() renames it.
    const QString& temporaryFile() const { return temp_; }

private:
    void check(int rc, const char* what);
    void finishStatement();
    void finishVolume();

    QString target_;
    QStringList inputs_;
    Overwrite overwrite_;
    QString temp_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    QString volume_;                 // the volume rows go to, until its index is made
    std::vector<QString> headwords_; // of every volume, for the headword index
    bool committed_ = false;
};
