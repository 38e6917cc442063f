// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuickLookup.h"

#include "InputLine.h"
#include "LookupRecord.h"
#include "Routing.h"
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
    // Russian letters and ASCII other than NUL, nearly every word of a text, are spelt as they
    // stand (normalization::isComposedQuick()).
    bool plain = true;
    for (std::size_t i = 0; plain && i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c != 0 && c < 0x80)
            continue;
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        // U+0400..U+043F, U+0440..U+045F
        plain = (c == 0xD0 && next >= 0x80 && next <= 0xBF) ||
                (c == 0xD1 && next >= 0x80 && next <= 0x9F);
        ++i;
    }
    if (plain)
        return std::string(utf8);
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
        // is written in large pieces, and so is output that nobody reads (the null device, where
        // no order of the two can be seen).
        struct stat out {
        }, err{}, null{};
        const bool discarded = ::fstat(STDOUT_FILENO, &out) == 0 && S_ISCHR(out.st_mode) &&
                               ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
                               out.st_rdev == null.st_rdev;
        eachRecord_ =
            !discarded &&
            (::fstat(STDOUT_FILENO, &out) != 0 || ::fstat(STDERR_FILENO, &err) != 0 ||
             (out.st_dev == err.st_dev && out.st_ino == err.st_ino) || ::isatty(STDOUT_FILENO));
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
            if (known->second.volume)
                at_.volume = *known->second.volume;
            const bool separated = !o_.json && !at_.first;
            at_.first = false;
            return (!separated || io_.out("\n")) && io_.out(assemble(known->second));
        }
        lookup_record::Answer answer;
        answer.word = word;
        // The record of a headword or a form in text, in parts that share their headwords'
        // lines with the other forms of them.
        Kept kept;
        if (!word.empty()) {
            const lexicon::Resolution what = d_.resolve(word);
            using Via = lexicon::Resolution::Via;
            // A headword a reader seldom means by the text (было, the particle, beside быть)
            // is shown after the readings the figures put first.
            const bool headwordFirst =
                what.via == Via::Headword && (what.readings.empty() || what.readings.front().spelt);
            if (headwordFirst) {
                if (o_.json) {
                    const engine::Entry e = entryOf(what.headwords.front());
                    answer.hits.push_back({e.headword, e.text, {}});
                } else {
                    kept.parts.push_back({{}, blockOf(what.headwords.front())});
                }
                answer.via = lookup_record::Via::Headword;
                for (const lexicon::FormOf& f : what.readings)
                    if (f.headword != what.headwords.front())
                        answer.readings.push_back(
                            {f.headword, std::nullopt, lookup_record::joinLabels(f.labels)});
                kept.volume = note(word);
            } else if (what.via == Via::Headword || what.via == Via::Form) {
                for (const lexicon::FormOf& f : what.readings) {
                    if (o_.json) {
                        const engine::Entry e = entryOf(f.headword);
                        answer.hits.push_back(
                            {e.headword, e.text, lookup_record::joinLabels(f.labels), !f.spelt});
                        continue;
                    }
                    std::shared_ptr<const Block> b = blockOf(f.headword);
                    std::string lead = kept.parts.empty() ? "" : "\n";
                    if (!f.spelt)
                        lead +=
                            plain(formLine(word, b->headword, lookup_record::joinLabels(f.labels)) +
                                  '\n');
                    kept.parts.push_back({std::move(lead), std::move(b)});
                }
                if (!answer.hits.empty() || !kept.parts.empty())
                    answer.via = lookup_record::Via::Form;
                kept.volume = note(word);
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
        if (o_.json) {
            kept.parts.push_back({plain(lookup_record::json(answer)), nullptr});
            return write(word, std::move(kept), headwordOrForm, false);
        }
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
        const bool separated = !at_.first;
        at_.first = false;
        if (answer.via == lookup_record::Via::Prefix) {
            // Printed as the list shows it, and not kept: where the flow stands says what it is.
            answer.via = lookup_record::Via::Headword;
            const std::string record = plain(lookup_record::text(answer, true, formLine));
            return (!separated || io_.out("\n")) && io_.out(record);
        }
        return write(word, std::move(kept), true, separated);
    }

    // A line of standard input too long for a word, `head` its head: told, and a miss.
    void passOver(std::string_view head, std::uint64_t bytes) {
        at_.status = 1;
        tell(input_line::passedOver(input_line::startOf(head), bytes));
    }

private:
    // The lines of a headword and its entry in a text record (lookup_record::block()).
    struct Block {
        std::string headword;
        std::string lines;
    };
    // A record as it is kept: each part its own text, then the lines of a headword, if any.
    struct Part {
        std::string text;
        std::shared_ptr<const Block> block;
    };
    struct Kept {
        std::vector<Part> parts;
        std::optional<std::string_view> volume; // where the word leaves the flow (note())
        std::size_t size = 0;                   // the bytes it takes, counted in kept_
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    static std::string formLine(const std::string& word, const std::string& headword,
                                const std::string& labels) {
        return messages::arg(messages::translate("tarvel-query", "%1 is a form of %2: %3"),
                             {word, headword, labels});
    }

    // The entries without their stress marks, as the full tool drops them. Each part of a
    // record begins a line, so that the parts lose the marks the whole would.
    std::string plain(std::string text) const {
        return o_.plain ? stress_marks::withoutMarks(text) : text;
    }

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

    // The lines of the headword `headword` in a text record, read once for all its forms.
    std::shared_ptr<const Block> blockOf(const std::string& headword) {
        if (const auto known = blocks_.find(headword); known != blocks_.end())
            return known->second;
        engine::Entry e = entryOf(headword);
        auto b = std::make_shared<const Block>(
            Block{e.headword, plain(lookup_record::block(e.headword, e.text))});
        kept_ += sizeOf(headword, *b);
        blocks_.emplace(headword, b);
        return b;
    }

    static std::size_t sizeOf(const std::string& headword, const Block& b) {
        return headword.size() + b.headword.size() + b.lines.size() + kOverhead;
    }

    // The flow reads the word without a look-up of its own: it stands in the volume the word
    // routes to, if any, which is what comes back.
    std::optional<std::string_view> note(const std::string& word) {
        const std::string bytes = routedBytes(word);
        if (bytes.empty())
            return std::nullopt;
        const std::optional<std::string_view> routed = ChooseVolume(bytes);
        if (routed)
            at_.volume = std::string(*routed);
        return routed;
    }

    // The bytes of a kept record, made in one piece as the full tool writes a record.
    const std::string& assemble(const Kept& kept) {
        if (kept.parts.size() == 1 && !kept.parts.front().block)
            return kept.parts.front().text;
        record_.clear();
        for (const Part& p : kept.parts) {
            record_ += p.text;
            if (p.block)
                record_ += p.block->lines;
        }
        return record_;
    }

    // Writes a record, after an empty line when `separated`; one of a headword or a form
    // (`keep`) is kept for the word's next time.
    bool write(const std::string& word, Kept kept, bool keep, bool separated) {
        const bool written = (!separated || io_.out("\n")) && io_.out(assemble(kept));
        if (keep) {
            kept.size = word.size() + kOverhead;
            for (const Part& p : kept.parts)
                kept.size += p.text.size() + sizeof(Part);
            kept_ += kept.size;
            answered_.emplace(word, std::move(kept));
            if (kept_ > kKeptBytes)
                makeRoom();
        }
        return written;
    }

    // Past the budget, a quarter of it goes: words taken as they come in the table, which is
    // as good as at random, then the lines of the headwords no word kept needs. A text's common
    // words are soon kept again, and a text of more words than the budget holds keeps hitting
    // the most of them it can (where forgetting all at once would hit none of a text read
    // again).
    void makeRoom() {
        const std::size_t goal = kKeptBytes / 4 * 3;
        for (auto w = answered_.begin(); w != answered_.end() && kept_ > goal;) {
            kept_ -= w->second.size;
            w = answered_.erase(w);
        }
        for (auto b = blocks_.begin(); b != blocks_.end();) {
            if (b->second.use_count() > 1) {
                ++b;
                continue;
            }
            kept_ -= sizeOf(b->first, *b->second);
            b = blocks_.erase(b);
        }
    }

    void tell(const std::string& message) { io_.err("tarvel-query: " + message + "\n"); }

    // The bytes kept for the words' next times: enough for the words of a book and their
    // entries, which the whole run holds within its memory goal. A kept word or headword costs
    // its bytes and about kOverhead more.
    static constexpr std::size_t kKeptBytes = std::size_t(8) << 20;
    static constexpr std::size_t kOverhead = 96;

    const Options& o_;
    engine::Dictionary& d_;
    Standing& at_;
    Io& io_;
    std::unordered_map<std::string, Kept, TextHash, std::equal_to<>> answered_;
    std::unordered_map<std::string, std::shared_ptr<const Block>, TextHash, std::equal_to<>>
        blocks_;
    std::size_t kept_ = 0;
    std::string record_;
};

// The lines of standard input (the words of `lookup -`, the texts of `route`), read in large
// pieces; of a line over input_line::kMaxBytes only the head is kept.
class Lines {
public:
    explicit Lines(Io& io) : io_(io) {}

    struct Line {
        std::string_view text; // without its end (nor a carriage return before it)
        // For a line over input_line::kMaxBytes, its length; `text` is then its head
        // (input_line::headOf()).
        std::uint64_t tooLong = 0;
    };

    // The next line; nothing at the end of the input. `waits` runs before a read that may wait.
    template <typename Waits> std::optional<Line> next(Waits&& waits) {
        for (;;) {
            const std::size_t end = buffer_.find('\n', at_);
            const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
            if (stop - at_ > input_line::kMaxBytes)
                return passOver(end, waits);
            if (end != std::string::npos || (eof_ && at_ < buffer_.size())) {
                std::string_view line(buffer_.data() + at_, stop - at_);
                start_ = at_;
                at_ = end == std::string::npos ? buffer_.size() : end + 1;
                if (!line.empty() && line.back() == '\r')
                    line.remove_suffix(1);
                return Line{line};
            }
            if (eof_)
                return std::nullopt;
            if (!readMore(waits))
                eof_ = true;
        }
    }
    // What is read and not yet answered: the line last given (with its end) and what follows.
    std::string unanswered() const { return buffer_.substr(start_); }

private:
    // Drops the buffer's lines read; then reads a piece more. False at the end of the input.
    template <typename Waits> bool readMore(Waits&& waits) {
        buffer_.erase(0, at_);
        at_ = start_ = 0;
        // Words that wait there must not keep the file read.
        if (io_.mayWait())
            waits();
        char piece[65536];
        const long n = io_.read(piece, sizeof piece);
        if (n <= 0)
            return false;
        buffer_.append(piece, std::size_t(n));
        return true;
    }

    // The line from at_ on, over the limit, its end at `end` (npos: not read yet): its head
    // kept, the rest dropped as it is read.
    template <typename Waits> Line passOver(std::size_t end, Waits&& waits) {
        start_ = at_;
        head_ = input_line::headOf(std::string_view(buffer_).substr(at_));
        std::uint64_t bytes = 0;
        while (end == std::string::npos) {
            bytes += buffer_.size() - at_;
            at_ = buffer_.size();
            if (eof_ || !readMore(waits)) {
                eof_ = true;
                break;
            }
            end = buffer_.find('\n');
        }
        if (end != std::string::npos) {
            bytes += end - at_;
            at_ = end + 1;
        }
        start_ = at_;
        return Line{head_, bytes};
    }

    Io& io_;
    std::string buffer_;
    std::size_t at_ = 0;    // the next line's start
    std::size_t start_ = 0; // the start of the line last given
    bool eof_ = false;
    std::string head_; // the head of the line last passed over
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
                const std::optional<Lines::Line> line = input.next([&] {
                    dictionary->pause();
                    waited = true;
                });
                if (!line)
                    break;
                if (line->tooLong) {
                    run.passOver(line->text, line->tooLong);
                    continue;
                }
                if (waited || ++sinceLook >= kWordsBetweenLooks) {
                    if (!dictionary->unchanged())
                        throw HandOver{};
                    waited = false;
                    sinceLook = 0;
                }
                if (!run.word(line->text))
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

std::optional<int> route(const std::vector<std::string>& args, Io& io) {
    bool raw = false;
    for (const std::string& a : args) {
        if (a != "--cp1251")
            return std::nullopt;
        raw = true;
    }
    Lines input(io);
    for (;;) {
        const std::optional<Lines::Line> line = input.next([] {});
        if (!line)
            break;
        std::string answer;
        if (!line->text.empty())
            answer = routing::volumeOf(line->text, raw);
        answer += '\n';
        if (!io.out(answer))
            break;
    }
    return finished(io, 0);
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

std::optional<std::string> dictionaryFile(const std::optional<std::string>& db,
                                          const Environment& env) {
    try {
        return locate(db, env);
    } catch (const Delegate&) {
        return std::nullopt;
    }
}

std::optional<std::string> spelt(std::string_view utf8) {
    return composedPlain(utf8);
}

std::string routed(std::string_view utf8) {
    return routedBytes(utf8);
}

int finish(Io& io, int status) {
    return finished(io, status);
}

} // namespace quick
