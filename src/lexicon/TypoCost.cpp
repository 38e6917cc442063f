// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/TypoCost.h"

#include "lookup/Cp1251.h"

#include <array>
#include <bitset>

namespace typo_cost {
namespace {

unsigned char byteOf(char16_t ch) {
    return cp1251::fromUnicode(ch);
}

using PairTable = std::array<std::bitset<256>, 256>;

struct SlipTables {
    PairTable sounds{};
    PairTable keys{};
};

void addPair(PairTable& t, char16_t a, char16_t b) {
    t[byteOf(a)].set(byteOf(b));
    t[byteOf(b)].set(byteOf(a));
}

SlipTables makeSlipTables() {
    SlipTables tables;
    PairTable& t = tables.keys;
    for (const auto& [a, b] :
         {std::pair{u'е', u'и'}, {u'о', u'а'}, {u'е', u'ё'}, {u'ь', u'ъ'}, {u'и', u'й'}})
        addPair(tables.sounds, a, b);
    // The three letter rows of the ЙЦУКЕН layout. Each row is shifted half a key to the right
    // of the one above, so row r's key i touches keys i and i+1 of the row above.
    const std::array<std::u16string_view, 3> rows = {u"йцукенгшщзхъ", u"фывапролджэ", u"ячсмитьбю"};
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            if (i + 1 < rows[r].size())
                addPair(t, rows[r][i], rows[r][i + 1]);
            if (r == 0)
                continue;
            addPair(t, rows[r][i], rows[r - 1][i]);
            if (i + 1 < rows[r - 1].size())
                addPair(t, rows[r][i], rows[r - 1][i + 1]);
        }
    return tables;
}

const SlipTables& slipTables() {
    static const SlipTables tables = makeSlipTables();
    return tables;
}

bool isSign(unsigned char c) {
    return c == byteOf(u'ь') || c == byteOf(u'ъ');
}

bool isConsonant(unsigned char c) {
    static const std::bitset<256> consonants = [] {
        std::bitset<256> set;
        for (const char16_t ch : std::u16string_view(u"бвгджзйклмнпрстфхцчшщ"))
            set.set(byteOf(ch));
        return set;
    }();
    return consonants[c];
}

// One of a doubled consonant: the same consonant stands right before or after it.
bool isDoubled(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (!isConsonant(c))
        return false;
    return (at > 0 && text[at - 1] == text[at]) ||
           (at + 1 < text.size() && text[at + 1] == text[at]);
}

} // namespace

int substitute(unsigned char typed, unsigned char meant) {
    if (typed == meant)
        return 0;
    if (slipTables().sounds[typed][meant])
        return kSlip;
    return slipTables().keys[typed][meant] ? kKeySlip : kEdit;
}

int insert(std::string_view word, std::size_t at) {
    const auto c = static_cast<unsigned char>(word[at]);
    // Only the letter before is known while a word is walked letter by letter.
    const bool doubled = isConsonant(c) && at > 0 && word[at - 1] == word[at];
    return isSign(c) || doubled ? kSlip : kEdit;
}

int remove(std::string_view typed, std::size_t at) {
    return isSign(static_cast<unsigned char>(typed[at])) || isDoubled(typed, at) ? kSlip : kEdit;
}

} // namespace typo_cost
