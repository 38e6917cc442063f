// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ImportProgress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>

namespace ui {

// Both are defined here, where QProgressDialog is a complete type, as unique_ptr needs to delete
// it.
ImportProgress::ImportProgress() = default;
ImportProgress::~ImportProgress() = default;

void ImportProgress::importStarted(const QString& accessFile) {
    // Override cursors stack, so each start needs one importFinished() to take this one off again.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    dialog_ = std::make_unique<QProgressDialog>();
    dialog_->setWindowTitle(QStringLiteral("Тарвель"));
    dialog_->setLabelText(
        QCoreApplication::translate("ImportProgress", "Importing the dictionary %1…")
            .arg(QFileInfo(accessFile).fileName()));
    dialog_->setCancelButton(nullptr);
    dialog_->setMinimumDuration(0);
    // An empty range shows a busy bar until importProgress() gets a positive total.
    dialog_->setRange(0, 0);
    dialog_->setAccessibleName(
        QCoreApplication::translate("ImportProgress", "Importing the dictionary"));
    dialog_->show();
    // The import holds up the event loop, so pending paints are handled here; user input stays
    // queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ImportProgress::importProgress(int done, int total) {
    if (dialog_ && total > 0) {
        dialog_->setRange(0, total);
        dialog_->setValue(done);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ImportProgress::importFinished() {
    dialog_.reset();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace ui
