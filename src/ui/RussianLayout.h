// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// The Russian ЙЦУКЕН keyboard layout, applied by the search box itself where the platform has
// no per-program keyboard layouts.
namespace ui::russian_layout {

// One key press as the platform reported it.
struct KeyPress {
    QString text;          // what the user's own layout made of the key
    unsigned scanCode = 0; // XKB key code of the physical key, 0 where the platform gives none
    bool shift = false;
    bool command = false; // Ctrl, Alt or Meta held: a shortcut, not typing
    bool keypad = false;
};

// The text that the Russian layout gives for the key, or nothing when the key is to pass
// unchanged (Cyrillic text, shortcuts, keypad keys, keys the layout leaves alone). The key is
// found by its physical position when the scan code is known, otherwise by the character that
// the US layout puts on it. Letters follow the case of the text (so Caps Lock counts); the
// other keys follow Shift.
std::optional<QString> translate(const KeyPress& key);

} // namespace ui::russian_layout
