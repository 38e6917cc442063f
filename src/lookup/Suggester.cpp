// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/Suggester.h"

#include "lookup/Collation.h"
#include "lookup/Cp1251.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/Error.h"
#include "lookup/FuzzyWalk.h"
#include "lookup/SqliteStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace lookup {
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
        } catch (const Error&) {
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

std::vector<Suggestion> Suggester::formsOf(const QString& text) const {
    std::vector<Suggestion> lines;
    const QString lower = lowered(text);
    if (lower.isEmpty())
        return lines;
    for (const FormReading& r : forms_.find(lower)) {
        const QString headword = inDictionary(r.headword);
        // The text that is its own headword needs no line: the look-up finds it.
        if (headword.isEmpty() || lowered(headword) == lower)
            continue;
        auto same = std::find_if(lines.begin(), lines.end(),
                                 [&](const Suggestion& s) { return s.headword == headword; });
        if (same == lines.end()) {
            lines.push_back({Suggestion::Kind::Form, text, headword, r.labels, 0});
        } else if (!r.labels.isEmpty() &&
                   !same->labels.split(QStringLiteral("; ")).contains(r.labels)) {
            same->labels += (same->labels.isEmpty() ? QString() : QStringLiteral("; ")) + r.labels;
        }
    }
    return lines;
}

std::vector<Suggestion> Suggester::yoSpellings(const QString& lower) const {
    std::vector<Suggestion> lines;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        if (lower[i] != u'е')
            continue;
        QString yo = lower;
        yo[i] = u'ё';
        const QStringList own = headwords_.find(yo);
        if (!own.isEmpty()) {
            lines.push_back({Suggestion::Kind::Yo, own.first(), own.first(), {}, 0});
            continue;
        }
        for (Suggestion& s : formsOf(yo)) {
            s.kind = Suggestion::Kind::Yo;
            s.word = yo;
            lines.push_back(std::move(s));
        }
    }
    return lines;
}

std::vector<Suggestion> Suggester::nearWords(const QString& lower) const {
    // Words one edit away are found by a walk that prunes far more; only when they are too few
    // to fill the list are words two edits away looked for.
    std::vector<Suggestion> lines = nearWords(lower, typo_cost::kEdit);
    if (lines.size() < std::size_t(kMaxLines))
        lines = nearWords(lower, typo_cost::kMaxCost);
    return lines;
}

std::vector<Suggestion> Suggester::nearWords(const QString& lower, int maxCost) const {
    const std::string key = dawgKey(lower);
    std::vector<Suggestion> lines;
    // The form index of the dictionary itself holds every headword as a lemma: one walk does.
    if (!formsHoldHeadwords_) {
        for (const FuzzyMatch& m :
             fuzzyWalk(headwords_.dawg(), headwords_.guide(), key, kNearKeys, maxCost)) {
            if (m.cost == 0)
                continue;
            for (const QString& h : headwords_.headwords(m.key, m.value))
                lines.push_back({Suggestion::Kind::Near, h, h, {}, m.cost});
        }
    }
    if (!forms_.empty()) {
        for (const FuzzyMatch& m :
             fuzzyWalk(forms_.dawg(), forms_.guide(), key, kNearKeys, maxCost)) {
            if (m.cost == 0)
                continue;
            const QString form = cp1251::decode(m.key);
            for (const FormReading& r : forms_.readings(m.key, m.value)) {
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

std::vector<Suggestion> Suggester::suggest(const QString& text, bool miss) const {
    const QString lower = lowered(text);
    if (lower.isEmpty())
        return {};
    // A headword typed in full is what the user meant; only its ё-twin may be worth a line.
    const bool headword = !headwords_.find(lower).isEmpty();
    std::vector<Suggestion> lines = headword ? std::vector<Suggestion>() : formsOf(text);
    for (Suggestion& s : yoSpellings(lower))
        lines.push_back(std::move(s));
    if (miss && !headword)
        for (Suggestion& s : nearWords(lower))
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
    for (const QString& dir : databaseSearchDirectories()) {
        const QString file = QDir(dir).filePath(QStringLiteral("spelling.sqlite"));
        if (QFileInfo(file).isFile() && detectStoreFormat(file) == StoreFormat::Sqlite)
            return file;
    }
    return {};
}

} // namespace lookup
