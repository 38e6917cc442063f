// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/Resolver.h"

#include "text/Cp1251Bytes.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace lexicon {
namespace {

constexpr char kE = '\xE5';
constexpr char kYo = '\xB8';

// Longer than any word: a text past it is no word, and its spellings with ё alone would be a
// walk per letter.
constexpr std::size_t kMaxKey = 100;

// The label every reading of an abbreviation carries (tools/dict: labels::form).
constexpr std::string_view kAbbreviation = "сокр.";
// The labels of a form the data lists as a distortion or a misspelling of the lemma's (хуже
// under худой): a reading only when no standard one is there (хуже of плохой).
constexpr std::array<std::string_view, 2> kFaulty = {"искаж.", "ошибочн."};

bool isFaulty(std::string_view labels) {
    return std::any_of(kFaulty.begin(), kFaulty.end(), [&](std::string_view l) {
        return labels.find(l) != std::string_view::npos;
    });
}

template <typename Visit>
void walk(const index_layout::Dawg& dawg, std::string_view key, std::size_t at, std::uint32_t index,
          std::string& spelling, SearchBudget& budget, Visit& visit) {
    if (at == key.size()) {
        if (dawg.hasValue(index))
            visit(std::string_view(spelling), dawg.value(index));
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

// forEachYoSpelling() for a visitor of any type: the resolver's own walks call theirs directly.
template <typename Visit>
void eachYoSpelling(const index_layout::Dawg& dawg, std::string_view key, SearchBudget& budget,
                    Visit&& visit) {
    if (key.empty() || key.size() > kMaxKey || dawg.units() == 0)
        return;
    if (key.find(kE) == std::string_view::npos) {
        // One spelling, the key itself: the walk of each letter in turn, steps spent alike.
        std::uint32_t index = index_layout::Dawg::kRoot;
        for (const char c : key)
            if (!budget.spend() || !dawg.follow(static_cast<unsigned char>(c), index))
                return;
        if (dawg.hasValue(index))
            visit(key, dawg.value(index));
        return;
    }
    std::string spelling;
    spelling.reserve(key.size());
    walk(dawg, key, 0, index_layout::Dawg::kRoot, spelling, budget, visit);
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

// The letters of UTF-8 text by case: Latin and Cyrillic (А-Я, Ё, а-я, ё); others do not count.
struct Cases {
    bool capital = false;
    bool small = false;
};

Cases casesOf(std::string_view utf8) {
    Cases c;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        c.capital = c.capital || (b >= 'A' && b <= 'Z');
        c.small = c.small || (b >= 'a' && b <= 'z');
        if (i + 1 < utf8.size()) {
            const auto n = static_cast<unsigned char>(utf8[i + 1]);
            // Ё D0 81, А-Я D0 90..AF; а-п D0 B0..BF, р-я D1 80..8F, ё D1 91.
            c.capital = c.capital || (b == 0xD0 && (n == 0x81 || (n >= 0x90 && n <= 0xAF)));
            c.small = c.small || (b == 0xD0 && n >= 0xB0 && n <= 0xBF) ||
                      (b == 0xD1 && ((n >= 0x80 && n <= 0x8F) || n == 0x91));
        }
    }
    return c;
}

bool hasCapital(std::string_view utf8) {
    return casesOf(utf8).capital;
}

} // namespace

void forEachYoSpelling(const index_layout::Dawg& dawg, std::string_view key, SearchBudget& budget,
                       const std::function<void(std::string_view, int)>& visit) {
    eachYoSpelling(dawg, key, budget, visit);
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

// The lines of one spelling's readings, before any text is built: a form may have dozens of
// readings and a text two or three lines, of which the caller keeps fewer still (a headword
// drops the lines of its own readings). The texts are views into the readings and the index.
struct Resolver::Gathered {
    // The lines view the texts of `readings`, moved in whole.
    Gathered(FormReadings&& readings, std::pmr::memory_resource* memory)
        : readings(std::move(readings)), lines(memory), labels(memory) {}
    std::string_view key;
    FormReadings readings;
    struct Line {
        RawReading headword; // a reading of it: its lemma and spelling name it
        bool abbreviation = true;
        bool faulty = true; // every reading a distortion or a misspelling
        double likelihood = 0;
        double lemmaFrequency = 0;
    };
    std::pmr::vector<Line> lines;
    // The labels of the lines, each once a line by its id, in the order of the readings.
    struct Label {
        std::size_t line;
        std::uint16_t id;
        std::string_view text;
    };
    std::pmr::vector<Label> labels;
};

namespace {

using LineLabels = std::pmr::vector<std::pair<std::size_t, std::string_view>>;

FormOf lineOf(const RawReading& headword, std::string_view key, std::size_t line,
              const LineLabels& labels, bool abbreviation, double likelihood,
              double lemmaFrequency) {
    FormOf f;
    f.headword = headword.headword();
    f.labels.reserve(std::size_t(std::count_if(labels.begin(), labels.end(),
                                               [&](const auto& l) { return l.first == line; })));
    for (const auto& [at, text] : labels)
        if (at == line)
            f.labels.emplace_back(text);
    f.spelling = cp1251::toUtf8(key);
    f.abbreviation = abbreviation;
    f.likelihood = likelihood;
    f.lemmaFrequency = lemmaFrequency;
    return f;
}

// The key of the index a headword is, as cp1251::lowercaseKey() of its UTF-8 makes it: a
// Windows-1251 text has one, unless it holds a NUL byte.
std::string keyOf(std::string_view cp1251Text) {
    if (cp1251Text.find('\0') != std::string_view::npos)
        return {};
    return cp1251::lowercase(cp1251Text);
}

} // namespace

std::vector<FormOf> Resolver::formsOf(std::string_view key, SearchBudget& budget) const {
    const std::optional<int> value = forms_->find(key);
    return value ? formsOf(key, *value, budget, false) : std::vector<FormOf>();
}

std::vector<FormOf> Resolver::formsOf(std::string_view key, int value, SearchBudget& budget,
                                      bool weigh) const {
    const Gathered g = gather(key, value, budget, weigh, std::pmr::get_default_resource());
    LineLabels labels;
    labels.reserve(g.labels.size());
    for (const Gathered::Label& l : g.labels)
        labels.emplace_back(l.line, l.text);
    std::vector<FormOf> lines;
    lines.reserve(g.lines.size());
    for (std::size_t i = 0; i < g.lines.size(); ++i) {
        const Gathered::Line& l = g.lines[i];
        lines.push_back(
            lineOf(l.headword, key, i, labels, l.abbreviation, l.likelihood, l.lemmaFrequency));
    }
    return lines;
}

Resolver::Gathered Resolver::gather(std::string_view key, int value, SearchBudget& budget,
                                    bool weigh, std::pmr::memory_resource* memory) const {
    Gathered g(forms_->readings(key, value, budget, memory), memory);
    g.key = key;
    // Per line, its lemmas, for how common they are. A form has a few readings, so they are
    // gathered by comparison.
    std::pmr::vector<FormTable::LemmaFigure> lemmas(memory);
    // One allocation each: none of them has more than a reading each.
    g.lines.reserve(g.readings.size());
    g.labels.reserve(g.readings.size());
    lemmas.reserve(g.readings.size());
    for (const RawReading& r : g.readings) {
        RawReading headword = r;
        if (!formsAreOwn_) {
            // Only the dictionary's own headwords, spelt as it spells them.
            const std::string own = inDictionary(r.headword());
            if (own.empty())
                continue;
            headword.spelt = true;
            headword.spelling = g.readings.keep(own);
        } else if (r.spelt ? r.spelling.empty() : r.lemma.empty()) {
            continue;
        }
        std::size_t at = 0;
        while (at < g.lines.size() && !g.lines[at].headword.sameHeadword(headword))
            ++at;
        if (at == g.lines.size())
            g.lines.push_back({headword});
        Gathered::Line& line = g.lines[at];
        if (line.abbreviation && r.labels.find(kAbbreviation) == std::string_view::npos)
            line.abbreviation = false;
        if (line.faulty && !isFaulty(r.labels))
            line.faulty = false;
        if (std::none_of(g.labels.begin(), g.labels.end(),
                         [&](const Gathered::Label& l) { return l.line == at && l.id == r.label; }))
            g.labels.push_back({at, r.label, r.labels});
        const FormTable::LemmaFigure lemma{r.lemma, forms_->lemmaClass(r.paradigm), at};
        // The readings of one lexeme view the same lemma.
        if (std::none_of(lemmas.begin(), lemmas.end(), [&](const FormTable::LemmaFigure& l) {
                return l.line == lemma.line && l.kind == lemma.kind &&
                       ((l.lemma.data() == lemma.lemma.data() &&
                         l.lemma.size() == lemma.lemma.size()) ||
                        l.lemma == lemma.lemma);
            }))
            lemmas.push_back(lemma);
    }
    // One headword needs no ranking, unless its spelling is weighed against others the text
    // stands for: the figures are read only then.
    if (g.lines.size() < 2 && !weigh)
        return g;
    const std::optional<std::uint32_t> corpus = forms_->figuresOf(key, lemmas);
    double allLemmas = 0;
    double mostCommon = 0;
    for (std::size_t i = 0; i < g.lines.size(); ++i) {
        Gathered::Line& line = g.lines[i];
        for (const FormTable::LemmaFigure& l : lemmas)
            if (l.line == i)
                line.lemmaFrequency += l.ipm;
        allLemmas += line.lemmaFrequency;
        mostCommon = std::max(mostCommon, line.lemmaFrequency);
    }
    // `likelihood` holds the corpus's share of the line's readings until the weighing below.
    // The corpus gives a share to a label, not to a lexeme: where two lines carry the same
    // label (голову, вин. ед., of голова and of the surname Голов), its share is split between
    // them by how common their lemmas are, so that a rare lexeme does not take a common one's
    // readings by sharing its labels.
    if (corpus)
        for (const Gathered::Label& l : g.labels) {
            const double share = forms_->labelShare(*corpus, l.id);
            if (share <= 0)
                continue;
            double carriers = 0;
            int count = 0;
            for (const Gathered::Label& other : g.labels)
                if (other.id == l.id) {
                    carriers += g.lines[other.line].lemmaFrequency;
                    ++count;
                }
            g.lines[l.line].likelihood +=
                carriers > 0 ? share * g.lines[l.line].lemmaFrequency / carriers : share / count;
        }
    // How likely the spelling itself is, to weigh it against the other spellings the text may
    // stand for (моем against моём): its commonest lemma.
    const double weight = 1 + mostCommon;
    for (Gathered::Line& line : g.lines) {
        // The corpus tells how the form is read; where it does not know the form, how common
        // the lemmas are does. A reading the corpus never saw still keeps the order of its
        // lemma's frequency among the others.
        const double lemmaShare = allLemmas > 0 ? line.lemmaFrequency / allLemmas : 0;
        line.likelihood = weight * (corpus ? line.likelihood + 1e-6 * lemmaShare : lemmaShare);
    }
    return g;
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
    std::vector<std::string> spelt, speltKeys;
    eachYoSpelling(headwords_->dawg(), key, budget, [&](std::string_view s, int value) {
        std::vector<std::string> group = headwords_->headwords(s, value);
        std::sort(group.begin(), group.end(), lowercaseFirst);
        for (std::string& h : group) {
            spelt.push_back(cp1251::toUtf8(h));
            speltKeys.push_back(keyOf(h));
        }
    });

    // The headwords it is a form of, over every spelling it stands for: one line a headword,
    // its likelihood summed over the spellings, its labels those of each spelling once.
    // The work's own lists, in a buffer on the stack: a word's readings and lines take a few
    // kilobytes, which would otherwise be a dozen allocations and frees.
    std::array<std::byte, 12 * 1024> buffer;
    std::pmr::monotonic_buffer_resource memory(buffer.data(), buffer.size());
    std::pmr::vector<std::pair<std::string, int>> spellings(&memory);
    eachYoSpelling(forms_->dawg(), key, budget,
                   [&](std::string_view s, int value) { spellings.emplace_back(s, value); });
    std::pmr::vector<Gathered> gathered(&memory);
    // Each stays where it is: the lines point into them.
    gathered.reserve(spellings.size());
    struct Line {
        const Gathered* from; // the first spelling that has it
        std::size_t line;
        bool abbreviation;
        bool faulty;
        double likelihood;
        double lemmaFrequency;
    };
    std::pmr::vector<Line> lines(&memory);
    LineLabels labels(&memory); // a line's, in order
    for (const auto& [s, value] : spellings) {
        const Gathered& g =
            gathered.emplace_back(gather(s, value, budget, spellings.size() > 1, &memory));
        lines.reserve(lines.size() + g.lines.size());
        labels.reserve(labels.size() + g.labels.size());
        for (std::size_t i = 0; i < g.lines.size(); ++i) {
            const Gathered::Line& f = g.lines[i];
            std::size_t kept = 0;
            while (kept < lines.size() &&
                   !lines[kept].from->lines[lines[kept].line].headword.sameHeadword(f.headword))
                ++kept;
            if (kept == lines.size()) {
                lines.push_back({&g, i, f.abbreviation, f.faulty, f.likelihood, f.lemmaFrequency});
                for (const Gathered::Label& l : g.labels)
                    if (l.line == i)
                        labels.emplace_back(kept, l.text);
                continue;
            }
            Line& k = lines[kept];
            k.likelihood += f.likelihood;
            k.lemmaFrequency = std::max(k.lemmaFrequency, f.lemmaFrequency);
            k.abbreviation = k.abbreviation && f.abbreviation;
            k.faulty = k.faulty && f.faulty;
            for (const Gathered::Label& l : g.labels)
                if (l.line == i && std::find(labels.begin(), labels.end(),
                                             std::pair(kept, l.text)) == labels.end())
                    labels.emplace_back(kept, l.text);
        }
    }
    const auto headwordOf = [&](std::size_t i) -> const RawReading& {
        return lines[i].from->lines[lines[i].line].headword;
    };
    // The case the text is typed in tells a name from a word where the figures cannot: the
    // lists count few names, and a name shares the labels of the words spelt as it. Typed in
    // small letters, a text is a common word far more often than a name spelt so (свете: свет,
    // not Света; сами: сам, not Сами): a capitalised headword comes after the others. Typed
    // with a capital and small letters, it is the name more often (Блинов, not блинов): a
    // capitalised headword comes first. In capitals alone it tells nothing.
    const Cases typed = casesOf(text);
    const int nameRank = !typed.capital ? 1 : typed.small ? -1 : 0;
    std::pmr::vector<int> caseRank(lines.size(), 0, &memory);
    if (nameRank != 0)
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (headwordOf(i).spelt && hasCapital(headwordOf(i).spelling))
                caseRank[i] = nameRank;
    // Whether a line is of a headword spelt as the text.
    std::pmr::vector<char> ofSpelt(lines.size(), false, &memory);
    if (!spelt.empty())
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const RawReading& h = headwordOf(i);
            const std::string k = h.spelt ? cp1251::lowercaseKey(h.spelling) : keyOf(h.lemma);
            ofSpelt[i] = std::find(speltKeys.begin(), speltKeys.end(), k) != speltKeys.end();
        }
    std::pmr::vector<std::size_t> order(lines.size(), &memory);
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (lines[a].abbreviation != lines[b].abbreviation)
            return lines[b].abbreviation;
        if (lines[a].faulty != lines[b].faulty)
            return lines[b].faulty;
        if (caseRank[a] != caseRank[b])
            return caseRank[a] < caseRank[b];
        if (lines[a].likelihood != lines[b].likelihood)
            return lines[a].likelihood > lines[b].likelihood;
        // Where the figures tell nothing, the text names its headword.
        return ofSpelt[a] > ofSpelt[b];
    });
    std::vector<FormOf> readings;
    readings.reserve(order.size() + spelt.size());
    for (const std::size_t i : order) {
        const Line& l = lines[i];
        readings.push_back(lineOf(headwordOf(i), l.from->key, i, labels, l.abbreviation,
                                  l.likelihood, l.lemmaFrequency));
        readings.back().spelt = ofSpelt[i] != 0;
    }

    if (!spelt.empty()) {
        // A headword the form index does not read the text as (the е-row of a word with ё, a
        // dictionary's own headword that a borrowed index lacks) has no figures to rank it by:
        // it comes after those the figures rank.
        for (const std::string& h : spelt)
            if (std::none_of(readings.begin(), readings.end(),
                             [&](const FormOf& f) { return f.spelt && f.headword == h; })) {
                FormOf f;
                f.headword = h;
                f.spelling = cp1251::toUtf8(key);
                f.spelt = true;
                readings.push_back(std::move(f));
            }
        out.via = Resolution::Via::Headword;
        out.headwords = std::move(spelt);
        // The lines of its own readings are the headword's.
        for (const FormOf& f : readings)
            if (!f.spelt)
                out.forms.push_back(f);
        out.readings = std::move(readings);
        return out;
    }
    if (!readings.empty()) {
        out.via = Resolution::Via::Form;
        for (const FormOf& f : readings)
            out.headwords.push_back(f.headword);
        out.forms = readings;
        out.readings = std::move(readings);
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
