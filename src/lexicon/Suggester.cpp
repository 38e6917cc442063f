// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/Suggester.h"

#include "lookup/Collation.h"
#include "lookup/Cp1251.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/Error.h"
#include "lexicon/FuzzyWalk.h"
#include "lookup/SearchFlow.h"
#include "lookup/SqliteStore.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace lexicon {
namespace {

QString lowered(const QString& text) {
    return cp1251::decode(dawgKey(text));
}

// How many near keys each DAWG gives before they are merged: the lines shown, with room for
// keys that lead to the same headword.
constexpr std::size_t kNearKeys = 40;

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

QString Suggester::inDictionary(const QString& headword) const {
    return QString::fromStdString(resolver_.inDictionary(headword.toStdString()));
}

std::vector<Suggestion> Suggester::nearWords(const QString& lower, SearchBudget& budget) const {
    // Words one edit away are found by a walk that prunes far more; only when they are too few
    // to fill the list are words two edits away looked for.
    std::vector<Suggestion> lines = nearWords(lower, typo_cost::kEdit, budget);
    if (lines.size() < std::size_t(kMaxLines))
        lines = nearWords(lower, typo_cost::kMaxCost, budget);
    return lines;
}

std::vector<Suggestion> Suggester::nearWords(const QString& lower, int maxCost,
                                             SearchBudget& budget) const {
    const std::string key = dawgKey(lower);
    std::vector<Suggestion> lines;
    // The form index of the dictionary itself holds every headword as a lemma: one walk does.
    if (!formsHoldHeadwords_) {
        for (const FuzzyMatch& m :
             fuzzyWalk(headwords_.dawg(), headwords_.guide(), key, kNearKeys, maxCost, &budget)) {
            if (m.cost == 0)
                continue;
            for (const QString& h : headwords_.headwords(m.key, m.value))
                lines.push_back({Suggestion::Kind::Near, h, h, {}, m.cost});
        }
    }
    if (!forms_.empty()) {
        for (const FuzzyMatch& m :
             fuzzyWalk(forms_.dawg(), forms_.guide(), key, kNearKeys, maxCost, &budget)) {
            if (m.cost == 0)
                continue;
            const QString form = cp1251::decode(m.key);
            for (const FormReading& r : forms_.readings(m.key, m.value, &budget)) {
                const QString headword = inDictionary(r.headword);
                if (!headword.isEmpty())
                    lines.push_back({Suggestion::Kind::Near, form, headword, {}, m.cost});
            }
        }
    }
    // One line per headword, the cheapest; then by price and alphabetically.
    std::stable_sort(lines.begin(), lines.end(), [](const Suggestion& a, const Suggestion& b) {
        if (a.cost != b.cost)
            return a.cost < b.cost;
        return collation::key(a.word) < collation::key(b.word);
    });
    std::vector<Suggestion> unique;
    QSet<QString> seen;
    for (Suggestion& s : lines)
        if (!seen.contains(s.headword)) {
            seen.insert(s.headword);
            unique.push_back(std::move(s));
        }
    return unique;
}

Resolution Suggester::resolve(const QString& text, SearchBudget* budget) const {
    return resolver_.resolve(text.toStdString(), budget);
}

Suggester::Answer Suggester::suggest(const QString& typed, SearchBudget* given) const {
    Answer answer;
    if (typed.size() > kMaxWordLength)
        return answer;
    const QString text = lookup::search_flow::composed(typed);
    SearchBudget own;
    SearchBudget& budget = given ? *given : own;
    const Resolution what = resolve(text, &budget);
    answer.miss = what.via == Resolution::Via::Nothing;
    const QString lower = lowered(text);
    if (lower.isEmpty())
        return answer;
    std::vector<Suggestion> lines;
    switch (what.via) {
    case Resolution::Via::Headword:
        // A headword typed in full is what the user meant; only its spellings with ё may be
        // worth a line.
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
        break;
    case Resolution::Via::Prefix: break;
    case Resolution::Via::Nothing: lines = nearWords(lower, budget); break;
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
