// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <streambuf>

namespace cli {

// A path on the command line is the file system's bytes, which need not be UTF-8 (a folder named
// in Latin-1). Qt's file names are text: such bytes would turn into U+FFFD there and name another
// file, or none. A path of that kind is reached through a name that is text: its folder (or the
// nearest one above it that can be opened), opened once for the run and reached as
// /proc/self/fd/N, followed by the rest of the path where that rest is UTF-8. Where no such name
// can be made (no /proc, a rest that is no UTF-8 either), the path is decoded as Qt decodes it,
// and names no file; messages still show it as it was given.
//
// The text that stands for the path `bytes` in the program's own file names.
QString pathArgument(const char* bytes);

// `text` (a message) with each name that pathArgument() made shown as the path it stands for,
// absolute, its bytes that are no UTF-8 and its control characters as \xHH.
QString shownPaths(const QString& text);

// The command line as QStrings (argumentList()), the value of each option of `pathOptions`
// ("--db" for "--db FILE" and "--db=FILE", before a "--") through pathArgument().
QStringList argumentList(int argc, const char* const* argv,
                         std::initializer_list<const char*> pathOptions);

// As argumentList(), and each operand too (an argument that begins with no "-", or any after
// "--"): for a tool whose operands are files. An operand that is UTF-8 stays as it is.
QStringList fileArgumentList(int argc, const char* const* argv,
                             std::initializer_list<const char*> pathOptions);

// `path` as another process of this program's, started by this one, reaches it: a name that
// pathArgument() made through this process's open folder (/proc/self/fd/N) names it through
// this process (/proc/PID/fd/N), which the other can follow while this one lives.
QString forChildProcess(const QString& path);

// While it lives, what the process writes on standard error goes out a line at a time, with
// the names that pathArgument() made shown as shownPaths() shows them: every message of a
// tool, whichever part of it writes one, and those of the processes it runs. A line that is
// no UTF-8 goes out as it is.
class ShownPathsOnStandardError {
public:
    ShownPathsOnStandardError();
    ~ShownPathsOnStandardError();
    ShownPathsOnStandardError(const ShownPathsOnStandardError&) = delete;
    ShownPathsOnStandardError& operator=(const ShownPathsOnStandardError&) = delete;

private:
    class Buffer;
    Buffer* buffer_;
    std::streambuf* replaced_;
};

} // namespace cli
