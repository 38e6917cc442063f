// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SearchEdit.h"

#include "ui/RussianLayout.h"
#include "ui/VirtualKey.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace ui {
namespace {

// Platforms whose key events carry XKB key codes, which name the physical key whatever
// layout the user has chosen.
bool scanCodesAreXkb() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

bool isLatinToggle(const QKeyEvent& event) {
    return event.key() == Qt::Key_L &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

SearchEdit::SearchEdit(QWidget* parent) : QLineEdit(parent) {}

void SearchEdit::setRussianLayout(bool on) {
    russianLayout_ = on;
    showMode();
}

void SearchEdit::setLatinTyping(bool on) {
    latinTyping_ = on;
    showMode();
}

void SearchEdit::showMode() {
    // The only sign of the mode, seen while the box is empty, which it is after every Enter.
    setPlaceholderText(russianLayout_ && latinTyping_ ? QStringLiteral("Latin") : QString());
}

void SearchEdit::keyPressEvent(QKeyEvent* event) {
    emit keyDown(virtualKeyCode(*event), event->modifiers());

    if (russianLayout_ && isLatinToggle(*event)) {
        setLatinTyping(!latinTyping_);
        event->accept();
        return;
    }
    if (russianLayout_ && !latinTyping_) {
        const Qt::KeyboardModifiers mods = event->modifiers();
        russian_layout::KeyPress key;
        key.text = event->text();
        key.scanCode = scanCodesAreXkb() ? event->nativeScanCode() : 0;
        key.shift = mods.testFlag(Qt::ShiftModifier);
        key.command = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        key.keypad = mods.testFlag(Qt::KeypadModifier);
        if (const auto text = russian_layout::translate(key)) {
            QKeyEvent russian(event->type(), event->key(), mods, event->nativeScanCode(),
                              event->nativeVirtualKey(), event->nativeModifiers(), *text,
                              event->isAutoRepeat(), event->count());
            QLineEdit::keyPressEvent(&russian);
            event->setAccepted(russian.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace ui
