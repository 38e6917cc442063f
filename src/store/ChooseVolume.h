// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string_view>

// The fixed rule that names the volume of a search text from its first (up to four) bytes.

// The 58 volume names, in the order of the first letters they serve.
inline constexpr std::array<std::string_view, 58> kVolumeNames = {
    "a",  "a1", "b",  "b1", "v",  "v1", "v2", "g",  "g1",   "d", "d1", "e",  "yo", "zh", "z",
    "z1", "i",  "j",  "k",  "k1", "k2", "l",  "m",  "m1",   "n", "n1", "n2", "o",  "o1", "o2",
    "p",  "p5", "p6", "p7", "p1", "p2", "p8", "p4", "p9",   "r", "r1", "s",  "s1", "s2", "s3",
    "t",  "t1", "u",  "f",  "h",  "ts", "ch", "sh", "shch", "y", "ee", "yu", "ya"};

// The volume that opens with the search text, or std::nullopt for "no switch": the open volume
// stays. `lowered` is the lowercased Windows-1251 search text and must not be empty. Reads at
// most four bytes, allocates nothing and cannot fail.
std::optional<std::string_view> ChooseVolume(std::string_view lowered) noexcept;

// The volume a dictionary file of this program keeps a headword in (its lowercased Windows-1251
// bytes, not empty): the one the rule names for it, else, for the few words the rule routes
// nowhere by themselves (а, в, к, о, с, по, пр), the one of the word followed by a space, where
// the list shows them beside the phrases they begin. None for a headword no typed text reaches
// (в-пятых: "в-" is routed nowhere).
std::optional<std::string_view> HomeVolume(std::string_view lowered) noexcept;

// The table of a dictionary file of this program that holds the few headwords HomeVolume()
// finds no volume for (в-третьих, г-жа, о'кей): no volume, so the word list never shows them,
// but the look-up of a whole word reaches them there.
inline constexpr std::string_view kUnroutedTable = "unrouted";
