// SPDX-License-Identifier: GPL-3.0-or-later
#include "QueryCommands.h"

#include "Json.h"
#include "lookup/ChooseVolume.h"
#include "lookup/ConnectionSetting.h"
#include "lookup/Cp1251.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "lookup/SearchFlow.h"
#include "lookup/VisibleRows.h"

#include <QFileInfo>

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

std::optional<QString> headwordOf(const lookup::Record* r) {
    if (!r || r->headwordNull)
        return std::nullopt;
    return r->headword;
}

void printState(std::ostream& out, const std::optional<QString>& text,
                const lookup::DictionaryTable& table, const lookup::VisibleRows& rows,
                const std::optional<QString>& error) {
    out << "{\"text\":" << json::string(text) << ",\"volume\":" << json::string(table.TableName())
        << ",\"open\":" << (table.Active() ? "true" : "false")
        << ",\"current\":" << json::string(headwordOf(table.currentRecord())) << ",\"list\":[";
    for (int i = 0; i < rows.filled(); ++i)
        out << (i ? "," : "") << json::string(headwordOf(&table.record(rows.top() + i)));
    out << "],\"error\":" << json::string(error) << "}\n";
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
        std::string bytes = raw ? line : cp1251::encode(QString::fromUtf8(line));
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
    Options o;
    try {
        o = parseOptions(args, {QStringLiteral("--json")}, true);
        if (o.operands.isEmpty())
            throw UsageError{"no word given"};
    } catch (const UsageError& e) {
        err << "tarvel-query lookup: " << e.text
            << " (usage: tarvel-query lookup [--db FILE] [--json] WORD... | -)\n";
        return 2;
    }
    const bool asJson = o.flags.contains(QStringLiteral("--json"));
    lookup::DictionaryTable table;
    configure(table, o);
    int status = 0;
    bool first = true;
    const auto lookUpOne = [&](const QString& word) {
        const bool found = !word.isEmpty() && lookup::search_flow::lookUp(table, word);
        const lookup::Record* r = found ? table.currentRecord() : nullptr;
        const std::optional<QString> entry =
            r && !r->entryTextNull ? std::optional<QString>(table.entryText(table.currentRow()))
                                   : std::nullopt;
        if (!found)
            status = 1;
        if (asJson) {
            out << "{\"word\":" << json::string(word)
                << ",\"headword\":" << json::string(headwordOf(r))
                << ",\"entry\":" << json::string(entry) << "}\n";
            return;
        }
        if (!found) {
            err << "tarvel-query: no headword begins with \"" << word.toStdString() << "\"\n";
            return;
        }
        if (!first)
            out << '\n';
        first = false;
        out << headwordOf(r).value_or(QString()).toStdString() << '\n';
        if (entry)
            out << "  " << QString(*entry).replace(u'\n', QStringLiteral("\n  ")).toStdString()
                << '\n';
    };
    try {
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
        err << "tarvel-query: " << lookup::errorBoxText(e.message()).toStdString() << '\n';
        return finish(out, err, 2);
    }
    return finish(out, err, status);
}

} // namespace query
