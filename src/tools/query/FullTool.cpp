// SPDX-License-Identifier: GPL-3.0-or-later
// tarvel-query: the dictionary look-up from a terminal, running the window's own search flow.
#include "FullTool.h"
#include "QueryCommands.h"
#include "check/CheckTool.h"
#include "cli/PathArguments.h"
#include "cli/StandardOptions.h"
#include "cli/ToolCommandLine.h"
#include "cli/Translations.h"
#include "import/CachedImporter.h"
#include "lookup/DatabaseLocator.h"

#include <QCoreApplication>
#include <QStringList>

#include <exception>
#include <istream>
#include <iostream>
#include <memory>

namespace {

constexpr const char* kUsage =
    "usage: tarvel-query route [--cp1251]            volume of each line of standard input\n"
    "       tarvel-query type [--db FILE] TEXT...    replay the search box, one JSON line a step\n"
    "       tarvel-query lookup [--db FILE] [--json] [--prefix] [--plain] WORD...\n"
    "                                                the headword or headwords of each word\n"
    "                                                with their entry texts; \"-\" reads words\n"
    "                                                from standard input\n"
    "       tarvel-query suggest [--db FILE] [--json] WORD...\n"
    "                                                what each word may have meant\n"
    "       tarvel-query check [--json] [--list] [FILE...]\n"
    "                                                the words of a text the dictionary\n"
    "                                                does not know\n";

QString help() {
    return QCoreApplication::translate(
        "tarvel-query",
        "Usage: tarvel-query COMMAND [OPTION...] [ARGUMENT...]\n"
        "Looks words up in the Russian spelling dictionary from a terminal, as the window of\n"
        "Тарвель does.\n"
        "\n"
        "Commands:\n"
        "  route [--cp1251]                 print the volume of each line of standard input,\n"
        "                                   or - where the open volume stays\n"
        "  type [--db FILE] TEXT...         replay the search box, one JSON line a step\n"
        "  lookup [--db FILE] [--json] [--prefix] [--plain] WORD...\n"
        "                                   print what each word is: its headword, or every\n"
        "                                   headword it is a form of, with the entry texts;\n"
        "                                   - reads words from standard input\n"
        "  suggest [--db FILE] [--json] WORD...\n"
        "                                   print what each word may have meant: the headword\n"
        "                                   it is a form of, its ё-spelling, near spellings\n"
        "  check [--json] [--list] [FILE...]\n"
        "                                   print each word of the files (standard input\n"
        "                                   for none or -) that the dictionary does not\n"
        "                                   know, as FILE:LINE:COLUMN: WORD: suggestions\n"
        "\n"
        "Options:\n"
        "  --db FILE      read this dictionary file in place of the default one\n"
        "  --cp1251       read standard input as Windows-1251 bytes, not UTF-8\n"
        "  --json         print one JSON object a word\n"
        "  --prefix       answer a word that only begins a headword with the first such\n"
        "                 headword, as the window's list shows it\n"
        "  --plain        print the entry texts without their stress marks (lookup)\n"
        "  --list         print only the words not known, one a line (check)\n"
        "  -h, --help     print this help and exit\n"
        "  -v, --version  print the version and the dictionary found, and exit\n"
        "\n"
        "Exit status: 0 done; 1 a word is neither a headword nor a form (lookup) or had no\n"
        "suggestion (suggest), or a word is reported (check);\n"
        "2 bad arguments or a failure.\n"
        "The manual page tarvel-query(1) tells where the dictionary is looked for.\n");
}

// A look-up needs no application object, and making one costs a noticeable part of a short
// run (locale set-up, the event dispatcher). Only the import of an Access dictionary, which
// runs a QProcess, wants one: it is made then, with the importer, and both go before main()
// returns, while Qt is still whole.
class LazyAccessImporter {
public:
    LazyAccessImporter(int& argc, char** argv) : argc_(argc), argv_(argv) {
        lookup::setAccessImporter([this](const QString& accessFile) { return import(accessFile); });
    }
    ~LazyAccessImporter() {
        lookup::setAccessImporter({});
        importer_.reset();
        app_.reset();
    }
    LazyAccessImporter(const LazyAccessImporter&) = delete;
    LazyAccessImporter& operator=(const LazyAccessImporter&) = delete;

private:
    QString import(const QString& accessFile) {
        if (!importer_) {
            if (!QCoreApplication::instance())
                app_ = std::make_unique<QCoreApplication>(argc_, argv_);
            importer_ = std::make_unique<access_import::CachedImporter>();
        }
        return (*importer_)(accessFile);
    }

    int& argc_;
    char** argv_;
    std::unique_ptr<QCoreApplication> app_;
    std::unique_ptr<access_import::CachedImporter> importer_;
};

int run(const QString& command, const QStringList& args, int& argc, char** argv,
        const tarvel_query_standing* standing) {
    // An Access dictionary opens through an imported copy, as in the window.
    const LazyAccessImporter importer(argc, argv);
    try {
        if (command == QStringLiteral("route"))
            return query::route(args, std::cin, std::cout, std::cerr);
        if (command == QStringLiteral("type"))
            return query::type(args, std::cout, std::cerr);
        if (command == QStringLiteral("lookup") && standing) {
            // Standard input's words that the quick look-up read and did not answer come first.
            query::InputAfter rest(std::string(standing->pending, standing->pending_size));
            std::istream in(&rest);
            const query::LookupStanding at{qsizetype(standing->operand), standing->in_input != 0,
                                           standing->first != 0, standing->status,
                                           QString::fromUtf8(standing->volume)};
            return query::lookup(args, standing->in_input ? in : std::cin, std::cout, std::cerr,
                                 &at);
        }
        if (command == QStringLiteral("lookup"))
            return query::lookup(args, std::cin, std::cout, std::cerr);
        if (command == QStringLiteral("suggest"))
            return query::suggest(args, std::cout, std::cerr);
        if (command == QStringLiteral("check"))
            return check::checkCommand(args, std::cin, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "tarvel-query: " << e.what() << '\n';
        return 2;
    }
    std::cerr << "tarvel-query: "
              << QCoreApplication::translate("tarvel-query", "unknown command %1")
                     .arg(command)
                     .toStdString()
              << '\n'
              << kUsage;
    return 2;
}

} // namespace

int query::fullTool(int argc, char** argv, const tarvel_query_standing* standing) {
#ifdef _WIN32
    // Only the application object reads the command line in UTF-16 there.
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
#else
    // Translators work only through an application object. An English run goes on without
    // one, as it needs none; a locale with a translation pays for making it.
    // A dictionary's path is the file system's bytes, UTF-8 or not.
    const QStringList arguments = cli::argumentList(argc, argv, {"--db"});
    std::unique_ptr<QCoreApplication> app;
    if (cli::translations::available())
        app = std::make_unique<QCoreApplication>(argc, argv);
#endif
    if (QCoreApplication::instance())
        cli::translations::install();
    cli::ToolCommandLine commandLine(QStringLiteral("tarvel-query"), QString::fromUtf8(kUsage),
                                     help());
    if (const auto status = commandLine.parse(arguments, std::cout, std::cerr))
        return *status;
    // Status 1 (a word matched nothing) leaves output to lose; a status of 2 has told why.
    return commandLine.closeOutput(
        run(commandLine.command(), commandLine.commandArguments(), argc, argv, standing), 2);
}
