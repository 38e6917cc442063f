// SPDX-License-Identifier: GPL-3.0-or-later
#include "QueryCommands.h"

#include "InputLine.h"
#include "Json.h"
#include "LookupRecord.h"
#include "PointLookup.h"
#include "Routing.h"
#include "cli/PathArguments.h"
#include "store/ChooseVolume.h"
#include "lookup/ConnectionSetting.h"
#include "lookup/Cp1251.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "lookup/SearchFlow.h"
#include "text/Messages.h"
#include "text/StressMarks.h"
#include "lexicon/Suggester.h"
#include "model/Suggestions.h"
#include "store/IndexFile.h"
#include "lookup/VisibleRows.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#ifndef _WIN32
#include <poll.h>
#include <unistd.h>
#endif

namespace query {
namespace {

struct UsageError {
    std::string text;
};

// Takes "--db FILE" (and any flag in `flags`) out of the arguments; the rest are operands.
struct Options {
    std::optional<QString> db;
    QStringList flags;
    QStringList operands;
};

Options parseOptions(const QStringList& args, const QStringList& knownFlags, bool takesDb) {
    Options o;
    bool operandsOnly = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (operandsOnly || !a.startsWith(QStringLiteral("--"))) {
            o.operands << a;
        } else if (a == QStringLiteral("--")) {
            operandsOnly = true;
        } else if (takesDb && a == QStringLiteral("--db")) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty())
                throw UsageError{"--db needs a file name"};
            o.db = args[++i];
        } else if (takesDb && a.startsWith(QStringLiteral("--db="))) {
            if (a.size() == 5)
                throw UsageError{"--db needs a file name"};
            o.db = a.mid(5);
        } else if (knownFlags.contains(a)) {
            o.flags << a;
        } else {
            throw UsageError{"unknown option " + a.toStdString()};
        }
    }
    return o;
}

// The options of a command that takes words (`--db`, `--json` and the flags in `more`) and at
// least one word. A usage error is reported on `err` with the command's usage, and gives
// nothing.
std::optional<Options> wordOptions(const QStringList& args, const char* command, const char* usage,
                                   std::ostream& err, const QStringList& more = {}) {
    try {
        Options o = parseOptions(args, QStringList{QStringLiteral("--json")} + more, true);
        if (o.operands.isEmpty())
            throw UsageError{"no word given"};
        return o;
    } catch (const UsageError& e) {
        err << "tarvel-query " << command << ": " << e.text << " (usage: " << usage << ")\n";
        return std::nullopt;
    }
}

// A file named on the command line is a path from the current folder, as with every other
// tool; only the connection setting's bare name is looked for in the program's folders.
void configure(lookup::DictionaryTable& table, const Options& o) {
    if (o.db)
        table.setConnectionString(
            lookup::connectionStringForFile(QFileInfo(*o.db).absoluteFilePath()));
}

// Output that cannot be written (a full disk, /dev/full) is a failure, never a success: the
// status says so, with the reason on `err`. Checked after each step so that a long run stops
// at the first lost line.
bool written(std::ostream& out) {
    return static_cast<bool>(out);
}

int finish(std::ostream& out, std::ostream& err, int status) {
    errno = 0;
    if (out.flush())
        return status;
    err << "tarvel-query: cannot write the output";
    if (errno != 0)
        err << " (" << std::strerror(errno) << ')';
    err << '\n';
    return 2;
}

// A command stopped by a failure of the dictionary: the reason as the window's box words it.
int failed(const lookup::Error& e, std::ostream& out, std::ostream& err) {
    err << "tarvel-query: " << cli::shownPaths(lookup::errorBoxText(e.message())).toStdString()
        << '\n';
    return finish(out, err, 2);
}

std::string jsonString(const std::optional<QString>& text) {
    return text ? json::string(text->toStdString()) : std::string(json::kNull);
}

std::optional<QString> headwordOf(const lookup::Record* r) {
    if (!r || r->headwordNull)
        return std::nullopt;
    return r->headword;
}

void printState(std::ostream& out, const std::optional<QString>& text,
                const lookup::DictionaryTable& table, const lookup::VisibleRows& rows,
                const std::optional<QString>& error) {
    // Made whole before any of it is written: a failure on the way leaves no half line.
    std::string line =
        "{\"text\":" + jsonString(text) + ",\"volume\":" + jsonString(table.TableName()) +
        ",\"open\":" + (table.Active() ? "true" : "false") +
        ",\"current\":" + jsonString(headwordOf(table.currentRecord())) + ",\"list\":[";
    for (int i = 0; i < rows.filled(); ++i)
        line += (i ? "," : "") + jsonString(headwordOf(&table.record(rows.top() + i)));
    line += "],\"error\":" + jsonString(error) + "}\n";
    out << line;
}

// The SQLite file the table reads (an Access dictionary's imported copy).
QString dictionaryFile(const lookup::DictionaryTable& table) {
    return lookup::sqliteFileFor(
        lookup::locateDatabase(lookup::ConnectionSetting::parse(table.ConnectionString())));
}

// How the full tool keeps the word indexes of `table`'s dictionary file (the default
// dictionary's form index when it has none): a damaged index is told once on `err` and answered
// around (model::fileWords()).
model::FileWords wordsOf(const lookup::DictionaryTable& table, std::ostream& err) {
    return model::fileWords(
        dictionaryFile(table), model::defaultDictionaryFile(), [&err](const QString& message) {
            err << "tarvel-query: " << cli::shownPaths(lookup::errorBoxText(message)).toStdString()
                << '\n';
        });
}

// The indexes `source` loads. `damaged` is set when a word found nowhere may yet be a form: the
// form index is lost, or the indexes cannot be read at all, which is told on `err` too, and then
// only what the volumes' headwords give is left.
lexicon::Suggester loadWords(const lookup::DictionaryTable& table, model::FileWords& source,
                             std::ostream& err, bool& damaged) {
    try {
        lexicon::Suggester words = source.load();
        damaged = damaged || words.formsLost();
        return words;
    } catch (const lookup::Error& e) {
        err << "tarvel-query: " << cli::shownPaths(lookup::errorBoxText(e.message())).toStdString()
            << '\n';
        damaged = true;
    }
    try {
        return lexicon::Suggester(
            lexicon::HeadwordIndex::load(QFile::encodeName(dictionaryFile(table)).toStdString()),
            lexicon::FormIndex());
    } catch (const store::FileError&) {
    }
    return {};
}

// Whether reading the next line of `in` may wait: standard input with nothing ready (a
// terminal, a pipe whose writer is slow). Words that wait there must not keep the file read.
bool mayWait(std::istream& in) {
    if (&in != &std::cin) {
        // Words the quick look-up read ahead are here already; then standard input's own.
        const auto* resumed = dynamic_cast<const InputAfter*>(in.rdbuf());
        if (!resumed || resumed->pendingLeft())
            return false;
    }
#ifdef _WIN32
    return true;
#else
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    return ::poll(&ready, 1, 0) <= 0;
#endif
}

// The volume a dictionary file keeps a headword in, or the table of those no volume holds.
QString homeOf(const QString& headword) {
    const std::optional<std::string_view> home =
        HomeVolume(cp1251::lowercase(cp1251::encode(headword)));
    const std::string_view name = home ? *home : kUnroutedTable;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// A word of the user's as a message shows it (messages::quotedText()).
QString shown(const QString& word) {
    return QString::fromStdString(messages::quotedText(word.toStdString()));
}

const char* kindName(lexicon::Suggestion::Kind kind) {
    switch (kind) {
    case lexicon::Suggestion::Kind::Form: return "form";
    case lexicon::Suggestion::Kind::Yo: return "yo";
    case lexicon::Suggestion::Kind::Near: break;
    }
    return "near";
}

} // namespace

InputAfter::InputAfter(std::string pending) : pending_(std::move(pending)) {
    setg(pending_.data(), pending_.data(), pending_.data() + pending_.size());
}

bool InputAfter::pendingLeft() const {
    return !inStandardInput_ && gptr() < egptr();
}

InputAfter::int_type InputAfter::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    inStandardInput_ = true;
    for (;;) {
#ifdef _WIN32
        const int n = ::_read(0, piece_, sizeof piece_);
#else
        const ssize_t n = ::read(STDIN_FILENO, piece_, sizeof piece_);
        if (n < 0 && errno == EINTR)
            continue;
#endif
        if (n <= 0)
            return traits_type::eof();
        setg(piece_, piece_, piece_ + n);
        return traits_type::to_int_type(*gptr());
    }
}

int route(const QStringList& args, std::istream& in, std::ostream& out, std::ostream& err) {
    bool raw = false;
    for (const QString& a : args) {
        if (a == QStringLiteral("--cp1251")) {
            raw = true;
        } else {
            err << "tarvel-query route: unknown argument " << a.toStdString()
                << " (usage: tarvel-query route [--cp1251] < texts)\n";
            return 2;
        }
    }
    std::string line;
    std::uint64_t length = 0;
    for (input_line::Read read;
         (read = input_line::next(in, line, length)) != input_line::Read::End && written(out);) {
        // A line from a file written on Windows ends in CR LF; the CR is not part of the text.
        // Of a line over the limit, the head is routed (input_line::headOf()).
        if (read == input_line::Read::Line && !line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            out << routing::volumeOf(line, raw);
        out << '\n';
    }
    return finish(out, err, 0);
}

int type(const QStringList& args, std::ostream& out, std::ostream& err) {
    Options o;
    try {
        o = parseOptions(args, {}, true);
    } catch (const UsageError& e) {
        err << "tarvel-query type: " << e.text
            << " (usage: tarvel-query type [--db FILE] TEXT...)\n";
        return 2;
    }
    lookup::DictionaryTable table;
    lookup::VisibleRows rows(table);
    lookup::TextSearchBox box(table);
    configure(table, o);

    auto attempt = [&](auto&& step) -> std::optional<QString> {
        try {
            step();
        } catch (const lookup::Error& e) {
            return cli::shownPaths(lookup::errorBoxText(e.message()));
        }
        return std::nullopt;
    };
    // Start-up opens volume "a", as the window does while it is built.
    printState(out, std::nullopt, table, rows, attempt([&] { table.setActive(true); }));
    for (const QString& text : o.operands) {
        if (!written(out))
            break;
        const auto error = attempt([&] {
            if (text.isEmpty())
                lookup::search_flow::EFamKeyDown(box, lookup::search_flow::kEnterKey);
            else
                box.setText(text);
        });
        printState(out, text, table, rows, error);
    }
    return finish(out, err, 0);
}

int lookup(const QStringList& args, std::istream& in, std::ostream& out, std::ostream& err,
           const LookupStanding* standing) {
    const std::optional<Options> options = wordOptions(
        args, "lookup", "tarvel-query lookup [--db FILE] [--json] [--prefix] [--plain] WORD... | -",
        err, {QStringLiteral("--prefix"), QStringLiteral("--plain")});
    if (!options)
        return 2;
    const Options& o = *options;
    const bool asJson = o.flags.contains(QStringLiteral("--json"));
    const bool prefixAnswers = o.flags.contains(QStringLiteral("--prefix"));
    // The entries without their stress marks, as the quick look-up drops them.
    const bool plain = o.flags.contains(QStringLiteral("--plain"));
    const auto write = [&](const std::string& record) {
        out << (plain ? stress_marks::withoutMarks(record) : record);
    };
    lookup::DictionaryTable table;
    configure(table, o);
    int status = standing ? standing->status : 0;
    bool first = standing ? standing->first : true;
    // What a word is, over the whole dictionary: the indexes are read at the first word.
    std::optional<lexicon::Suggester> words;
    std::optional<model::FileWords> source;
    bool damaged = false;
    // Entries are found by a point read of the file's key index where it has one; the rest, and
    // files without keys, by the table as in the window.
    PointLookup point;

    // The record of a headword the resolver named, by its exact spelling: in the volume a file
    // of this program keeps it in, or the table of those no volume holds; a dictionary of
    // another making may keep it anywhere.
    const auto exactIn = [&](const QString& volume,
                             const QString& headword) -> std::optional<lookup::Record> {
        bool answered = false;
        std::optional<lookup::Record> r = point.exact(volume, headword, answered);
        if (answered)
            return r;
        // Without keys: the table, as the flow's switch moves it (only to another volume, or
        // a table that is closed). The table of unrouted headwords is kept only by files with
        // keys.
        if (volume == QString::fromLatin1(kUnroutedTable.data(), qsizetype(kUnroutedTable.size())))
            return std::nullopt;
        if (!table.Active() || table.TableName() != volume)
            table.SwitchVolume(volume);
        if (!table.Locate(QStringLiteral("ogl"), headword, lookup::PartialKey))
            return std::nullopt;
        const lookup::Record* found = table.currentRecord();
        if (!found || found->headwordNull || found->headword != headword)
            return std::nullopt;
        return *found;
    };
    const auto entryOf = [&](const QString& headword) -> std::optional<lookup::Record> {
        QStringList volumes{homeOf(headword)};
        if (volumes.front() != QString::fromLatin1(kUnroutedTable.data()))
            volumes << QString::fromLatin1(kUnroutedTable.data());
        for (const QString& v : volumes)
            if (auto r = exactIn(v, headword))
                return r;
        for (const std::string_view name : kVolumeNames) {
            const QString v = QString::fromLatin1(name.data(), qsizetype(name.size()));
            if (volumes.contains(v))
                continue;
            try {
                if (auto r = exactIn(v, headword))
                    return r;
            } catch (const lookup::Error&) {
                // A volume the file lacks holds no headword.
            }
        }
        return std::nullopt;
    };
    const auto hitOf = [](const lookup::Record& r, const QString& labels) {
        lookup_record::Hit h;
        h.headword = r.headword.toStdString();
        if (!r.entryTextNull)
            h.entry = lookup::entryTextOf(r).toStdString();
        h.labels = labels.toStdString();
        return h;
    };
    const auto formLine = [](const std::string& word, const std::string& headword,
                             const std::string& labels) {
        return QCoreApplication::translate("tarvel-query", "%1 is a form of %2: %3")
            .arg(QString::fromStdString(word), QString::fromStdString(headword),
                 QString::fromStdString(labels))
            .toStdString();
    };

    // A record is made whole before any of it is written: a failure while it is made (out of
    // memory, say) leaves no half of it in the output.
    const auto lookUpOne = [&](const QString& typed) {
        const QString word = lookup::search_flow::composed(typed);
        lookup_record::Answer answer;
        answer.word = word.toStdString();
        if (!word.isEmpty()) {
            if (!source)
                source = wordsOf(table, err);
            if (words && !source->loadedIsCurrent()) {
                // The file was replaced or rewritten since its indexes were read: they, the
                // point reads and the table's volume are all taken from it anew, so that what a
                // word is and where the list finds it come from one file.
                words.reset();
                point.restart(table.ConnectionString());
                if (table.Active())
                    table.SwitchVolume(table.TableName());
            }
            if (!words)
                words = loadWords(table, *source, err, damaged);
            const lexicon::Resolution what = words->resolve(word.toStdString());
            using Via = lexicon::Resolution::Via;
            if (what.via == Via::Headword || what.via == Via::Form) {
                // A headword a reader seldom means by the text (было, the particle, beside
                // быть) is shown after the readings the figures put first.
                const bool headwordFirst = what.via == Via::Headword &&
                                           (what.readings.empty() || what.readings.front().spelt);
                if (headwordFirst) {
                    if (const auto r = entryOf(QString::fromStdString(what.headwords.front()))) {
                        answer.via = lookup_record::Via::Headword;
                        answer.hits.push_back(hitOf(*r, {}));
                        for (const lexicon::FormOf& f : what.readings)
                            if (f.headword != what.headwords.front())
                                answer.readings.push_back({f.headword, std::nullopt,
                                                           lookup_record::joinLabels(f.labels)});
                    }
                } else {
                    for (const lexicon::FormOf& f : what.readings)
                        if (const auto r = entryOf(QString::fromStdString(f.headword))) {
                            answer.hits.push_back(hitOf(
                                *r, QString::fromStdString(lookup_record::joinLabels(f.labels))));
                            answer.hits.back().form = !f.spelt;
                        }
                    if (!answer.hits.empty())
                        answer.via = lookup_record::Via::Form;
                }
                // Where a later word that routes nowhere is looked for.
                point.note(word);
            }
            if (answer.via == lookup_record::Via::Nothing) {
                // What the window's list shows: the first headword that begins with the word.
                std::optional<lookup::Record> shown = point.find(word);
                if (!shown) {
                    point.align(table, word);
                    if (lookup::search_flow::lookUp(table, word) && table.currentRecord())
                        shown = *table.currentRecord();
                    point.follow(table);
                }
                if (shown) {
                    answer.via = lookup_record::Via::Prefix;
                    answer.hits.push_back(hitOf(*shown, {}));
                }
            }
        }
        const bool found = answer.via == lookup_record::Via::Headword ||
                           answer.via == lookup_record::Via::Form ||
                           (answer.via == lookup_record::Via::Prefix && prefixAnswers);
        if (!found)
            status = 1;
        if (asJson) {
            write(lookup_record::json(answer));
            return;
        }
        if (!found) {
            if (answer.via == lookup_record::Via::Prefix)
                err << "tarvel-query: "
                    << QCoreApplication::translate(
                           "tarvel-query",
                           "\"%1\" is neither a headword nor a word form; the first "
                           "headword that begins with it is \"%2\" (--prefix "
                           "shows it)")
                           .arg(shown(word),
                                shown(QString::fromStdString(answer.hits.front().headword)))
                           .toStdString()
                    << '\n';
            else
                err << "tarvel-query: "
                    << QCoreApplication::translate("tarvel-query", "no headword begins with \"%1\"")
                           .arg(shown(word))
                           .toStdString()
                    << '\n';
            return;
        }
        if (answer.via == lookup_record::Via::Prefix)
            answer.via = lookup_record::Via::Headword; // printed as the list shows it
        write(lookup_record::text(answer, first, formLine));
        first = false;
    };
    try {
        if (!point.start(table.ConnectionString()))
            table.setActive(true);
        if (standing)
            point.standIn(standing->volume);
        for (qsizetype i = standing ? standing->operand : 0; i < o.operands.size(); ++i) {
            const QString& operand = o.operands[i];
            if (!written(out))
                break;
            if (operand != QStringLiteral("-")) {
                lookUpOne(operand);
                continue;
            }
            std::string line;
            for (;;) {
                if (mayWait(in))
                    point.pause();
                if (!written(out))
                    break;
                std::uint64_t bytes = 0;
                const input_line::Read read = input_line::next(in, line, bytes);
                if (read == input_line::Read::End)
                    break;
                if (read == input_line::Read::TooLong) {
                    status = 1;
                    err << "tarvel-query: "
                        << input_line::passedOver(input_line::startOf(line), bytes) << '\n';
                    continue;
                }
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                lookUpOne(QString::fromStdString(line));
            }
        }
    } catch (const lookup::Error& e) {
        return failed(e, out, err);
    }
    // Words the indexes could not be asked about may have been answered wrongly as not found.
    return finish(out, err, damaged && status != 0 ? 2 : status);
}

int suggest(const QStringList& args, std::ostream& out, std::ostream& err) {
    const std::optional<Options> options =
        wordOptions(args, "suggest", "tarvel-query suggest [--db FILE] [--json] WORD...", err);
    if (!options)
        return 2;
    const Options& o = *options;
    const bool asJson = o.flags.contains(QStringLiteral("--json"));
    lookup::DictionaryTable table;
    configure(table, o);
    int status = 0;
    try {
        table.setActive(true);
        // Indexes that cannot be read are told once; the words then get what is left, as in
        // the window.
        bool damaged = false;
        model::FileWords source = wordsOf(table, err);
        const lexicon::Suggester suggester = loadWords(table, source, err, damaged);
        bool first = true;
        for (const QString& typed : o.operands) {
            if (!written(out))
                break;
            const QString word = lookup::search_flow::composed(typed);
            // What the window offers, and whether it is a miss, by the same rule.
            const model::Answer answer = model::suggest(suggester, word);
            const bool miss = answer.miss;
            const std::vector<model::Suggestion>& lines = answer.lines;
            if (lines.empty())
                status = damaged ? 2 : std::max(status, 1);
            // Made whole before any of it is written, as a record of lookup.
            std::string record;
            if (asJson) {
                record = "{\"word\":" + jsonString(word) +
                         ",\"miss\":" + (miss ? "true" : "false") + ",\"suggestions\":[";
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    const model::Suggestion& s = lines[i];
                    record += std::string(i ? "," : "") +
                              "{\"text\":" + jsonString(s.display(word)) + ",\"kind\":\"" +
                              kindName(s.kind) + "\",\"word\":" + jsonString(s.word) +
                              ",\"headword\":" + jsonString(s.headword) +
                              ",\"labels\":" + jsonString(s.labels) +
                              ",\"cost\":" + std::to_string(s.cost) + "}";
                }
                record += "]}\n";
                out << record;
                continue;
            }
            if (lines.empty()) {
                err << "tarvel-query: "
                    << QCoreApplication::translate("tarvel-query", "no suggestion for \"%1\"")
                           .arg(shown(word))
                           .toStdString()
                    << '\n';
                continue;
            }
            if (!first)
                record += '\n';
            for (const model::Suggestion& s : lines)
                record += s.display(word).toStdString() + '\n';
            out << record;
            first = false;
        }
    } catch (const lookup::Error& e) {
        return failed(e, out, err);
    }
    return finish(out, err, status);
}

} // namespace query
