// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

// Where the suggestion popup stands on the screen. The main window is small and fixed, and
// everything in it matters while a text is found: the entry text shows the headword the list
// has moved to. So the popup stands beside the window, never over the entry text.
namespace ui::popup_placement {

// Where it is placed, in the order tried.
enum class Side { Right, Left, Below, Above, OverList };

struct Request {
    QRect window;         // the main window's frame, in screen coordinates
    int firstLineTop = 0; // the search box's top: a popup beside the window starts level with it
    QRect list;           // the word list, the last resort
    QRect screen;         // the available part of the window's screen
    QSize wanted;         // the popup's size with its lines whole
    int minimumWidth = 0; // narrower beside the window, lines cut short would not read
    int gap = 0;          // between the window's frame and the popup
};

struct Placement {
    Side side = Side::Right;
    QRect rect;
};

// Right of the window, else left of it, at the wanted width; else on the side with the more
// room when that is at least the minimum width (the lines then end in an ellipsis); else below
// the window, else above it; else over the word list, which leaves the entry text readable.
// A rect beside the window is moved up or down into the screen.
Placement place(const Request& request);

} // namespace ui::popup_placement
