// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "import/ImportObserver.h"

#include <memory>

class QProgressDialog;

namespace ui {

// Shows that an Access dictionary is being imported: a small progress window with the file's
// name and the volumes copied so far, and a busy cursor. The program waits for the import, so
// the window repaints but takes no input.
class ImportProgress : public access_import::ImportObserver {
public:
    ImportProgress();
    ~ImportProgress() override;

    void importStarted(const QString& accessFile) override;
    void importProgress(int done, int total) override;
    void importFinished() override;

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace ui
