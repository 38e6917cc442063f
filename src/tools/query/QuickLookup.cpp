// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuickLookup.h"

#include "LookupRecord.h"
#include "engine/Dictionary.h"
#include "text/KeyFold.h"
#include "text/StressMarks.h"
#include "text/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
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

// Whether something stands at the path. The full tool reads paths as UTF-8 text, and one that
// is not would name another file there.
bool named(const std::string& path) {
    textOf(path);
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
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

struct Row {
    std::string headword;
    std::optional<std::string> entry;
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
        Answer answer;
        const std::unique_ptr<engine::Dictionary> dictionary = engine::Dictionary::open(path);
        // A file without a form index borrows the default dictionary's in the full tool: its
        // words that are headwords need no form in text, the rest are the full tool's.
        if (!dictionary->hasForms() && o.json)
            throw Delegate{};
        const auto entryOf = [&](const std::string& headword) -> std::optional<Row> {
            std::optional<engine::Entry> e = dictionary->entry(headword);
            if (!e)
                return std::nullopt;
            if (e->text)
                textOf(*e->text);
            return Row{std::move(e->headword), std::move(e->text)};
        };
        bool first = true;
        for (const std::string& word : o.words) {
            // Words of the characters the quick keys take: others are the full tool's.
            storedKey(textOf(word));
            const lexicon::Resolution what = dictionary->resolve(word);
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
        // A file that changed or moved meanwhile is read again, from the start, by the full
        // tool: its answers come from one state of one file.
        if (locate(o.db, env) != path || !dictionary->unchanged())
            throw Delegate{};
        return answer;
    } catch (const Delegate&) {
    } catch (const engine::Unsupported&) {
    } catch (const engine::Error&) {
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
