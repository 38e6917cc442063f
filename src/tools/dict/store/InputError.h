// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

namespace dict {

// A fault in an input file. what() names the file and, where the fault lies on one line, the
// line ("ru_RU.aff:12: ..."), so that the one message says where to look.
class InputError : public std::runtime_error {
public:
    // `line` counts from 1; 0 means the file as a whole.
    InputError(const QString& file, int line, const QString& message);

    const QString& file() const { return file_; }
    int line() const { return line_; }

private:
    QString file_;
    int line_;
};

} // namespace dict
