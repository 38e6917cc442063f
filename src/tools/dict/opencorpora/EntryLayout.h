// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Tag.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace stress {
class FormStress;
}

namespace dict {

// Lays out the forms of one lexeme as lines of an entry text, each line a group opened by its
// label, the forms in the order Russian grammars give them:
//   noun, pronoun:  "ед.:" and "мн.:" им., род., дат., вин., тв., пр.
//   adjective:      "м.:", "ж.:", "ср.:", "мн.:" in case order; "кратк.:" м., ж., ср., мн.;
//                   "сравн.:"; "превосх.:"
//   verb:           "наст.:" or "буд.:" 1-2-3 ед., 1-2-3 мн.; "прош.:" м., ж., ср., мн.;
//                   "повел.:" ед., мн.; "прич. действ. наст.:" ... (full form, or declined);
//                   "кратк. прич. страд. прош.:" м., ж., ср., мн.; "деепр.:"
//   surname:        "м.:", "ж.:" and "мн.:" in case order
// Brackets have one meaning: the other variants of a slot, after its first form ("книгой
// (книгою)"). An empty slot shows "—"; a group whose slots all hold one form says so in its
// label ("мн. во всех падежах: кино"); personal forms that are the same in the present and the
// future (a verb of two aspects) stand once, as "наст. и буд.:". Forms the data marks archaic
// come last, on a line of their own ("устар.: суть"); misspelt, distorted, colloquial and
// abbreviated variants are left out, as are forms the builder finds wrong. A lexeme whose forms
// are all its lemma (adverbs, indeclinable nouns) has no lines. With a stress table, every form
// and the headword carry their stress ("бе́рега", "берега́"), a form of two accepted stresses
// standing as two variants of its slot.
class EntryLayout {
public:
    struct Form {
        QString text;
        int tag;            // index into the tags given to the constructor
        bool wrong = false; // wrong though the data does not say so (наихороший)
    };

    explicit EntryLayout(const QStringList& tags);

    // Marks the stress of the forms from now on; null leaves them as the data spells them.
    void setStress(const stress::FormStress* stress) { stress_ = stress; }

    // The lines of the lexeme whose forms (its lemma first) these are. A verb's participles
    // show their full form only, or, `participlesDeclined`, every form once after it
    // ("сле́дующий, сле́дующего, сле́дующему, ..."). Superlatives show every form.
    QStringList lines(const std::vector<Form>& forms, bool participlesDeclined = false) const;
    // The headword on the lexeme's first line: its lemma, the first of the forms, with its
    // stress ("тво́рог, творо́г" where it has two).
    QString headword(const std::vector<Form>& forms) const;
    // The labels after the headword on the lexeme's first line: those of its lemma, as far as
    // its forms bear them out (a verb with forms of both aspects is "сов. и несов. вид").
    QString lexemeLabels(const std::vector<Form>& forms) const;
    // The labels of one form, as the form index stores them.
    QString formLabels(int tag) const;

    const Tag& tag(int i) const { return tags_[size_t(i)]; }

private:
    // The spellings of `form`, with their stress where the table knows it, in a lexeme whose
    // lemma is `lemma`.
    QStringList spellings(const Form& form, const Form& lemma) const;
    // Whether the lexeme's singular rows go by gender: a noun whose singular forms have more
    // than one (a surname: Иванов, Иванова).
    bool byGender(const std::vector<Form>& forms) const;

    std::vector<Tag> tags_;
    const stress::FormStress* stress_ = nullptr;
};

} // namespace dict
