// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace dict {

class Tag;

// OpenCorpora grammemes in the abbreviations Russian dictionaries use.
namespace labels {

// The labels of a lexeme after its headword: the part of speech and what holds for every form,
// "сущ. ж. р., неодуш.", "гл. несов. вид, перех.", "прил., кач.".
QString lexeme(const Tag& lemma);

// The labels of one form: the part of speech and the form's own grammemes,
// "сущ., род. ед.", "прич. действ. наст., тв. мн.", "гл., 1 л. ед. наст.".
QString form(const Tag& tag);

} // namespace labels
} // namespace dict
