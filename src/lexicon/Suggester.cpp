// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/Suggester.h"

#include "lexicon/FuzzyWalk.h"
#include "store/IndexFile.h"
#include "text/Cp1251Bytes.h"
#include "text/KeyFold.h"
#include "text/Utf8.h"

#include <dawgdic/dictionary.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace lexicon {
namespace {

// The fold of a character of a word: the word indexes hold characters of the code page, and
// a character outside it is compared as it is.
char32_t folded(char32_t c) {
    if (c > 0xFFFF)
        return c;
    return collation::codePageFold(static_cast<char16_t>(c), true).value_or(char16_t(c));
}

// The order of near words of one price: by their look-up keys (lookup/Collation.h), which for
// the characters of the code page codePageFold() gives.
std::u16string orderKey(std::string_view utf8) {
    std::u16string key;
    utf8::eachCharacter(utf8, [&key](char32_t c) {
        key.push_back(collation::keyOrder(static_cast<char16_t>(folded(c))));
        return true;
    });
    return key;
}

// Whether two texts are alike but for case.
bool sameButCase(std::string_view a, std::string_view b) {
    const std::optional<std::u32string> x = utf8::decode(a);
    const std::optional<std::u32string> y = utf8::decode(b);
    if (!x || !y)
        return a == b;
    return std::equal(x->begin(), x->end(), y->begin(), y->end(),
                      [](char32_t p, char32_t q) { return folded(p) == folded(q); });
}

// Whether a text begins with a capital letter.
bool beginsWithCapital(std::string_view utf8) {
    bool capital = false;
    utf8::eachCharacter(utf8, [&capital](char32_t c) {
        capital = collation::isCodePageCapital(c);
        return false;
    });
    return capital;
}

// The length of UTF-8 text in UTF-16 code units, as the search box counts it.
std::size_t utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80)
            n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += between;
        out += parts[i];
    }
    return out;
}

// How many near keys each DAWG gives before they are ranked: the lines shown, with room for keys
// that lead to the same headword and for rarer words that a commoner one a little further
// away outranks.
constexpr std::size_t kNearKeys = 100;

// About how common the commonest word of the language is (и), in instances per million words.
constexpr double kCommonestIpm = 35000;

// The label of a distorted form (ето for это): a misspelling the dictionary records.
constexpr std::string_view kDistorted = "искаж.";

} // namespace

std::string Suggestion::display(std::string_view typedText) const {
    const std::string typed(typedText);
    const std::string arrow = " → ";
    const std::string withLabels = labels.empty() ? headword : headword + ", " + labels;
    switch (kind) {
    case Kind::Form: return typed + arrow + withLabels;
    case Kind::Yo: return word == headword ? typed + arrow + word : word + arrow + withLabels;
    case Kind::Near: break;
    }
    return sameButCase(word, headword) ? headword : word + arrow + headword;
}

Suggester::Suggester() : Suggester(HeadwordIndex(), FormIndex()) {}

Suggester::Suggester(HeadwordIndex headwords, FormIndex forms, bool formsHoldHeadwords)
    : headwords_(std::move(headwords)), forms_(std::move(forms)),
      formsHoldHeadwords_(formsHoldHeadwords && !forms_.empty()),
      resolver_(headwords_.table(), forms_.table(), formsHoldHeadwords_) {}

Suggester Suggester::load(const std::string& dictionaryFile, const std::string& fallbackFile) {
    return load(dictionaryFile, fallbackFile, nullptr);
}

Suggester Suggester::load(const std::string& dictionaryFile, const std::string& fallbackFile,
                          std::optional<store::FileError>* damaged) {
    const auto answeredAround = [damaged](const store::FileError& e) {
        if (!damaged || e.kind() != store::FileError::Kind::IndexDamaged)
            return false;
        if (!*damaged)
            damaged->emplace(e);
        return true;
    };
    HeadwordIndex headwords;
    try {
        headwords = HeadwordIndex::load(dictionaryFile);
    } catch (const store::FileError& e) {
        if (!answeredAround(e))
            throw;
        // The volumes hold every headword the index would have named.
        headwords = HeadwordIndex::build(store::IndexFile(dictionaryFile).headwords());
    }
    FormIndex forms;
    bool formsLost = false;
    try {
        forms = FormIndex::load(dictionaryFile);
    } catch (const store::FileError& e) {
        if (!answeredAround(e))
            throw;
        formsLost = true;
    }
    const bool own = !forms.empty();
    const auto canonical = [](const std::string& path) {
        std::error_code ec;
        const std::filesystem::path p = std::filesystem::canonical(path, ec);
        return ec ? std::filesystem::path() : p;
    };
    if (forms.empty() && !formsLost && !fallbackFile.empty() &&
        canonical(fallbackFile) != canonical(dictionaryFile)) {
        try {
            forms = FormIndex::load(fallbackFile);
        } catch (const store::FileError&) {
            // Suggestions then go without forms; the user's dictionary itself works.
        }
    }
    Suggester suggester(std::move(headwords), std::move(forms), own);
    suggester.formsLost_ = formsLost;
    return suggester;
}

std::int64_t Suggester::memoryBytes() const {
    std::int64_t bytes = headwords_.byteSize() + forms_.byteSize();
    // A byte a unit of each DAWG walked.
    if (!formsHoldHeadwords_)
        bytes += std::int64_t(headwords_.storedDawg().size());
    if (!forms_.empty())
        bytes += std::int64_t(forms_.storedDawg().size());
    return bytes;
}

void Suggester::prepareWalks() const {
    if (!formsHoldHeadwords_)
        (void)headwords_.keyTails();
    if (!forms_.empty())
        (void)forms_.keyTails();
}

int Suggester::rarity(double ipm) const {
    // -log P(word), P in instances per million words, in the units of the slips' prices.
    const double p = std::max(ipm, 1e-6) / 1e6;
    return int(std::lround(-std::log(p) * kUnitsPerNat * ranking_.priorWeight));
}

double Suggester::formFrequency(const std::string& key, const std::vector<FormOf>& lines) const {
    const FormTable& table = forms_.table();
    double ipm = table.formFrequency(key);
    if (ipm <= 0) {
        // The lists give forms of at least one in a million words; a rarer form gets a share
        // of how common its lemmas are.
        for (const FormOf& f : lines)
            ipm += f.lemmaFrequency * ranking_.unlistedShare;
    }
    if (table.corpusNode(key))
        ipm = std::max(ipm, ranking_.corpusIpm);
    return std::max(ipm, ranking_.rareIpm);
}

std::vector<Suggester::Ranked> Suggester::nearWords(const std::string& key, bool capital, int reach,
                                                    SearchBudget& budget) const {
    std::vector<Ranked> lines;
    const SlipModel& slips = *ranking_.slips;
    // The text with a part typed twice typed once (невозмозможно): the walk, a letter at a time,
    // would price the part as letters added.
    const std::vector<std::string> once = SlipModel::withoutRepeat(key);
    const int repeatCost = slips.cost(Slip::RepeatedPart);
    const auto withRepeats = [&](std::vector<FuzzyMatch> found, const auto& table) {
        for (const std::string& k : once)
            if (const std::optional<int> v = table.find(k); v && repeatCost <= reach)
                found.push_back({k, *v, repeatCost});
        return found;
    };
    const auto nameCost = [&](const std::string& headword) {
        return !capital && beginsWithCapital(headword) ? ranking_.namePenalty : 0;
    };
    // The form index of the dictionary itself holds every headword as a lemma: one walk does.
    if (!formsHoldHeadwords_) {
        for (const FuzzyMatch& m :
             withRepeats(fuzzyWalk(headwords_.storedDawg(), key, kNearKeys, reach, &budget, slips,
                                   headwords_.keyTails()),
                         headwords_.table())) {
            if (m.cost == 0)
                continue;
            const int rare = rarity(formFrequency(m.key, {}));
            for (const std::string& h : headwords_.headwords(m.key, m.value))
                lines.push_back(
                    {{Suggestion::Kind::Near, h, h, {}, m.cost}, m.cost + rare + nameCost(h)});
        }
    }
    if (!forms_.empty()) {
        for (const FuzzyMatch& m : withRepeats(fuzzyWalk(forms_.storedDawg(), key, kNearKeys, reach,
                                                         &budget, slips, forms_.keyTails()),
                                               forms_.table())) {
            if (m.cost == 0)
                continue;
            const std::vector<FormOf> readings = resolver_.formsOf(m.key, m.value, budget, true);
            if (readings.empty())
                continue;
            const double ipm = formFrequency(m.key, readings);
            double all = 0;
            for (const FormOf& f : readings)
                all += f.likelihood;
            const std::string form = cp1251::toUtf8(m.key);
            for (const FormOf& f : readings) {
                // The form's frequency split among its headwords as the resolver weighs them;
                // an abbreviation is hardly ever what a misspelt word meant.
                const double share = all > 0 ? f.likelihood / all : 1.0 / double(readings.size());
                const double own = f.abbreviation ? ranking_.rareIpm : ipm * share;
                const std::string& headword = f.headword;
                lines.push_back(
                    {{Suggestion::Kind::Near, form, headword, {}, m.cost},
                     m.cost + rarity(std::max(own, ranking_.rareIpm)) + nameCost(headword)});
            }
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Ranked& a, const Ranked& b) {
        if (a.score != b.score)
            return a.score < b.score;
        if (a.line.cost != b.line.cost)
            return a.line.cost < b.line.cost;
        return orderKey(a.line.word) < orderKey(b.line.word);
    });
    // One line per headword, the likeliest.
    std::vector<Ranked> unique;
    std::unordered_set<std::string> seen;
    for (Ranked& r : lines)
        if (seen.insert(r.line.headword).second)
            unique.push_back(std::move(r));
    return unique;
}

std::vector<Suggester::Ranked> Suggester::nearWords(std::string_view text,
                                                    SearchBudget& budget) const {
    const std::string key = cp1251::lowercaseKey(text);
    if (key.empty())
        return {};
    const bool capital = beginsWithCapital(text);
    const SlipModel& slips = *ranking_.slips;
    // Words one slip away are found by a walk that prunes far more; a longer word may be two or
    // three away. The further walk goes only as far as a word could still rank among the lines
    // shown: past the price of the last of them, less the rarity of the commonest word.
    const int near = slips.dearest();
    const int most = slips.reach(key.size());
    // A reach little beyond one slip is walked at once; so is a long text's, near which seven
    // words one slip away are seldom found, and the first walk would only be done again.
    std::vector<Ranked> lines;
    if (most <= near + near / 4 || key.size() > 8) {
        lines = nearWords(key, capital, std::max(near, most), budget);
        if (lines.empty())
            lines = nearWords(key, capital, most + near / 2, budget);
        return lines;
    }
    lines = nearWords(key, capital, near, budget);
    int far = most;
    if (lines.size() >= std::size_t(kMaxLines))
        far = std::min(far, lines[kMaxLines - 1].score - rarity(kCommonestIpm));
    if (far > near)
        lines = nearWords(key, capital, far, budget);
    // Nothing at all so near: one slip of any kind further, rather than no line.
    if (lines.empty())
        lines = nearWords(key, capital, most + near / 2, budget);
    return lines;
}

std::vector<Suggester::Ranked> Suggester::mendedParts(std::string_view text,
                                                      SearchBudget& budget) const {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t dash = text.find('-', at);
        parts.push_back(text.substr(at, dash == std::string_view::npos ? dash : dash - at));
        if (dash == std::string_view::npos)
            break;
        at = dash + 1;
    }
    if (parts.size() < 2 || parts.size() > 4)
        return {};
    // Each part that is no word is mended on its own: the likeliest few for the first such,
    // the likeliest for the others.
    std::vector<std::vector<Ranked>> choices;
    bool mended = false;
    for (const std::string_view part : parts) {
        if (part.empty())
            return {};
        const Resolution what = resolve(part, &budget);
        std::vector<Ranked> near;
        if (what.via == Resolution::Via::Headword || what.via == Resolution::Via::Form) {
            // A word stays as it is, unless it is a form far rarer than a word near it.
            if (what.via == Resolution::Via::Form)
                near = likelierWords(part, what.forms, budget);
            if (near.empty()) {
                choices.push_back(
                    {{{Suggestion::Kind::Near, std::string(part), std::string(part), {}, 0}, 0}});
                continue;
            }
        } else {
            near = nearWords(part, budget);
        }
        if (near.empty())
            return {};
        near.resize(std::min(near.size(), std::size_t(mended ? 1 : kMaxLines)));
        choices.push_back(std::move(near));
        mended = true;
    }
    if (!mended)
        return {};
    std::vector<Ranked> out;
    std::size_t wide = 0;
    while (wide < choices.size() && choices[wide].size() == 1)
        ++wide;
    const std::size_t alternatives = wide < choices.size() ? choices[wide].size() : 1;
    for (std::size_t a = 0; a < alternatives; ++a) {
        std::vector<std::string> words;
        Ranked r;
        for (std::size_t p = 0; p < choices.size(); ++p) {
            const Ranked& c = choices[p][p == wide ? a : 0];
            words.push_back(c.line.word);
            r.line.cost += c.line.cost;
            r.score += c.score;
        }
        r.line.kind = Suggestion::Kind::Near;
        r.line.word = r.line.headword = joined(words, "-");
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<Suggester::Ranked> Suggester::likelierWords(std::string_view text,
                                                        const std::vector<FormOf>& forms,
                                                        SearchBudget& budget) const {
    if (ranking_.formMargin < 0 || forms_.empty())
        return {};
    const auto distorted = [](const FormOf& f) {
        return !f.labels.empty() &&
               std::all_of(f.labels.begin(), f.labels.end(), [](const std::string& l) {
                   return l.find(kDistorted) != std::string::npos;
               });
    };
    int own = std::numeric_limits<int>::max();
    if (!std::all_of(forms.begin(), forms.end(), distorted)) {
        // How likely the text is meant as it is: its commonest spelling.
        double ipm = 0;
        for (const FormOf& f : forms) {
            const std::string key = cp1251::lowercaseKey(f.spelling);
            const std::optional<int> value = forms_.table().find(key);
            if (value)
                ipm =
                    std::max(ipm, formFrequency(key, resolver_.formsOf(key, *value, budget, true)));
        }
        own = rarity(ipm) - ranking_.formMargin;
        // No word, however common, is likelier at the price of the cheapest slip.
        if (own <= rarity(kCommonestIpm))
            return {};
    }
    std::vector<Ranked> out;
    for (Ranked& r : nearWords(text, budget)) {
        if (r.score >= own || out.size() >= std::size_t(kMaxLines))
            break;
        out.push_back(std::move(r));
    }
    return out;
}

Resolution Suggester::resolve(std::string_view text, SearchBudget* budget) const {
    try {
        return resolver_.resolve(text, budget);
    } catch (const stored_blob::Damaged&) {
        // As suggest(): an index read in a file cut short since it was checked.
        return {};
    }
}

Suggester::Answer Suggester::suggest(std::string_view text, SearchBudget* given,
                                     TextIs textIs) const {
    // The indexes were checked whole when loaded; bytes read where they lie in a file that was
    // cut short since read as zeros, and what they fail as is no answer.
    try {
        return answerOf(text, given, textIs);
    } catch (const stored_blob::Damaged&) {
        return {};
    }
}

Suggester::Answer Suggester::answerOf(std::string_view text, SearchBudget* given,
                                      TextIs textIs) const {
    Answer answer;
    if (utf16Length(text) > kMaxWordLength)
        return answer;
    SearchBudget own;
    SearchBudget& budget = given ? *given : own;
    const Resolution what = resolve(text, &budget);
    answer.miss = what.via == Resolution::Via::Nothing && !formsLost_;
    answer.via = what.via;
    const std::string lower = cp1251::lowercaseKey(text);
    if (lower.empty())
        return answer;
    std::vector<Suggestion> lines;
    switch (what.via) {
    case Resolution::Via::Headword:
        // A headword typed in full is what the user meant, unless the text is far more often
        // a form of another (было: быть before the particle): those readings come first, as a
        // form's do. Else only its spellings with ё may be worth a line.
        for (const FormOf& f : what.readings) {
            if (f.spelt)
                break;
            if (f.abbreviation)
                continue;
            std::string labels;
            for (const std::string& l : f.labels)
                if (!l.empty())
                    labels += (labels.empty() ? "" : "; ") + l;
            const bool asTyped = cp1251::lowercaseKey(f.spelling) == lower;
            lines.push_back({asTyped ? Suggestion::Kind::Form : Suggestion::Kind::Yo,
                             asTyped ? std::string(text) : f.spelling, f.headword,
                             std::move(labels), 0});
        }
        for (const std::string& h : what.headwords)
            if (cp1251::lowercaseKey(h) != lower)
                lines.push_back({Suggestion::Kind::Yo, h, h, {}, 0});
        break;
    case Resolution::Via::Form:
        for (const FormOf& f : what.forms) {
            if (f.abbreviation)
                continue;
            std::vector<std::string> labels;
            for (const std::string& l : f.labels)
                if (!l.empty())
                    labels.push_back(l);
            const bool asTyped = cp1251::spellsAs(lower, f.spelling);
            lines.push_back({asTyped ? Suggestion::Kind::Form : Suggestion::Kind::Yo,
                             asTyped ? std::string(text) : f.spelling, f.headword,
                             joined(labels, "; "), 0});
        }
        // A form far rarer than a word a slip away (луче, лучше), or one that only a distorted
        // reading gives (ето), was more likely that word mistyped: it comes first.
        if (!lines.empty()) {
            std::vector<Suggestion> likelier;
            for (Ranked& r : likelierWords(text, what.forms, budget))
                likelier.push_back(std::move(r.line));
            lines.insert(lines.begin(), std::make_move_iterator(likelier.begin()),
                         std::make_move_iterator(likelier.end()));
        }
        break;
    case Resolution::Via::Prefix:
        // While it is being typed, the list shows the headword it begins.
        if (textIs == TextIs::BeingTyped)
            break;
        [[fallthrough]];
    case Resolution::Via::Nothing: {
        std::vector<Ranked> near = nearWords(text, budget);
        if (text.find('-') != std::string_view::npos) {
            std::vector<Ranked> parts = mendedParts(text, budget);
            near.insert(near.end(), std::make_move_iterator(parts.begin()),
                        std::make_move_iterator(parts.end()));
            std::stable_sort(near.begin(), near.end(),
                             [](const Ranked& a, const Ranked& b) { return a.score < b.score; });
        }
        for (Ranked& r : near)
            lines.push_back(std::move(r.line));
        break;
    }
    }
    // A headword is offered once, on its best line.
    std::unordered_set<std::string> seen;
    for (Suggestion& s : lines) {
        if (!seen.insert(s.headword).second)
            continue;
        answer.lines.push_back(std::move(s));
        if (answer.lines.size() == kMaxLines)
            break;
    }
    return answer;
}

} // namespace lexicon
