// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/FormIndex.h"
#include "lexicon/HeadwordIndex.h"
#include "lexicon/Resolver.h"
#include "lexicon/SearchBudget.h"

#include <QString>

#include <vector>

namespace lexicon {

// One line of the suggestions offered beside a typed text.
struct Suggestion {
    enum class Kind {
        Form, // the text is a form of `headword`
        Yo,   // the text spelt with ё in place of е is `word`
        Near, // `word` is spelt nearly like the text
    };
    Kind kind = Kind::Near;
    QString word;     // the spelling offered: the form, the ё-spelling or the near word
    QString headword; // what the search box gets when the line is chosen
    QString labels;   // the grammatical labels when `word` is a form of `headword`, else empty
    int cost = 0;     // the price of the edits from the text (lexicon/TypoCost.h); 0 for Form

    // The line as the user sees it: "пишущего → писать, прич. действ. наст., род. ед.",
    // "еж → ёж", "собака", "пишушего → писать".
    QString display(const QString& typed) const;
    friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

// What a typed text says beside the window's list: whether it is a miss, and what the user
// meant by it. By the resolver's answer (lexicon/Resolver.h), over the whole dictionary: a text
// that begins no headword and is no word form is a miss, and is offered the headwords and forms
// nearest in spelling; a word form is offered the headwords it is a form of; a text with е for
// a spelling with ё, that spelling. It only reads its indexes, so one instance serves any
// number of threads.
class Suggester {
public:
    static constexpr int kMaxLines = 7;
    // Longer than any word of a dictionary: a text past it is no word, and is offered nothing
    // rather than searched for (its ё-spellings alone would be a search per letter).
    static constexpr qsizetype kMaxWordLength = 100;

    // Offers nothing.
    Suggester();
    // Offers headwords of `headwords` only; forms are looked up in `forms`, whose headwords
    // are offered when the dictionary has them (or always, when `headwords` is empty). When
    // `formsHoldHeadwords` (the index is the dictionary's own, with every headword as a lemma)
    // near words are looked for in the form index alone.
    Suggester(HeadwordIndex headwords, FormIndex forms, bool formsHoldHeadwords = false);

    // The headwords and the form index of a dictionary file; the form index of `fallbackFile`
    // (the default dictionary) when the file has none. Throws lookup::Error when the
    // dictionary cannot be read; a fallback that cannot be read is passed over.
    static Suggester load(const QString& dictionaryFile, const QString& fallbackFile = QString());

    struct Answer {
        // The text begins no headword of the whole dictionary and is no word form.
        bool miss = false;
        // At most kMaxLines, best first.
        std::vector<Suggestion> lines;
    };
    // For a miss, the nearest words by price and then alphabetically; for a word form, the
    // headwords it is a form of, likeliest first (abbreviations left out: "п" is a form of
    // пункт, but a reader typing it is beginning a word), with е standing for ё; for a headword
    // typed in full, its spellings with ё; for a text that only begins a headword, nothing,
    // since the list has found what the user is typing. The work is bounded by `budget` (a
    // default SearchBudget when null) whatever the indexes hold; once it is spent or called
    // off, the search ends with what it has.
    Answer suggest(const QString& text, SearchBudget* budget = nullptr) const;

    // What the text is, over the whole dictionary.
    Resolution resolve(const QString& text, SearchBudget* budget = nullptr) const;
    const Resolver& resolver() const { return resolver_; }

    const HeadwordIndex& headwords() const { return headwords_; }
    // Bytes of memory the indexes hold.
    qint64 memoryBytes() const { return headwords_.byteSize() + forms_.byteSize(); }
    const FormIndex& forms() const { return forms_; }

private:
    // The dictionary's own spelling of a form index's headword; empty when the dictionary
    // lacks it.
    QString inDictionary(const QString& headword) const;
    std::vector<Suggestion> nearWords(const QString& lowered, SearchBudget& budget) const;
    std::vector<Suggestion> nearWords(const QString& lowered, int maxCost,
                                      SearchBudget& budget) const;

    HeadwordIndex headwords_;
    FormIndex forms_;
    bool formsHoldHeadwords_ = false;
    // Over the tables of the two indexes, which their copies share.
    Resolver resolver_;
};

// The default dictionary's file where it is installed (see lookup/DatabaseLocator.h), or empty.
QString defaultDictionaryFile();

} // namespace lexicon
