// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The background that marks a search text found in no headword: a red tint of the box's own
// background that keeps the text readable, in light and dark colour schemes alike.
namespace miss_tint {

// The contrast ratio of two colours by their relative luminance, from 1 (same) to 21.
double contrast(const QColor& a, const QColor& b);

// The least readable contrast the tint may have to the text (the common rule for body text).
inline constexpr double kMinContrast = 4.5;

// A reddish background for `text` near `base`, with a contrast of at least kMinContrast to
// `text` whenever some red tint can reach it.
QColor tint(const QColor& text, const QColor& base);

} // namespace miss_tint
