// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The price of one edit between a typed word and a dictionary word, both lowercased
// Windows-1251 bytes. An ordinary edit costs kEdit; a slip that Russian writers make all the
// time costs kSlip, a neighbouring key of the keyboard kKeySlip. The prices are chosen so that
// any three edits cost more than kMaxCost, which allows at most two, and so that fewer edits
// always rank first: one slip (9) < one key slip (10) < one edit (12) < two slips (18) < ... <
// two edits (24).
namespace typo_cost {

inline constexpr int kSlip = 9;
inline constexpr int kKeySlip = 10;
inline constexpr int kEdit = 12;
inline constexpr int kMaxCost = 2 * kEdit;
static_assert(3 * kSlip > kMaxCost && 2 * kSlip > kEdit);

// Typed `typed` where the word has `meant`: е/и, о/а (the vowels that sound alike when
// unstressed; stress is not known here, so always), е/ё, ь/ъ and и/й are slips, neighbouring
// keys of the ЙЦУКЕН layout key slips.
int substitute(unsigned char typed, unsigned char meant);

// The word has `word[at]` where the typed text has nothing: a missing ь or ъ (-тся for -ться),
// or one letter of a doubled consonant, is a slip.
int insert(std::string_view word, std::size_t at);

// The typed text has `typed[at]` that the word lacks: an extra ь or ъ, or a consonant typed
// twice, is a slip.
int remove(std::string_view typed, std::size_t at);

// Two neighbouring letters typed in the wrong order.
inline constexpr int kSwap = kEdit;

} // namespace typo_cost
