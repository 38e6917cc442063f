// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

class QPalette;

// The colours of the windows' texts under the desktop's theme. The form descriptions give
// fixed colours (navy text, black on the "?" button) that were chosen for light themes; on a
// dark theme they would vanish into the background, so there each becomes a light colour of
// the same hue. Every text, and the highlighted current cell of the word list, keeps a
// contrast of at least kMinimumContrast with what it is drawn on.
namespace ui::theme_colours {

// The least contrast ratio (as WCAG defines it) of any text the windows draw.
inline constexpr double kMinimumContrast = 4.5;

// The relative luminance of a colour (0 black, 1 white), as WCAG defines it.
double luminance(const QColor& colour);

// The contrast ratio of two colours, from 1 (equal) to 21 (black and white).
double contrast(const QColor& a, const QColor& b);

// Whether the palette is a dark one: its base (the background of text fields and lists) is
// darker than its text.
bool isDark(const QPalette& palette);

// The colour in which to draw a text that the form gives in `designed`, on `background`:
// `designed` itself on a light palette where it reads; otherwise the colour of the same hue
// whose lightness gives a comfortable contrast (7:1 where possible, never below the minimum).
QColor textColour(const QColor& designed, const QColor& background, const QPalette& palette);

// The form's text colour (navy) for the text fields and the list, on the palette's base.
QColor formText(const QPalette& palette);

// `colour` as it shows on `background` (its transparency mixed in), or, where that does not
// reach kMinimumContrast, the colour of its hue and saturation nearest in lightness that does:
// for the theme's own faint texts (the placeholder of an empty box).
QColor readableOn(const QColor& colour, const QColor& background);

// The least contrast of the current cell without the focus against the list's background,
// WCAG's level for what marks the state of a control: the row the search box has found must
// be seen while the user types elsewhere.
inline constexpr double kUnfocusedCellContrast = 3.0;

// The current cell of the word list: the highlight colour while the list has the focus, the
// button-shadow colour while it has not, with the highlighted-text colour on it. Where the
// theme's pair does not reach the minimum contrast, or the cell would not stand apart from the
// list's background (by kUnfocusedCellContrast without the focus), the background's lightness
// is changed, in its own hue, as little as does both; where no lightness does both with the
// theme's text colour, the text turns black or white.
struct CellColours {
    QColor background;
    QColor text;
};
CellColours currentCell(const QPalette& palette, bool focused);

} // namespace ui::theme_colours
