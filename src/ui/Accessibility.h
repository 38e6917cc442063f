// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the windows present themselves to assistive technology where Qt's defaults fall short.
namespace ui::accessibility {

// Registers, once, the accessible interfaces of the main window (a frame, not a filler) and of
// the word list (a table with named columns, the current record as its selected row, and no
// actions on its cells).
void installFactory();

} // namespace ui::accessibility
