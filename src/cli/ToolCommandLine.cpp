// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ToolCommandLine.h"

#include "cli/StandardOptions.h"
#include "cli/VersionText.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <ostream>

namespace cli {

ToolCommandLine::ToolCommandLine(QString program, QString usage, QString help)
    : program_(std::move(program)), usage_(std::move(usage)), help_(std::move(help)) {}

std::optional<int> ToolCommandLine::parse(const QStringList& arguments, std::ostream& out,
                                          std::ostream& err) {
    // Only the options before the command are the tool's own; the rest belong to the command,
    // whose own parser reads them. -h and -v are whole options, never letters to combine.
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({help, version});
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(arguments)) {
        err << program_.toStdString() << ": " << parser.errorText().toStdString() << '\n'
            << usage_.toStdString();
        return 2;
    }
    if (parser.isSet(help))
        return writeAnswer(help_.toStdString(), program_, out, err);
    if (parser.isSet(version))
        return writeAnswer(versionText(program_).toStdString(), program_, out, err);
    QStringList rest = parser.positionalArguments();
    if (rest.isEmpty()) {
        err << usage_.toStdString();
        return 2;
    }
    command_ = rest.takeFirst();
    // "--help" is never a word or a file of a command, so it asks for the help wherever it
    // stands before "--".
    for (const QString& a : rest) {
        if (a == QStringLiteral("--"))
            break;
        if (a == QStringLiteral("--help"))
            return writeAnswer(help_.toStdString(), program_, out, err);
    }
    commandArguments_ = rest;
    return std::nullopt;
}

int ToolCommandLine::closeOutput(int status, int explained) const {
    errno = 0;
    const bool lost = std::fflush(stdout) != 0 || std::ferror(stdout);
    if ((std::fclose(stdout) == 0 && !lost) || status >= explained)
        return status;
    std::cerr << lostOutputMessage(program_, errno) << '\n';
    return 2;
}

} // namespace cli
