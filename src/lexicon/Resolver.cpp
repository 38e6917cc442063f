// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/Resolver.h"

#include "lookup/Cp1251Bytes.h"

#include <algorithm>

namespace lexicon {
namespace {

constexpr char kE = '\xE5';
constexpr char kYo = '\xB8';

// Longer than any word: a text past it is no word, and its spellings with ё alone would be a
// walk per letter.
constexpr std::size_t kMaxKey = 100;

// The label every reading of an abbreviation carries (tools/dict: labels::form).
constexpr std::string_view kAbbreviation = "сокр.";

void walk(const index_layout::Dawg& dawg, std::string_view key, std::size_t at, std::uint32_t index,
          std::string& spelling, SearchBudget& budget,
          const std::function<void(std::string_view, int)>& visit) {
    if (at == key.size()) {
        if (dawg.hasValue(index))
            visit(spelling, dawg.value(index));
        return;
    }
    const char typed = key[at];
    // е stands for itself, then for ё; every other letter for itself only.
    const int ways = typed == kE ? 2 : 1;
    for (int way = 0; way < ways; ++way) {
        const char c = way == 0 ? typed : kYo;
        std::uint32_t next = index;
        if (!budget.spend() || !dawg.follow(static_cast<unsigned char>(c), next))
            continue;
        spelling.push_back(c);
        walk(dawg, key, at + 1, next, spelling, budget, visit);
        spelling.pop_back();
    }
}

bool prefixWalk(const index_layout::Dawg& dawg, std::string_view key, std::size_t at,
                std::uint32_t index, SearchBudget& budget) {
    if (at == key.size())
        return true;
    const char typed = key[at];
    const int ways = typed == kE ? 2 : 1;
    for (int way = 0; way < ways; ++way) {
        const char c = way == 0 ? typed : kYo;
        std::uint32_t next = index;
        if (budget.spend() && dawg.follow(static_cast<unsigned char>(c), next) &&
            prefixWalk(dawg, key, at + 1, next, budget))
            return true;
    }
    return false;
}

bool isLower(unsigned char b) {
    return cp1251::lowerByte(b) == b;
}

} // namespace

void forEachYoSpelling(const index_layout::Dawg& dawg, std::string_view key, SearchBudget& budget,
                       const std::function<void(std::string_view, int)>& visit) {
    if (key.empty() || key.size() > kMaxKey || dawg.units() == 0)
        return;
    std::string spelling;
    spelling.reserve(key.size());
    walk(dawg, key, 0, index_layout::Dawg::kRoot, spelling, budget, visit);
}

bool beginsSomeKey(const index_layout::Dawg& dawg, std::string_view key, SearchBudget& budget) {
    if (key.empty() || key.size() > kMaxKey || dawg.units() == 0)
        return false;
    return prefixWalk(dawg, key, 0, index_layout::Dawg::kRoot, budget);
}

bool lowercaseFirst(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x == y)
            continue;
        if (cp1251::lowerByte(x) == cp1251::lowerByte(y) && isLower(x) != isLower(y))
            return isLower(x);
        return x < y;
    }
    return a.size() < b.size();
}

Resolver::Resolver(const HeadwordTable& headwords, const FormTable& forms, bool formsAreOwn)
    : headwords_(&headwords), forms_(&forms), formsAreOwn_(formsAreOwn) {}

std::string Resolver::inDictionary(std::string_view headword) const {
    if (headwords_->empty())
        return std::string(headword);
    const std::string key = cp1251::lowercaseKey(headword);
    if (key.empty())
        return {};
    const std::optional<int> value = headwords_->find(key);
    if (!value)
        return {};
    std::vector<std::string> own = headwords_->headwords(key, *value);
    if (own.empty())
        return {};
    for (std::string& h : own) {
        std::string utf8 = cp1251::toUtf8(h);
        if (utf8 == headword)
            return utf8;
    }
    std::sort(own.begin(), own.end(), lowercaseFirst);
    return cp1251::toUtf8(own.front());
}

std::vector<FormOf> Resolver::formsOf(std::string_view key, SearchBudget& budget) const {
    const std::optional<int> value = forms_->find(key);
    return value ? formsOf(key, *value, budget, false) : std::vector<FormOf>();
}

std::vector<FormOf> Resolver::formsOf(std::string_view key, int value, SearchBudget& budget,
                                      bool weigh) const {
    std::vector<FormOf> lines;
    // Its texts are moved into the lines, not copied: a form may have dozens of readings.
    std::vector<RawReading> readings = forms_->readings(key, value, budget);
    // Per headword, beside its line: its labels and lemmas, for the figures of how likely the
    // corpus reads the form as it and how common its lemmas are. A form has a few readings, so
    // they are gathered by comparison.
    struct Gathered {
        std::vector<std::uint16_t> labelIds;
        std::vector<std::pair<std::string_view, form_index::WordClass>> lemmas;
        bool abbreviation = true;
    };
    std::vector<Gathered> gathered;
    const std::string spelling = cp1251::toUtf8(key);
    for (RawReading& r : readings) {
        // The dictionary's own index holds only its own headwords, spelt as it spells them.
        std::string headword = formsAreOwn_ ? std::move(r.headword) : inDictionary(r.headword);
        if (headword.empty())
            continue;
        std::size_t at = 0;
        while (at < lines.size() && lines[at].headword != headword)
            ++at;
        if (at == lines.size()) {
            lines.push_back({std::move(headword), {}, spelling, false, 0, 0});
            gathered.emplace_back();
        }
        Gathered& g = gathered[at];
        if (r.labels.find(kAbbreviation) == std::string::npos)
            g.abbreviation = false;
        if (std::find(g.labelIds.begin(), g.labelIds.end(), r.label) == g.labelIds.end()) {
            g.labelIds.push_back(r.label);
            lines[at].labels.push_back(std::move(r.labels));
        }
        const std::pair<std::string_view, form_index::WordClass> lemma{
            r.lemma, forms_->lemmaClass(r.paradigm)};
        if (std::find(g.lemmas.begin(), g.lemmas.end(), lemma) == g.lemmas.end())
            g.lemmas.push_back(lemma);
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].abbreviation = gathered[i].abbreviation;
    // One headword needs no ranking, unless its spelling is weighed against others the text
    // stands for: the figures are read only then.
    if (lines.size() < 2 && !weigh)
        return lines;
    const std::optional<std::uint32_t> corpus = forms_->corpusNode(key);
    std::vector<double> shares(lines.size()), lemmaFrequencies(lines.size());
    double allLemmas = 0;
    double mostCommon = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (corpus)
            for (const std::uint16_t label : gathered[i].labelIds)
                shares[i] += forms_->labelShare(*corpus, label);
        for (const auto& [lemma, kind] : gathered[i].lemmas)
            lemmaFrequencies[i] += forms_->lemmaFrequency(lemma, kind);
        allLemmas += lemmaFrequencies[i];
        mostCommon = std::max(mostCommon, lemmaFrequencies[i]);
    }
    // How likely the spelling itself is, to weigh it against the other spellings the text may
    // stand for (моем against моём): its commonest lemma.
    const double weight = 1 + mostCommon;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The corpus tells how the form is read; where it does not know the form, how common
        // the lemmas are does. A reading the corpus never saw still keeps the order of its
        // lemma's frequency among the others.
        const double lemmaShare = allLemmas > 0 ? lemmaFrequencies[i] / allLemmas : 0;
        lines[i].likelihood = weight * (corpus ? shares[i] + 1e-6 * lemmaShare : lemmaShare);
        lines[i].lemmaFrequency = lemmaFrequencies[i];
    }
    return lines;
}

Resolution Resolver::resolve(std::string_view text, SearchBudget* given) const {
    Resolution out;
    const std::string key = cp1251::lowercaseKey(text);
    if (key.empty() || key.size() > kMaxKey)
        return out;
    SearchBudget own;
    SearchBudget& budget = given ? *given : own;

    // The headwords spelt as the text: as typed first, the others by where the ё falls; within
    // one spelling, small letters first.
    std::vector<std::string> spelt;
    forEachYoSpelling(headwords_->dawg(), key, budget, [&](std::string_view s, int value) {
        std::vector<std::string> group = headwords_->headwords(s, value);
        std::sort(group.begin(), group.end(), lowercaseFirst);
        for (std::string& h : group)
            spelt.push_back(cp1251::toUtf8(h));
    });

    // The headwords it is a form of, over every spelling it stands for: one line a headword,
    // its likelihood summed over the spellings.
    std::vector<std::pair<std::string, int>> spellings;
    forEachYoSpelling(forms_->dawg(), key, budget,
                      [&](std::string_view s, int value) { spellings.emplace_back(s, value); });
    std::vector<FormOf> forms;
    for (const auto& [s, value] : spellings) {
        for (FormOf& f : formsOf(s, value, budget, spellings.size() > 1)) {
            const auto kept = std::find_if(forms.begin(), forms.end(), [&](const FormOf& k) {
                return k.headword == f.headword;
            });
            if (kept == forms.end()) {
                forms.push_back(std::move(f));
                continue;
            }
            kept->likelihood += f.likelihood;
            kept->lemmaFrequency = std::max(kept->lemmaFrequency, f.lemmaFrequency);
            kept->abbreviation = kept->abbreviation && f.abbreviation;
            for (std::string& l : f.labels)
                if (std::find(kept->labels.begin(), kept->labels.end(), l) == kept->labels.end())
                    kept->labels.push_back(std::move(l));
        }
    }
    std::stable_sort(forms.begin(), forms.end(), [](const FormOf& a, const FormOf& b) {
        if (a.abbreviation != b.abbreviation)
            return b.abbreviation;
        return a.likelihood > b.likelihood;
    });

    if (!spelt.empty()) {
        out.via = Resolution::Via::Headword;
        std::vector<std::string> speltKeys;
        speltKeys.reserve(spelt.size());
        for (const std::string& h : spelt)
            speltKeys.push_back(cp1251::lowercaseKey(h));
        const auto isSpelt = [&](const FormOf& f) {
            return std::find(speltKeys.begin(), speltKeys.end(),
                             cp1251::lowercaseKey(f.headword)) != speltKeys.end();
        };
        forms.erase(std::remove_if(forms.begin(), forms.end(), isSpelt), forms.end());
        out.headwords = std::move(spelt);
        out.forms = std::move(forms);
        return out;
    }
    if (!forms.empty()) {
        out.via = Resolution::Via::Form;
        for (const FormOf& f : forms)
            out.headwords.push_back(f.headword);
        out.forms = std::move(forms);
        return out;
    }
    if (beginsSomeKey(headwords_->dawg(), key, budget))
        out.via = Resolution::Via::Prefix;
    return out;
}

bool Resolver::begins(std::string_view text, SearchBudget* given) const {
    const std::string key = cp1251::lowercaseKey(text);
    SearchBudget own;
    return beginsSomeKey(headwords_->dawg(), key, given ? *given : own);
}

} // namespace lexicon
