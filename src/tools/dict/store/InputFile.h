// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

namespace dict {

// The bytes of an input file of a build, read whole. Throws InputError naming the file when it
// is missing, unreadable, or not a regular file (a folder; a pipe or device, which would keep
// the build waiting or never end).
QByteArray readInput(const QString& path);

// A text file read whole and handed out line by line, with the line numbers that messages
// cite. A UTF-8 byte order mark at the start and the CR of CR LF line ends are dropped.
class InputFile {
public:
    // Throws InputError naming the file when it is missing, a folder or unreadable.
    static InputFile read(const QString& path);
    // The same over bytes already in memory, reported under the name `path`.
    InputFile(const QString& path, QByteArray bytes);

    const QString& path() const { return path_; }

    // The next line without its line end; false at the end of the file.
    bool next(std::string_view& line);
    // The number of the line that next() returned last, from 1.
    int lineNumber() const { return line_; }

private:
    QString path_;
    QByteArray bytes_;
    qsizetype pos_ = 0;
    int line_ = 0;
};

} // namespace dict
