// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MissTint.h"

#include <algorithm>
#include <cmath>

namespace miss_tint {
namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor tint(const QColor& text, const QColor& base) {
    // Dark text gets a light pink, light text a dark red; the hue stays red so that the sign
    // reads the same in both schemes.
    const bool darkText = luminance(text) < luminance(base) || luminance(text) < 0.18;
    QColor c = darkText ? QColor(255, 208, 208) : QColor(110, 24, 24);
    // Move away from the text until the contrast is enough.
    for (int step = 0; step < 40 && contrast(c, text) < kMinContrast; ++step)
        c = darkText ? c.lighter(104) : c.darker(108);
    if (contrast(c, text) < kMinContrast)
        c = darkText ? QColor(255, 240, 240) : QColor(40, 0, 0);
    return c;
}

} // namespace miss_tint
