// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RussianLayout.h"

#include <array>

namespace ui::russian_layout {
namespace {

struct Key {
    unsigned scanCode; // XKB key code: the Linux evdev code plus 8
    char16_t usPlain, usShifted;
    char16_t ruPlain, ruShifted;
};

// Every key of the main block that the Russian layout sets differently from the US one, or
// that a Latin layout other than the US one may set differently, by physical position.
constexpr std::array<Key, 47> kKeys{{
    {49, u'`', u'~', u'ё', u'Ё'},   {10, u'1', u'!', u'1', u'!'}, {11, u'2', u'@', u'2', u'"'},
    {12, u'3', u'#', u'3', u'№'},   {13, u'4', u'$', u'4', u';'}, {14, u'5', u'%', u'5', u'%'},
    {15, u'6', u'^', u'6', u':'},   {16, u'7', u'&', u'7', u'?'}, {17, u'8', u'*', u'8', u'*'},
    {18, u'9', u'(', u'9', u'('},   {19, u'0', u')', u'0', u')'}, {20, u'-', u'_', u'-', u'_'},
    {21, u'=', u'+', u'=', u'+'},   {24, u'q', u'Q', u'й', u'Й'}, {25, u'w', u'W', u'ц', u'Ц'},
    {26, u'e', u'E', u'у', u'У'},   {27, u'r', u'R', u'к', u'К'}, {28, u't', u'T', u'е', u'Е'},
    {29, u'y', u'Y', u'н', u'Н'},   {30, u'u', u'U', u'г', u'Г'}, {31, u'i', u'I', u'ш', u'Ш'},
    {32, u'o', u'O', u'щ', u'Щ'},   {33, u'p', u'P', u'з', u'З'}, {34, u'[', u'{', u'х', u'Х'},
    {35, u']', u'}', u'ъ', u'Ъ'},   {38, u'a', u'A', u'ф', u'Ф'}, {39, u's', u'S', u'ы', u'Ы'},
    {40, u'd', u'D', u'в', u'В'},   {41, u'f', u'F', u'а', u'А'}, {42, u'g', u'G', u'п', u'П'},
    {43, u'h', u'H', u'р', u'Р'},   {44, u'j', u'J', u'о', u'О'}, {45, u'k', u'K', u'л', u'Л'},
    {46, u'l', u'L', u'д', u'Д'},   {47, u';', u':', u'ж', u'Ж'}, {48, u'\'', u'"', u'э', u'Э'},
    {51, u'\\', u'|', u'\\', u'/'}, {52, u'z', u'Z', u'я', u'Я'}, {53, u'x', u'X', u'ч', u'Ч'},
    {54, u'c', u'C', u'с', u'С'},   {55, u'v', u'V', u'м', u'М'}, {56, u'b', u'B', u'и', u'И'},
    {57, u'n', u'N', u'т', u'Т'},   {58, u'm', u'M', u'ь', u'Ь'}, {59, u',', u'<', u'б', u'Б'},
    {60, u'.', u'>', u'ю', u'Ю'},   {61, u'/', u'?', u'.', u','},
}};

bool isCyrillic(QChar c) {
    return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF;
}

} // namespace

std::optional<QString> translate(const KeyPress& key) {
    if (key.command || key.keypad || key.text.size() > 1)
        return std::nullopt;
    if (key.text.isEmpty() && !(key.deadKey && key.scanCode != 0))
        return std::nullopt;
    const QChar typed = key.text.isEmpty() ? QChar() : key.text.front();
    if (!key.deadKey && (!typed.isPrint() || isCyrillic(typed)))
        return std::nullopt;
    // A letter from the user's own layout carries Shift and Caps Lock in its case already.
    const bool typedLetter = !key.deadKey && typed.isLetter();
    auto russian = [&](const Key& k, bool shift) {
        bool shifted = shift;
        if (QChar(k.ruPlain).isLetter())
            shifted = typedLetter ? typed.isUpper() : shift != key.capsLock;
        return QString(QChar(shifted ? k.ruShifted : k.ruPlain));
    };

    if (key.scanCode != 0) {
        for (const Key& k : kKeys) {
            if (k.scanCode == key.scanCode)
                return russian(k, key.shift);
        }
        return std::nullopt;
    }
    for (const Key& k : kKeys) {
        if (typed == QChar(k.usPlain))
            return russian(k, false);
        if (typed == QChar(k.usShifted))
            return russian(k, true);
    }
    return std::nullopt;
}

} // namespace ui::russian_layout
