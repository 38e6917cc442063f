// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <iosfwd>
#include <optional>
#include <string>

namespace cli {

// The arguments of main() as text, the program's own name first.
QStringList argumentList(int argc, const char* const* argv);

// Answers -h/--help (with `help`) or -v/--version on `out` when the window program's arguments
// hold one, and returns the exit status then (see writeAnswer()), so that the program ends
// before it needs a display; nothing when there was none to answer. Every other argument, Qt's
// own options such as "-platform NAME" included, is left to the application object.
std::optional<int> answerStandardOptions(const QStringList& arguments, const QString& program,
                                         const QString& help, std::ostream& out, std::ostream& err);

// Writes `text` on `out` and makes sure that it got there: 0 when it did, 2 with
// "PROGRAM: cannot write the output (REASON)" on `err` when it did not (a full disk, /dev/full,
// a closed pipe), so that an answer that was lost never reads as given.
int writeAnswer(const std::string& text, const QString& program, std::ostream& out,
                std::ostream& err);

// The message for output that could not be written, with the reason where `error` (an errno
// value) gives one: "PROGRAM: cannot write the output (REASON)", translated, without a line end.
std::string lostOutputMessage(const QString& program, int error);

} // namespace cli
