// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Application.h"

#include "lookup/Error.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

namespace ui::application {
namespace {

QString& titleSlot() {
    static QString title;
    return title;
}

void showMessageBox(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    // A message names files and words from the dictionary; none of it is markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

ErrorReporter& reporterSlot() {
    static ErrorReporter reporter = showMessageBox;
    return reporter;
}

} // namespace

QString title() {
    // Until the title is set, the platform's default: the name of the program's file.
    return titleSlot().isEmpty() ? QCoreApplication::applicationName() : titleSlot();
}

void setTitle(const QString& title) {
    titleSlot() = title;
}

ErrorReporter setErrorReporter(ErrorReporter reporter) {
    ErrorReporter previous = std::move(reporterSlot());
    reporterSlot() = reporter ? std::move(reporter) : ErrorReporter(showMessageBox);
    return previous;
}

void ShowException(const QString& message) {
    reporterSlot()(title(), lookup::errorBoxText(message));
}

QString messageOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const lookup::Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

void HandleException(std::exception_ptr failure) noexcept {
    try {
        // A click or drag in progress ends before the box takes over the mouse.
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        ShowException(messageOf(std::move(failure)));
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on.
    }
}

} // namespace ui::application
