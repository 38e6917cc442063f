// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;

namespace ui {

// The 16-bit virtual-key code that the key-down handlers take (13 for Enter, on the main
// keyboard and the keypad alike); 0 for a key without one.
int virtualKeyCode(const QKeyEvent& event);

} // namespace ui
