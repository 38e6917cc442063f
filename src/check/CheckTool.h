// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <iosfwd>

namespace check {

// `tarvel-query check` (CheckCommand.h) over the default dictionary, its messages translated.
int checkCommand(const QStringList& args, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace check
