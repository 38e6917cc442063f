// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// How Russians misspell: the kinds of slip that turn a word into what was typed, each with a
// price, -log of how likely it is where it can happen, in tenths of a nat (kUnitsPerNat). The
// prices are fitted on real misspellings by tarvel-fit-slips (src/tools/slips/) and kept in
// lexicon/SlipWeights.h, which that tool writes. Words are lowercased Windows-1251 bytes.
namespace lexicon {

inline constexpr int kUnitsPerNat = 10;

enum class Slip : unsigned char {
    // One letter typed for another.
    YoAsE,   // е for ё and back: the price of leaving out the dots
    VowelAO, // а for о and back, unstressed vowels that sound alike
    VowelEI, // е for и and back
    VowelYa, // я for е or и and back
    VowelE,  // е for э and back
    ShortI,  // и for й and back
    Signs,   // ь for ъ and back
    Voicing, // a voiced consonant for its voiceless twin and back (б/п, в/ф, г/к, д/т, ж/ш, з/с)
    Hushing,      // ш, щ and ч for one another, ц for с or ч
    Vowel,        // another vowel for a vowel
    KeyNeighbour, // a neighbouring key of the ЙЦУКЕН layout
    Letter,       // any other letter
    // A letter of the word left out.
    DroppedSign,      // ь or ъ
    DroppedDouble,    // one of a doubled letter (касса typed каса)
    DroppedVowel,     // a vowel
    DroppedConsonant, // a consonant, or anything else
    DroppedHyphen,    // the hyphen of a compound
    // A letter typed that the word lacks.
    AddedDouble,    // a letter typed twice
    AddedSign,      // an ь or ъ
    AddedNeighbour, // a neighbouring key of the letter before or after it
    AddedLetter,    // any other letter
    Swap,           // two neighbouring letters in the wrong order
    // Slips of sound over more than one letter.
    SignAfterHushing, // the ь after ш, ж, ч, щ left out (береш, наберешся)
    TsyaForTsya,      // -ться typed -тся
    TsyaForTsa,       // -тся typed -ться
    Shch,             // щ typed сч or шч, сч typed щ
    Tch,              // ч typed тч, тч typed ч, чш typed тч
    Silent,        // an unpronounced consonant left out (стн typed сн, вств typed ств)
    YAfterHushing, // и typed ы after ж, ш, ц, and ы typed и after ц
    OAfterHushing, // ё typed о after ж, ш, ч, щ
    Ts,            // тс typed ц, ц typed тс
    Ogo,           // ого typed ово
    RepeatedPart,  // two to four letters typed twice over (невозмозможно)
    Count
};
inline constexpr std::size_t kSlipKinds = std::size_t(Slip::Count);

// The name of a slip as the weight table spells it ("VowelAO").
std::string_view slipName(Slip slip);

// A slip over more than one letter: `meant` (a part of the word) typed as `typed`.
struct SlipRule {
    std::string meant; // lowercased Windows-1251
    std::string typed;
    Slip slip;
    int cost;
};

// A set of bytes: the letters a walk over a DAWG may go on with.
struct ByteSet {
    std::array<std::uint64_t, 4> bits{};
    void add(unsigned char c) { bits[c >> 6] |= std::uint64_t(1) << (c & 63); }
    bool has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
    ByteSet& operator|=(const ByteSet& o) {
        for (std::size_t k = 0; k < bits.size(); ++k)
            bits[k] |= o.bits[k];
        return *this;
    }
    // Whether the set has at most `n` bytes.
    bool atMost(int n) const {
        for (std::uint64_t b : bits)
            for (; b != 0; b &= b - 1)
                if (--n < 0)
                    return false;
        return true;
    }
};

// The bytes a slip of at most some price turns into: each price met, with every byte (but
// zero, which no key holds) at that price or less, cheapest first.
using PriceLevels = std::vector<std::pair<int, ByteSet>>;

class SlipModel {
public:
    using Costs = std::array<int, kSlipKinds>;

    // The model with the fitted prices (lexicon/SlipWeights.h).
    static const SlipModel& fitted();
    // A model with these prices (each clamped to 1..kMostCost), for fitting them.
    explicit SlipModel(const Costs& costs);

    const Costs& costs() const { return costs_; }
    int cost(Slip s) const { return costs_[std::size_t(s)]; }

    // Typed `typed` where the word has `meant`: 0 when they are the same.
    int substitute(unsigned char typed, unsigned char meant) const {
        return typed == meant ? 0 : costs_[std::size_t(substitution_[typed][meant])];
    }
    Slip substitution(unsigned char typed, unsigned char meant) const {
        return substitution_[typed][meant];
    }
    // substitute(typed, meant) for every `meant`, 256 of them.
    const unsigned char* substituteRow(unsigned char typed) const {
        return substituteCosts_[typed].data();
    }
    // The bytes that the typed byte stands for by a substitution, by price (substituteRow()).
    // A walk looks them up for each letter it is typed; worked out once for each model.
    const PriceLevels& substituteLevels(unsigned char typed) const {
        return substituteLevels_[typed];
    }
    // The letters left out that do not double the letter before them, by price
    // (droppedLetterCost(letter, false)).
    const PriceLevels& droppedLevels() const { return droppedLevels_; }
    // droppedCost() of `letter`, which doubles the letter before it or not.
    int droppedLetterCost(unsigned char letter, bool doubled) const {
        return droppedCosts_[doubled][letter];
    }
    // The word's letter `word[at]` left out of the typed text. A walk over a DAWG passes the
    // path up to `at`: the letters after it are not read there.
    Slip dropped(std::string_view word, std::size_t at) const;
    int droppedCost(std::string_view word, std::size_t at) const {
        return costs_[std::size_t(dropped(word, at))];
    }
    // The typed letter `typed[at]` that the word lacks.
    Slip added(std::string_view typed, std::size_t at) const;
    int addedCost(std::string_view typed, std::size_t at) const {
        return costs_[std::size_t(added(typed, at))];
    }
    int swapCost() const { return cost(Slip::Swap); }
    const std::vector<SlipRule>& rules() const { return rules_; }
    // The longest `meant` and `typed` of a rule: how far back a rule reads.
    static constexpr std::size_t kLongestRule = 4;

    // The price of the dearest single slip: a budget of n of them allows any n slips.
    int dearest() const;
    // How far the search for near words reaches for a text of `letters` letters: as far as
    // nearly every intended word of the misspellings fitted on lay, and at least one slip.
    int reach(std::size_t letters) const {
        return std::max(dearest(), reach_[letters <= 4 ? 0 : letters <= 8 ? 1 : 2]);
    }
    void setReach(const std::array<int, 3>& reach) { reach_ = reach; }

    // The cheapest way from `meant` to `typed` and the slips it takes, first to last.
    struct Alignment {
        int cost = 0;
        std::vector<Slip> slips;
    };
    Alignment align(std::string_view typed, std::string_view meant) const;

    // How many chances a word gives each kind of slip: its letters for a letter left out, each
    // letter it could be typed as for a letter typed for another, its gaps for a letter added,
    // its parts for a rule. What a slip's price is fitted against.
    void addChances(std::string_view meant, std::array<double, kSlipKinds>& chances) const;

    static constexpr int kMostCost = 250;

    // The text with one of two neighbouring copies of a part of two to four letters left out,
    // each way once.
    static std::vector<std::string> withoutRepeat(std::string_view typed);

private:
    Costs costs_{};
    std::array<int, 3> reach_{};
    std::array<std::array<Slip, 256>, 256> substitution_{};
    std::array<std::array<unsigned char, 256>, 256> substituteCosts_{};
    std::array<std::array<int, 256>, 2> droppedCosts_{};
    std::array<PriceLevels, 256> substituteLevels_;
    PriceLevels droppedLevels_;
    std::vector<SlipRule> rules_;
};

} // namespace lexicon
