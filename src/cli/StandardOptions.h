// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <iosfwd>

namespace cli {

// The arguments of main() as text, the program's own name first.
QStringList argumentList(int argc, const char* const* argv);

// Answers -h/--help (with `help`) or -v/--version on `out` when the window program's arguments
// hold one, and says whether it did, so that the program ends before it needs a display. Every
// other argument, Qt's own options such as "-platform NAME" included, is left to the
// application object.
bool answerStandardOptions(const QStringList& arguments, const QString& program,
                           const QString& help, std::ostream& out);

} // namespace cli
