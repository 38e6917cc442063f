// SPDX-License-Identifier: GPL-3.0-or-later
#include "QueryCommands.h"

#include "Json.h"
#include "PointLookup.h"
#include "lookup/ChooseVolume.h"
#include "lookup/ConnectionSetting.h"
#include "lookup/Cp1251.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "lookup/SearchFlow.h"
#include "lookup/StressMarks.h"
#include "lexicon/Suggester.h"
#include "lookup/VisibleRows.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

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
    err << "tarvel-query: " << lookup::errorBoxText(e.message()).toStdString() << '\n';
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

// A word that begins no headword but is a form of one: the headword reached and the form's
// labels. The table is left on the headword.
struct FormHit {
    QString headword;
    QString labels;
};

std::optional<FormHit> lookUpForm(lookup::DictionaryTable& table, const lexicon::FormIndex& forms,
                                  const QString& word) {
    QString reached;
    QStringList labels;
    QSet<QString> known; // the labels gathered, for keeping each once in linear time
    for (const lexicon::FormReading& r : forms.find(word)) {
        if (!reached.isEmpty()) {
            if (r.headword.compare(reached, Qt::CaseInsensitive) == 0 &&
                !known.contains(r.labels)) {
                known.insert(r.labels);
                labels << r.labels;
            }
            continue;
        }
        // The headword must be the dictionary's own, not merely a longer word it begins.
        if (!lookup::search_flow::lookUp(table, r.headword))
            continue;
        const lookup::Record* found = table.currentRecord();
        if (!found || found->headwordNull ||
            found->headword.compare(r.headword, Qt::CaseInsensitive) != 0)
            continue;
        reached = found->headword;
        known.insert(r.labels);
        labels << r.labels;
    }
    if (reached.isEmpty())
        return std::nullopt;
    labels.removeAll(QString());
    return FormHit{reached, labels.join(QStringLiteral("; "))};
}

// The form index for the table's dictionary, or the default dictionary's when it has none.
lexicon::FormIndex loadForms(const lookup::DictionaryTable& table) {
    const QString file = dictionaryFile(table);
    lexicon::FormIndex forms = lexicon::FormIndex::load(file);
    const QString fallback = lexicon::defaultDictionaryFile();
    if (forms.empty() && !fallback.isEmpty()) {
        try {
            forms = lexicon::FormIndex::load(fallback);
        } catch (const lookup::Error&) {
        }
    }
    return forms;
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
    while (std::getline(in, line) && written(out)) {
        // A line from a file written on Windows ends in CR LF; the CR is not part of the text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            out << '\n';
            continue;
        }
        // A text is routed as the search box routes it: composed, without stress marks.
        std::string bytes =
            raw ? line : cp1251::encode(lookup::search_flow::composed(QString::fromUtf8(line)));
        cp1251::lowercaseInPlace(bytes);
        const auto volume = ChooseVolume(bytes);
        out << (volume ? *volume : std::string_view("-")) << '\n';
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
            return lookup::errorBoxText(e.message());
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

int lookup(const QStringList& args, std::istream& in, std::ostream& out, std::ostream& err) {
    const std::optional<Options> options = wordOptions(
        args, "lookup", "tarvel-query lookup [--db FILE] [--json] [--plain] WORD... | -", err,
        {QStringLiteral("--plain")});
    if (!options)
        return 2;
    const Options& o = *options;
    const bool asJson = o.flags.contains(QStringLiteral("--json"));
    // The entries without their stress marks, as the quick look-up drops them.
    const bool plain = o.flags.contains(QStringLiteral("--plain"));
    const auto write = [&](const std::string& record) {
        out << (plain ? stress_marks::withoutMarks(record) : record);
    };
    lookup::DictionaryTable table;
    configure(table, o);
    int status = 0;
    bool first = true;
    std::optional<lexicon::FormIndex> forms;
    // Most words are answered by a point read of the file's key index; the rest, and files
    // without keys, by the table as in the window.
    PointLookup point;
    // A record is made whole before any of it is written: a failure while it is made (out of
    // memory, say) leaves no half of it in the output.
    const auto print = [&](const QString& word, const lookup::Record* r,
                           const std::optional<FormHit>& viaForm) {
        const std::optional<QString> entry =
            r && !r->entryTextNull ? std::optional<QString>(lookup::entryTextOf(*r)) : std::nullopt;
        if (!r)
            status = 1;
        std::string record;
        if (asJson) {
            record = "{\"word\":" + jsonString(word) +
                     ",\"headword\":" + jsonString(headwordOf(r)) +
                     ",\"entry\":" + jsonString(entry);
            if (viaForm)
                record += ",\"via\":\"form\",\"labels\":" + jsonString(viaForm->labels);
            record += "}\n";
            write(record);
            return;
        }
        if (!r) {
            err << "tarvel-query: no headword begins with \"" << word.toStdString() << "\"\n";
            return;
        }
        if (!first)
            record += '\n';
        if (viaForm)
            record += QCoreApplication::translate("tarvel-query", "%1 is a form of %2: %3")
                          .arg(word, viaForm->headword, viaForm->labels)
                          .toStdString() +
                      '\n';
        record += headwordOf(r).value_or(QString()).toStdString() + '\n';
        if (entry)
            record +=
                "  " + QString(*entry).replace(u'\n', QStringLiteral("\n  ")).toStdString() + '\n';
        write(record);
        first = false;
    };
    // A form index that cannot be read is told once; the words go on with what the table
    // answers, as in the window, which then only offers no forms.
    bool formsDamaged = false;
    const auto formsOf = [&]() -> const lexicon::FormIndex& {
        if (!forms) {
            try {
                forms = loadForms(table);
            } catch (const lookup::Error& e) {
                err << "tarvel-query: " << lookup::errorBoxText(e.message()).toStdString() << '\n';
                formsDamaged = true;
                forms.emplace();
            }
        }
        return *forms;
    };
    const auto lookUpOne = [&](const QString& typed) {
        const QString word = lookup::search_flow::composed(typed);
        if (word.isEmpty()) {
            print(word, nullptr, std::nullopt);
            return;
        }
        if (const std::optional<lookup::Record> hit = point.find(word)) {
            print(word, &*hit, std::nullopt);
            return;
        }
        point.align(table, word);
        bool found = lookup::search_flow::lookUp(table, word);
        // A word that begins no headword may still be a form of one.
        std::optional<FormHit> viaForm;
        if (!found) {
            viaForm = lookUpForm(table, formsOf(), word);
            found = viaForm.has_value();
        }
        point.follow(table);
        print(word, found ? table.currentRecord() : nullptr, viaForm);
    };
    try {
        if (!point.start(table.ConnectionString()))
            table.setActive(true);
        for (const QString& operand : o.operands) {
            if (!written(out))
                break;
            if (operand != QStringLiteral("-")) {
                lookUpOne(operand);
                continue;
            }
            std::string line;
            while (written(out) && std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                lookUpOne(QString::fromStdString(line));
            }
        }
    } catch (const lookup::Error& e) {
        return failed(e, out, err);
    }
    // Words the index could not be asked about may have been answered wrongly as not found.
    return finish(out, err, formsDamaged && status != 0 ? 2 : status);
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
        // the window, which only offers nothing.
        lexicon::Suggester suggester;
        bool damaged = false;
        try {
            suggester =
                lexicon::Suggester::load(dictionaryFile(table), lexicon::defaultDictionaryFile());
        } catch (const lookup::Error& e) {
            err << "tarvel-query: " << lookup::errorBoxText(e.message()).toStdString() << '\n';
            damaged = true;
            try {
                suggester = lexicon::Suggester(lexicon::HeadwordIndex::load(dictionaryFile(table)),
                                               lexicon::FormIndex());
            } catch (const lookup::Error&) {
            }
        }
        bool first = true;
        for (const QString& typed : o.operands) {
            if (!written(out))
                break;
            const QString word = lookup::search_flow::composed(typed);
            // What the window offers: the look-up of the text decides whether it is a miss.
            const bool miss = word.isEmpty() || !lookup::search_flow::lookUp(table, word);
            const std::vector<lexicon::Suggestion> lines = suggester.suggest(word, miss);
            if (lines.empty())
                status = damaged ? 2 : std::max(status, 1);
            // Made whole before any of it is written, as a record of lookup.
            std::string record;
            if (asJson) {
                record = "{\"word\":" + jsonString(word) +
                         ",\"miss\":" + (miss ? "true" : "false") + ",\"suggestions\":[";
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    const lexicon::Suggestion& s = lines[i];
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
                err << "tarvel-query: no suggestion for \"" << word.toStdString() << "\"\n";
                continue;
            }
            if (!first)
                record += '\n';
            for (const lexicon::Suggestion& s : lines)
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
