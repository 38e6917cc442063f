// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/CheckTool.h"

#include "check/CheckCommand.h"
#include "check/Speller.h"

#include <QCoreApplication>

namespace check {

// Turns Qt's arguments and translated messages into UTF-8 standard strings and hands them, with
// the caller's streams, to run(), whose exit status it returns.
int checkCommand(const QStringList& args, std::istream& in, std::ostream& out, std::ostream& err) {
    std::vector<std::string> arguments;
    for (const QString& a : args)
        arguments.push_back(a.toStdString());
    CommandTexts texts;
    // Without an installed translator this yields the English source text; %1 and %2 stay in it
    // unfilled.
    texts.cannotRead =
        QCoreApplication::translate("tarvel-query", "cannot read %1: %2").toStdString();
    texts.invalidUtf8 =
        QCoreApplication::translate("tarvel-query", "%1:%2: the text is not valid UTF-8")
            .toStdString();
    texts.noDictionary =
        QCoreApplication::translate("tarvel-query", "cannot open the dictionary: %1").toStdString();
    // leftToExit keeps its default, false, so the dictionary is given back before the return.
    return run(
        arguments, in, out, err, [] { return openDefaultSpeller(); }, texts, checkThreads());
}

} // namespace check
