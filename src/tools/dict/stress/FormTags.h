// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

namespace stress {

// The grammatical features that tell the readings of one written form apart (бе́рега, genitive
// singular, and берега́, nominative plural), read from either notation: the Giella analyses of
// the stress table ("берег+N+Msc+Inan+Sg+Gen") and the OpenCorpora tags of the dictionary
// ("NOUN,inan,masc sing,gent"). A feature the tag does not give is open and fits anything.
class FormTags {
public:
    enum class Kind : uint8_t {
        Open,
        Noun,
        Pronoun,
        Numeral,
        Adjective,
        Participle,
        Short, // short adjectives and participles
        Comparative,
        Finite,
        Imperative,
        Infinitive,
        Gerund,
        Invariable, // adverbs, prepositions, conjunctions, particles, interjections
    };
    // The cases as bits, so that one reading may stand for several (OpenCorpora's second
    // locative "в лесу" is Giella's Loc2, or Loc where it has no other).
    enum Case : uint16_t {
        Nom = 1 << 0,
        Gen = 1 << 1,
        Gen2 = 1 << 2,
        Dat = 1 << 3,
        Acc = 1 << 4,
        Ins = 1 << 5,
        Loc = 1 << 6,
        Loc2 = 1 << 7,
        Voc = 1 << 8,
    };

    // "lemma+Tag+Tag..." as the stress table writes an analysis; the lemma is not read.
    static FormTags fromGiella(std::string_view analysis);
    // An OpenCorpora tag as the package's gramtab writes it.
    static FormTags fromOpenCorpora(const QString& tag);

    // Whether a form with these tags may be a form of the `reading`: the same kind of word (a
    // participle may be an adjective of its own, a pronoun or numeral a noun), and no feature
    // that both give differs. Giella gives every transitive verb intransitive readings too, so
    // a transitive form asks for a transitive reading and an intransitive one fits either.
    bool fits(const FormTags& reading) const;

    Kind kind() const { return kind_; }
    bool transitive() const { return transitivity_ == 1; }
    bool intransitive() const { return transitivity_ == 2; }
    // OpenCorpora's second locative ("в лесу́"), always stressed on its ending, is a case that
    // Giella lists for some nouns only; elsewhere the same spelling is the dative (ле́су).
    bool secondLocative() const { return secondLocative_; }

private:
    Kind kind_ = Kind::Open;
    uint16_t cases_ = 0;       // 0: open
    uint8_t number_ = 0;       // 1 singular, 2 plural
    uint8_t gender_ = 0;       // 1 masculine, 2 feminine, 3 neuter
    uint8_t person_ = 0;       // 1, 2, 3
    uint8_t tense_ = 0;        // 1 present, 2 past, 3 future
    uint8_t voice_ = 0;        // 1 active, 2 passive (participles)
    uint8_t aspect_ = 0;       // 1 perfective, 2 imperfective
    uint8_t transitivity_ = 0; // 1 transitive, 2 intransitive
    bool secondLocative_ = false;
};

} // namespace stress
