// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuickLookup.h"

#include "LookupRecord.h"
#include "catalogue/Catalogue.h"
#include "Json.h"
#include "engine/Dictionary.h"
#include "lexicon/Suggester.h"
#include "store/ChooseVolume.h"
#include "text/Cp1251Bytes.h"
#include "text/Messages.h"
#include "text/Normalization.h"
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
#include <unordered_map>

#include <fcntl.h>
#include <poll.h>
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

// --- The command line ----------------------------------------------------------------------

struct Options {
    std::optional<std::string> db;
    bool json = false;
    bool plain = false;
    bool prefix = false;
    std::vector<std::string> words; // the operands, "-" for standard input
};

// The options as the full tool reads them, for the runs it would answer by looking words up;
// anything else (help, usage errors) is the full tool's.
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
            o.prefix = true;
        } else {
            throw Delegate{};
        }
    }
    if (o.words.empty())
        throw Delegate{};
    return o;
}

// The text as the search box reads it (normalization::asSpelt()); nothing for text the full
// tool would read otherwise: ill-formed UTF-8, which it replaces, a NUL or a byte order mark.
std::optional<std::string> composedPlain(std::string_view utf8) {
    const std::optional<std::u16string> text = utf8::toUtf16(utf8);
    if (!text || text->find_first_of(std::u16string_view(u"\0\uFEFF", 2)) != std::u16string::npos)
        return std::nullopt;
    return utf8::fromUtf16(normalization::asSpelt(*text));
}

// The lowercased Windows-1251 bytes the routing reads (search_flow::route()): a character
// outside the code page is one '?', a pair of surrogates too.
std::string routedBytes(std::string_view utf8) {
    std::string bytes;
    utf8::eachCharacter(utf8, [&bytes](char32_t c) {
        bytes.push_back(static_cast<char>(
            cp1251::lowerByte(c <= 0xFFFF ? cp1251::fromUnicode(static_cast<char16_t>(c)) : '?')));
        return true;
    });
    return bytes;
}

// What the full tool must go on from: a word this reader cannot answer exactly as it would.
struct HandOver {};

// Standard output through C's own stream, as the full tool writes it: in the same pieces,
// whichever of the two writes, interleaved alike with the messages on standard error.
class StandardIo final : public Io {
public:
    StandardIo() {
        // The full tool writes each record as it is made. Where its messages land in the same
        // file (2>&1, a terminal), so do these, between the same records; elsewhere the output
        // is written in large pieces.
        struct stat out {
        }, err{};
        eachRecord_ = ::fstat(STDOUT_FILENO, &out) != 0 || ::fstat(STDERR_FILENO, &err) != 0 ||
                      (out.st_dev == err.st_dev && out.st_ino == err.st_ino) ||
                      ::isatty(STDOUT_FILENO);
    }
    bool out(std::string_view text) override {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
            return false;
        // A record's lines end in a line break; the empty line before one is written with it.
        if (eachRecord_ && !text.empty() && text != "\n")
            std::fflush(stdout);
        return !std::ferror(stdout);
    }
    void err(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stderr); }
    long read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, size);
            if (n < 0 && errno == EINTR)
                continue;
            return long(n);
        }
    }
    bool mayWait() override {
        pollfd ready{STDIN_FILENO, POLLIN, 0};
        return ::poll(&ready, 1, 0) <= 0;
    }
    bool flush() override {
        errno = 0;
        return std::fflush(stdout) == 0 && !std::ferror(stdout);
    }

private:
    bool eachRecord_ = true;
};

// A run of `lookup` over the operands, as the full tool's runs it: the same records, messages,
// status and flow of volumes.
class Run {
public:
    Run(const Options& o, engine::Dictionary& d, Standing& at, Io& io)
        : o_(o), d_(d), at_(at), io_(io) {}

    // Answers one operand word; throws HandOver, having written nothing of it, where the full
    // tool must answer it and the rest. False when the output can no longer be written.
    bool word(std::string_view typed) {
        const std::optional<std::string> composed = composedPlain(typed);
        if (!composed)
            throw HandOver{};
        const std::string& word = *composed;
        // Running text says the same words again and again: a word found as a headword or a form
        // is answered alike wherever the flow stands, by the same record.
        if (const auto known = answered_.find(word); known != answered_.end()) {
            note(word);
            const bool separated = !o_.json && !at_.first;
            at_.first = false;
            return (!separated || io_.out("\n")) && io_.out(known->second);
        }
        lookup_record::Answer answer;
        answer.word = word;
        if (!word.empty()) {
            const lexicon::Resolution what = d_.resolve(word);
            using Via = lexicon::Resolution::Via;
            // A headword a reader seldom means by the text (было, the particle, beside быть)
            // is shown after the readings the figures put first.
            const bool headwordFirst =
                what.via == Via::Headword && (what.readings.empty() || what.readings.front().spelt);
            if (headwordFirst) {
                const engine::Entry e = entryOf(what.headwords.front());
                answer.via = lookup_record::Via::Headword;
                answer.hits.push_back({e.headword, e.text, {}});
                for (const lexicon::FormOf& f : what.readings)
                    if (f.headword != what.headwords.front())
                        answer.readings.push_back(
                            {f.headword, std::nullopt, lookup_record::joinLabels(f.labels)});
                note(word);
            } else if (what.via == Via::Headword || what.via == Via::Form) {
                for (const lexicon::FormOf& f : what.readings) {
                    const engine::Entry e = entryOf(f.headword);
                    answer.hits.push_back(
                        {e.headword, e.text, lookup_record::joinLabels(f.labels), !f.spelt});
                }
                if (!answer.hits.empty())
                    answer.via = lookup_record::Via::Form;
                note(word);
            }

            // What a borrowed form index would make of it is the full tool's.
            if (answer.via == lookup_record::Via::Nothing && !d_.hasForms())
                throw HandOver{};
            if (answer.via == lookup_record::Via::Nothing) {
                // What the window's list shows: the first headword that begins with the word, in
                // the volume the flow switches to.
                const std::string bytes = routedBytes(word);
                if (!bytes.empty()) {
                    const std::optional<std::string_view> routed = ChooseVolume(bytes);
                    const std::string volume = routed ? std::string(*routed) : at_.volume;
                    std::optional<engine::Entry> e =
                        d_.firstBeginning(volume, utf8::toUtf16(word).value_or(u""));
                    at_.volume = volume;
                    if (e) {
                        checkText(e->text);
                        answer.via = lookup_record::Via::Prefix;
                        answer.hits.push_back({e->headword, e->text, {}});
                    }
                }
            }
        }
        const bool found = answer.via == lookup_record::Via::Headword ||
                           answer.via == lookup_record::Via::Form ||
                           (answer.via == lookup_record::Via::Prefix && o_.prefix);
        if (!found)
            at_.status = 1;
        const bool headwordOrForm =
            answer.via == lookup_record::Via::Headword || answer.via == lookup_record::Via::Form;
        if (o_.json)
            return write(lookup_record::json(answer), headwordOrForm ? &word : nullptr, false);
        if (!found) {
            if (answer.via == lookup_record::Via::Prefix)
                tell(messages::arg(
                    messages::translate("tarvel-query",
                                        "\"%1\" is neither a headword nor a word form; the first "
                                        "headword that begins with it is \"%2\" (--prefix "
                                        "shows it)"),
                    {messages::quotedText(word),
                     messages::quotedText(answer.hits.front().headword)}));
            else
                tell(messages::arg(
                    messages::translate("tarvel-query", "no headword begins with \"%1\""),
                    {messages::quotedText(word)}));
            return true;
        }
        if (answer.via == lookup_record::Via::Prefix)
            answer.via = lookup_record::Via::Headword; // printed as the list shows it
        const bool separated = !at_.first;
        at_.first = false;
        const auto formLine = [](const std::string& word, const std::string& headword,
                                 const std::string& labels) {
            return messages::arg(messages::translate("tarvel-query", "%1 is a form of %2: %3"),
                                 {word, headword, labels});
        };
        return write(lookup_record::text(answer, true, formLine), headwordOrForm ? &word : nullptr,
                     separated);
    }

private:
    // Entry texts the full tool would read otherwise (not UTF-8) are its own.
    static void checkText(const std::optional<std::string>& text) {
        if (text && !utf8::valid(*text))
            throw HandOver{};
    }

    // The entry of a headword the resolver named. A file of this program keeps it in its home
    // volume or among the headwords no volume holds; anywhere else, the full tool looks.
    engine::Entry entryOf(const std::string& headword) {
        std::optional<engine::Entry> e = d_.entry(headword);
        if (!e)
            throw HandOver{};
        checkText(e->text);
        return std::move(*e);
    }

    // The flow reads the word without a look-up of its own: it stands in the volume the word
    // routes to, if any.
    void note(const std::string& word) {
        const std::string bytes = routedBytes(word);
        if (bytes.empty())
            return;
        if (const std::optional<std::string_view> routed = ChooseVolume(bytes))
            at_.volume = std::string(*routed);
    }

    // Writes a record, after an empty line when `separated`; one of a headword or a form
    // (`word`) is kept for the word's next time.
    bool write(const std::string& record, const std::string* word, bool separated) {
        // The entries without their stress marks, as the full tool drops them.
        std::string out = o_.plain ? stress_marks::withoutMarks(record) : record;
        const bool written = (!separated || io_.out("\n")) && io_.out(out);
        if (word) {
            if (answered_.size() >= kAnswersKept)
                answered_.clear();
            answered_.emplace(*word, std::move(out));
        }
        return written;
    }

    void tell(const std::string& message) { io_.err("tarvel-query: " + message + "\n"); }

    // Enough for the words of a book; their entries take a few MiB.
    static constexpr std::size_t kAnswersKept = 8192;

    const Options& o_;
    engine::Dictionary& d_;
    Standing& at_;
    Io& io_;
    std::unordered_map<std::string, std::string> answered_;
};

// The words of standard input, a line each, read in large pieces.
class Lines {
public:
    explicit Lines(Io& io) : io_(io) {}

    // The next line without its end (nor a carriage return before it); nothing at the end of
    // the input. `waits` runs before a read that may wait.
    template <typename Waits> std::optional<std::string_view> next(Waits&& waits) {
        for (;;) {
            const std::size_t end = buffer_.find('\n', at_);
            if (end != std::string::npos || (eof_ && at_ < buffer_.size())) {
                const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
                std::string_view line(buffer_.data() + at_, stop - at_);
                start_ = at_;
                at_ = end == std::string::npos ? buffer_.size() : end + 1;
                if (!line.empty() && line.back() == '\r')
                    line.remove_suffix(1);
                return line;
            }
            if (eof_)
                return std::nullopt;
            // The lines read are gone: the buffer holds only the one begun.
            buffer_.erase(0, at_);
            at_ = start_ = 0;
            // Words that wait there must not keep the file read.
            if (io_.mayWait())
                waits();
            char piece[65536];
            const long n = io_.read(piece, sizeof piece);
            if (n <= 0)
                eof_ = true;
            else
                buffer_.append(piece, std::size_t(n));
        }
    }
    // What is read and not yet answered: the line last given (with its end) and what follows.
    std::string unanswered() const { return buffer_.substr(start_); }

private:
    Io& io_;
    std::string buffer_;
    std::size_t at_ = 0;    // the next line's start
    std::size_t start_ = 0; // the start of the line last given
    bool eof_ = false;
};

// The status of a run once its output is written out: output that could not be written is a
// failure, told on standard error as the full tool tells it.
int finished(Io& io, int status) {
    if (io.flush())
        return status;
    const int error = errno;
    io.err(error ? "tarvel-query: cannot write the output (" + std::string(std::strerror(error)) +
                       ")\n"
                 : std::string("tarvel-query: cannot write the output\n"));
    return 2;
}

// Words answered between two looks at the file: a file replaced or rewritten while a long run
// reads it is met within as many words, and at once after the run waited for input.
constexpr int kWordsBetweenLooks = 4096;

} // namespace

std::optional<Environment> Environment::current() {
    std::optional<std::string> current = store::currentFolder();
    store::Surroundings around = store::Surroundings::current();
    if (!current || !around.programFolder)
        return std::nullopt;
    return Environment{std::move(around), std::move(*current)};
}

Io& Io::standard() {
    static StandardIo io;
    return io;
}

std::optional<int> lookup(const std::vector<std::string>& args, const Environment& env, Io& io,
                          const std::function<int(const Standing&)>& handOver) {
    std::unique_ptr<engine::Dictionary> dictionary;
    Options o;
    try {
        o = parse(args);
        // The messages in the user's language, as the full tool's translators give them.
        catalogue::installForEnvironment();
        const std::string path = locate(o.db, env);
        dictionary = engine::Dictionary::open(path);
        // A file without a form index borrows the default dictionary's in the full tool, for the
        // readings of JSON and the forms of its headwords; its headwords in text are answered
        // here.
        if (!dictionary->hasForms() && o.json)
            return std::nullopt;
    } catch (const Delegate&) {
        return std::nullopt;
    } catch (const engine::Unsupported&) {
        return std::nullopt;
    } catch (const engine::Error&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    Standing at;
    Run run(o, *dictionary, at, io);
    Lines input(io);
    int sinceLook = 0;
    bool waited = false;
    try {
        for (; at.operand < o.words.size(); ++at.operand) {
            const std::string& operand = o.words[at.operand];
            if (operand != "-") {
                if (!run.word(operand))
                    break;
                continue;
            }
            at.inInput = true;
            for (;;) {
                const std::optional<std::string_view> line = input.next([&] {
                    dictionary->pause();
                    waited = true;
                });
                if (!line)
                    break;
                if (waited || ++sinceLook >= kWordsBetweenLooks) {
                    if (!dictionary->unchanged())
                        throw HandOver{};
                    waited = false;
                    sinceLook = 0;
                }
                if (!run.word(*line))
                    break;
            }
            at.inInput = false;
            if (!io.out({}))
                break;
        }
    } catch (const HandOver&) {
        at.pending = at.inInput ? input.unanswered() : std::string();
        dictionary.reset();
        return handOver(at);
    } catch (const engine::Unsupported&) {
        at.pending = at.inInput ? input.unanswered() : std::string();
        dictionary.reset();
        return handOver(at);
    } catch (const std::bad_alloc&) {
        at.pending = at.inInput ? input.unanswered() : std::string();
        dictionary.reset();
        return handOver(at);
    }
    return finished(io, at.status);
}

std::optional<int> suggest(const std::vector<std::string>& args, const Environment& env, Io& io) {
    std::optional<std::string> db;
    bool json = false;
    std::vector<std::string> words;
    bool operandsOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (operandsOnly || !startsWith(a, "--")) {
            words.push_back(a);
        } else if (a == "--") {
            operandsOnly = true;
        } else if (a == "--db" && i + 1 < args.size() && !args[i + 1].empty()) {
            db = args[++i];
        } else if (startsWith(a, "--db=") && a.size() > 5) {
            db = a.substr(5);
        } else if (a == "--json") {
            json = true;
        } else {
            // Help, usage errors: the full tool's.
            return std::nullopt;
        }
    }
    if (words.empty())
        return std::nullopt;
    // Text the search box would read otherwise (not UTF-8, a NUL) is the full tool's.
    std::vector<std::string> spelt;
    for (const std::string& typed : words) {
        std::optional<std::string> composed = composedPlain(typed);
        if (!composed)
            return std::nullopt;
        spelt.push_back(std::move(*composed));
    }
    lexicon::Suggester suggester;
    try {
        catalogue::installForEnvironment();
        const std::string path = locate(db, env);
        // What the table's first opening checks: volume "a" there, keyed, readable.
        engine::Dictionary::open(path);
        const std::optional<std::string> fallback = store::defaultDictionaryFile(env.around);
        suggester = lexicon::Suggester::load(path, fallback.value_or(std::string()));
    } catch (...) {
        // A file this reader cannot read, or whose indexes fail, is the full tool's to report.
        return std::nullopt;
    }
    const auto kindName = [](lexicon::Suggestion::Kind kind) {
        switch (kind) {
        case lexicon::Suggestion::Kind::Form: return "form";
        case lexicon::Suggestion::Kind::Yo: return "yo";
        case lexicon::Suggestion::Kind::Near: break;
        }
        return "near";
    };
    int status = 0;
    bool first = true;
    for (const std::string& word : spelt) {
        // What the window offers, and whether it is a miss, by the same rule; a word longer than
        // any the window looks at, counted as typed, has none.
        const std::optional<std::u16string> units = utf8::toUtf16(word);
        const lexicon::Suggester::Answer answer = units->size() > lexicon::Suggester::kMaxWordLength
                                                      ? lexicon::Suggester::Answer{}
                                                      : suggester.suggest(word);
        if (answer.lines.empty())
            status = std::max(status, 1);
        std::string record;
        if (json) {
            record = "{\"word\":" + json::string(word) +
                     ",\"miss\":" + (answer.miss ? "true" : "false") + ",\"suggestions\":[";
            for (std::size_t i = 0; i < answer.lines.size(); ++i) {
                const lexicon::Suggestion& l = answer.lines[i];
                record += std::string(i ? "," : "") + "{\"text\":" + json::string(l.display(word)) +
                          ",\"kind\":\"" + kindName(l.kind) +
                          "\",\"word\":" + json::string(l.word) +
                          ",\"headword\":" + json::string(l.headword) +
                          ",\"labels\":" + json::string(l.labels) +
                          ",\"cost\":" + std::to_string(l.cost) + "}";
            }
            record += "]}\n";
            if (!io.out(record))
                break;
            first = false;
            continue;
        }
        if (answer.lines.empty()) {
            io.err("tarvel-query: " +
                   messages::arg(messages::translate("tarvel-query", "no suggestion for \"%1\""),
                                 {messages::quotedText(word)}) +
                   "\n");
            continue;
        }
        if (!first)
            record += '\n';
        for (const lexicon::Suggestion& l : answer.lines)
            record += l.display(word) + '\n';
        first = false;
        if (!io.out(record))
            break;
    }
    return finished(io, status);
}

} // namespace quick
