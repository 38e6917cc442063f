// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/Utf8.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// Characters (code points) as Qt's text, beside text/Utf8.h. The hunspell data is matched
// character by character, so a Cyrillic letter is one unit here, never two bytes.
namespace utf8 {

QString toQString(std::u32string_view text);

} // namespace utf8
