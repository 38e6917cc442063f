// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

// Whether the window has a display to open on, told before the application object is made:
// Qt ends a program whose platform plugin cannot start with an abort and a text about
// reinstalling it, which says nothing to a user who ran the window from a terminal without a
// desktop session.
namespace display_check {

// Reads an environment variable; empty when it is not set.
using Environment = std::function<QByteArray(const char*)>;

// Whether the platform that the application object would start has what it needs: the X server
// that DISPLAY (or "-display NAME") names for "xcb", the compositor of WAYLAND_DISPLAY (or its
// default socket in XDG_RUNTIME_DIR) for "wayland". The platform is the one "-platform NAME"
// or QT_QPA_PLATFORM names, a list separated by ";" of which one must do; without either, X,
// or Wayland in a Wayland session (XDG_SESSION_TYPE), as Qt chooses. Platforms that need no desktop
// session ("offscreen", "minimal", "vnc", a frame buffer) always do. `arguments` are the program's,
// its name first.
bool available(const QStringList& arguments, const Environment& environment);

} // namespace display_check
