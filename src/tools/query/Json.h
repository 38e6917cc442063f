// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <string>

// Just enough JSON for one-object-per-line output.
namespace json {

// A JSON string literal of the text, or null.
std::string string(const std::optional<QString>& text);

} // namespace json
