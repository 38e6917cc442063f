// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/IndexBytes.h"

#include <cstdint>
#include <string>
#include <string_view>

// The stored form of the form index, shared by the tool that writes it and the reader.
//
// The rows of the table `form_index`, column `data`, in rowid order, joined: a blob of
// little-endian words, kept in rows of kPart bytes so that a short look-up reads the few parts
// it needs rather than the megabytes of the whole (an older file keeps it in one row).
//   "TFI2", u32 number of forms, then eleven sections ("TFI1": the first nine), each a u32 byte
//   length, the bytes, and zero bytes up to a multiple of four:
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
//   figures    dawgdic Dictionary (no guide) of how likely words and readings are, its keys in
//              Windows-1251 (see the key functions below); may be empty
//   classes    one byte a paradigm: the WordClass of its lemma; may be empty
// A pool is u32 n, u32 offset[n + 1], then the bytes of its n strings one after another.
namespace form_index {

inline constexpr std::string_view kMagic = "TFI2";
inline constexpr std::string_view kMagicWithoutFigures = "TFI1";
inline constexpr const char* kTable = "form_index";
inline constexpr int kSections = 11;
inline constexpr int kSectionsWithoutFigures = 9;
enum Section {
    Dawg,
    Guide,
    Sets,
    Paradigms,
    Affixes,
    Labels,
    SpellKeys,
    SpellParas,
    Spellings,
    Figures,
    Classes
};

// The rows the stored indexes are cut into (store/IndexBytes.h).
inline constexpr std::size_t kPart = store::kIndexPart;

// The kind of word a lemma is, as the frequency figures of lemmas tell them apart (a noun and a
// verb both spelt мочь are two lemmas there).
enum class WordClass : unsigned char {
    Unknown = 0,
    Noun,
    Verb,
    Adjective,
    Adverb,
    PronounAdjective, // мой, весь, который
    Pronoun,          // я, он, никто
    Cardinal,
    Ordinal,
    Preposition,
    Other, // conjunctions, particles, interjections, predicatives
};

// Keys of the figures, in Windows-1251, lowercased; ё is written е in the first two, since the
// frequency lists do not tell them apart.
//   "\x01" form                     → instances per million words of the form, times 100
//   "\x02" lemma "\x01" class byte  → instances per million words of the lemma, times 100
//   form "\x01" label id (two bytes, each 1 + 2 × seven bits) → P(label | form) in millionths,
//                                    from the tagged corpus; a form the corpus does not know
//                                    has no key that begins with form "\x01"
inline constexpr char kFormFrequency = '\x01';
inline constexpr char kLemmaFrequency = '\x02';
inline constexpr char kSeparator = '\x01';

inline void appendLabelId(std::string& key, std::uint16_t label) {
    key.push_back(static_cast<char>(((label >> 7) << 1 | 1) & 0xFF));
    key.push_back(static_cast<char>(((label & 127) << 1 | 1) & 0xFF));
}

} // namespace form_index
