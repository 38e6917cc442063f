// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/FormIndexFormat.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

class FormIndexWriter;

namespace dict {

class AzPackage;
class FrequencyTable;
class Tag;

// The class of a lemma as the frequency lists tell lemmas apart: by its tag, and by the lists'
// names of parts of speech (noun, verb, adj, adv, adjpron, pron, card, ord, prep, misc).
form_index::WordClass classOf(const Tag& lemma);
form_index::WordClass classOf(std::string_view listPos);

// Gives the form index the figures of how likely each reading of a form is (see
// lexicon/FormIndexFormat.h): the class of each paradigm's lemma; how common lemmas and forms
// are, from `frequency`; and how often the tagged corpus of the data reads a form with each
// label, from the package's p_t_given_w.intdawg in `corpusFile` ("form:tag" → P(tag | form) in
// millionths; none when `corpusFile` is empty), where `labelOf` gives the label id of each tag
// of the package. Throws InputError naming the corpus file when it is damaged.
void addReadingFigures(FormIndexWriter& index, const AzPackage& package,
                       const std::vector<std::uint16_t>& labelOf, const FrequencyTable& frequency,
                       const QString& corpusFile);

} // namespace dict
