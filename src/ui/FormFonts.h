// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Fonts of the form descriptions, which name Windows faces in points at 96 pixels per inch.
namespace ui::form_fonts {

// Where a named Windows face is missing, its metric-compatible stand-in is used (Arial:
// Liberation Sans), so that the pixel sizes of the forms hold.
void installSubstitutions();

// Turns every point size that the form set on `form` and its children into the pixel size it
// has at 96 pixels per inch, rounded as Windows rounds it (8 pt: 11 px, 9 pt: 12 px), so that
// text keeps its size in the form's pixel layout whatever the screen reports.
void usePixelSizes(QWidget* form);

} // namespace ui::form_fonts
