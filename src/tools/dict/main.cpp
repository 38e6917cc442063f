// SPDX-License-Identifier: GPL-3.0-or-later
// tarvel-dict: makes dictionary stores: `build` from hunspell data, `import` from an Access file.
#include "DictCommands.h"
#include "cli/PathArguments.h"
#include "cli/ToolCommandLine.h"
#include "cli/Translations.h"

#include <QCoreApplication>
#include <QStringList>

#include <exception>
#include <iostream>
#include <new>

namespace {

// Runs one command of the tool and turns its outcome into an exit status. main prepares the
// application and its language, has the command line parsed and, unless that already settles the
// status, hands the command's name and arguments to run. There the name is looked up in the table
// of commands; an exception that a command lets out becomes a message on standard error and status
// 2. The status goes through closeOutput before it becomes the result of the process.
int run(const QString& command, const QStringList& args) {
    try {
        for (const dict::Command& c : dict::commands())
            if (command == QLatin1String(c.name))
                return c.run(args);
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler has to stand before the general
        // one. The message is a fixed text, which needs no string to be put together when memory
        // has run out.
        std::cerr << "tarvel-dict: not enough memory to go on\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "tarvel-dict: " << e.what() << '\n';
        return 2;
    }
    // Reached when no name matched, since a match returns from inside the loop. The usage text
    // follows the message.
    std::cerr << "tarvel-dict: "
              << QCoreApplication::translate("tarvel-dict", "unknown command %1")
                     .arg(command)
                     .toStdString()
              << '\n'
              << dict::kUsage;
    return 2;
}

QString help() {
    // The pieces join into one literal, and that whole text is the key by which Qt finds its
    // translation. After a change to a single character here, the translations need the same new
    // source text, or the help appears in English.
    return QCoreApplication::translate(
        "tarvel-dict",
        "Usage: tarvel-dict COMMAND [OPTION...] ARGUMENT...\n"
        "Makes dictionary files for Тарвель.\n"
        "\n"
        "Commands:\n"
        "  build [--force] [--notice FILE] [--stress TABLE] [--frequency DIR] [--capitals DIC]\n"
        "        [--short-forms DIC] DICTS OUT.sqlite\n"
        "                         build a dictionary from the OpenCorpora data of the npm\n"
        "                         package az (its dicts/ folder, or the package folder)\n"
        "  build [--force] [--notice FILE] [DIC AFF] OUT.sqlite\n"
        "                         build a dictionary from a hunspell pair (by default\n"
        "                         /usr/share/hunspell/ru_RU.dic and ru_RU.aff)\n"
        "  import [--force] FILE.mdb OUT.sqlite [--codepage N]\n"
        "                         copy the volumes of an Access file, read in a process\n"
        "                         of its own with limits on its time and memory\n"
        "\n"
        "Options:\n"
        "  --notice FILE          the copyright notice of the data, in place of the source's\n"
        "  --stress TABLE         mark the stress of the headwords and forms from the stress\n"
        "                         table TABLE (data/stress/stress.tsv.xz of the source tree)\n"
        "  --second-stress TABLE  with --stress: the stress of the forms that table lacks,\n"
        "                         from TABLE (data/stress/second.tsv.xz of the source tree)\n"
        "  --frequency DIR        the frequency tables (lemmas.tsv.gz, forms.tsv.gz) that rank\n"
        "                         homonyms and the readings of a form\n"
        "  --capitals DIC         write abbreviations with the capitals of a hunspell .dic\n"
        "  --short-forms DIC      show the short forms and comparatives of an adjective only\n"
        "                         where the hunspell pair DIC (its .aff beside it) has them\n"
        "  --codepage N           read Jet 3 text in code page N, not the one the file names\n"
        "  --force                replace OUT also when it is not a dictionary file\n"
        "  -h, --help             print this help and exit\n"
        "  -v, --version          print the version and the dictionary found, and exit\n"
        "\n"
        "OUT is written under a temporary name and replaced only when it is complete; an\n"
        "existing OUT is replaced only when it is a dictionary file (or empty).\n"
        "Exit status: 0 done; 1 the build failed on its input; 2 bad arguments or a failure.\n"
        "The manual page tarvel-dict(1) says more.\n");
}

} // namespace

int main(int argc, char** argv) {
    // Comes first because Qt's translators are installed on the application object, which also has
    // to live until the last translated message is out.
    QCoreApplication app(argc, argv);
    // Russian for a Russian locale, as in the window; English otherwise.
    cli::translations::install();
    // help() is called right here and its result handed over as a finished text, so the
    // translations must be installed by now.
    cli::ToolCommandLine commandLine(QStringLiteral("tarvel-dict"), QString::fromUtf8(dict::kUsage),
                                     help());
    // The files named are the file system's bytes, UTF-8 or not; messages show them so.
    const cli::ShownPathsOnStandardError shownPaths;
    // Works from the raw argv, not from the application's decoded arguments. The options named are
    // those whose value is a file or folder; --codepage, whose value is a number, is not among
    // them. A new option that takes a path belongs in this list.
    const QStringList arguments = cli::fileArgumentList(
        argc, argv,
        {"--notice", "--stress", "--second-stress", "--frequency", "--capitals", "--short-forms"});
    // The test asks whether there is a status, not whether it differs from 0, so a successful end
    // without a command to run returns here too.
    if (const auto status = commandLine.parse(arguments, std::cout, std::cerr))
        return *status;
    // A command that failed (1 or 2) has told why already.
    return commandLine.closeOutput(run(commandLine.command(), commandLine.commandArguments()), 1);
}
