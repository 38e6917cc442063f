// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

// The stored form of the form index, shared by the tool that writes it and the reader.
//
// One row of the table `form_index`, column `data`: a blob of little-endian words.
//   "TFI1", u32 number of forms, then nine sections, each a u32 byte length, the bytes, and
//   zero bytes up to a multiple of four:
//   dawg       dawgdic Dictionary as Dictionary::Write writes it (u32 units, units)
//   guide      dawgdic Guide as Guide::Write writes it, one unit per unit of the dawg
//   sets       u32 n, u32 start[n + 1], u32 pair[start[n]]: value v of a key names the pairs
//              start[v] .. start[v + 1], each (paradigm << 16 | form number)
//   paradigms  u32 n, u32 start[n + 1], u16 item[start[n]]: a paradigm of k forms is 3k items,
//              the ending ids of its forms, their label ids, their prefix ids (affixes); its
//              first form is the lemma
//   affixes    pool, Windows-1251: endings and prefixes
//   labels     pool, UTF-8: the Russian labels of a form
//   spellKeys  pool, Windows-1251: lemmas whose headword is not the lemma itself (capitals),
//              sorted by bytes and then by paradigm
//   spellParas u32 n, u32 paradigm[n], parallel to spellKeys
//   spellings  pool, UTF-8: the headword of each of spellKeys
// A pool is u32 n, u32 offset[n + 1], then the bytes of its n strings one after another.
namespace form_index {

inline constexpr std::string_view kMagic = "TFI1";
inline constexpr const char* kTable = "form_index";
inline constexpr int kSections = 9;
enum Section { Dawg, Guide, Sets, Paradigms, Affixes, Labels, SpellKeys, SpellParas, Spellings };

} // namespace form_index
