// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/FormTable.h"
#include "lexicon/HeadwordTable.h"
#include "lexicon/SearchBudget.h"

#include <functional>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace lexicon {

// A headword that a text is a form of, with the labels of that form.
struct FormOf {
    std::string headword;            // UTF-8, spelt as in the volumes
    std::vector<std::string> labels; // each once, in the index's order
    std::string spelling;            // the form as the index spells it (with ё where the text
                                     // had е), lowercased, UTF-8
    bool abbreviation = false;       // every reading is an abbreviation ("сокр.")
    double likelihood = 0;           // against the other headwords of the same text
    double lemmaFrequency = 0;       // instances per million words of its lemmas, where the
                                     // figures were read (see Resolver::formsOf)
    bool spelt = false;              // the headword is spelt as the text (Via::Headword)
};

// What a typed word is, over the whole dictionary.
struct Resolution {
    enum class Via {
        Nothing,  // neither a headword nor a form, and no headword begins with it
        Headword, // `headwords` are spelt as the text
        Form,     // the text is a form of `forms`
        Prefix,   // only some headword begins with it: the window's list shows the first
    };
    Via via = Via::Nothing;
    // For Via::Headword: the headwords spelt as the text apart from case, and with ё where the
    // text has е; those spelt as typed first, then by where the ё falls; a small letter before
    // its capital (любовь before Любовь). UTF-8.
    std::vector<std::string> headwords;
    // The headwords the text is a form of, likeliest first; for Via::Headword those other than
    // `headwords`.
    std::vector<FormOf> forms;
    // Every headword the text may be read as, the one a reader most likely means first: for
    // Via::Headword the headwords spelt as the text among the others (`spelt`), ranked by the
    // same figures (было: быть, then the particle). Empty for a prefix or nothing.
    std::vector<FormOf> readings;
};

// The one answer to "what is this word?": the miss signal of the window, its popup, the query
// tool's `lookup` and `suggest` and the quick look-up all ask it, so that one rule serves every
// surface. A text is, in this order:
//   - its headword: case aside, е standing for ё, a lowercase headword before its capitalised
//     twin;
//   - else the headwords it is a form of, е standing for ё, likeliest first by the figures of
//     the form index (how often the corpus reads the form so, how common the lemma is with its
//     part of speech); abbreviations last;
//   - else a prefix of some headword;
//   - else nothing.
// Apart from that order, `readings` ranks every headword the text may be read as, a headword
// spelt as the text among the others by the same figures: how often the corpus reads the form
// with each label, a label's share split between the lexemes that carry it by how common their
// lemmas are; the lemmas' figures alone where the corpus does not know the form. A capitalised
// headword comes after the others when the text has no capital; abbreviations last.
// It only reads its indexes, which outlive it (copies share them); one instance serves any number
// of threads.
class Resolver {
public:
    // `forms` may be another dictionary's (a dictionary without a form index borrows the
    // default one's): then only the headwords `headwords` holds are offered, in its spelling.
    Resolver(const HeadwordTable& headwords, const FormTable& forms, bool formsAreOwn);

    // `text` is UTF-8. The work is bounded by `budget` (a default SearchBudget when null).
    Resolution resolve(std::string_view text, SearchBudget* budget = nullptr) const;

    // Whether some headword begins with the text, case aside and е standing for ё.
    bool begins(std::string_view text, SearchBudget* budget = nullptr) const;

    // The dictionary's own spelling of a headword that the form index gives (UTF-8): the same
    // spelling where the dictionary has it, else the first of those that lowercase alike;
    // empty when the dictionary lacks it.
    std::string inDictionary(std::string_view headword) const;

    // The readings of one lowercased Windows-1251 spelling of a form, grouped by headword and
    // ranked; what resolve() does for each spelling the text may stand for.
    std::vector<FormOf> formsOf(std::string_view key, SearchBudget& budget) const;
    // The same for a key of the form index and its value. The figures are read where they rank
    // something: two headwords or more, or a spelling to `weigh` against others.
    std::vector<FormOf> formsOf(std::string_view key, int value, SearchBudget& budget,
                                bool weigh) const;

private:
    // The headwords one spelling is a form of, viewing the texts of its readings.
    struct Gathered;
    Gathered gather(std::string_view key, int value, SearchBudget& budget, bool weigh,
                    std::pmr::memory_resource* memory) const;

    const HeadwordTable* headwords_;
    const FormTable* forms_;
    bool formsAreOwn_;
};

// Calls `visit(spelling, value)` for each key of `dawg` that `key` (lowercased Windows-1251)
// stands for, е standing for е or ё: the key as typed first, then the others in the order of
// their first ё. Each transition takes a step of `budget`; a walk ends when it is spent.
void forEachYoSpelling(const index_layout::Dawg& dawg, std::string_view key, SearchBudget& budget,
                       const std::function<void(std::string_view, int)>& visit);

// Whether some key of `dawg` begins with a spelling `key` stands for (е standing for е or ё).
bool beginsSomeKey(const index_layout::Dawg& dawg, std::string_view key, SearchBudget& budget);

// The order of headwords that lowercase alike (Windows-1251): at the first byte where they
// differ, the small letter before its capital; other bytes by value.
bool lowercaseFirst(std::string_view a, std::string_view b);

} // namespace lexicon
