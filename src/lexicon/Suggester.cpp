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

Suggester::Suggester(HeadwordIndex headwords, FormIndex forms, bool formsHoldHeadwords)
    : headwords_(std::move(headwords)), forms_(std::move(forms)),
      formsHoldHeadwords_(formsHoldHeadwords && !forms_.empty()) {}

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
    if (headwords_.empty())
        return headword;
    const QStringList own = headwords_.find(headword);
    return own.isEmpty() ? QString() : own.first();
}

std::vector<Suggestion> Suggester::formsOf(const QString& text, SearchBudget* budget) const {
    std::vector<Suggestion> lines;
    const QString lower = lowered(text);
    if (lower.isEmpty())
        return lines;
    // The line of each headword, and the labels it has gathered: a form may have many
    // readings, and each is merged in constant time.
    QHash<QString, std::size_t> lineOf;
    QHash<QString, QSet<QString>> labelsOf;
    for (const FormReading& r : forms_.find(lower, budget)) {
        const QString headword = inDictionary(r.headword);
        // The text that is its own headword needs no line: the look-up finds it.
        if (headword.isEmpty() || lowered(headword) == lower)
            continue;
        const auto same = lineOf.constFind(headword);
        if (same == lineOf.cend()) {
            lineOf.insert(headword, lines.size());
            labelsOf[headword].insert(r.labels);
            lines.push_back({Suggestion::Kind::Form, text, headword, r.labels, 0});
        } else if (!r.labels.isEmpty()) {
            QSet<QString>& known = labelsOf[headword];
            if (known.contains(r.labels))
                continue;
            known.insert(r.labels);
            QString& labels = lines[*same].labels;
            labels += (labels.isEmpty() ? QString() : QStringLiteral("; ")) + r.labels;
        }
    }
    return lines;
}

std::vector<Suggestion> Suggester::yoSpellings(const QString& lower, SearchBudget& budget) const {
    std::vector<Suggestion> lines;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        // Each spelling is a search of its own, priced by its length.
        if (lower[i] != u'е' || !budget.spend(std::uint64_t(lower.size())))
            continue;
        QString yo = lower;
        yo[i] = u'ё';
        const QStringList own = headwords_.find(yo);
        if (!own.isEmpty()) {
            lines.push_back({Suggestion::Kind::Yo, own.first(), own.first(), {}, 0});
            continue;
        }
        for (Suggestion& s : formsOf(yo, &budget)) {
            s.kind = Suggestion::Kind::Yo;
            s.word = yo;
            lines.push_back(std::move(s));
        }
    }
    return lines;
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

std::vector<Suggestion> Suggester::suggest(const QString& typed, bool miss,
                                           SearchBudget* given) const {
    if (typed.size() > kMaxWordLength)
        return {};
    const QString text = lookup::search_flow::composed(typed);
    const QString lower = lowered(text);
    if (lower.isEmpty())
        return {};
    SearchBudget own;
    SearchBudget& budget = given ? *given : own;
    // A headword typed in full is what the user meant; only its ё-twin may be worth a line.
    const bool headword = !headwords_.find(lower).isEmpty();
    std::vector<Suggestion> lines = headword ? std::vector<Suggestion>() : formsOf(text, &budget);
    for (Suggestion& s : yoSpellings(lower, budget))
        lines.push_back(std::move(s));
    if (miss && !headword)
        for (Suggestion& s : nearWords(lower, budget))
            lines.push_back(std::move(s));
    // A headword is offered once, on its best line.
    std::vector<Suggestion> shown;
    QSet<QString> seen;
    for (Suggestion& s : lines) {
        if (seen.contains(s.headword))
            continue;
        seen.insert(s.headword);
        shown.push_back(std::move(s));
        if (shown.size() == kMaxLines)
            break;
    }
    return shown;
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
