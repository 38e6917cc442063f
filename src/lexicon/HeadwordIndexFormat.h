// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The stored form of the headword index, shared by the tool that writes it and the reader.
//
// One row of the table `headword_index`, column `data`: a blob of little-endian words.
//   "THI1", u32 number of keys, then four sections, each a u32 byte length, the bytes, and
//   zero bytes up to a multiple of four:
//   dawg    dawgdic Dictionary as Dictionary::Write writes it: the lowercased headwords in
//           Windows-1251 bytes. Value 0: the key is one headword spelt as the key itself (most
//           are); value g + 1: the headwords of group g below
//   guide   dawgdic Guide as Guide::Write writes it, one unit per unit of the dawg
//   groups  u32 n, u32 start[n + 1]: group g is the words start[g] .. start[g + 1] - 1
//   words   pool, Windows-1251: the headwords of the groups in their own spelling
// A pool is u32 n, u32 offset[n + 1], then the bytes of its n strings one after another.
namespace headword_index {

inline constexpr std::string_view kMagic = "THI1";
inline constexpr const char* kTable = "headword_index";

} // namespace headword_index
