// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputFile.h"

#include "InputError.h"
#include "store/RegularFile.h"

#include <QFile>

namespace dict {

QByteArray readInput(const QString& path) {
    namespace regular_file = store::regular_file;
    using regular_file::Kind;
    // The kind is settled before the file is opened, since opening a pipe for reading can already
    // block.
    const regular_file::Status status =
        regular_file::statusOf(QFile::encodeName(path).toStdString());
    if (status.kind == Kind::Missing)
        throw InputError(path, 0, QStringLiteral("no such file"));
    if (status.kind == Kind::Unreachable)
        throw InputError(path, 0,
                         QStringLiteral("cannot be read (%1)")
                             .arg(QString::fromStdString(regular_file::errorText(status.error))));
    // A pipe would keep the build waiting, a device such as /dev/zero would never end.
    if (status.kind != Kind::Regular)
        throw InputError(path, 0,
                         QStringLiteral("is %1, not a file")
                             .arg(QString::fromStdString(regular_file::kindName(status.kind))));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InputError(path, 0, QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own: after a read error it returns what it got so
    // far, so only error() tells a cut-off file from a whole one.
    if (file.error() != QFileDevice::NoError)
        throw InputError(path, 0, QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    return bytes;
}

InputFile InputFile::read(const QString& path) {
    return InputFile(path, readInput(path));
}

InputFile::InputFile(const QString& path, QByteArray bytes)
    : path_(path), bytes_(std::move(bytes)) {
    if (bytes_.startsWith("\xEF\xBB\xBF"))
        pos_ = 3;
}

// The view points into bytes_ and copies nothing, so it must not outlive this object.
bool InputFile::next(std::string_view& line) {
    if (pos_ >= bytes_.size())
        return false;
    const qsizetype end = bytes_.indexOf('\n', pos_);
    // A last line without a line end runs to the end of the bytes.
    const qsizetype stop = end < 0 ? bytes_.size() : end;
    qsizetype length = stop - pos_;
    // On an empty line the byte before `stop` lies outside the line, hence the length test. Only
    // one CR is dropped.
    if (length > 0 && bytes_[stop - 1] == '\r')
        --length;
    line = std::string_view(bytes_.constData() + pos_, static_cast<size_t>(length));
    // This steps past the line end, or to size + 1 after an unterminated last line, which is why
    // the test above is >=. "a\n" gives one line, not a second empty one; "a\n\nb" gives "a", ""
    // and "b".
    pos_ = stop + 1;
    ++line_;
    return true;
}

} // namespace dict
