// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Strict reading of UTF-8 into characters (code points), without Qt: the dictionary builder
// checks its inputs with it, and the query tool's quick look-up reads words and entries with it.
namespace utf8 {

// The characters of `bytes`, or std::nullopt when they are not valid UTF-8 (overlong forms,
// surrogates and values above U+10FFFF included).
std::optional<std::u32string> decode(std::string_view bytes);

} // namespace utf8
