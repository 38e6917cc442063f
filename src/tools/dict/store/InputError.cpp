// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputError.h"

namespace dict {
namespace {

std::string format(const QString& file, int line, const QString& message) {
    const QString where = line > 0 ? QStringLiteral("%1:%2").arg(file).arg(line) : file;
    return (where + QStringLiteral(": ") + message).toStdString();
}

} // namespace

InputError::InputError(const QString& file, int line, const QString& message)
    : std::runtime_error(format(file, line, message)), file_(file), line_(line) {}

} // namespace dict
