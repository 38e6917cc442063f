// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

// The translations table that the build makes from translations/*.ts (scripts/make-catalogue.py).
namespace catalogue::detail {

struct Entry {
    std::string_view context;
    std::string_view source;
    std::string_view translation; // UTF-8, never empty
};

// The Russian translations of translations/tarvel_ru.ts, sorted by context, then source, byte
// for byte.
std::span<const Entry> russianTable();

// The translation of `source` in `context` in `table` (sorted as above), or an empty view.
std::string_view find(std::span<const Entry> table, std::string_view context,
                      std::string_view source);

} // namespace catalogue::detail
