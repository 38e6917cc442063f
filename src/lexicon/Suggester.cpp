// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/Suggester.h"

#include "lookup/Collation.h"
#include "lookup/Cp1251.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/Error.h"
#include "lexicon/FuzzyWalk.h"
#include "lookup/SearchFlow.h"
#include "lookup/SqliteStore.h"

#include <dawgdic/dictionary.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace lexicon {
namespace {

QString lowered(const QString& text) {
    return cp1251::decode(dawgKey(text));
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

QString Suggestion::display(const QString& typed) const {
    const QString arrow = QStringLiteral(" → ");
    const QString withLabels =
        labels.isEmpty() ? headword : headword + QStringLiteral(", ") + labels;
    switch (kind) {
    case Kind::Form: return typed + arrow + withLabels;
    case Kind::Yo: return word == headword ? typed + arrow + word : word + arrow + withLabels;
    case Kind::Near: break;
    }
    return word.compare(headword, Qt::CaseInsensitive) == 0 ? headword : word + arrow + headword;
}

Suggester::Suggester() : Suggester(HeadwordIndex(), FormIndex()) {}

Suggester::Suggester(HeadwordIndex headwords, FormIndex forms, bool formsHoldHeadwords)
    : headwords_(std::move(headwords)), forms_(std::move(forms)),
      formsHoldHeadwords_(formsHoldHeadwords && !forms_.empty()),
      resolver_(headwords_.table(), forms_.table(), formsHoldHeadwords_) {}

Suggester Suggester::load(const QString& dictionaryFile, const QString& fallbackFile) {
    HeadwordIndex headwords = HeadwordIndex::load(dictionaryFile);
    FormIndex forms = FormIndex::load(dictionaryFile);
    const bool own = !forms.empty();
    if (forms.empty() && !fallbackFile.isEmpty() &&
        QFileInfo(fallbackFile).canonicalFilePath() !=
            QFileInfo(dictionaryFile).canonicalFilePath()) {
        try {
            forms = FormIndex::load(fallbackFile);
        } catch (const lookup::Error&) {
            // Suggestions then go without forms; the user's dictionary itself works.
        }
    }
    return Suggester(std::move(headwords), std::move(forms), own);
}

qint64 Suggester::memoryBytes() const {
    qint64 bytes = headwords_.byteSize() + forms_.byteSize();
    // A byte a unit of each DAWG walked.
    if (!formsHoldHeadwords_)
        bytes += qint64(headwords_.dawg().size());
    if (!forms_.empty())
        bytes += qint64(forms_.dawg().size());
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
    const auto nameCost = [&](const QString& headword) {
        return !capital && !headword.isEmpty() && headword.front().isUpper() ? ranking_.namePenalty
                                                                             : 0;
    };
    // The form index of the dictionary itself holds every headword as a lemma: one walk does.
    if (!formsHoldHeadwords_) {
        for (const FuzzyMatch& m :
             withRepeats(fuzzyWalk(headwords_.dawg(), headwords_.guide(), key, kNearKeys, reach,
                                   &budget, slips, headwords_.keyTails()),
                         headwords_.table())) {
            if (m.cost == 0)
                continue;
            const int rare = rarity(formFrequency(m.key, {}));
            for (const QString& h : headwords_.headwords(m.key, m.value))
                lines.push_back(
                    {{Suggestion::Kind::Near, h, h, {}, m.cost}, m.cost + rare + nameCost(h)});
        }
    }
    if (!forms_.empty()) {
        for (const FuzzyMatch& m :
             withRepeats(fuzzyWalk(forms_.dawg(), forms_.guide(), key, kNearKeys, reach, &budget,
                                   slips, forms_.keyTails()),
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
            const QString form = cp1251::decode(m.key);
            for (const FormOf& f : readings) {
                // The form's frequency split among its headwords as the resolver weighs them;
                // an abbreviation is hardly ever what a misspelt word meant.
                const double share = all > 0 ? f.likelihood / all : 1.0 / double(readings.size());
                const double own = f.abbreviation ? ranking_.rareIpm : ipm * share;
                const QString headword = QString::fromStdString(f.headword);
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
        return collation::key(a.line.word) < collation::key(b.line.word);
    });
    // One line per headword, the likeliest.
    std::vector<Ranked> unique;
    QSet<QString> seen;
    for (Ranked& r : lines)
        if (!seen.contains(r.line.headword)) {
            seen.insert(r.line.headword);
            unique.push_back(std::move(r));
        }
    return unique;
}

std::vector<Suggester::Ranked> Suggester::nearWords(const QString& text,
                                                    SearchBudget& budget) const {
    const std::string key = dawgKey(text);
    if (key.empty())
        return {};
    const bool capital = text.front().isUpper();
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

std::vector<Suggester::Ranked> Suggester::mendedParts(const QString& text,
                                                      SearchBudget& budget) const {
    const QStringList parts = text.split(u'-');
    if (parts.size() < 2 || parts.size() > 4)
        return {};
    // Each part that is no word is mended on its own: the likeliest few for the first such,
    // the likeliest for the others.
    std::vector<std::vector<Ranked>> choices;
    bool mended = false;
    for (const QString& part : parts) {
        if (part.isEmpty())
            return {};
        const Resolution what = resolve(part, &budget);
        std::vector<Ranked> near;
        if (what.via == Resolution::Via::Headword || what.via == Resolution::Via::Form) {
            // A word stays as it is, unless it is a form far rarer than a word near it.
            if (what.via == Resolution::Via::Form)
                near = likelierWords(part, what.forms, budget);
            if (near.empty()) {
                choices.push_back({{{Suggestion::Kind::Near, part, part, {}, 0}, 0}});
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
        QStringList words;
        Ranked r;
        for (std::size_t p = 0; p < choices.size(); ++p) {
            const Ranked& c = choices[p][p == wide ? a : 0];
            words << c.line.word;
            r.line.cost += c.line.cost;
            r.score += c.score;
        }
        r.line.kind = Suggestion::Kind::Near;
        r.line.word = r.line.headword = words.join(u'-');
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<Suggester::Ranked> Suggester::likelierWords(const QString& text,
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

Resolution Suggester::resolve(const QString& text, SearchBudget* budget) const {
    return resolver_.resolve(text.toStdString(), budget);
}

Suggester::Answer Suggester::suggest(const QString& typed, SearchBudget* given,
                                     TextIs textIs) const {
    Answer answer;
    if (typed.size() > kMaxWordLength)
        return answer;
    const QString text = lookup::search_flow::composed(typed);
    SearchBudget own;
    SearchBudget& budget = given ? *given : own;
    const Resolution what = resolve(text, &budget);
    answer.miss = what.via == Resolution::Via::Nothing;
    answer.via = what.via;
    const QString lower = lowered(text);
    if (lower.isEmpty())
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
            QStringList labels;
            for (const std::string& l : f.labels)
                if (!l.empty())
                    labels << QString::fromStdString(l);
            const QString spelling = QString::fromStdString(f.spelling);
            const bool asTyped = spelling == lower;
            lines.push_back({asTyped ? Suggestion::Kind::Form : Suggestion::Kind::Yo,
                             asTyped ? text : spelling, QString::fromStdString(f.headword),
                             labels.join(QStringLiteral("; ")), 0});
        }
        for (const std::string& h : what.headwords) {
            const QString headword = QString::fromStdString(h);
            if (lowered(headword) != lower)
                lines.push_back({Suggestion::Kind::Yo, headword, headword, {}, 0});
        }
        break;
    case Resolution::Via::Form:
        for (const FormOf& f : what.forms) {
            if (f.abbreviation)
                continue;
            QStringList labels;
            for (const std::string& l : f.labels)
                if (!l.empty())
                    labels << QString::fromStdString(l);
            const QString spelling = QString::fromStdString(f.spelling);
            const bool asTyped = spelling == lower;
            lines.push_back({asTyped ? Suggestion::Kind::Form : Suggestion::Kind::Yo,
                             asTyped ? text : spelling, QString::fromStdString(f.headword),
                             labels.join(QStringLiteral("; ")), 0});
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
        if (text.contains(u'-')) {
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
    QSet<QString> seen;
    for (Suggestion& s : lines) {
        if (seen.contains(s.headword))
            continue;
        seen.insert(s.headword);
        answer.lines.push_back(std::move(s));
        if (answer.lines.size() == kMaxLines)
            break;
    }
    return answer;
}

QString defaultDictionaryFile() {
    for (const QString& dir : lookup::databaseSearchDirectories()) {
        const QString file = QDir(dir).filePath(QStringLiteral("spelling.sqlite"));
        if (QFileInfo(file).isFile() &&
            lookup::detectStoreFormat(file) == lookup::StoreFormat::Sqlite)
            return file;
    }
    return {};
}

} // namespace lexicon
