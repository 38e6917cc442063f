// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace dict {

class FrequencyTable;
class Tag;

// The order of the lexemes of one spelling, the commonest first, by the frequency lists: first
// by how often the lemma occurs with its part of speech (весь the pronoun before весь
// 'village'); where that does not tell them apart (two verbs писать), by how often the forms
// occur that one of them has and the others lack (пишу against писаю); lexemes that neither
// tells apart keep the order of the data.
class HomonymOrder {
public:
    struct Lexeme {
        QString lemma;     // as the data writes it, lowercase
        const Tag* tag;    // of the lemma
        QStringList forms; // all of them, lowercase
    };

    // Reads its figures from `table`, which must outlive it; an empty table keeps every order.
    explicit HomonymOrder(const FrequencyTable& table);

    // The part of speech of the lemma list for a lemma of the data with this tag, or nullptr
    // for one the list has no part of speech for.
    static const char* partOfSpeech(const Tag& lemma);

    // The indexes of `lexemes` in their order.
    std::vector<size_t> order(const std::vector<Lexeme>& lexemes) const;

private:
    const FrequencyTable& table_;
};

} // namespace dict
