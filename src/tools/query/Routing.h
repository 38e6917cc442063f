// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// What `tarvel-query route` prints for a line of its input, without Qt: the one rule of the
// program and of the full tool.
namespace routing {

// The volume the search box routes the text `line` (not empty) to, or "-" where the rule names
// none and the open volume stays. The text is read as the window reads it: as the Qt programs
// read bytes (utf8::toUtf16Replacing()), composed and without stress marks
// (normalization::asSpelt()), in the code page, a character outside it one '?', lowercased.
// With `raw` the line's bytes are the code page's already.
std::string_view volumeOf(std::string_view line, bool raw);

} // namespace routing
