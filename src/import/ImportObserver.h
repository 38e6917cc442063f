// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace access_import {

// What a window shows while an Access dictionary is imported: a busy cursor, a small progress
// dialog. The import runs in another process and the calls come on the caller's thread, which
// waits for it; an observer that draws should repaint without taking user input (for instance
// QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents)), since the opening of
// the dictionary is not finished until the import is.
class ImportObserver {
public:
    virtual ~ImportObserver() = default;

    // An import of `accessFile` begins. Not called when a cached copy is used.
    virtual void importStarted(const QString& accessFile) = 0;
    // Called at least every kTickMs while the import runs: `done` of `total` volumes copied;
    // `total` is 0 until the file's volumes have been counted.
    virtual void importProgress(int done, int total) = 0;
    // The import ended, whether or not it succeeded; always follows importStarted().
    virtual void importFinished() = 0;

    static constexpr int kTickMs = 100;
};

} // namespace access_import
