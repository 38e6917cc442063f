// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the windows present themselves to assistive technology where Qt's defaults fall short.
namespace ui::accessibility {

// Registers, once, the accessible interfaces of the main window (a frame, not a filler), of
// the word list (a table with named columns, the current record as its selected row, and no
// actions on its cells), of the search box (tied to the suggestion popup, its text marked while
// it is a miss) and of the announcements (notifications in a status bar).
void installFactory();

} // namespace ui::accessibility
