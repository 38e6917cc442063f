// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputFile.h"

#include "InputError.h"

#include <QFile>
#include <QFileInfo>

namespace dict {

InputFile InputFile::read(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw InputError(path, 0, QStringLiteral("no such file"));
    if (info.isDir())
        throw InputError(path, 0, QStringLiteral("is a folder, not a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InputError(path, 0, QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw InputError(path, 0, QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    return InputFile(path, std::move(bytes));
}

InputFile::InputFile(const QString& path, QByteArray bytes)
    : path_(path), bytes_(std::move(bytes)) {
    if (bytes_.startsWith("\xEF\xBB\xBF"))
        pos_ = 3;
}

bool InputFile::next(std::string_view& line) {
    if (pos_ >= bytes_.size())
        return false;
    const qsizetype end = bytes_.indexOf('\n', pos_);
    const qsizetype stop = end < 0 ? bytes_.size() : end;
    qsizetype length = stop - pos_;
    if (length > 0 && bytes_[stop - 1] == '\r')
        --length;
    line = std::string_view(bytes_.constData() + pos_, static_cast<size_t>(length));
    pos_ = stop + 1;
    ++line_;
    return true;
}

} // namespace dict
