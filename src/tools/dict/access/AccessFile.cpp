// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessFile.h"

#include "CodePage.h"
#include "MdbWarnings.h"
#include "store/RegularFile.h"

#include <QFile>
#include <QFileInfo>

// glib first: mdbtools.h includes it inside its extern "C" block, where glib's C++ parts do not
// compile; included here first, its guard keeps it out of that block.
#include <glib.h>
#include <mdbtools.h>

#include <cerrno>
#include <iconv.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

static_assert(MDBTOOLS_H_HAVE_ICONV_H, "libmdb must convert text through iconv");

namespace {

constexpr int kOffsetMask = 0x1fff; // of a row's start in its page's row table
constexpr guint32 kMemoLengthMask = 0x00ffffff;

// The fewest pages a database has: the header page, its free-space map and the page that
// describes the catalogue table.
constexpr qint64 kMinimumPages = 3;

std::string utf8(const QString& s) {
    return s.toStdString();
}

const char* sqlTypeOf(int mdbType) {
    switch (mdbType) {
    case MDB_TEXT: return "TEXT";
    case MDB_MEMO: return "MEMO";
    case MDB_BOOL: return "BOOLEAN";
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX: return "INTEGER";
    case MDB_FLOAT: return "FLOAT";
    case MDB_DOUBLE: return "DOUBLE";
    case MDB_DATETIME: return "DATETIME";
    case MDB_BINARY:
    case MDB_OLE: return "BLOB";
    case MDB_MONEY: return "MONEY";
    case MDB_NUMERIC: return "NUMERIC";
    case MDB_REPID: return "GUID";
    default: return "UNKNOWN";
    }
}

struct TableDefDeleter {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using TableDef = std::unique_ptr<MdbTableDef, TableDefDeleter>;

MdbColumn* columnAt(MdbTableDef* t, unsigned i) {
    return static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
}

// The columns a definition has: libmdb's count, read from the file, must agree with the list
// it built, or the file is damaged (every loop over columns stops at this number).
unsigned columnCount(const MdbTableDef& t) {
    return t.columns ? std::min<unsigned>(t.num_cols, t.columns->len) : 0;
}

} // namespace

struct AccessFile::Impl {
    QString path;
    Options options;
    MdbHandle* mdb = nullptr;
    Format format = Format::Jet4;
    int headerCodePage = 0;
    std::optional<CodePage> codePage; // Jet 3 only
    QStringList tableNames;
    std::vector<MdbCatalogEntry*> entries; // parallel to tableNames
    // One buffer of the bind size per column bound, kept from table to table: a megabyte
    // each, too costly to allocate and clear for every volume.
    std::vector<std::unique_ptr<char[]>> buffers;

    char* buffer(size_t k) {
        while (buffers.size() <= k)
            buffers.push_back(std::make_unique_for_overwrite<char[]>(mdb->bind_size));
        return buffers[k].get();
    }

    ~Impl() {
        if (mdb)
            mdb_close(mdb);
    }

    [[noreturn]] void fail(const std::string& reason) const {
        throw std::runtime_error("\"" + utf8(path) + "\" " + reason);
    }

    void checkHeader();
    void open();
    void readCatalogue();
    void setValueLimit();

    // Text as libmdb hands it over: raw Jet 3 bytes, or UTF-8 made from Jet 4's UTF-16.
    QString decode(const char* s, std::size_t n) const {
        return codePage ? codePage->decode(std::string_view(s, n))
                        : QString::fromUtf8(s, qsizetype(n));
    }

    MdbCatalogEntry* entry(const QString& table) const {
        const qsizetype i = tableNames.indexOf(table);
        if (i < 0)
            fail("has no table \"" + utf8(table) + "\"");
        return entries[size_t(i)];
    }

    TableDef readDefinition(MdbCatalogEntry* e, const QString& table) const {
        TableDef t(mdb_read_table(e));
        if (!t || !mdb_read_columns(t.get()) || !t->columns || t->columns->len != t->num_cols)
            fail("is damaged: the definition of table \"" + utf8(table) + "\" cannot be read");
        return t;
    }
    TableDef readDefinition(const QString& table) const {
        return readDefinition(entry(table), table);
    }

    // libmdb skips the pages it cannot read with no more than a warning: a table that gives
    // fewer rows than its definition counts lies partly beyond the end of a cut-off file, or
    // in damaged pages.
    void checkRowCount(const MdbTableDef& t, const QString& table, std::size_t read) const {
        if (read != t.num_rows)
            fail("is damaged or cut short: table \"" + utf8(table) + "\" holds " +
                 std::to_string(t.num_rows) + " rows by its definition, of which " +
                 std::to_string(read) + " can be read");
    }
};

// Tells an Access file from anything else, and a whole one from a cut-off copy, before libmdb
// sees it: libmdb trusts the page numbers it reads and may loop on a file that ends too soon.
void AccessFile::Impl::checkHeader() {
    namespace regular_file = store::regular_file;
    using regular_file::Kind;
    const std::string bytes = QFile::encodeName(path).toStdString();
    const regular_file::Status status = regular_file::statusOf(bytes);
    if (status.kind == Kind::Missing)
        fail("does not exist");
    if (status.kind == Kind::Unreachable)
        fail("cannot be read: " + regular_file::errorText(status.error));
    // A pipe would keep the import waiting, a device such as /dev/zero would never end.
    if (status.kind != Kind::Regular)
        fail("is " + regular_file::kindName(status.kind) + ", not an Access database");
    const QFileInfo info(path);
    const std::optional<std::string> read = regular_file::readHead(bytes, 0x20);
    if (!read)
        fail("cannot be read: " + regular_file::errorText(errno));
    const QByteArray head = QByteArray::fromStdString(*read);
    if (head.isEmpty())
        fail("is empty, not an Access database");
    const QByteArray signature = head.mid(4, 15);
    if (head.size() < 0x20 || (signature != "Standard Jet DB" && signature != "Standard ACE DB"))
        fail("is not an Access database");
    const auto version = static_cast<unsigned char>(head[0x14]);
    format = version == MDB_VER_JET3   ? Format::Jet3
             : version == MDB_VER_JET4 ? Format::Jet4
                                       : Format::Ace;
    const qint64 pageSize = format == Format::Jet3 ? 2048 : 4096;
    const qint64 size = info.size();
    if (size < kMinimumPages * pageSize || size % pageSize != 0)
        fail("is damaged or cut short: its size, " + std::to_string(size) +
             " bytes, is not a whole number of " + std::to_string(pageSize) + "-byte pages");
}

void AccessFile::Impl::open() {
    // libmdb opens a file for writing only when asked to with MDB_WRITABLE.
    mdb = mdb_open(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), MDB_NOFLAGS);
    if (!mdb)
        fail("cannot be opened as an Access database");
    if (mdb->f->writable)
        fail("was opened for writing, which must never happen");
    if (mdb_get_option(MDB_NO_MEMO))
        fail("cannot be read: MDBOPTS asks libmdb to skip memo fields");

    // libmdb converts text with one iconv descriptor, chosen from its environment variables.
    // Ours replaces it: Jet 4 text (UTF-16) always becomes UTF-8, and Jet 3 text comes through
    // byte for byte, to be decoded in the code page chosen here rather than libmdb's guess.
    iconv_t in = format == Format::Jet3 ? iconv_open("ISO-8859-1", "ISO-8859-1")
                                        : iconv_open("UTF-8", "UTF-16LE");
    if (in == reinterpret_cast<iconv_t>(-1))
        fail("cannot be read: the text converter is not available");
    if (mdb->iconv_in != reinterpret_cast<iconv_t>(-1))
        iconv_close(mdb->iconv_in);
    mdb->iconv_in = in; // mdb_close() closes it

    headerCodePage = mdb->f->code_page;
    if (format == Format::Jet3) {
        int number = options.codePage.value_or(headerCodePage);
        // A header without a code page we know: the dictionary is Russian, so its text is
        // most likely Windows-1251.
        if (!options.codePage && !CodePage::isSupported(number))
            number = 1251;
        codePage = CodePage::byNumber(number);
    }
}

// After the catalogue: libmdb reads it with buffers of the bind size for every entry, which
// at a megabyte each would take hundreds of megabytes for an ordinary database.
void AccessFile::Impl::setValueLimit() {
    // Buffers and limit together: a value that fills the buffer was cut, and is an error.
    // Room for the longest UTF-8 character and the terminator lets a value of exactly the
    // limit through whole.
    mdb_set_bind_size(mdb, options.valueLimit + 5);
    // libmdb allocates and frees a buffer of the bind size for every value it converts. glibc
    // would map each one afresh, or give it back to the system when freed and fault it in
    // again for the next value, which costs a third of an import or more: it keeps them on
    // the heap instead.
    static std::once_flag tuned;
    std::call_once(tuned, [size = mdb->bind_size] {
        mallopt(M_MMAP_THRESHOLD, int(std::max<size_t>(size * 2, 4 << 20)));
        mallopt(M_TRIM_THRESHOLD, int(std::max<size_t>(size * 16, 64 << 20)));
    });
}

// Once: mdb_read_table_by_name() would read it again for every table and free the entries of
// the tables read before.
void AccessFile::Impl::readCatalogue() {
    if (!mdb_read_catalog(mdb, MDB_TABLE))
        fail("is damaged: its catalogue of tables cannot be read");
    MdbCatalogEntry* catalogue = nullptr;
    const unsigned entryCount = mdb->catalog ? std::min(mdb->num_catalog, mdb->catalog->len) : 0;
    for (unsigned i = 0; i < entryCount; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type != MDB_TABLE)
            continue;
        if (std::strcmp(e->object_name, "MSysObjects") == 0)
            catalogue = e;
        if (!mdb_is_user_table(e))
            continue;
        tableNames << decode(e->object_name, strnlen(e->object_name, sizeof e->object_name));
        entries.push_back(e);
    }
    // The catalogue lists itself; all of its rows must have been read for the list of tables
    // to be whole.
    if (!catalogue)
        fail("is damaged: its catalogue of tables cannot be read");
    const QString name = QStringLiteral("MSysObjects");
    const TableDef t = readDefinition(catalogue, name);
    std::size_t rows = 0;
    mdb_rewind_table(t.get());
    while (mdb_fetch_row(t.get()))
        if (++rows > t->num_rows)
            break; // a damaged page chain can give the same rows again and again
    checkRowCount(*t, name, rows);
}

AccessFile::AccessFile(const QString& path, Options options) : d_(std::make_unique<Impl>()) {
    d_->path = path;
    d_->options = options;
    if (options.codePage && !CodePage::isSupported(*options.codePage))
        CodePage::byNumber(*options.codePage); // throws with the reason
    d_->checkHeader();
    mdb_warnings::cap();
    d_->open();
    d_->readCatalogue();
    d_->setValueLimit();
}

AccessFile::AccessFile(const QString& path) : AccessFile(path, Options{}) {}

AccessFile::~AccessFile() = default;

const QString& AccessFile::path() const {
    return d_->path;
}

AccessFile::Format AccessFile::format() const {
    return d_->format;
}

int AccessFile::headerCodePage() const {
    return d_->headerCodePage;
}

int AccessFile::codePage() const {
    return d_->codePage ? d_->codePage->number() : 0;
}

QStringList AccessFile::tables() const {
    return d_->tableNames;
}

std::vector<ColumnInfo> AccessFile::columns(const QString& table) {
    const TableDef t = d_->readDefinition(table);
    std::vector<ColumnInfo> out;
    for (unsigned i = 0; i < columnCount(*t); ++i) {
        const MdbColumn* c = columnAt(t.get(), i);
        out.push_back({d_->decode(c->name, strnlen(c->name, sizeof c->name)),
                       c->col_type == MDB_TEXT || c->col_type == MDB_MEMO, sqlTypeOf(c->col_type)});
    }
    return out;
}

std::vector<TableSource::Row> AccessFile::readTable(const QString& table,
                                                    const QStringList& columns) {
    MdbHandle* mdb = d_->mdb;
    const TableDef t = d_->readDefinition(table);
    const std::size_t bindSize = mdb->bind_size;

    struct Bound {
        MdbColumn* column = nullptr;
        QString name;
        unsigned index = 0; // in the table's columns
        char* buffer = nullptr;
        int length = 0;
    };
    std::vector<Bound> bound(size_t(columns.size()));
    for (qsizetype k = 0; k < columns.size(); ++k) {
        Bound& b = bound[size_t(k)];
        for (unsigned i = 0; i < columnCount(*t) && !b.column; ++i) {
            MdbColumn* c = columnAt(t.get(), i);
            const QString name = d_->decode(c->name, strnlen(c->name, sizeof c->name));
            if (name.compare(columns[k], Qt::CaseInsensitive) == 0) {
                b.column = c;
                b.name = name;
                b.index = i;
            }
        }
        if (!b.column)
            d_->fail("has no column \"" + utf8(columns[k]) + "\" in table \"" + utf8(table) + "\"");
        b.buffer = d_->buffer(size_t(k));
        b.buffer[0] = '\0';
        if (mdb_bind_column(t.get(), int(b.index) + 1, b.buffer, &b.length) < 0)
            d_->fail("cannot be read: column \"" + utf8(columns[k]) + "\" cannot be bound");
    }

    // libmdb binds NULL and empty text alike, as "": the row's null mask tells them apart.
    // mdb_crack_row() fills one field per column of the definition, but returns the count of
    // columns that the row itself claims, which in a damaged file can be any number: only the
    // fields it filled are read.
    const unsigned columnsDefined = columnCount(*t);
    std::vector<MdbField> fields(std::max<std::size_t>(columnsDefined, MDB_MAX_COLS) + 1);
    std::vector<bool> isNull(columnsDefined);
    std::vector<Row> rows;
    rows.reserve(t->num_rows);
    mdb_rewind_table(t.get());
    // A handle has one current page: this loop runs to the table's end before anything else
    // is read through the same handle.
    while (mdb_fetch_row(t.get())) {
        const auto where = [&] {
            return "row " + std::to_string(rows.size() + 1) + " of table \"" + utf8(table) + "\"";
        };
        int start = 0;
        size_t size = 0;
        if (t->cur_row == 0 || mdb_find_row(mdb, int(t->cur_row) - 1, &start, &size) != 0)
            d_->fail("is damaged: " + where() + " cannot be found again");
        if (rows.size() >= t->num_rows)
            d_->fail("is damaged: table \"" + utf8(table) + "\" gives more rows than the " +
                     std::to_string(t->num_rows) + " of its definition");
        const int cracked = mdb_crack_row(t.get(), start & kOffsetMask, size, fields.data());
        const std::size_t n =
            std::min<std::size_t>(std::size_t(std::max(cracked, 0)), columnsDefined);
        std::fill(isNull.begin(), isNull.end(), false);
        for (std::size_t i = 0; i < n; ++i)
            if (fields[i].colnum >= 0 && unsigned(fields[i].colnum) < columnsDefined)
                isNull[size_t(fields[i].colnum)] = fields[i].is_null;

        Row row;
        row.reserve(bound.size());
        for (const Bound& b : bound) {
            if (isNull[b.index]) {
                row.emplace_back(std::nullopt);
                continue;
            }
            const std::size_t length = strnlen(b.buffer, bindSize);
            if (length > d_->options.valueLimit)
                d_->fail("holds a value longer than " + std::to_string(d_->options.valueLimit) +
                         " bytes, the longest this program reads, in column \"" + utf8(b.name) +
                         "\" of " + where());
            // libmdb hands a memo over as far as its first NUL, and one whose pages cannot be
            // followed (or lead to a page of another kind) as whatever it found there, without
            // a word; the memo's header still says how long it is. Jet 3 text is one byte a
            // character, so it must come whole; Jet 4 text (UTF-16, or one byte a character
            // where it is compressed, with a NUL byte between the stretches) gives at least a
            // byte of UTF-8 for every three of its own. A memo shorter than that is cut.
            // The start libmdb gives is read from the row: it must lie within the page.
            if (b.column->col_type == MDB_MEMO && b.column->cur_value_len >= MDB_MEMO_OVERHEAD &&
                b.column->cur_value_start >= 0 &&
                std::size_t(b.column->cur_value_start) + 4 <= sizeof mdb->pg_buf) {
                const std::size_t stored =
                    mdb_get_int32(mdb->pg_buf, b.column->cur_value_start) & kMemoLengthMask;
                const std::size_t least =
                    d_->codePage ? stored : (stored > 2 ? (stored - 2) / 3 : 0);
                if ((stored != 0 && length == 0) || length < least)
                    d_->fail("is damaged: the memo in column \"" + utf8(b.name) + "\" of " +
                             where() + " cannot be read whole (" + std::to_string(length) +
                             " of its " + std::to_string(stored) + " bytes)");
            }
            row.emplace_back(d_->decode(b.buffer, length));
        }
        rows.push_back(std::move(row));
    }
    d_->checkRowCount(*t, table, rows.size());
    return rows;
}
