// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StandardOptions.h"

#include "cli/VersionText.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <ostream>

namespace cli {

QStringList argumentList(int argc, const char* const* argv) {
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

bool answerStandardOptions(const QStringList& arguments, const QString& program,
                           const QString& help, std::ostream& out) {
    QCommandLineParser parser;
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(
        QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({helpOption, versionOption});
    // Qt's options are single-dash words ("-reverse"), which must not read as -r -e -v ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The options unknown here are the application object's; parse() still sets the known ones.
    parser.parse(arguments);
    if (parser.isSet(helpOption)) {
        out << help.toStdString();
        return true;
    }
    if (parser.isSet(versionOption)) {
        out << versionText(program).toStdString();
        return true;
    }
    return false;
}

} // namespace cli
