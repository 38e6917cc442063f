// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StandardOptions.h"

#include "cli/VersionText.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace cli {

QStringList argumentList(int argc, const char* const* argv) {
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

std::optional<int> answerStandardOptions(const QStringList& arguments, const QString& program,
                                         const QString& help, std::ostream& out,
                                         std::ostream& err) {
    QCommandLineParser parser;
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(
        QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({helpOption, versionOption});
    // Qt's options are single-dash words ("-reverse"), which must not read as -r -e -v ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The options unknown here are the application object's; parse() still sets the known ones.
    parser.parse(arguments);
    if (parser.isSet(helpOption))
        return writeAnswer(help.toStdString(), program, out, err);
    if (parser.isSet(versionOption))
        return writeAnswer(versionText(program).toStdString(), program, out, err);
    return std::nullopt;
}

int writeAnswer(const std::string& text, const QString& program, std::ostream& out,
                std::ostream& err) {
    errno = 0;
    // Standard output into a file is buffered: only the flush finds out whether it was written.
    out << text << std::flush;
    if (out)
        return 0;
    const int error = errno;
    err << lostOutputMessage(program, error) << '\n';
    return 2;
}

std::string lostOutputMessage(const QString& program, int error) {
    // Translated where the program has installed its translators; the reason is the C
    // library's own text.
    QString text = QCoreApplication::translate("cli", "cannot write the output");
    if (error != 0)
        text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
    return (program + QStringLiteral(": ") + text).toStdString();
}

} // namespace cli
