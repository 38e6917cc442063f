// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SearchEdit.h"

#include "ui/RussianLayout.h"
#include "ui/VirtualKey.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>

namespace ui {
namespace {

// Platforms whose key events carry XKB key codes, which name the physical key whatever
// layout the user has chosen.
bool scanCodesAreXkb() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// X11's Lock modifier, which XKB also uses for the modifier state it reports on Wayland.
constexpr quint32 kNativeLockMask = 0x2;

bool isDeadKey(int key) {
    return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
}

// The character that the US layout puts on the key that other layouts make this dead key.
QString usCharacterOfDeadKey(int key) {
    switch (key) {
    case Qt::Key_Dead_Grave: return QStringLiteral("`");
    case Qt::Key_Dead_Tilde: return QStringLiteral("~");
    case Qt::Key_Dead_Acute: return QStringLiteral("'");
    case Qt::Key_Dead_Diaeresis: return QStringLiteral("\"");
    case Qt::Key_Dead_Circumflex: return QStringLiteral("^");
    default: return {};
    }
}

bool isLatinToggle(const QKeyEvent& event) {
    return event.key() == Qt::Key_L &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

SearchEdit::SearchEdit(QWidget* parent) : QLineEdit(parent), latinMark_(new QLabel(this)) {
    latinMark_->setText(QStringLiteral("LAT"));
    latinMark_->setAccessibleName(tr("Latin typing"));
    latinMark_->setAccessibleDescription(tr("The box types Latin letters; Ctrl+L switches back "
                                            "to Russian"));
    latinMark_->setAlignment(Qt::AlignCenter);
    QFont small = font();
    small.setPixelSize(9);
    small.setBold(true);
    latinMark_->setFont(small);
    latinMark_->setFocusPolicy(Qt::NoFocus);
    latinMark_->hide();
}

void SearchEdit::setRussianLayout(bool on) {
    russianLayout_ = on;
    showMode();
}

void SearchEdit::setLatinTyping(bool on) {
    latinTyping_ = on;
    showMode();
}

QString SearchEdit::typingName() const {
    return latinTyping_ ? tr("Latin typing") : tr("Russian typing");
}

void SearchEdit::showMode() {
    const bool latin = russianLayout_ && latinTyping_;
    setPlaceholderText(latin ? tr("Latin") : QString());
    // The mark shows the mode whatever the box holds; the text stops short of it.
    latinMark_->setVisible(latin);
    placeLatinMark();
    // While the box makes the Russian layer itself, an input method or compose table must not
    // swallow keys first: a dead key would never reach it (ё on layouts where ` is dead).
    const bool russianTyping = russianLayout_ && !latinTyping_;
    if (testAttribute(Qt::WA_InputMethodEnabled) == russianTyping) {
        setAttribute(Qt::WA_InputMethodEnabled, !russianTyping);
        if (hasFocus())
            QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    }
}

void SearchEdit::placeLatinMark() {
    const int width = latinMark_->isVisibleTo(this)
                          ? latinMark_->fontMetrics().horizontalAdvance(latinMark_->text()) + 4
                          : 0;
    setTextMargins(0, 0, width, 0);
    const QRect inside = rect().adjusted(2, 2, -2, -2);
    latinMark_->setGeometry(inside.right() - width + 1, inside.top(), width, inside.height());
}

QRect SearchEdit::characterRect(int offset) const {
    const QString shown = displayText();
    if (offset < 0 || offset >= shown.size())
        return {};
    // The caret stands where a character begins; the box scrolls its text so that the caret
    // shows, so the character's place follows from the caret's.
    const QFontMetrics metrics(font());
    const int caretX = cursorRect().center().x();
    const int caret = cursorPosition();
    const int x =
        caretX + (offset >= caret ? metrics.horizontalAdvance(shown.mid(caret, offset - caret))
                                  : -metrics.horizontalAdvance(shown.mid(offset, caret - offset)));
    const int height = metrics.height();
    return QRect(x, (this->height() - height) / 2, metrics.horizontalAdvance(shown.at(offset)),
                 height);
}

void SearchEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeLatinMark();
}

void SearchEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The mark in the colour of the box's text, which follows the theme.
        QPalette p = latinMark_->palette();
        p.setColor(QPalette::WindowText, palette().color(QPalette::Text));
        latinMark_->setPalette(p);
    }
}

void SearchEdit::keyPressEvent(QKeyEvent* event) {
    emit keyDown(virtualKeyCode(*event), event->modifiers());

    if (russianLayout_ && isLatinToggle(*event)) {
        setLatinTyping(!latinTyping_);
        emit typingSwitched(latinTyping_);
        event->accept();
        return;
    }
    if (russianLayout_ && !latinTyping_) {
        const Qt::KeyboardModifiers mods = event->modifiers();
        russian_layout::KeyPress key;
        const bool xkb = scanCodesAreXkb();
        key.deadKey = isDeadKey(event->key());
        key.text = key.deadKey && !xkb ? usCharacterOfDeadKey(event->key()) : event->text();
        key.scanCode = xkb ? event->nativeScanCode() : 0;
        key.shift = mods.testFlag(Qt::ShiftModifier);
        key.capsLock = xkb && (event->nativeModifiers() & kNativeLockMask);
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
