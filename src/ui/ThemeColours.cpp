// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ThemeColours.h"

#include <QPalette>

#include <cmath>
#include <functional>
#include <optional>

namespace ui::theme_colours {
namespace {

// The contrast a text aims at where its colour has to be chosen: WCAG's enhanced level.
constexpr double kComfortableContrast = 7.0;

// The current cell must also stand apart from the rows around it: lighter than them on a dark
// theme, darker on a light one, as themes draw selections.
constexpr double kCellApartFromBase = 1.5;

const QColor kNavy(0, 0, 128);

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The colour of the same hue and saturation whose lightness is nearest to that of `colour`
// and satisfies `wanted`; none when no lightness does.
std::optional<QColor> nearestLightness(const QColor& colour,
                                       const std::function<bool(const QColor&)>& wanted) {
    const QColor hsl = colour.toHsl();
    const int start = hsl.lightness();
    for (int step = 0; step <= 255; ++step) {
        for (const int lightness : {start + step, start - step}) {
            if (lightness < 0 || lightness > 255)
                continue;
            const QColor candidate =
                QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
            if (wanted(candidate))
                return candidate;
        }
    }
    return std::nullopt;
}

} // namespace

double luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) +
           0.0722 * channel(rgb.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDark(const QPalette& palette) {
    return luminance(palette.color(QPalette::Base)) < luminance(palette.color(QPalette::Text));
}

QColor textColour(const QColor& designed, const QColor& background, const QPalette& palette) {
    if (!isDark(palette) && contrast(designed, background) >= kMinimumContrast)
        return designed;
    // On a dark background the text is the lighter of the two, and the other way round.
    const bool lighter = luminance(background) < 0.18;
    auto reads = [&](double level) {
        return [&, level](const QColor& c) {
            return (luminance(c) > luminance(background)) == lighter &&
                   contrast(c, background) >= level;
        };
    };
    if (auto c = nearestLightness(designed, reads(kComfortableContrast)))
        return *c;
    if (auto c = nearestLightness(designed, reads(kMinimumContrast)))
        return *c;
    return lighter ? QColor(Qt::white) : QColor(Qt::black);
}

QColor formText(const QPalette& palette) {
    return textColour(kNavy, palette.color(QPalette::Base), palette);
}

QColor readableOn(const QColor& colour, const QColor& background) {
    const double a = colour.alphaF();
    auto mix = [a](int over, int under) { return int(over * a + under * (1 - a) + 0.5); };
    const QColor shown(mix(colour.red(), background.red()), mix(colour.green(), background.green()),
                       mix(colour.blue(), background.blue()));
    if (contrast(shown, background) >= kMinimumContrast)
        return shown;
    const bool lighter = luminance(shown) > luminance(background);
    auto reads = [&](const QColor& c) {
        return (luminance(c) > luminance(background)) == lighter &&
               contrast(c, background) >= kMinimumContrast;
    };
    if (auto c = nearestLightness(shown, reads))
        return *c;
    return luminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
}

CellColours currentCell(const QPalette& palette, bool focused) {
    const QColor themeText = palette.color(QPalette::HighlightedText);
    const QColor base = palette.color(QPalette::Base);
    const QColor theme = palette.color(focused ? QPalette::Highlight : QPalette::Dark);
    const double apart = focused ? kCellApartFromBase : kUnfocusedCellContrast;
    const bool darkBase = isDark(palette);
    // The theme's own text colour first; black or white only where no background in the
    // theme's hue reads with it and stands apart from the list too.
    const QColor plain = darkBase ? QColor(Qt::black) : QColor(Qt::white);
    for (const QColor& text : {themeText, plain}) {
        auto reads = [&](const QColor& c) { return contrast(c, text) >= kMinimumContrast; };
        auto standsApart = [&](const QColor& c) {
            return reads(c) && contrast(c, base) >= apart &&
                   (luminance(c) > luminance(base)) == darkBase;
        };
        if (standsApart(theme))
            return {theme, text};
        if (auto c = nearestLightness(theme, standsApart))
            return {*c, text};
    }
    auto reads = [&](const QColor& c) { return contrast(c, themeText) >= kMinimumContrast; };
    if (auto c = nearestLightness(theme, reads))
        return {*c, themeText};
    return {theme, luminance(theme) < 0.18 ? QColor(Qt::white) : QColor(Qt::black)};
}

} // namespace ui::theme_colours
