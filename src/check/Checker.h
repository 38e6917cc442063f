// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/Speller.h"
#include "text/WordScanner.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace check {

// A word of a text that the check reports, where it stands.
struct Finding {
    std::size_t line = 0;   // 1-based
    std::size_t column = 0; // 1-based, in characters
    // As the text spells it (stress marks and soft hyphens left out); two words with the
    // space between when they are one word split (в тупую).
    std::string word;
    // At most Checker::kMaxSuggestions, best first, in the word's case.
    std::vector<std::string> suggestions;
    friend bool operator==(const Finding&, const Finding&) = default;
};

// The limits of the rules that report words the dictionary holds, chosen from the figures
// of the training half of the real misspellings and of prose (bench/check_rules.py).
struct CheckRules {
    // A word the dictionary has no figure for, one slip of at most this price (a double letter
    // left single: банер, бессоница) from a word the corpus has at least `commonIpm` of, is
    // taken for that word misspelt. Dearer slips, or rare words with a figure, take words of
    // the classics for misspellings many times more often than they find one.
    int slipCost = 19;
    double commonIpm = 0.3;
    // A word run together from two words each at least this common (instances per million
    // words) is offered as the two words first (ктобы: кто бы, not чтобы).
    double splitIpm = 100;
    // But a near word one cheap slip away (at most `nearCost`: a vowel heard wrong, a letter
    // doubled: оочень is очень, not о очень) that is at least `nearShare` times as common as
    // the rarer of the two words goes before the split. Chosen on the training misspellings
    // and sentences (bench/check_rules.py): first suggestion right 0.862 to 0.875, sentence
    // F1 0.687 to 0.697.
    int nearCost = 58;
    double nearShare = 0.3;
    // Whether a name the dictionary lacks (a capital inside a sentence) is offered splits: its
    // halves are seldom what was meant (Санчес is no Сан чес).
    bool splitNames = false;
    // A name typed in small letters (москва: Москва) goes after a near word at most
    // `nameNearCost` from it and at least `nameNearIpm` common (ат: от, not Ат).
    int nameNearCost = 36;
    double nameNearIpm = 10;
};

// Checks the words of a text against a dictionary: which to report and what to offer. A
// word's answer is kept, so that a text with its words many times over asks once for each.
class Checker {
public:
    static constexpr std::size_t kMaxSuggestions = 5;

    explicit Checker(const Speller& speller, CheckRules rules = {});

    // The words of `words` (scanned from `text`) to report, in the order of the text; without
    // their suggestions unless `suggest`. With `threads` above one, the answers of the words
    // not yet asked of, when there are many, are worked out on that many threads, each its
    // own share, all ended before it returns: the same findings, sooner.
    std::vector<Finding> check(std::string_view text, const std::vector<text::ScannedWord>& words,
                               bool suggest, unsigned threads = 1);

    // Whether one word, as a text spells it, is right, and if not what it may have meant: the
    // answers of an editor's checker, by the same rules as check(), the rules on two words
    // aside. `sentenceStart`: a capital says nothing of the word. A word the check does not
    // look at (Latin, digits) is right and has no suggestion.
    bool correct(std::string_view word, bool sentenceStart = true);
    std::vector<std::string> suggestions(std::string_view word, bool sentenceStart = true);

    // Whether a word the dictionary does not know was passed over unjudged, since it may be a
    // form of a headword and the form index was left out as damaged (Speller::formsLost()):
    // such a word is not reported, for a miss is only a miss.
    bool passedOver() const { return passedOver_; }
    // Starts working out, on `threads` threads of their own, the answers that check() will ask
    // of `words` (the next block of a text), and returns at once: check() of the words before
    // runs meanwhile, with `threads` of 1. The answers are taken in by takeAhead(), which the
    // next answerAhead() and the checker's end call too. The same findings, sooner.
    void answerAhead(const std::vector<text::ScannedWord>& words, bool suggest, unsigned threads);
    // Waits for the answers answerAhead() started and keeps them; rethrows what a thread threw.
    void takeAhead();

private:
    struct Batch;
    // Starts the threads of a batch of the answers check() will ask of `words`; null when they
    // are too few to share out.
    std::shared_ptr<Batch> start(const std::vector<text::ScannedWord>& words, bool suggest,
                                 unsigned threads);
    void take(Batch& batch);
    // Works out on `threads` threads the answers that check() will ask for of `words`.
    void prepare(const std::vector<text::ScannedWord>& words, bool suggest, unsigned threads);

    struct Answer {
        bool reported = false;
        bool passedOver = false;
        bool suggested = false;
        std::vector<std::string> suggestions;
    };
    // The answer for a word as typed, whose suggestions are those of `asked` (asked()),
    // worked out when `suggest`.
    const Answer& answer(const std::string& typed, const std::string& asked, bool suggest);
    bool reported(const std::string& word);
    std::vector<std::string> offered(const std::string& asked) const;
    // The word the text meant, if it is one slip from a far commoner one.
    std::string likelier(const std::string& lower) const;
    // A word's spelling as the suggestions are asked for: its small letters at a sentence
    // start or in capitals, as it stands elsewhere.
    std::string asked(std::string_view word, bool sentenceStart) const;
    // The two words before and after a space as one (в тупую): the joined spelling, or empty.
    // `clauseEnds`: a comma or a dash follows the second.
    std::string joined(const std::string& first, const std::string& second, bool clauseEnds);

    // How many words' answers are kept at most.
    static constexpr std::size_t kMaxKept = 1 << 16;

    const Speller& speller_;
    CheckRules rules_;
    std::unordered_map<std::string, Answer> answers_;
    bool passedOver_ = false;
    std::shared_ptr<Batch> ahead_; // started by answerAhead(), not yet taken in
};

} // namespace check
