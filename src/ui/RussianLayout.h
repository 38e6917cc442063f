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
    bool capsLock = false; // Caps Lock is on
    bool command = false;  // Ctrl, Alt or Meta held: a shortcut, not typing
    bool keypad = false;
    // The user's layout makes the key a dead key (an accent waiting for the next key), so it
    // gives no text of its own; where the scan code is unknown, `text` holds the character the
    // US layout puts on the key.
    bool deadKey = false;
};

// The text that the Russian layout gives for the key, or nothing when the key is to pass
// unchanged (Cyrillic text, shortcuts, keypad keys, keys the layout leaves alone). The key is
// found by its physical position when the scan code is known, otherwise by the character that
// the US layout puts on it. A key that gives a letter of the Russian layout gives its capital
// with Shift or Caps Lock and its small letter with both, as a Russian layout does, also where
// the user's layout puts no letter on it (х ъ ж э б ю ё); where the user's layout gives a
// letter, its case already says so. The other keys follow Shift alone.
std::optional<QString> translate(const KeyPress& key);

} // namespace ui::russian_layout
