// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Just enough JSON for one-object-per-line output; without Qt, for the quick look-up too.
namespace json {

// A JSON string literal of UTF-8 text.
std::string string(std::string_view utf8);

inline constexpr std::string_view kNull = "null";

} // namespace json
