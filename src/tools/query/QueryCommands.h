// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <iosfwd>

// The commands of tarvel-query. Each returns the process's exit status: 0 done, 1 a word
// matched nothing (lookup) or has no suggestion (suggest), 2 bad arguments or a failure, told in
// one line on `err`.
namespace query {

int route(const QStringList& args, std::istream& in, std::ostream& out, std::ostream& err);
int type(const QStringList& args, std::ostream& out, std::ostream& err);
// An operand "-" stands for the words of `in`, one a line (UTF-8; a carriage return before the
// line's end is dropped), looked up in turn as they are read.
int lookup(const QStringList& args, std::istream& in, std::ostream& out, std::ostream& err);
// Exit status 1 when a word has no suggestion.
int suggest(const QStringList& args, std::ostream& out, std::ostream& err);

} // namespace query
