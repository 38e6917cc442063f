// SPDX-License-Identifier: GPL-3.0-or-later
// tarvel-query: the dictionary look-up from a terminal, running the window's own search flow.
#include "QueryCommands.h"
#include "import/CachedImporter.h"
#include "lookup/DatabaseLocator.h"

#include <QCoreApplication>
#include <QStringList>

#include <exception>
#include <iostream>
#include <memory>

namespace {

constexpr const char* kUsage =
    "usage: tarvel-query route [--cp1251]            volume of each line of standard input\n"
    "       tarvel-query type [--db FILE] TEXT...    replay the search box, one JSON line a step\n"
    "       tarvel-query lookup [--db FILE] [--json] WORD...\n"
    "                                                headword and entry text of each word;\n"
    "                                                \"-\" reads words from standard input\n";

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

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Only the application object reads the command line in UTF-16 there.
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
#else
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
#endif
    if (args.isEmpty() || args[0] == QStringLiteral("--help") || args[0] == QStringLiteral("-h")) {
        (args.isEmpty() ? std::cerr : std::cout) << kUsage;
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args.takeFirst();
    // An Access dictionary opens through an imported copy, as in the window.
    const LazyAccessImporter importer(argc, argv);
    try {
        if (command == QStringLiteral("route"))
            return query::route(args, std::cin, std::cout, std::cerr);
        if (command == QStringLiteral("type"))
            return query::type(args, std::cout, std::cerr);
        if (command == QStringLiteral("lookup"))
            return query::lookup(args, std::cin, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "tarvel-query: " << e.what() << '\n';
        return 2;
    }
    std::cerr << "tarvel-query: unknown command " << command.toStdString() << '\n' << kUsage;
    return 2;
}
