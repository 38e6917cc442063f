// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuickLookup.h"

#include "Json.h"
#include "lookup/CheckedVolumes.h"
#include "LookupRecord.h"
#include "lexicon/FormTable.h"
#include "lexicon/HeadwordTable.h"
#include "lexicon/Resolver.h"
#include "lexicon/StoredIndex.h"
#include "lookup/ChooseVolume.h"
#include "lookup/Cp1251Bytes.h"
#include "lookup/FileIdentity.h"
#include "lookup/KeyFold.h"
#include "lookup/ProgramFolder.h"
#include "lookup/StoreSql.h"
#include "lookup/StressMarks.h"
#include "lookup/Utf8Decode.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quick {
namespace {

// Every failure and every doubt leaves the answer to the full tool.
struct Delegate {};

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// --- Text ----------------------------------------------------------------------------------

// The characters of well-formed UTF-8 text. Text the full tool would read otherwise
// (ill-formed sequences, which it replaces; a NUL, a byte order mark or a noncharacter, which
// are better left to it) is not taken.
std::u32string textOf(std::string_view utf8) {
    std::optional<std::u32string> text = utf8::decode(utf8);
    if (!text)
        throw Delegate{};
    for (const char32_t c : *text)
        if (c == 0 || c == 0xFEFF || (c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF))
            throw Delegate{};
    return std::move(*text);
}

// The stored look-up key of a text (lookup/Collation.h) as big-endian bytes, for text of the
// characters whose fold needs no Unicode tables; other text is the full tool's.
std::string storedKey(const std::u32string& text) {
    std::optional<std::string> key = collation::basicStoredKey(text);
    if (!key)
        throw Delegate{};
    return std::move(*key);
}

// --- Files ---------------------------------------------------------------------------------

// The file's identity as the table's cache takes it. A write-ahead log beside the file, even an
// empty one, is the full tool's to read; so is anything but a regular file, which the opening
// (headOf) refuses.
lookup::FileIdentity identityOf(const std::string& path) {
    struct stat log {};
    if (::stat((path + "-wal").c_str(), &log) == 0 || errno != ENOENT)
        throw Delegate{};
    const std::optional<lookup::FileIdentity> identity = lookup::FileIdentity::ofNative(path);
    if (!identity)
        throw Delegate{};
    return *identity;
}

// Whether something stands at the path. The full tool reads paths as UTF-8 text, and one that
// is not would name another file there.
bool named(const std::string& path) {
    textOf(path);
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The first bytes of a regular file, opened without waiting on anything.
std::string headOf(const std::string& path, size_t size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw Delegate{};
    std::string head(size, '\0');
    size_t got = 0;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        while (got < size) {
            const ssize_t n = ::read(fd, head.data() + got, size - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += size_t(n);
        }
    }
    ::close(fd);
    head.resize(got);
    return head;
}

// The dictionary file that `lookup` reads: the one named with --db, or the connection
// setting's "spelling.mdb" (then "spelling.sqlite") in the search folders.
std::string locate(const std::optional<std::string>& db, const Environment& env) {
    if (db) {
        const std::optional<std::string> path = absolutePath(*db, env);
        // The name travels in a connection setting, whose quoting is the full tool's to
        // undo; a name that does not exist as given is looked for under another name there.
        if (!path || path->find_first_of("\"{};=\t\n\r") != std::string::npos ||
            path->back() == ' ' || !named(*path))
            throw Delegate{};
        return *path;
    }
    const std::optional<std::vector<std::string>> dirs = searchDirectories(env);
    if (!dirs)
        throw Delegate{};
    for (const char* name : {"spelling.mdb", "spelling.sqlite"})
        for (const std::string& dir : *dirs)
            if (const std::string path = dir + '/' + name; named(path))
                return path;
    throw Delegate{};
}

// --- The dictionary file -------------------------------------------------------------------

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct Finalize {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

struct Reset {
    sqlite3_stmt* st;
    ~Reset() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

std::string_view textColumn(sqlite3_stmt* st, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return p ? std::string_view(p, size_t(sqlite3_column_bytes(st, column))) : std::string_view();
}

struct Row {
    std::string headword;
    std::optional<std::string> entry;
};

// The file opened as the full tool opens it, asked what the full tool's point look-up asks.
class Dictionary {
public:
    explicit Dictionary(const std::string& path) {
        const std::string head = headOf(path, 100);
        // A file in write-ahead-log mode is read differently: the full tool's.
        if (head.size() < 20 || !startsWith(head, std::string_view("SQLite format 3\0", 16)) ||
            head[18] != 1 || head[19] != 1)
            throw Delegate{};
        sqlite3* raw = nullptr;
        const int rc = store_sql::openReadOnly(path, "mode=ro", &raw);
        db_.reset(raw);
        opened_ = checked_volumes::ofOpened(path);
        path_ = path;
        // Never the full wait for a lock: a locked file is the full tool's to wait for.
        if (rc != SQLITE_OK || store_sql::guardConnection(raw, 0) != SQLITE_OK)
            throw Delegate{};
        store_sql::limitValues(raw);
        hasVolume_ = prepare(store_sql::kHasVolume);
        field_ = prepare(store_sql::kField);
        rowidName_ = prepare(store_sql::kRowidName);
        // One read of the file for the whole run: each statement would otherwise take and give
        // back the file's lock and read its header again, hundreds of times for the rows of the
        // word indexes.
        exec("BEGIN");
    }

    // The check the table's first opening makes of volume "a": it must be there, keyed, and
    // readable to its last row (see keyed()).
    void checkFirstVolume() { keyed("a"); }

    // The record of the headword `headword` itself (UTF-8) in `volume`, the file's first of
    // them, as SqliteStore::findKeyed() finds it with Match::Exact; nothing when the volume has
    // none.
    std::optional<Row> exact(const std::string& volume, const std::string& headword) {
        const std::string key = storedKey(textOf(headword));
        sqlite3_stmt* st = keyed(volume);
        const Reset reset{st};
        sqlite3_bind_blob(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        std::optional<Row> best;
        bool first = true;
        for (;;) {
            const int step = sqlite3_step(st);
            if (step == SQLITE_DONE)
                break;
            if (step != SQLITE_ROW || sqlite3_column_type(st, 2) != SQLITE_BLOB)
                throw Delegate{};
            const std::string_view rowKey(static_cast<const char*>(sqlite3_column_blob(st, 2)),
                                          size_t(sqlite3_column_bytes(st, 2)));
            // The smallest key at or after the headword's: the headword is there only if it is
            // this one.
            if (first && rowKey != key)
                return std::nullopt;
            first = false;
            if (sqlite3_column_type(st, 0) == SQLITE_NULL)
                throw Delegate{};
            Row row{std::string(textColumn(st, 0)), std::nullopt};
            // A key that is not its headword's would give another answer than the table.
            if (storedKey(textOf(row.headword)) != key)
                throw Delegate{};
            if (sqlite3_column_type(st, 1) != SQLITE_NULL) {
                row.entry = std::string(textColumn(st, 1));
                textOf(*row.entry);
            }
            // The rows come in the index's order, the file's order among equal keys.
            if (row.headword == headword && !best)
                best = std::move(row);
        }
        return best;
    }

    // A word index of the file (lexicon/StoredIndex.h), checked whole at its first use for the
    // file as it is (as the full tool checks it at every run), then read in place: a short
    // look-up reads a few dozen of its rows. Nothing when the file has none.
    std::shared_ptr<const lexicon::IndexBytes>
    index(const std::string& table, const std::function<void(std::string)>& check) {
        std::shared_ptr<const lexicon::StoredIndexBytes> bytes =
            lexicon::StoredIndexBytes::open(db_.get(), table);
        if (!bytes)
            return nullptr;
        if (!checked_volumes::holds(opened_, path_, table, [&] {
                check(bytes->all());
                return true;
            }))
            throw Delegate{};
        return bytes;
    }

private:
    void exec(const char* sql) {
        if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw Delegate{};
    }

    Statement prepare(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK)
            throw Delegate{};
        return Statement(st);
    }

    bool hasVolume(const std::string& volume) {
        sqlite3_stmt* st = hasVolume_.get();
        const Reset reset{st};
        sqlite3_bind_text(st, 1, volume.data(), int(volume.size()), SQLITE_TRANSIENT);
        const int step = sqlite3_step(st);
        if (step != SQLITE_ROW && step != SQLITE_DONE)
            throw Delegate{};
        return step == SQLITE_ROW;
    }

    // The column that the field `name` binds to, of the kind `kind` ("" for text, as
    // store_sql::kindOfUppercased() names kinds).
    std::string column(const std::string& volume, const char* name, std::string_view kind = {}) {
        sqlite3_stmt* st = field_.get();
        const Reset reset{st};
        sqlite3_bind_text(st, 1, volume.data(), int(volume.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, name, -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_ROW)
            throw Delegate{};
        std::string declared(textColumn(st, 1));
        for (char& c : declared) {
            // Declared types are upper-cased by Unicode's rules in the full tool.
            if (static_cast<unsigned char>(c) >= 0x80)
                throw Delegate{};
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 0x20);
        }
        if (store_sql::kindOfUppercased(declared) != kind ||
            store_sql::computedOnReading(sqlite3_column_int64(st, 2)))
            throw Delegate{};
        return std::string(textColumn(st, 0));
    }

    // The key look-up of a volume. Before its first use the volume is read through as the
    // table reads it, and its index is checked against its rows as SqliteStore::findKeyed()
    // checks it: a volume the table cannot read, or whose keys or index are not what the
    // writer makes, is the full tool's.
    sqlite3_stmt* keyed(const std::string& volume) {
        Statement& st = keyed_[volume];
        if (!st) {
            try {
                if (!hasVolume(volume))
                    throw Delegate{};
                const std::string ogl = column(volume, "ogl");
                const std::string baza = column(volume, "baza");
                column(volume, "key", "Blob");
                const std::string rowid = rowidName(volume);
                // Checked by an earlier run on this very file, unchanged since: not read again,
                // as SqliteStore::findKeyed() does.
                checked_volumes::holds(opened_, path_, volume, [&] {
                    checkKeys(store_sql::keyedRows(ogl, baza, volume, rowid),
                              store_sql::indexEntries(volume, rowid));
                    return true;
                });
                st = prepare(store_sql::keyedFind(ogl, baza, volume, rowid));
            } catch (const Delegate&) {
                keyed_.erase(volume);
                throw;
            }
        }
        return st.get();
    }

    std::string rowidName(const std::string& volume) {
        sqlite3_stmt* st = rowidName_.get();
        const Reset reset{st};
        sqlite3_bind_text(st, 1, volume.data(), int(volume.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_ROW)
            throw Delegate{};
        return std::string(textColumn(st, 0));
    }

    // Every row's key is its headword's, and the index holds exactly the rows.
    void checkKeys(const std::string& rowsSql, const std::string& entriesSql) {
        uint64_t seed = 0;
        sqlite3_randomness(sizeof seed, &seed);
        uint64_t rows = 0, rowSum = 0;
        {
            const Statement st = prepare(rowsSql);
            int step;
            while ((step = sqlite3_step(st.get())) == SQLITE_ROW) {
                const void* key = store_sql::keyOf(st.get(), 2);
                const auto size = size_t(sqlite3_column_bytes(st.get(), 2));
                // A null headword has a null key; any other its own.
                if (sqlite3_column_type(st.get(), 0) == SQLITE_NULL
                        ? sqlite3_column_type(st.get(), 2) != SQLITE_NULL
                        : !key ||
                              sqlite3_column_bytes(st.get(), 0) > store_sql::kMaxHeadwordBytes ||
                              storedKey(textOf(textColumn(st.get(), 0))) !=
                                  std::string_view(static_cast<const char*>(key), size))
                    throw Delegate{};
                rowSum += store_sql::entryHash(seed, sqlite3_column_int64(st.get(), 3), key, size);
                ++rows;
            }
            if (step != SQLITE_DONE)
                throw Delegate{};
        }
        uint64_t entries = 0, entrySum = 0;
        const Statement st = prepare(entriesSql);
        int step;
        while ((step = sqlite3_step(st.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(st.get(), 0) != SQLITE_BLOB &&
                sqlite3_column_type(st.get(), 0) != SQLITE_NULL)
                throw Delegate{};
            entrySum += store_sql::entryHash(seed, sqlite3_column_int64(st.get(), 1),
                                             store_sql::keyOf(st.get(), 0),
                                             size_t(sqlite3_column_bytes(st.get(), 0)));
            ++entries;
        }
        if (step != SQLITE_DONE || entries != rows || entrySum != rowSum)
            throw Delegate{};
    }

    std::unique_ptr<sqlite3, CloseDb> db_;
    Statement hasVolume_;
    Statement field_;
    Statement rowidName_;
    std::map<std::string, Statement> keyed_;
    std::string path_;
    // The file the connection opened, as it was then (checked_volumes::ofOpened()).
    std::optional<lookup::FileIdentity> opened_;
};

// --- The command line ----------------------------------------------------------------------

struct Options {
    std::optional<std::string> db;
    bool json = false;
    bool plain = false;
    std::vector<std::string> words;
};

// The options as the full tool reads them, for the runs it would answer by looking words up;
// anything else (help, usage errors, standard input, an empty word) is the full tool's.
Options parse(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--")
            break;
        if (a == "--help")
            throw Delegate{};
    }
    Options o;
    bool operandsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (operandsOnly || !startsWith(a, "--")) {
            if (a.empty() || a == "-")
                throw Delegate{};
            o.words.push_back(a);
        } else if (a == "--") {
            operandsOnly = true;
        } else if (a == "--db") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw Delegate{};
            o.db = args[++i];
        } else if (startsWith(a, "--db=") && a.size() > 5) {
            o.db = a.substr(5);
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--plain") {
            o.plain = true;
        } else if (a == "--prefix") {
            // Only what is found as a headword or a form is answered here: the same whether
            // prefixes may answer or not.
        } else {
            throw Delegate{};
        }
    }
    if (o.words.empty())
        throw Delegate{};
    return o;
}

} // namespace

std::optional<Environment> Environment::current() {
    Environment env;
    std::optional<std::string> dir = program_folder::directory();
    if (!dir)
        return std::nullopt;
    env.executableDirectory = std::move(*dir);
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd)
        return std::nullopt;
    env.currentDirectory = cwd;
    std::free(cwd);
    env.home = variable("HOME");
    env.xdgDataHome = variable("XDG_DATA_HOME");
    env.xdgDataDirs = variable("XDG_DATA_DIRS");
    return env;
}

std::optional<std::string> cleanPath(std::string_view path) {
    if (!startsWith(path, "/"))
        return std::nullopt;
    std::vector<std::string_view> parts;
    for (size_t at = 0; at < path.size();) {
        size_t end = path.find('/', at);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (parts.empty())
                return std::nullopt;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string clean;
    for (const std::string_view part : parts) {
        clean += '/';
        clean += part;
    }
    return clean.empty() ? std::string("/") : clean;
}

std::optional<std::string> absolutePath(std::string_view path, const Environment& env) {
    // A name that ends in a slash names a folder, never a dictionary.
    if (path.empty() || path.back() == '/')
        return std::nullopt;
    if (startsWith(path, "/"))
        return cleanPath(path);
    return cleanPath(env.currentDirectory + '/' + std::string(path));
}

std::optional<std::vector<std::string>> searchDirectories(const Environment& env) {
    std::vector<std::string> bases;
    if (env.xdgDataHome && !env.xdgDataHome->empty()) {
        bases.push_back(*env.xdgDataHome);
    } else {
        if (!env.home || env.home->empty())
            return std::nullopt;
        bases.push_back(*env.home + "/.local/share");
    }
    if (!env.xdgDataDirs || env.xdgDataDirs->empty()) {
        bases.insert(bases.end(), {"/usr/local/share", "/usr/share"});
    } else {
        std::string_view rest = *env.xdgDataDirs;
        while (!rest.empty()) {
            const size_t colon = std::min(rest.find(':'), rest.size());
            if (colon > 0)
                bases.emplace_back(rest.substr(0, colon));
            rest.remove_prefix(std::min(colon + 1, rest.size()));
        }
    }
    std::vector<std::string> dirs{env.executableDirectory};
    const auto add = [&dirs](const std::string& path) {
        const std::optional<std::string> clean = cleanPath(path);
        if (!clean)
            return false;
        if (std::find(dirs.begin(), dirs.end(), *clean) == dirs.end())
            dirs.push_back(*clean);
        return true;
    };
    if (!add(env.executableDirectory + "/../share/tarvel"))
        return std::nullopt;
    // A relative or odd folder is read in ways this need not copy: the full tool's.
    for (const std::string& base : bases)
        if (!add(base + "/tarvel"))
            return std::nullopt;
    return dirs;
}

std::optional<Answer> lookup(const std::vector<std::string>& args, const Environment& env) {
    try {
        const Options o = parse(args);
        const std::string path = locate(o.db, env);
        const lookup::FileIdentity before = identityOf(path);
        Answer answer;
        {
            Dictionary dictionary(path);
            dictionary.checkFirstVolume();
            // What a word is, by the resolver the full tool and the window ask too; any doubt
            // about the indexes is the full tool's to report.
            const auto headwordBytes = dictionary.index("headword_index", [](std::string all) {
                lexicon::HeadwordTable(std::make_shared<lexicon::OwnedBytes>(std::move(all)))
                    .check();
            });
            const auto formBytes = dictionary.index("form_index", [](std::string all) {
                lexicon::FormTable(std::make_shared<lexicon::OwnedBytes>(std::move(all))).check();
            });
            if (!headwordBytes)
                throw Delegate{};
            const lexicon::HeadwordTable headwords(headwordBytes);
            // A file without a form index borrows the default dictionary's in the full tool:
            // its words that are headwords need no form in text, the rest are the full tool's.
            if (!formBytes && o.json)
                throw Delegate{};
            const lexicon::FormTable forms =
                formBytes ? lexicon::FormTable(formBytes) : lexicon::FormTable();
            const lexicon::Resolver resolver(headwords, forms, formBytes != nullptr);
            const auto entryOf = [&](const std::string& headword) {
                const std::optional<std::string_view> home =
                    HomeVolume(cp1251::lowercaseKey(headword));
                return dictionary.exact(std::string(home ? *home : kUnroutedTable), headword);
            };
            bool first = true;
            for (const std::string& word : o.words) {
                // Words of the characters the quick keys take: others are the full tool's.
                storedKey(textOf(word));
                const lexicon::Resolution what = resolver.resolve(word);
                lookup_record::Answer a;
                a.word = word;
                const bool headwordFirst = what.via == lexicon::Resolution::Via::Headword &&
                                           (what.readings.empty() || what.readings.front().spelt);
                if (headwordFirst) {
                    const std::optional<Row> r = entryOf(what.headwords.front());
                    if (!r)
                        throw Delegate{};
                    a.via = lookup_record::Via::Headword;
                    a.hits.push_back({r->headword, r->entry, {}});
                    for (const lexicon::FormOf& f : what.readings)
                        if (f.headword != what.headwords.front())
                            a.readings.push_back(
                                {f.headword, std::nullopt, lookup_record::joinLabels(f.labels)});
                } else if (what.via != lexicon::Resolution::Via::Prefix &&
                           what.via != lexicon::Resolution::Via::Nothing && o.json) {
                    // The line "... is a form of ..." speaks the user's language: in text, the
                    // full tool's.
                    for (const lexicon::FormOf& f : what.readings)
                        if (const std::optional<Row> r = entryOf(f.headword))
                            a.hits.push_back({r->headword, r->entry,
                                              lookup_record::joinLabels(f.labels), !f.spelt});
                    if (a.hits.empty())
                        throw Delegate{};
                    a.via = lookup_record::Via::Form;
                } else {
                    throw Delegate{};
                }
                std::string record =
                    o.json ? lookup_record::json(a) : lookup_record::text(a, first, nullptr);
                first = false;
                // The entries without their stress marks, as the full tool drops them.
                answer.out += o.plain ? stress_marks::withoutMarks(record) : record;
            }
        }
        // A file that changed or moved meanwhile is read again, from the start, by the full
        // tool: its answers come from one state of one file.
        if (locate(o.db, env) != path || identityOf(path) != before)
            throw Delegate{};
        return answer;
    } catch (const Delegate&) {
    } catch (const lexicon::stored_blob::Damaged&) {
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}

std::optional<int> deliver(const Answer& answer) {
    const char* p = answer.out.data();
    size_t left = answer.out.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (p == answer.out.data())
                return std::nullopt;
            const int error = errno;
            std::fprintf(stderr, "tarvel-query: cannot write the output (%s)\n",
                         std::strerror(error));
            return 2;
        }
        p += n;
        left -= size_t(n);
    }
    return answer.status;
}

} // namespace quick
