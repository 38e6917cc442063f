// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <iosfwd>
#include <optional>

namespace cli {

// The start of a command-line tool whose first operand names a command ("tarvel-query lookup
// ..."): the options that every program answers before the command (-h/--help, -v/--version),
// "--help" anywhere among the command's arguments, and the command itself.
class ToolCommandLine {
public:
    // `usage` is the short synopsis printed with every mistake; `help` the full text of --help.
    ToolCommandLine(QString program, QString usage, QString help);

    // Reads the arguments, the program's own name first. Returns the exit status when the
    // start-up ends here: 0 after the help or the version, 2 when they could not be written
    // (told on `err`) or after a mistake (no command, an unknown option before it), told on
    // `err` with the usage. Otherwise command() and
    // commandArguments() say what to run.
    std::optional<int> parse(const QStringList& arguments, std::ostream& out, std::ostream& err);

    // Closes standard output at the end of the command, whose last bytes may only now reach the
    // disk: output that could not be written (a full disk, /dev/full) is a failure, never a
    // success, and gives status 2 with the reason on standard error. A `status` of `explained`
    // or more has told its failure already and is kept.
    int closeOutput(int status, int explained) const;

    const QString& command() const { return command_; }
    const QStringList& commandArguments() const { return commandArguments_; }

private:
    QString program_;
    QString usage_;
    QString help_;
    QString command_;
    QStringList commandArguments_;
};

} // namespace cli
