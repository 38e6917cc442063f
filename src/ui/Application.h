// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>
#include <functional>

// The application's title and the one place where failures reach the user.
namespace ui::application {

// The application title: the caption of every error box.
QString title();
void setTitle(const QString& title);

// Shows one error box. The default shows a message box with the stop icon and one OK button,
// modal for the whole application, and returns when the user has pressed OK.
using ErrorReporter = std::function<void(const QString& caption, const QString& text)>;

// Replaces the error box (tests record what it would show); an empty reporter restores the
// message box. Returns the reporter that was installed.
ErrorReporter setErrorReporter(ErrorReporter reporter);

// Shows a failure's message in the error box, with the full stop rule applied.
void ShowException(const QString& message);

// The central handler: reports a failure that escaped an event handler and lets the program
// go on. Never throws.
void HandleException(std::exception_ptr failure) noexcept;

// The message a failure carries: that of a lookup::Error, the text of any other standard
// exception, and empty for anything else that was thrown.
QString messageOf(std::exception_ptr failure);

// Runs one event handler. A C++ exception must never cross Qt's event loop, so every handler
// runs inside this wrapper, which hands whatever escapes to the central handler.
template <typename Handler> void guarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

} // namespace ui::application
