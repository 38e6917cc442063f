// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>
#include <string>

namespace lookup {

// A failure that reaches the user: its message is what the error box shows.
class Error : public std::exception {
public:
    explicit Error(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// The text of the error box: the message, with a full stop appended when the message is not
// empty and its last character, taken as a Windows-1251 byte, lies above '.'.
QString errorBoxText(const QString& message);

} // namespace lookup
