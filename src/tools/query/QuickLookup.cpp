// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuickLookup.h"

#include "Json.h"
#include "store/CheckedVolumes.h"
#include "LookupRecord.h"
#include "lexicon/FormTable.h"
#include "lexicon/HeadwordTable.h"
#include "lexicon/Resolver.h"
#include "lexicon/StoredIndex.h"
#include "store/ChooseVolume.h"
#include "text/Cp1251Bytes.h"
#include "store/FileIdentity.h"
#include "store/KeyIndex.h"
#include "text/KeyFold.h"
#include "store/StoreSql.h"
#include "text/StressMarks.h"
#include "text/Utf8.h"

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
        // A name that ends in a slash names a folder, never a dictionary.
        if (db->empty() || db->back() == '/')
            throw Delegate{};
        const std::string path = store::absolutePath(*db, env.currentDirectory);
        // The name travels in a connection setting, whose quoting is the full tool's to
        // undo; a name that does not exist as given is looked for under another name there.
        if (path.find_first_of("\"{};=\t\n\r") != std::string::npos || path.back() == ' ' ||
            !named(path))
            throw Delegate{};
        return path;
    }
    const store::Location found =
        store::findDatabase("spelling.mdb", {}, env.around, env.currentDirectory);
    if (found.outcome != store::Location::Outcome::Found || !named(found.path))
        throw Delegate{};
    return found.path;
}

// --- The dictionary file -------------------------------------------------------------------

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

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
        const std::u32string text = textOf(headword);
        std::u16string units;
        for (const char32_t c : text)
            utf8::appendUtf16(units, c);
        store::KeyIndex::Row row;
        switch (keyed(volume).find(units, store::KeyIndex::Match::Exact, row)) {
        case store::KeyIndex::Outcome::Found: break;
        case store::KeyIndex::Outcome::NotFound: return std::nullopt;
        case store::KeyIndex::Outcome::Unkeyed: throw Delegate{};
        }
        if (row.entry)
            textOf(*row.entry);
        return Row{std::move(row.headword), std::move(row.entry)};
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

    // The key index of a volume, checked before its first use as SqliteStore::findKeyed()
    // checks it: a volume the table cannot read, or whose keys or index are not what the writer
    // makes, is the full tool's.
    store::KeyIndex& keyed(const std::string& volume) {
        std::unique_ptr<store::KeyIndex>& index = keyed_[volume];
        if (!index) {
            std::unique_ptr<store::KeyIndex> opened = store::KeyIndex::open(db_.get(), volume);
            // Checked by an earlier run on this very file, unchanged since: not read again.
            if (!opened ||
                !checked_volumes::holds(opened_, path_, volume, [&] { return opened->keysHold(); }))
                throw Delegate{};
            index = std::move(opened);
        }
        return *index;
    }

    std::unique_ptr<sqlite3, CloseDb> db_;
    std::map<std::string, std::unique_ptr<store::KeyIndex>> keyed_;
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
    std::optional<std::string> current = store::currentFolder();
    store::Surroundings around = store::Surroundings::current();
    if (!current || !around.programFolder)
        return std::nullopt;
    return Environment{std::move(around), std::move(*current)};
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
                if (what.via == lexicon::Resolution::Via::Headword) {
                    const std::optional<Row> r = entryOf(what.headwords.front());
                    if (!r)
                        throw Delegate{};
                    a.via = lookup_record::Via::Headword;
                    a.hits.push_back({r->headword, r->entry, {}});
                    for (const lexicon::FormOf& f : what.forms)
                        a.readings.push_back(
                            {f.headword, std::nullopt, lookup_record::joinLabels(f.labels)});
                } else if (what.via == lexicon::Resolution::Via::Form && o.json) {
                    // The line "... is a form of ..." speaks the user's language: in text, the
                    // full tool's.
                    for (const lexicon::FormOf& f : what.forms)
                        if (const std::optional<Row> r = entryOf(f.headword))
                            a.hits.push_back(
                                {r->headword, r->entry, lookup_record::joinLabels(f.labels)});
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
    } catch (const store::SqliteFailure&) {
    } catch (const store::HeadwordTooLong&) {
    } catch (const store::TextTooLong&) {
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
