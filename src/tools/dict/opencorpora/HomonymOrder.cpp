// SPDX-License-Identifier: GPL-3.0-or-later
#include "HomonymOrder.h"

#include "FrequencyTable.h"
#include "ReadingFigures.h"
#include "Tag.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace dict {

HomonymOrder::HomonymOrder(const FrequencyTable& table) : table_(table) {}

const char* HomonymOrder::partOfSpeech(const Tag& lemma) {
    // The one mapping of the data's parts of speech onto the lists' that the form index's
    // figures use too.
    static constexpr const char* kListNames[] = {"noun", "verb", "adj", "adv",  "adjpron",
                                                 "pron", "card", "ord", "prep", "misc"};
    const form_index::WordClass kind = classOf(lemma);
    for (const char* name : kListNames)
        if (kind != form_index::WordClass::Unknown && classOf(name) == kind)
            return name;
    return nullptr;
}

std::vector<size_t> HomonymOrder::order(const std::vector<Lexeme>& lexemes) const {
    std::vector<double> lemma(lexemes.size());
    for (size_t i = 0; i < lexemes.size(); ++i) {
        const char* pos = partOfSpeech(*lexemes[i].tag);
        lemma[i] = pos ? table_.lemma(lexemes[i].lemma.toStdString(), pos) : 0.0;
    }
    // Among lexemes with the same lemma figure, the forms of each that no other of them has.
    std::vector<double> own(lexemes.size(), 0.0);
    for (size_t i = 0; i < lexemes.size(); ++i) {
        QSet<QString> others;
        for (size_t j = 0; j < lexemes.size(); ++j)
            if (j != i && lemma[j] == lemma[i])
                for (const QString& f : lexemes[j].forms)
                    others.insert(f);
        if (others.isEmpty())
            continue;
        QSet<QString> counted;
        for (const QString& f : lexemes[i].forms)
            if (!others.contains(f) && !counted.contains(f)) {
                counted.insert(f);
                own[i] += table_.form(f.toStdString());
            }
    }
    std::vector<size_t> order(lexemes.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (lemma[a] != lemma[b])
            return lemma[a] > lemma[b];
        return own[a] > own[b];
    });
    return order;
}

} // namespace dict
