// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/FormIndex.h"
#include "lexicon/HeadwordIndex.h"
#include "lexicon/Resolver.h"
#include "lexicon/SearchBudget.h"
#include "lexicon/SlipModel.h"
#include "lexicon/SlipWeights.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {
class FileError;
} // namespace store

namespace lexicon {

// One line of the suggestions offered beside a typed text; its texts in UTF-8.
struct Suggestion {
    enum class Kind {
        Form, // the text is a form of `headword`
        Yo,   // the text spelt with ё in place of е is `word`
        Near, // `word` is spelt nearly like the text
    };
    Kind kind = Kind::Near;
    std::string word;     // the spelling offered: the form, the ё-spelling or the near word
    std::string headword; // what the search box gets when the line is chosen
    std::string labels;   // the grammatical labels when `word` is a form of `headword`, else empty
    int cost = 0;         // the price of the slips from `word` to the text, in tenths of a nat
                          // (lexicon/SlipModel.h); 0 for Form and Yo

    // The line as the user sees it: "пишущего → писать, прич. действ. наст., род. ед.",
    // "еж → ёж", "собака", "пишушего → писать".
    std::string display(std::string_view typed) const;
    friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

// How the near words of a text are ranked: by the chance that the word was meant and typed so,
// P(word) x P(text | word), that is by the price of the slips (lexicon/SlipModel.h) plus the
// price of the word's rarity, -log P(word) in the same units, times `priorWeight`. P(word) is
// the form's frequency from the form index's figures, split among its headwords by the
// resolver's likelihoods; a form the lists do not give gets `unlistedShare` of its lemmas'
// frequency, and no word is rarer than `rareIpm`, nor than `corpusIpm` when the tagged corpus
// knows it. A headword with a capital (a name: Бабак, Машин) costs `namePenalty` more unless
// the text begins with one. The fitted values are in lexicon/SlipWeights.h.
struct Ranking {
    double priorWeight = slip_weights::kPriorWeight;
    double unlistedShare = slip_weights::kUnlistedShare;
    double rareIpm = slip_weights::kRareIpm;
    double corpusIpm = slip_weights::kCorpusIpm;
    int namePenalty = slip_weights::kNamePenalty;
    // A word form that the text is gives way to a near word likelier than it by this margin
    // (negative: never).
    int formMargin = slip_weights::kFormMargin;
    const SlipModel* slips = &SlipModel::fitted();
};

// What a typed text says beside the window's list: whether it is a miss, and what the user
// meant by it. By the resolver's answer (lexicon/Resolver.h), over the whole dictionary: a text
// that begins no headword and is no word form is a miss; a text that is neither a headword nor
// a form, taken as a whole word, is offered the headwords and forms it most likely stands for;
// a word form is offered the headwords it is a form of; a text with е for a spelling with ё,
// that spelling; a form far rarer than a word a slip away, that word too. It only reads its
// indexes, so one instance serves any number of threads.
class Suggester {
public:
    static constexpr int kMaxLines = 7;
    // Longer than any word of a dictionary: a text past it is no word, and is offered nothing
    // rather than searched for (its ё-spellings alone would be a search per letter).
    // Counted in UTF-16 code units, as the search box counts.
    static constexpr std::size_t kMaxWordLength = 100;

    // Offers nothing.
    Suggester();
    // Offers headwords of `headwords` only; forms are looked up in `forms`, whose headwords
    // are offered when the dictionary has them (or always, when `headwords` is empty). When
    // `formsHoldHeadwords` (the index is the dictionary's own, with every headword as a lemma)
    // near words are looked for in the form index alone.
    Suggester(HeadwordIndex headwords, FormIndex forms, bool formsHoldHeadwords = false);

    // The headwords and the form index of the dictionary file at `dictionaryFile` (UTF-8); the
    // form index of `fallbackFile` (the default dictionary) when the file has none. Throws
    // store::FileError when the dictionary cannot be read; a fallback that cannot be read is
    // passed over.
    //
    // With `damaged`, a word index of the file that is damaged is answered around rather than
    // thrown: a damaged headword index is built anew from the volumes' headwords, which it only
    // repeats; a damaged form index leaves the suggester without forms, and then no text is
    // called a miss, since a form of a headword may be one. The first such failure is put into
    // `*damaged` for the caller to tell once; a file that cannot be read at all still throws.
    static Suggester load(const std::string& dictionaryFile, const std::string& fallbackFile,
                          std::optional<store::FileError>* damaged);
    static Suggester load(const std::string& dictionaryFile, const std::string& fallbackFile = {});

    // How a text is taken: as a whole word (the query tool, the window once typing pauses), or
    // as a word still being typed (the window at each keystroke), which a text that begins a
    // headword may well be.
    enum class TextIs { Whole, BeingTyped };

    struct Answer {
        // The text begins no headword of the whole dictionary and is no word form.
        bool miss = false;
        // What the resolver found the text to be.
        Resolution::Via via = Resolution::Via::Nothing;
        // At most kMaxLines, best first.
        std::vector<Suggestion> lines;
    };
    // For a text that is neither a headword nor a form, the words it most likely stands for
    // (see Ranking), a hyphenated text also mended part by part; for a word form, the
    // headwords it is a form of, likeliest first (abbreviations left out: "п" is a form of
    // пункт, but a reader typing it is beginning a word), with е standing for ё, after any
    // near word far likelier than the form itself (луче: лучше first; ето, a form only as a
    // distortion: это first; see Ranking::formMargin); for a headword
    // typed in full, its spellings with ё. A text that only begins a headword is offered
    // nothing while it is being typed, since the list has found what the user is typing. The
    // work is bounded by `budget` (a default SearchBudget when null) whatever the indexes
    // hold; once it is spent or called off, the search ends with what it has. `text` is UTF-8
    // composed as the search box composes what is typed (lookup::search_flow::composed(): a
    // decomposed ё is ё, a stress mark after a Russian vowel gone).
    Answer suggest(std::string_view text, SearchBudget* budget = nullptr,
                   TextIs textIs = TextIs::Whole) const;

    // Works out now the tables that the first search for near words would work out (about
    // 15 ms for the default dictionary), for a caller with time to spare before it.
    void prepareWalks() const;

    // What the text is, over the whole dictionary.
    Resolution resolve(std::string_view text, SearchBudget* budget = nullptr) const;
    const Resolver& resolver() const { return resolver_; }

    const HeadwordIndex& headwords() const { return headwords_; }
    // Bytes of memory the indexes hold, with the tables the walks over them work out.
    std::int64_t memoryBytes() const;
    const FormIndex& forms() const { return forms_; }
    // Whether the file's form index was damaged and left out (load()).
    bool formsLost() const { return formsLost_; }

    // Replaces the weights of the ranking (the fitting tool tries others).
    void setRanking(const Ranking& ranking) { ranking_ = ranking; }
    const Ranking& ranking() const { return ranking_; }

private:
    struct Ranked {
        Suggestion line;
        int score = 0; // the price of the slips and of the word's rarity
    };
    Answer answerOf(std::string_view text, SearchBudget* budget, TextIs textIs) const;
    std::vector<Ranked> nearWords(std::string_view text, SearchBudget& budget) const;
    std::vector<Ranked> nearWords(const std::string& key, bool capital, int reach,
                                  SearchBudget& budget) const;
    // Each part of a hyphenated text that is no word, or a form far rarer than a word near it,
    // mended on its own.
    std::vector<Ranked> mendedParts(std::string_view text, SearchBudget& budget) const;
    // The near words of a text that is a form of `forms` that are likelier than the form itself.
    std::vector<Ranked> likelierWords(std::string_view text, const std::vector<FormOf>& forms,
                                      SearchBudget& budget) const;
    // The price of a word this common (instances per million words).
    int rarity(double ipm) const;
    // How common a form is, with its headwords' lines.
    double formFrequency(const std::string& key, const std::vector<FormOf>& lines) const;

    HeadwordIndex headwords_;
    FormIndex forms_;
    bool formsHoldHeadwords_ = false;
    // The file's form index was damaged and left out: whether a text is a miss is not known.
    bool formsLost_ = false;
    // Over the tables of the two indexes, which their copies share.
    Resolver resolver_;
    Ranking ranking_;
};

} // namespace lexicon
