// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/SearchBudget.h"
#include "lexicon/Suggester.h"
#include "lookup/Error.h"

#include <QString>

#include <functional>
#include <optional>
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
// The same, answering around a damaged word index of the file (lexicon::Suggester::load()),
// whose failure is put into `*damaged` for the caller to tell once.
lexicon::Suggester loadSuggester(const QString& dictionaryFile, const QString& fallbackFile,
                                 std::optional<lookup::Error>* damaged);

// The word indexes of one dictionary file as a program that runs on keeps them. `load` loads
// them (loadSuggester(), a damaged index answered around and its message given to `tell`, once
// for each message however often the indexes are loaded); `loadedIsCurrent` says whether the
// file is still the one they were last loaded from: a file renamed over it, or rewritten, has
// them loaded anew, so that they answer for the same file as the table, which reads it anew
// at its next opening. `formsLost` is whether the last load had to leave out a damaged form
// index. For one thread at a time.
struct FileWords {
    std::function<lexicon::Suggester()> load;
    std::function<bool()> loadedIsCurrent;
    std::function<bool()> formsLost;
};
FileWords fileWords(const QString& dictionaryFile, const QString& fallbackFile,
                    std::function<void(const QString&)> tell);

// The message of a dictionary file's failure, as the error box shows it.
lookup::Error errorOf(const store::FileError& e);

// The default dictionary's file where it is installed (see lookup/DatabaseLocator.h), or empty.
QString defaultDictionaryFile();

} // namespace model
