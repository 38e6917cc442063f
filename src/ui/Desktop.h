// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QIcon;

// What the program shows of itself to the desktop: its application id, its icons, and the
// handing of web and mail addresses to the desktop's default handlers.
class QWidget;

namespace desktop {

// The reverse-DNS id shared by the .desktop entry, the AppStream metainfo and the installed
// icons.
QString applicationId();

// The application icon (the desktop's launcher icon, and the picture of the About window).
QIcon applicationIcon();

// The main window's own icon: the same motif as the application icon, drawn differently.
QIcon mainWindowIcon();

// Tells Qt the desktop file name and the application icon, so that the desktop matches the
// windows to the installed entry. Call once, after the QApplication exists.
void identifyApplication();

// Runs `then` once, right after `window` has painted for the first time. Decoding the icons
// (twelve PNG images, and the image plugins Qt loads to read them) is work the first frame
// does not need, so the program does it here.
void afterFirstPaint(QWidget* window, std::function<void()> then);

// Receives an address exactly as the program hands it over.
using LinkOpener = std::function<void(const QString& address)>;

// Hands the address to the desktop's default handler for it and returns at once; the result
// is ignored, so an address no program takes leaves no trace.
void openLink(const QString& address);

// Replaces the handler openLink uses (tests record the addresses); an empty function puts the
// desktop's own handler back.
void setLinkOpener(LinkOpener opener);

} // namespace desktop
