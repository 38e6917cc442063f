// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VirtualKey.h"

#include <QKeyEvent>

namespace ui {

// Turns a Qt key event into a Windows virtual-key code, taking the native code on Windows when the
// event carries one and otherwise mapping Qt's key by ranges, then by a table.
int virtualKeyCode(const QKeyEvent& event) {
#ifdef _WIN32
    // An event built in code may have no native code; zero falls through to the mapping below.
    if (event.nativeVirtualKey() != 0)
        return static_cast<int>(event.nativeVirtualKey() & 0xFFFF);
#endif
    const int key = event.key();
    // Letters and digits: the virtual-key codes are the capital Latin letters and the digits,
    // which are also Qt's codes for them.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // Both numberings run without gaps, so F5 gives 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab, but the virtual key is the same.
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    // Letters outside A to Z, such as Cyrillic ones, also end here.
    default: return 0;
    }
}

} // namespace ui
