// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The record `tarvel-query lookup` prints for a word, made by one code for the quick look-up and
// the full tool, so that both print the same bytes. Without Qt. Text is UTF-8.
namespace lookup_record {

// How the word was answered (lexicon::Resolution::Via).
enum class Via { Nothing, Headword, Form, Prefix };

// A headword of the answer: its entry text (none for a null one), and for a form the labels of
// the form, joined by "; ".
struct Hit {
    std::string headword;
    std::optional<std::string> entry;
    std::string labels;
    // Of a form's answer: whether the word is a form of this headword, not the headword itself
    // (было, read first as быть, then as the particle было).
    bool form = true;
};

struct Answer {
    std::string word;
    Via via = Via::Nothing;
    // The headwords answered, likeliest first: one for a headword or a prefix, each headword
    // it is a form of for a form; none when nothing was found.
    std::vector<Hit> hits;
    // For a headword: the other headwords the word is a form of, with their labels (no entry).
    std::vector<Hit> readings;
};

// The labels of the readings of a form, the empty ones left out, joined by "; ".
std::string joinLabels(const std::vector<std::string>& labels);

// One line of JSON: word, headword, entry, via ("headword", "form", "prefix" or null), labels
// (for a form), readings (the other headwords, each with its labels).
std::string json(const Answer& a);

// The lines of a hit in a text record: the headword, then its entry text (when there is one)
// indented by two blanks.
std::string block(const std::string& headword, const std::optional<std::string>& entry);

// The text record: for each hit, for a form first the line `formLine(word, headword, labels)`
// gives ("мне is a form of я: ..."), then the headword and its entry text indented by two
// blanks; hits after the first, and every record but the first of a run (`first` false), after
// an empty line. Empty for an answer without hits.
std::string
text(const Answer& a, bool first,
     const std::function<std::string(const std::string& word, const std::string& headword,
                                     const std::string& labels)>& formLine);

} // namespace lookup_record
