// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/Utf8Decode.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// UTF-8 text taken apart into characters (code points) and put back together. The hunspell
// data is matched character by character, so a Cyrillic letter is one unit here, never two
// bytes.
namespace utf8 {

// Appends the UTF-8 bytes of `text` to `out`.
void append(std::u32string_view text, std::string& out);

std::string encode(std::u32string_view text);

QString toQString(std::u32string_view text);

} // namespace utf8
