// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/SearchBudget.h"
#include "lexicon/Suggester.h"
#include "lookup/Error.h"

#include <QString>

#include <vector>

namespace store {
class FileError;
} // namespace store

// The suggestions as the window and the Qt tools take them: the texts as QString, converted
// here once from the lexicon's UTF-8, the typed text composed as the search box composes it,
// and the dictionary's failures as the messages the error box shows, in the user's language.
namespace model {

// One line of lexicon::Suggestion.
struct Suggestion {
    using Kind = lexicon::Suggestion::Kind;
    Kind kind = Kind::Near;
    QString word;
    QString headword;
    QString labels;
    int cost = 0;

    static Suggestion of(const lexicon::Suggestion& line);
    // lexicon::Suggestion::display().
    QString display(const QString& typed) const;
    friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

struct Answer {
    bool miss = false;
    lexicon::Resolution::Via via = lexicon::Resolution::Via::Nothing;
    std::vector<Suggestion> lines;
};

// lexicon::Suggester::suggest() of the text as typed.
Answer suggest(const lexicon::Suggester& suggester, const QString& typed,
               lexicon::SearchBudget* budget = nullptr,
               lexicon::Suggester::TextIs textIs = lexicon::Suggester::TextIs::Whole);

// lexicon::Suggester::load() of these files; throws lookup::Error.
lexicon::Suggester loadSuggester(const QString& dictionaryFile, const QString& fallbackFile = {});

// The message of a dictionary file's failure, as the error box shows it.
lookup::Error errorOf(const store::FileError& e);

// The default dictionary's file where it is installed (see lookup/DatabaseLocator.h), or empty.
QString defaultDictionaryFile();

} // namespace model
