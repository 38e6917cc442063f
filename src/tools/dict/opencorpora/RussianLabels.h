// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace dict {

class Tag;

// OpenCorpora grammemes in the abbreviations Russian dictionaries use.
namespace labels {

// What the entry shows of a lexeme beyond the tag of its lemma, which the labels must not
// contradict.
struct Shown {
    bool bothAspects = false; // forms of both aspects: a verb of two aspects
    bool singularRow = false; // a row of singular forms
    bool pluralRow = false;   // a row of plural forms
    bool genderRows = false;  // rows of the singular by gender (a surname), so no one gender
};

// The labels of a lexeme after its headword: the part of speech and what holds for every form,
// "сущ. ж. р., неодуш.", "гл. несов. вид, перех.", "прил., кач.", "гл. сов. и несов. вид".
// "только ед." and "только мн." stand only where the entry shows no row of the other number.
QString lexeme(const Tag& lemma, const Shown& shown = {});

// The labels of one form: the part of speech and the form's own grammemes,
// "сущ., род. ед.", "прич. действ. наст., тв. мн.", "гл., 1 л. ед. наст.".
QString form(const Tag& tag);

} // namespace labels
} // namespace dict
