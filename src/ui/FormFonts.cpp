// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FormFonts.h"

#include <QFont>
#include <QWidget>

namespace ui::form_fonts {
namespace {

void usePixelSize(QWidget* widget) {
    // A widget with no font of its own is left to inherit one.
    if (!widget->testAttribute(Qt::WA_SetFont))
        return;
    QFont font = widget->font();
    const int points = font.pointSize();
    // pointSize() is -1 for a font set in pixels, so a second run changes nothing.
    if (points <= 0)
        return;
    // Adding 36, half the divisor, rounds to the nearest pixel: 10 pt gives 996 / 72 = 13.
    font.setPixelSize((points * 96 + 36) / 72);
    widget->setFont(font);
}

} // namespace

void installSubstitutions() {
    const QString standIn = QStringLiteral("Liberation Sans");
    QFont::insertSubstitution(QStringLiteral("Arial"), standIn);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), standIn);
}

void usePixelSizes(QWidget* form) {
    usePixelSize(form);
    for (QWidget* child : form->findChildren<QWidget*>())
        usePixelSize(child);
}

} // namespace ui::form_fonts
