// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/SlipModel.h"

#include "lexicon/SlipWeights.h"
#include "text/Cp1251Bytes.h"

#include <algorithm>
#include <bitset>
#include <limits>

namespace lexicon {
namespace {

unsigned char byteOf(char16_t ch) {
    return cp1251::fromUnicode(ch);
}

std::string bytesOf(std::u16string_view text) {
    std::string out;
    for (const char16_t ch : text)
        out.push_back(static_cast<char>(byteOf(ch)));
    return out;
}

std::bitset<256> setOf(std::u16string_view letters) {
    std::bitset<256> set;
    for (const char16_t ch : letters)
        set.set(byteOf(ch));
    return set;
}

// The letters a word is made of, for counting the chances of a letter typed for another.
constexpr std::u16string_view kAlphabet = u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя-";

struct Letters {
    std::bitset<256> vowels = setOf(u"аеёиоуыэюя");
    std::bitset<256> signs = setOf(u"ьъ");
    std::bitset<256> hyphen = setOf(u"-");
    // Neighbouring keys of the ЙЦУКЕН layout.
    std::array<std::bitset<256>, 256> keys{};

    Letters() {
        // The three letter rows; each is shifted half a key to the right of the one above, so
        // row r's key i touches keys i and i+1 of the row above.
        const std::array<std::u16string_view, 3> rows = {u"йцукенгшщзхъ", u"фывапролджэ",
                                                         u"ячсмитьбю"};
        const auto pair = [this](char16_t a, char16_t b) {
            keys[byteOf(a)].set(byteOf(b));
            keys[byteOf(b)].set(byteOf(a));
        };
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t i = 0; i < rows[r].size(); ++i) {
                if (i + 1 < rows[r].size())
                    pair(rows[r][i], rows[r][i + 1]);
                if (r == 0)
                    continue;
                pair(rows[r][i], rows[r - 1][i]);
                if (i + 1 < rows[r - 1].size())
                    pair(rows[r][i], rows[r - 1][i + 1]);
            }
    }
};

const Letters& letters() {
    static const Letters l;
    return l;
}

// Which kind of slip typing one letter for another is; the first group that holds the pair
// names it, so that a pair that sounds alike and lies side by side counts as sounding alike.
std::array<std::array<Slip, 256>, 256> makeSubstitutions() {
    std::array<std::array<Slip, 256>, 256> table{};
    for (auto& row : table)
        row.fill(Slip::Letter);
    const Letters& l = letters();
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            if (l.keys[std::size_t(a)][std::size_t(b)])
                table[std::size_t(a)][std::size_t(b)] = Slip::KeyNeighbour;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            if (a != b && l.vowels[std::size_t(a)] && l.vowels[std::size_t(b)])
                table[std::size_t(a)][std::size_t(b)] = Slip::Vowel;
    const auto group = [&table](std::u16string_view members, Slip slip) {
        for (const char16_t a : members)
            for (const char16_t b : members)
                if (a != b)
                    table[byteOf(a)][byteOf(b)] = slip;
    };
    // From the most general to the most particular: a later group overrides.
    group(u"шщч", Slip::Hushing);
    group(u"цс", Slip::Hushing);
    group(u"цч", Slip::Hushing);
    for (const std::u16string_view twins : {u"бп", u"вф", u"гк", u"дт", u"жш", u"зс"})
        group(twins, Slip::Voicing);
    group(u"ьъ", Slip::Signs);
    group(u"ий", Slip::ShortI);
    group(u"еэ", Slip::VowelE);
    group(u"яе", Slip::VowelYa);
    group(u"яи", Slip::VowelYa);
    group(u"еи", Slip::VowelEI);
    group(u"ао", Slip::VowelAO);
    group(u"её", Slip::YoAsE);
    return table;
}

struct RuleText {
    std::u16string_view meant, typed;
    Slip slip;
};

constexpr RuleText kRules[] = {
    {u"шь", u"ш", Slip::SignAfterHushing},
    {u"жь", u"ж", Slip::SignAfterHushing},
    {u"чь", u"ч", Slip::SignAfterHushing},
    {u"щь", u"щ", Slip::SignAfterHushing},
    {u"ться", u"тся", Slip::TsyaForTsya},
    {u"тся", u"ться", Slip::TsyaForTsa},
    {u"щ", u"сч", Slip::Shch},
    {u"щ", u"шч", Slip::Shch},
    {u"сч", u"щ", Slip::Shch},
    {u"ч", u"тч", Slip::Tch},
    {u"тч", u"ч", Slip::Tch},
    {u"чш", u"тч", Slip::Tch},
    {u"стн", u"сн", Slip::Silent},
    {u"здн", u"зн", Slip::Silent},
    {u"вств", u"ств", Slip::Silent},
    {u"тств", u"ств", Slip::Silent},
    {u"лнц", u"нц", Slip::Silent},
    {u"рдц", u"рц", Slip::Silent},
    {u"стл", u"сл", Slip::Silent},
    {u"нтск", u"нск", Slip::Silent},
    {u"ндск", u"нск", Slip::Silent},
    {u"жи", u"жы", Slip::YAfterHushing},
    {u"ши", u"шы", Slip::YAfterHushing},
    {u"ци", u"цы", Slip::YAfterHushing},
    {u"цы", u"ци", Slip::YAfterHushing},
    {u"жё", u"жо", Slip::OAfterHushing},
    {u"шё", u"шо", Slip::OAfterHushing},
    {u"чё", u"чо", Slip::OAfterHushing},
    {u"щё", u"що", Slip::OAfterHushing},
    {u"тс", u"ц", Slip::Ts},
    {u"ц", u"тс", Slip::Ts},
    {u"ого", u"ово", Slip::Ogo},
    {u"его", u"ево", Slip::Ogo},
};

constexpr std::string_view kNames[kSlipKinds] = {
    "YoAsE",
    "VowelAO",
    "VowelEI",
    "VowelYa",
    "VowelE",
    "ShortI",
    "Signs",
    "Voicing",
    "Hushing",
    "Vowel",
    "KeyNeighbour",
    "Letter",
    "DroppedSign",
    "DroppedDouble",
    "DroppedVowel",
    "DroppedConsonant",
    "DroppedHyphen",
    "AddedDouble",
    "AddedSign",
    "AddedNeighbour",
    "AddedLetter",
    "Swap",
    "SignAfterHushing",
    "TsyaForTsya",
    "TsyaForTsa",
    "Shch",
    "Tch",
    "Silent",
    "YAfterHushing",
    "OAfterHushing",
    "Ts",
    "Ogo",
    "RepeatedPart",
};

SlipModel::Costs fittedCosts() {
    SlipModel::Costs costs;
    // A kind the table does not name (a table older than the model) costs as any letter does.
    costs.fill(SlipModel::kMostCost);
    for (const auto& [slip, cost] : slip_weights::kCosts)
        costs[std::size_t(slip)] = cost;
    return costs;
}

} // namespace

std::string_view slipName(Slip slip) {
    return slip < Slip::Count ? kNames[std::size_t(slip)] : std::string_view("?");
}

namespace {

// Each price of `cost` (by byte), with every byte at that price or less.
template <typename Price> PriceLevels levelsOf(const std::array<Price, 256>& cost) {
    // A dozen prices or so: each byte goes to its own, then each level takes in those below.
    PriceLevels levels;
    for (int c = 1; c < 256; ++c) { // no key holds a zero byte
        const int price = cost[std::size_t(c)];
        auto at = std::lower_bound(levels.begin(), levels.end(), price,
                                   [](const auto& level, int p) { return level.first < p; });
        if (at == levels.end() || at->first != price)
            at = levels.insert(at, {price, ByteSet()});
        at->second.add(static_cast<unsigned char>(c));
    }
    for (std::size_t k = 1; k < levels.size(); ++k)
        levels[k].second |= levels[k - 1].second;
    return levels;
}

} // namespace

const SlipModel& SlipModel::fitted() {
    static const SlipModel model = [] {
        SlipModel m(fittedCosts());
        m.setReach({slip_weights::kReach[0], slip_weights::kReach[1], slip_weights::kReach[2]});
        return m;
    }();
    return model;
}

SlipModel::SlipModel(const Costs& costs) : costs_(costs) {
    for (int& c : costs_)
        c = std::clamp(c, 1, kMostCost);
    static const auto substitutions = makeSubstitutions();
    substitution_ = substitutions;
    for (const RuleText& r : kRules)
        rules_.push_back({bytesOf(r.meant), bytesOf(r.typed), r.slip, cost(r.slip)});
    // The prices a walk looks up at each step, worked out once.
    for (int t = 0; t < 256; ++t)
        for (int m = 0; m < 256; ++m)
            substituteCosts_[std::size_t(t)][std::size_t(m)] = static_cast<unsigned char>(
                substitute(static_cast<unsigned char>(t), static_cast<unsigned char>(m)));
    for (int c = 0; c < 256; ++c) {
        const char pair[2] = {static_cast<char>(c), static_cast<char>(c)};
        const char single[2] = {static_cast<char>(c == 0 ? 1 : 0), static_cast<char>(c)};
        droppedCosts_[0][std::size_t(c)] = droppedCost(std::string_view(single, 2), 1);
        droppedCosts_[1][std::size_t(c)] = droppedCost(std::string_view(pair, 2), 1);
    }
    for (std::size_t t = 0; t < substituteLevels_.size(); ++t)
        substituteLevels_[t] = levelsOf(substituteCosts_[t]);
    droppedLevels_ = levelsOf(droppedCosts_[0]);
}

int SlipModel::dearest() const {
    int most = 0;
    for (const Slip s :
         {Slip::Letter, Slip::DroppedConsonant, Slip::DroppedVowel, Slip::AddedLetter, Slip::Swap})
        most = std::max(most, cost(s));
    return most;
}

Slip SlipModel::dropped(std::string_view word, std::size_t at) const {
    const auto c = static_cast<unsigned char>(word[at]);
    const Letters& l = letters();
    if (l.hyphen[c])
        return Slip::DroppedHyphen;
    // Either letter of a pair: the walk over a DAWG, which knows only the letters before, finds
    // the pair by leaving out its second.
    if ((at > 0 && word[at - 1] == word[at]) || (at + 1 < word.size() && word[at + 1] == word[at]))
        return Slip::DroppedDouble;
    if (l.signs[c])
        return Slip::DroppedSign;
    return l.vowels[c] ? Slip::DroppedVowel : Slip::DroppedConsonant;
}

Slip SlipModel::added(std::string_view typed, std::size_t at) const {
    const auto c = static_cast<unsigned char>(typed[at]);
    const bool hasBefore = at > 0;
    const bool hasAfter = at + 1 < typed.size();
    if ((hasBefore && typed[at - 1] == typed[at]) || (hasAfter && typed[at + 1] == typed[at]))
        return Slip::AddedDouble;
    const Letters& l = letters();
    if (l.signs[c])
        return Slip::AddedSign;
    if ((hasBefore && l.keys[static_cast<unsigned char>(typed[at - 1])][c]) ||
        (hasAfter && l.keys[static_cast<unsigned char>(typed[at + 1])][c]))
        return Slip::AddedNeighbour;
    return Slip::AddedLetter;
}

SlipModel::Alignment SlipModel::align(std::string_view typed, std::string_view meant) const {
    // The table of the cheapest ways from the first j letters of the word to the first i typed,
    // and the step that reached each cell, to read the slips back.
    const std::size_t n = typed.size(), m = meant.size();
    constexpr int kNone = std::numeric_limits<int>::max() / 2;
    struct Cell {
        int cost = kNone;
        std::size_t fromI = 0, fromJ = 0;
        int slip = -1; // a Slip, or -1 for a letter typed right
    };
    std::vector<Cell> table((n + 1) * (m + 1));
    const auto at = [&](std::size_t i, std::size_t j) -> Cell& { return table[i * (m + 1) + j]; };
    at(0, 0).cost = 0;
    const auto offer = [&](std::size_t i, std::size_t j, std::size_t fi, std::size_t fj, int add,
                           int slip) {
        const Cell& from = at(fi, fj);
        if (from.cost >= kNone)
            return;
        Cell& c = at(i, j);
        if (from.cost + add < c.cost)
            c = {from.cost + add, fi, fj, slip};
    };
    for (std::size_t i = 0; i <= n; ++i)
        for (std::size_t j = 0; j <= m; ++j) {
            if (i > 0 && j > 0) {
                const auto t = static_cast<unsigned char>(typed[i - 1]);
                const auto w = static_cast<unsigned char>(meant[j - 1]);
                if (t == w)
                    offer(i, j, i - 1, j - 1, 0, -1);
                else
                    offer(i, j, i - 1, j - 1, substitute(t, w), int(substitution(t, w)));
            }
            if (i > 0)
                offer(i, j, i - 1, j, addedCost(typed, i - 1), int(added(typed, i - 1)));
            if (j > 0)
                offer(i, j, i, j - 1, droppedCost(meant, j - 1), int(dropped(meant, j - 1)));
            if (i >= 2 && j >= 2 && typed[i - 1] == meant[j - 2] && typed[i - 2] == meant[j - 1] &&
                typed[i - 1] != typed[i - 2])
                offer(i, j, i - 2, j - 2, swapCost(), int(Slip::Swap));
            for (const SlipRule& r : rules_)
                if (r.typed.size() <= i && r.meant.size() <= j &&
                    typed.substr(i - r.typed.size(), r.typed.size()) == r.typed &&
                    meant.substr(j - r.meant.size(), r.meant.size()) == r.meant)
                    offer(i, j, i - r.typed.size(), j - r.meant.size(), r.cost, int(r.slip));
        }
    Alignment out;
    out.cost = at(n, m).cost;
    for (std::size_t i = n, j = m; i > 0 || j > 0;) {
        const Cell& c = at(i, j);
        if (c.slip >= 0)
            out.slips.push_back(static_cast<Slip>(c.slip));
        i = c.fromI;
        j = c.fromJ;
    }
    std::reverse(out.slips.begin(), out.slips.end());
    return out;
}

void SlipModel::addChances(std::string_view meant, std::array<double, kSlipKinds>& chances) const {
    const std::string alphabet = bytesOf(kAlphabet);
    for (std::size_t at = 0; at < meant.size(); ++at) {
        const auto w = static_cast<unsigned char>(meant[at]);
        for (const char t : alphabet)
            if (static_cast<unsigned char>(t) != w)
                chances[std::size_t(substitution(static_cast<unsigned char>(t), w))] += 1;
        chances[std::size_t(dropped(meant, at))] += 1;
        if (at > 0 && meant[at - 1] != meant[at])
            chances[std::size_t(Slip::Swap)] += 1;
    }
    // Each letter that could be typed into each gap, judged as the typed text would show it.
    std::string typed;
    for (std::size_t gap = 0; gap <= meant.size(); ++gap)
        for (const char t : alphabet) {
            typed.assign(meant.substr(0, gap));
            typed.push_back(t);
            typed.append(meant.substr(gap));
            chances[std::size_t(added(typed, gap))] += 1;
        }
    for (const SlipRule& r : rules_)
        for (std::size_t from = meant.find(r.meant); from != std::string_view::npos;
             from = meant.find(r.meant, from + 1))
            chances[std::size_t(r.slip)] += 1;
    // Each part of two to four letters could be typed twice.
    for (std::size_t n = 2; n <= 4; ++n)
        if (meant.size() >= n)
            chances[std::size_t(Slip::RepeatedPart)] += double(meant.size() - n + 1);
}

std::vector<std::string> SlipModel::withoutRepeat(std::string_view typed) {
    std::vector<std::string> out;
    for (std::size_t n = 2; n <= 4; ++n)
        for (std::size_t at = 0; at + 2 * n <= typed.size(); ++at)
            if (typed.substr(at, n) == typed.substr(at + n, n)) {
                std::string once(typed.substr(0, at));
                once.append(typed.substr(at + n));
                if (std::find(out.begin(), out.end(), once) == out.end())
                    out.push_back(std::move(once));
            }
    return out;
}

} // namespace lexicon
