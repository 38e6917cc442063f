// SPDX-License-Identifier: GPL-3.0-or-later
// tarvel-query: the dictionary look-up from a terminal, running the window's own search flow.
#include "QueryCommands.h"
#include "import/CachedImporter.h"

#include <QCoreApplication>
#include <QStringList>

#include <exception>
#include <iostream>

namespace {

// Goes to standard output when help was asked for, and to standard error when no command or an
// unknown one was given.
constexpr const char* kUsage =
    "usage: tarvel-query route [--cp1251]            volume of each line of standard input\n"
    "       tarvel-query type [--db FILE] TEXT...    replay the search box, one JSON line a step\n"
    "       tarvel-query lookup [--db FILE] [--json] WORD...\n"
    "                                                headword and entry text of each word\n"
    "       tarvel-query suggest [--db FILE] [--json] WORD...\n"
    "                                                what each word may have meant\n";

} // namespace

// The first argument picks the command, and what that command returns becomes the exit status. No
// arguments, an unknown command and an exception that reaches this function all end with 2.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The arguments can be read only once the application object exists; the first one, the
    // program's own name, is dropped.
    QStringList args = app.arguments().mid(1);
    // The empty test must come first, since args[0] needs an element. Help is recognised only in
    // the first place.
    if (args.isEmpty() || args[0] == QStringLiteral("--help") || args[0] == QStringLiteral("-h")) {
        (args.isEmpty() ? std::cerr : std::cout) << kUsage;
        return args.isEmpty() ? 2 : 0;
    }
    // Taking the command out leaves its own options and words: "lookup --json dom" passes on
    // "--json" and "dom".
    const QString command = args.takeFirst();
    // An Access dictionary opens through an imported copy, as in the window.
    access_import::installAccessImporter();
    try {
        if (command == QStringLiteral("route"))
            return query::route(args, std::cin, std::cout, std::cerr);
        if (command == QStringLiteral("type"))
            return query::type(args, std::cout, std::cerr);
        if (command == QStringLiteral("lookup"))
            return query::lookup(args, std::cout, std::cerr);
        if (command == QStringLiteral("suggest"))
            return query::suggest(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "tarvel-query: " << e.what() << '\n';
        return 2;
    }
    std::cerr << "tarvel-query: unknown command " << command.toStdString() << '\n' << kUsage;
    return 2;
}
