// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/SqliteStore.h"

#include "lookup/ChooseVolume.h"
#include "lookup/Error.h"

#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <memory>

namespace lookup::sqlite_store {
namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct Finalize {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

QString quoteIdentifier(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

[[noreturn]] void fail(sqlite3* db, int rc, const QString& file) {
    const QString reason = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        throw Error(QStringLiteral("The file \"%1\" is not a dictionary database").arg(file));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw Error(QStringLiteral("The dictionary \"%1\" is locked by another program; try "
                                   "again when it is done")
                        .arg(file));
    case SQLITE_CORRUPT:
        throw Error(QStringLiteral("The dictionary \"%1\" is damaged: %2").arg(file, reason));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        throw Error(QStringLiteral("The dictionary \"%1\" cannot be opened: %2").arg(file, reason));
    default:
        throw Error(QStringLiteral("The dictionary \"%1\" cannot be read: %2").arg(file, reason));
    }
}

Statement prepare(sqlite3* db, const QString& sql, const QString& file) {
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &st, nullptr);
    if (rc != SQLITE_OK)
        fail(db, rc, file);
    return Statement(st);
}

void exec(sqlite3* db, const char* sql, const QString& file) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(db, rc, file);
}

// The kind a field expects and the kind of a column by its declared type, in the names the
// type-mismatch message uses. A column without a declared type holds whatever it is given and
// is read as text; "MEMO" and "STRING" are the names Access exports give text columns.
QString columnKind(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.isEmpty() || t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT") ||
        t.contains(u"MEMO") || t.contains(u"STRING"))
        return {};
    if (t.contains(u"INT"))
        return t.contains(u"BIGINT") ? QStringLiteral("LargeInt") : QStringLiteral("Integer");
    if (t.contains(u"BLOB") || t.contains(u"BINARY"))
        return QStringLiteral("Blob");
    if (t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"DOUB"))
        return QStringLiteral("Float");
    if (t.contains(u"BOOL"))
        return QStringLiteral("Boolean");
    if (t.contains(u"DATE") || t.contains(u"TIME"))
        return QStringLiteral("DateTime");
    return QStringLiteral("BCD");
}

struct Field {
    QString name;     // as the field object names it
    QString expected; // the kind it expects
    QString column;   // the column's own name in the table
};

void bind(sqlite3* db, const QString& file, const QString& volume, Field& field) {
    Statement st =
        prepare(db,
                QStringLiteral(
                    "SELECT name, type FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE"),
                file);
    const QByteArray v = volume.toUtf8();
    const QByteArray f = field.name.toUtf8();
    sqlite3_bind_text(st.get(), 1, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st.get(), 2, f.constData(), static_cast<int>(f.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_DONE)
        throw Error(QStringLiteral("Field '%1' not found").arg(field.name));
    if (rc != SQLITE_ROW)
        fail(db, rc, file);
    field.column =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    const QString declared =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
    const QString kind = columnKind(declared);
    if (!kind.isEmpty())
        throw Error(QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                        .arg(field.name, field.expected, kind));
}

// A new read-only connection to the dictionary file.
Db openReadOnly(const QString& file) {
    const QFileInfo info(file);
    if (info.isDir())
        throw Error(QStringLiteral("\"%1\" is a folder, not a dictionary file").arg(file));
    if (info.exists() && info.size() == 0)
        throw Error(
            QStringLiteral("The file \"%1\" is empty, not a dictionary database").arg(file));

    sqlite3* raw = nullptr;
    const QByteArray path = QFileInfo(file).absoluteFilePath().toUtf8();
    // NOMUTEX: a connection lives in one call on one thread.
    const int rc = sqlite3_open_v2(path.constData(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        if (!info.exists())
            throw Error(QStringLiteral("The dictionary file \"%1\" does not exist").arg(file));
        fail(db.get(), rc, file);
    }
    // A dictionary is data, never code: no schema-defined function runs on our behalf, and the
    // connection refuses every write even if the file itself were writable.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    exec(db.get(), "PRAGMA query_only = 1", file);
    // A volume is read in one pass and the connection closed: SQLite's page cache would only
    // add its size to the peak memory of every opening.
    exec(db.get(), "PRAGMA cache_size = -64", file);
    return db;
}

} // namespace

std::vector<Record> readVolume(const QString& file, const QString& volume) {
    const Db db = openReadOnly(file);

    {
        Statement st = prepare(
            db.get(),
            QStringLiteral(
                "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
            file);
        const QByteArray v = volume.toUtf8();
        sqlite3_bind_text(st.get(), 1, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        const int step = sqlite3_step(st.get());
        if (step == SQLITE_DONE)
            throw Error(
                QStringLiteral("Volume \"%1\" is not in the dictionary %2").arg(volume, file));
        if (step != SQLITE_ROW)
            fail(db.get(), step, file);
    }

    Field ogl{QStringLiteral("ogl"), QStringLiteral("WideString"), {}};
    Field baza{QStringLiteral("baza"), QStringLiteral("Memo"), {}};
    bind(db.get(), file, volume, ogl);
    bind(db.get(), file, volume, baza);

    Statement st = prepare(db.get(),
                           QStringLiteral("SELECT %1, %2 FROM main.%3")
                               .arg(quoteIdentifier(ogl.column), quoteIdentifier(baza.column),
                                    quoteIdentifier(volume)),
                           file);
    std::vector<Record> records;
    for (;;) {
        const int step = sqlite3_step(st.get());
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            fail(db.get(), step, file);
        Record r;
        if (sqlite3_column_type(st.get(), 0) == SQLITE_NULL) {
            r.headwordNull = true;
        } else {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            r.headword = QString::fromUtf8(p, sqlite3_column_bytes(st.get(), 0));
        }
        if (sqlite3_column_type(st.get(), 1) == SQLITE_NULL) {
            r.entryTextNull = true;
        } else {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
            r.entryText = QByteArray(p, sqlite3_column_bytes(st.get(), 1));
        }
        records.push_back(std::move(r));
    }
    return records;
}

std::vector<QString> readHeadwords(const QString& file) {
    const Db db = openReadOnly(file);
    std::vector<QString> headwords;
    for (const std::string_view name : kVolumeNames) {
        const QString volume = QString::fromLatin1(name.data(), qsizetype(name.size()));
        try {
            Field ogl{QStringLiteral("ogl"), QStringLiteral("WideString"), {}};
            bind(db.get(), file, volume, ogl);
            Statement st = prepare(db.get(),
                                   QStringLiteral("SELECT %1 FROM main.%2 WHERE %1 IS NOT NULL")
                                       .arg(quoteIdentifier(ogl.column), quoteIdentifier(volume)),
                                   file);
            while (sqlite3_step(st.get()) == SQLITE_ROW)
                headwords.push_back(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)),
                    sqlite3_column_bytes(st.get(), 0)));
        } catch (const Error&) {
            continue;
        }
    }
    return headwords;
}

QString readNotice(const QString& file) {
    const Db db = openReadOnly(file);
    {
        Statement has = prepare(
            db.get(),
            QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'about'"),
            file);
        if (sqlite3_step(has.get()) != SQLITE_ROW)
            return {};
    }
    Statement st = prepare(db.get(),
                           QStringLiteral("SELECT value FROM about WHERE key = 'changes' UNION ALL "
                                          "SELECT value FROM about WHERE key = 'notice'"),
                           file);
    QStringList parts;
    for (int step; (step = sqlite3_step(st.get())) == SQLITE_ROW;)
        parts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    return parts.join(QStringLiteral("\n\n"));
}

QByteArray readFormIndex(const QString& file) {
    const Db db = openReadOnly(file);
    {
        Statement has = prepare(db.get(),
                                QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' "
                                               "AND name = 'form_index'"),
                                file);
        if (sqlite3_step(has.get()) != SQLITE_ROW)
            return {};
    }
    Statement st = prepare(db.get(), QStringLiteral("SELECT data FROM form_index"), file);
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_DONE)
        return {};
    if (rc != SQLITE_ROW)
        fail(db.get(), rc, file);
    if (sqlite3_column_type(st.get(), 0) != SQLITE_BLOB)
        throw Error(QStringLiteral("The dictionary \"%1\" is damaged: its form index is no blob")
                        .arg(file));
    const void* data = sqlite3_column_blob(st.get(), 0);
    const int size = sqlite3_column_bytes(st.get(), 0);
    return QByteArray(static_cast<const char*>(data), size);
}

} // namespace lookup::sqlite_store
