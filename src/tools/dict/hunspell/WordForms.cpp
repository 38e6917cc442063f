// SPDX-License-Identifier: GPL-3.0-or-later
#include "WordForms.h"

#include "AffixFile.h"

#include <algorithm>
#include <array>

namespace dict {
namespace {

// Makes the forms of a word by applying the suffix classes that its flags name. expand gives them
// raw, while grouped makes its own pass, tags each form with its kind through kindOfFlag, thins
// the list out and sorts it into groups. The steps of grouped build on each other: removing
// repeats and finding е spellings both need the list sorted by character code, so the alphabetical
// order comes only at the end, inside each group.
constexpr char32_t kYo = U'ё';
constexpr char32_t kCapitalYo = U'Ё';

bool hasYo(std::u32string_view s) {
    return s.find(kYo) != std::u32string_view::npos ||
           s.find(kCapitalYo) != std::u32string_view::npos;
}

std::u32string withoutYo(std::u32string s) {
    for (char32_t& c : s) {
        if (c == kYo)
            c = U'е';
        else if (c == kCapitalYo)
            c = U'Е';
    }
    return s;
}

// Alphabetical order of the Russian alphabet: ё (and Ё) right after е (Е), everything else
// by its code.
uint64_t rank(char32_t c) {
    if (c == kYo)
        return uint64_t(U'е') * 2 + 1;
    if (c == kCapitalYo)
        return uint64_t(U'Е') * 2 + 1;
    // Doubling leaves an odd number free after each code: е (1077) gives 2154, ё gives 2155 and ж
    // (1078) gives 2156. By plain code ё (1105) would come after я (1103).
    return uint64_t(c) * 2;
}

bool alphabetical(const std::u32string& a, const std::u32string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char32_t x, char32_t y) { return rank(x) < rank(y); });
}

struct Item {
    std::u32string form;
    FormKind kind;
};

} // namespace

FormKind kindOfFlag(unsigned char flag, std::string_view flags) {
    switch (flag) {
    case 'E':
        return flags.find('A') != std::string_view::npos ? FormKind::Comparative
                                                         : FormKind::Declension;
    case 'F':
    case 'G':
    case 'H':
    case 'I':
    case 'J':
    case 'K':
    case 'N':
    case 'O': return FormKind::Declension;
    case 'A': return FormKind::Adjective;
    case 'S':
    case 'X': return FormKind::ShortForm;
    case 'Z': return FormKind::Adverb;
    case 'D':
    case 'M':
    case 'U':
    case 'V':
    case 'W':
    case 'Y': return FormKind::Present;
    case 'L': return FormKind::Past;
    case 'B':
    case 'T': return FormKind::Imperative;
    case 'P':
    case 'Q':
    case 'R': return FormKind::Gerund;
    default: return FormKind::Other;
    }
}

void WordForms::expand(std::u32string_view word, std::string_view flags,
                       std::vector<std::u32string>& out) const {
    for (const char flag : flags) {
        // The cast keeps a flag byte above 127 from turning negative where char is signed.
        const SuffixClass* c = affixes_.suffixClass(static_cast<unsigned char>(flag));
        if (!c)
            continue;
        // The loop goes on after a rule that fits, since one class can make several forms of the
        // same word.
        for (const SuffixRule& rule : c->rules) {
            if (!rule.appliesTo(word))
                continue;
            std::u32string form;
            form.reserve(word.size() + rule.add.size());
            rule.apply(word, form);
            out.push_back(std::move(form));
        }
    }
}

std::vector<WordForms::Group> WordForms::grouped(std::u32string_view word,
                                                 std::string_view flags) const {
    std::vector<Item> items;
    for (const char flag : flags) {
        const SuffixClass* c = affixes_.suffixClass(static_cast<unsigned char>(flag));
        if (!c)
            continue;
        const FormKind kind = kindOfFlag(static_cast<unsigned char>(flag), flags);
        for (const SuffixRule& rule : c->rules) {
            if (!rule.appliesTo(word))
                continue;
            Item item{{}, kind};
            item.form.reserve(word.size() + rule.add.size());
            rule.apply(word, item.form);
            // A rule can give back the word itself, which is the headword already and would be
            // listed and counted as a form.
            if (item.form != word)
                items.push_back(std::move(item));
        }
    }
    // One item a form, the earliest kind winning.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // Kinds compare in the order FormKind declares them, and unique below keeps the first item
        // of each run. A form made both as Declension and as Adjective therefore stays under
        // Declension.
        return a.form != b.form ? a.form < b.form : a.kind < b.kind;
    });
    items.erase(std::unique(items.begin(), items.end(),
                            [](const Item& a, const Item& b) { return a.form == b.form; }),
                items.end());

    // Forms are marked here and not erased, because the binary search needs the list whole and the
    // marks go by index.
    std::vector<bool> dropped(items.size(), false);
    for (const Item& item : items) {
        if (!hasYo(item.form))
            continue;
        const std::u32string plain = withoutYo(item.form);
        const auto it =
            std::lower_bound(items.begin(), items.end(), plain,
                             [](const Item& a, const std::u32string& f) { return a.form < f; });
        // The search covers all kinds, so a ё form of one kind also drops the е spelling listed
        // under another. Only the spelling with no ё at all is dropped: "котёл" removes "котел".
        if (it != items.end() && it->form == plain)
            dropped[static_cast<size_t>(it - items.begin())] = true;
    }

    // The size relies on Other being the last FormKind; a kind declared after it would index past
    // the end.
    std::array<std::vector<std::u32string>, size_t(FormKind::Other) + 1> byKind;
    // The forms are moved out, so `items` must not be read after this loop.
    for (size_t i = 0; i < items.size(); ++i)
        if (!dropped[i])
            byKind[size_t(items[i].kind)].push_back(std::move(items[i].form));
    std::vector<Group> groups;
    for (size_t k = 0; k < byKind.size(); ++k) {
        if (byKind[k].empty())
            continue;
        std::sort(byKind[k].begin(), byKind[k].end(), alphabetical);
        groups.push_back(Group{FormKind(k), std::move(byKind[k])});
    }
    return groups;
}

} // namespace dict
