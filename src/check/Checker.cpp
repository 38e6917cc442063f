// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/Checker.h"

#include <algorithm>
#include <array>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace check {
namespace {

// The words of a single letter, which a run-together word may be split at.
constexpr std::array<std::string_view, 10> kLetterWords = {"а", "б", "в", "ж", "и",
                                                           "к", "о", "с", "у", "я"};

// The particles written after a hyphen (кто-то, где-либо, скажи-ка), which a text often gives
// after a space.
constexpr std::array<std::string_view, 5> kHyphenParticles = {"то", "либо", "нибудь", "ка", "таки"};

bool isHyphenParticle(std::string_view w) {
    return std::find(kHyphenParticles.begin(), kHyphenParticles.end(), w) != kHyphenParticles.end();
}

// The word with each run of three or more of one letter made one letter (оооочень, скууучно)
// and, if that differs, two (ссссора); empty when it has no such run.
std::vector<std::string> withoutStretches(std::string_view word) {
    std::vector<std::string> letters;
    for (std::size_t i = 0; i < word.size();) {
        std::size_t n = 1;
        while (i + n < word.size() && (static_cast<unsigned char>(word[i + n]) & 0xC0) == 0x80)
            ++n;
        letters.emplace_back(word.substr(i, n));
        i += n;
    }
    std::string one;
    std::string two;
    bool stretched = false;
    for (std::size_t i = 0; i < letters.size();) {
        std::size_t run = 1;
        while (i + run < letters.size() && letters[i + run] == letters[i])
            ++run;
        stretched = stretched || run >= 3;
        one += letters[i];
        two += letters[i];
        if (run >= 2)
            two += letters[i];
        i += run;
    }
    if (!stretched)
        return {};
    if (one == two)
        return {one};
    return {one, two};
}

// How far the near words of a misspelt word the dictionary holds are looked for.
constexpr int kOthersCost = 60;

bool isLetterWord(std::string_view w) {
    return std::find(kLetterWords.begin(), kLetterWords.end(), w) != kLetterWords.end();
}

// The byte offsets inside a word where one letter ends and the next begins.
std::vector<std::size_t> letterBounds(std::string_view word) {
    std::vector<std::size_t> out;
    for (std::size_t i = 1; i < word.size(); ++i)
        if ((static_cast<unsigned char>(word[i]) & 0xC0) != 0x80)
            out.push_back(i);
    return out;
}

bool sameButYo(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    constexpr std::string_view yo = "ё";
    constexpr std::string_view ye = "е";
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        const std::string_view x = a.substr(i, 2);
        const std::string_view y = b.substr(i, 2);
        if (!((x == yo && y == ye) || (x == ye && y == yo)))
            return false;
        ++i;
    }
    return true;
}

bool endsWith(std::string_view word, std::string_view end) {
    return word.size() >= end.size() && word.substr(word.size() - end.size()) == end;
}

bool reflexivePair(std::string_view a, std::string_view b) {
    return (endsWith(a, "тся") && endsWith(b, "ться")) ||
           (endsWith(a, "ться") && endsWith(b, "тся"));
}

// Adds a suggestion not yet in the list, nor spelt there with е for its ё or the other way.
void addOnce(std::vector<std::string>& list, std::string word) {
    if (std::none_of(list.begin(), list.end(),
                     [&](const std::string& w) { return sameButYo(w, word); }))
        list.push_back(std::move(word));
}

std::string upperFirst(const std::string& word) {
    const std::vector<std::size_t> bounds = letterBounds(word);
    const std::size_t first = bounds.empty() ? word.size() : bounds.front();
    return text::upper(word.substr(0, first)) + word.substr(first);
}

// A suggestion in the case of the word it stands for.
std::string inCaseOf(const std::string& suggestion, text::LetterCase c) {
    switch (c) {
    case text::LetterCase::Upper: return text::upper(suggestion);
    case text::LetterCase::Capitalised: return upperFirst(suggestion);
    case text::LetterCase::Lower:
    case text::LetterCase::Mixed: break;
    }
    return suggestion;
}

// The verb a spelling of its ending by ear stands for (нравиццо: нравится, познакомицца:
// познакомиться, пятницца: пятница), the spellings to try.
std::vector<std::string> byEarEndings(std::string_view word) {
    for (const std::string_view end : {"цца", "ццо", "ццу", "цц"}) {
        if (!endsWith(word, end))
            continue;
        const std::string stem(word.substr(0, word.size() - end.size()));
        std::vector<std::string> out = {stem + "тся", stem + "ться"};
        if (end != "цц")
            out.push_back(stem + "ц" + std::string(end.substr(end.size() - 2)));
        return out;
    }
    return {};
}

// Spellings of the informal written language (ваще, ничо, патамушта) with the word they
// stand for, which the near words seldom find first: the commonest of those that the corrected
// training sentences mend, and their kin. Only words the dictionary lacks are asked of.
constexpr std::pair<std::string_view, std::string_view> kNetSpellings[] = {
    {"ваще", "вообще"},          {"вапще", "вообще"},         {"вобщем", "в общем"},
    {"вообщем", "в общем"},      {"вопщем", "в общем"},       {"ессно", "естественно"},
    {"естессно", "естественно"}, {"канешна", "конечно"},      {"канешно", "конечно"},
    {"конешно", "конечно"},      {"мущщина", "мужчина"},      {"ничо", "ничего"},
    {"ниче", "ничего"},          {"патамушта", "потому что"}, {"патаму", "потому"},
    {"потомушто", "потому что"}, {"потамушта", "потому что"}, {"полюбому", "по-любому"},
    {"седня", "сегодня"},        {"сёдня", "сегодня"},        {"тоесть", "то есть"},
    {"щас", "сейчас"},           {"щаз", "сейчас"},           {"че", "что"},
};

std::string_view netSpelling(std::string_view word) {
    for (const auto& [typed, meant] : kNetSpellings)
        if (typed == word)
            return meant;
    return {};
}

} // namespace

Checker::Checker(const Speller& speller, CheckRules rules) : speller_(speller), rules_(rules) {}

std::string Checker::asked(std::string_view word, bool sentenceStart) const {
    const text::LetterCase c = text::letterCase(word);
    if (c == text::LetterCase::Upper || (c == text::LetterCase::Capitalised && sentenceStart))
        return text::lower(word);
    return std::string(word);
}

std::string Checker::likelier(const std::string& lower) const {
    // A hyphenated word has no figure of its own, however common.
    if (lower.find('-') != std::string::npos || speller_.frequency(lower) > 0)
        return {};
    std::string best;
    double bestIpm = rules_.commonIpm;
    for (const NearWord& n : speller_.nearWords(lower, rules_.slipCost)) {
        // Spellings with ё and е are one word; -тся and -ться two that only the sentence tells.
        if (sameButYo(n.word, lower) || reflexivePair(n.word, lower))
            continue;
        if (const double ipm = speller_.frequency(n.word); ipm >= bestIpm) {
            best = n.word;
            bestIpm = ipm;
        }
    }
    return best;
}

bool Checker::reported(const std::string& word) {
    return answer(word, word, false).reported;
}

const Checker::Answer& Checker::answer(const std::string& typed, const std::string& asked,
                                       bool suggest) {
    // A long session of an editor asks of ever more words: what was kept goes, now and then.
    if (answers_.size() >= kMaxKept)
        answers_.clear();
    auto [it, added] = answers_.try_emplace(typed == asked ? typed : typed + '\n' + asked);
    Answer& a = it->second;
    if (added) {
        // A capital keeps a name known; the rules on rarer spellings look at the small letters.
        const std::string lower = text::lower(typed);
        if (!speller_.knows(typed)) {
            a.passedOver = speller_.formsLost();
            a.reported = !a.passedOver;
        } else if (speller_.nonStandard(lower)) {
            a.reported = true;
        } else if (std::string other = likelier(lower); !other.empty()) {
            a.reported = true;
            a.suggestions.push_back(std::move(other));
        }
    }
    passedOver_ = passedOver_ || a.passedOver;
    if (suggest && a.reported && !a.suggested) {
        for (std::string& s : offered(asked))
            if (a.suggestions.size() < kMaxSuggestions)
                addOnce(a.suggestions, std::move(s));
        a.suggested = true;
    }
    return a;
}

std::vector<std::string> Checker::offered(const std::string& asked) const {
    const bool knownWord = speller_.knows(asked);
    std::vector<std::string> near = speller_.suggest(asked, kMaxSuggestions);
    // A capital inside a sentence is a name's: a name the dictionary lacks is far more often
    // right as typed than a common word mistyped with a capital (Бонда is no банда), so only
    // names are offered for it.
    if (!knownWord && text::letterCase(asked) == text::LetterCase::Capitalised)
        std::erase_if(near, [&](const std::string& s) { return speller_.knows(text::lower(s)); });
    if (knownWord) {
        // A word the dictionary holds gets its near words from the suggester only where they
        // are far likelier than it; here it is misspelt all the same, and the commonest of
        // them are what it stood for.
        std::vector<NearWord> others = speller_.nearWords(asked, kOthersCost);
        std::vector<std::pair<double, std::string>> common;
        for (NearWord& n : others)
            if (const double ipm = speller_.frequency(n.word); ipm > 0 && !sameButYo(n.word, asked))
                common.emplace_back(ipm, std::move(n.word));
        std::stable_sort(common.begin(), common.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (auto& [ipm, word] : common)
            addOnce(near, std::move(word));
        near.resize(std::min(near.size(), kMaxSuggestions));
        return near;
    }
    std::vector<std::string> out;
    // A spelling of the informal written language, which no slip of the keys explains.
    if (const std::string_view meant = netSpelling(asked); !meant.empty())
        out.emplace_back(meant);
    // A letter held down for emphasis (оооочень): the word without it first.
    for (std::string& w : withoutStretches(asked))
        if (speller_.knows(w))
            addOnce(out, std::move(w));
    // An ending spelt by ear: the commonest of the spellings it stands for first.
    std::string byEar;
    double byEarIpm = -1;
    for (std::string& w : byEarEndings(asked))
        if (speller_.knows(w))
            if (const double ipm = speller_.frequency(w); ipm > byEarIpm) {
                byEarIpm = ipm;
                byEar = std::move(w);
            }
    if (!byEar.empty())
        addOnce(out, std::move(byEar));
    // A name in small letters: the name first, unless a common word is a cheap slip away.
    if (const std::string name = upperFirst(asked); name != asked && speller_.knows(name)) {
        if (!near.empty() && rules_.nameNearCost > 0 && near.front() != name &&
            speller_.frequency(near.front()) >= rules_.nameNearIpm) {
            const std::string nearLower = text::lower(near.front());
            for (const NearWord& n : speller_.nearWords(asked, rules_.nameNearCost))
                if (sameButYo(n.word, nearLower)) {
                    addOnce(out, near.front());
                    break;
                }
        }
        addOnce(out, name);
    }
    // A word run together from two: with a hyphen (чтото: что-то, помоему: по-моему) it is
    // one slip, cheaper than most; at a space (ктобы: кто бы) it is the likelier reading when
    // both words are common, as the words such slips join are.
    std::vector<std::string> hyphenated;
    std::string split;
    double splitIpm = 0;
    for (const std::size_t at : letterBounds(asked)) {
        const std::string first = asked.substr(0, at);
        const std::string second = asked.substr(at);
        if (first.back() == '-' || second.front() == '-')
            continue;
        if (speller_.knows(first + "-" + second))
            hyphenated.push_back(first + "-" + second);
        const bool parts = (text::characters(first) > 1 || isLetterWord(first)) &&
                           (text::characters(second) > 1 || isLetterWord(second));
        if (parts && speller_.knows(first) && speller_.knows(second)) {
            const double ipm = std::min(speller_.frequency(first), speller_.frequency(second));
            if (split.empty() || ipm > splitIpm) {
                splitIpm = ipm;
                split = first + " " + second;
            }
        }
    }
    for (std::string& h : hyphenated)
        addOnce(out, std::move(h));
    // A near word that is one of the two words (вобщем: общем) is the split with a word lost.
    const bool nearIsPart =
        !split.empty() && !near.empty() &&
        (split.starts_with(near.front() + " ") || split.ends_with(" " + near.front()));
    if (!split.empty() && !rules_.splitNames && !knownWord &&
        text::letterCase(asked) == text::LetterCase::Capitalised)
        split.clear();
    bool nearFirst = false;
    if (!split.empty() && !near.empty() && rules_.nearCost > 0) {
        const std::string nearLower = text::lower(near.front());
        for (const NearWord& n : speller_.nearWords(asked, rules_.nearCost))
            if (sameButYo(n.word, nearLower)) {
                nearFirst = speller_.frequency(nearLower) >= rules_.nearShare * splitIpm;
                break;
            }
    }
    if (!split.empty() && !nearFirst && (splitIpm >= rules_.splitIpm || nearIsPart))
        addOnce(out, split);
    // A split of rarer words goes after the likeliest near word.
    for (std::size_t i = 0; i < near.size(); ++i) {
        addOnce(out, std::move(near[i]));
        if (i == 0 && !split.empty())
            addOnce(out, split);
    }
    if (!split.empty())
        addOnce(out, split);
    out.resize(std::min(out.size(), kMaxSuggestions));
    return out;
}

std::string Checker::joined(const std::string& first, const std::string& second, bool clauseEnds) {
    // A particle written apart from the word it belongs to (кто то, скажи ка) is the hyphenated
    // word, which the dictionary holds; not before a comma or a dash, where "то" begins what
    // "что" refers to (что то, что он сказал).
    if (!clauseEnds && isHyphenParticle(second) && speller_.knows(first + "-" + second))
        return first + "-" + second;
    // The compound prepositions (из-за, из-под) are never two words: the prose sample and
    // the corrected training sentences write them so every time. (The adverbs of по-, по
    // настоящему, are not joined: по другому пути is meant so, and on the training sentences
    // joining them loses more than it mends.)
    if (first == "из" && (second == "за" || second == "под"))
        return first + "-" + second;
    // Else only where one of the two is no word (как нибудь; пол года may be meant so): two
    // words the dictionary holds are too often meant apart.
    if (!reported(first) && !reported(second))
        return {};
    const std::string hyphen = first + "-" + second;
    if (speller_.knows(hyphen))
        return hyphen;
    const std::string together = first + second;
    if (speller_.knows(together) && !reported(together))
        return together;
    return {};
}

// The keys of a batch, its threads and what they found: the threads are ended when it goes.
struct Checker::Batch {
    // A word as typed with its suggestions, or the word as asked alone, which the rules on two
    // words look at.
    struct Key {
        std::string typed, asked;
        bool suggest;
    };
    std::vector<Key> keys;
    std::vector<Checker> workers;
    std::vector<std::thread> running;
    std::exception_ptr failed;
    std::mutex failing;

    void join() {
        for (std::thread& r : running)
            if (r.joinable())
                r.join();
    }
    ~Batch() { join(); }
};

std::shared_ptr<Checker::Batch> Checker::start(const std::vector<text::ScannedWord>& words,
                                               bool suggest, unsigned threads) {
    // The keys check() asks answer() of, each once.
    auto batch = std::make_shared<Batch>();
    std::vector<Batch::Key>& keys = batch->keys;
    std::unordered_map<std::string, std::size_t> seen; // where in `keys`
    const auto add = [&](const std::string& typed, const std::string& asked, bool withSuggestions) {
        std::string key = typed == asked ? typed : typed + '\n' + asked;
        if (const auto known = answers_.find(key);
            known != answers_.end() && (known->second.suggested || !withSuggestions))
            return;
        const auto [it, added] = seen.try_emplace(std::move(key), keys.size());
        if (added)
            keys.push_back({typed, asked, withSuggestions});
        else
            keys[it->second].suggest = keys[it->second].suggest || withSuggestions;
    };
    for (const text::ScannedWord& w : words) {
        const std::string askedWord = asked(w.word, w.sentenceStart);
        add(w.word, askedWord, suggest);
        if (askedWord != w.word)
            add(askedWord, askedWord, false);
    }
    // Fewer words are answered sooner than threads are started.
    constexpr std::size_t kFewest = 512;
    if (keys.size() < kFewest)
        return nullptr;
    threads = unsigned(std::min<std::size_t>(threads, keys.size() / (kFewest / 2)));
    // Each thread takes every n-th key, so that the rarer, dearer words at the end of a text
    // are shared out too.
    batch->workers = std::vector<Checker>(threads, Checker(speller_, rules_));
    for (unsigned t = 0; t < threads; ++t)
        batch->running.emplace_back([b = batch.get(), t, threads] {
            try {
                for (std::size_t k = t; k < b->keys.size(); k += threads)
                    b->workers[t].answer(b->keys[k].typed, b->keys[k].asked, b->keys[k].suggest);
            } catch (...) {
                const std::lock_guard lock(b->failing);
                b->failed = std::current_exception();
            }
        });
    return batch;
}

void Checker::take(Batch& batch) {
    batch.join();
    if (batch.failed)
        std::rethrow_exception(batch.failed);
    for (Checker& w : batch.workers)
        answers_.merge(w.answers_);
}

void Checker::prepare(const std::vector<text::ScannedWord>& words, bool suggest, unsigned threads) {
    if (const std::shared_ptr<Batch> batch = start(words, suggest, threads))
        take(*batch);
}

void Checker::answerAhead(const std::vector<text::ScannedWord>& words, bool suggest,
                          unsigned threads) {
    takeAhead();
    if (threads > 1)
        ahead_ = start(words, suggest, threads);
}

void Checker::takeAhead() {
    if (const std::shared_ptr<Batch> batch = std::exchange(ahead_, nullptr))
        take(*batch);
}

std::vector<Finding> Checker::check(std::string_view textBytes,
                                    const std::vector<text::ScannedWord>& words, bool suggest,
                                    unsigned threads) {
    if (threads > 1)
        prepare(words, suggest, threads);
    std::vector<Finding> out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const text::ScannedWord& w = words[i];
        const std::string askedWord = asked(w.word, w.sentenceStart);
        const text::LetterCase c = text::letterCase(w.word);
        if (i + 1 < words.size()) {
            const text::ScannedWord& next = words[i + 1];
            if (next.begin == w.end + 1 && textBytes[w.end] == ' ' &&
                text::letterCase(next.word) == text::LetterCase::Lower) {
                const std::string_view after = textBytes.substr(next.end);
                const bool clauseEnds = after.starts_with(",") || after.starts_with(" —") ||
                                        after.starts_with(" -") || after.starts_with(" –");
                const std::string together = joined(askedWord, next.word, clauseEnds);
                if (!together.empty()) {
                    Finding f{w.line, w.column, w.word + " " + next.word, {}};
                    if (suggest)
                        f.suggestions.push_back(inCaseOf(together, c));
                    out.push_back(std::move(f));
                    ++i;
                    continue;
                }
            }
        }
        const Answer& a = answer(w.word, askedWord, suggest);
        if (!a.reported)
            continue;
        Finding f{w.line, w.column, w.word, {}};
        if (suggest)
            for (const std::string& s : a.suggestions)
                f.suggestions.push_back(askedWord == w.word ? s : inCaseOf(s, c));
        out.push_back(std::move(f));
    }
    return out;
}

namespace {

// The spelling a word is checked as, read as a text is (stress marks and soft hyphens left
// out); nothing when it is no word the check looks at (Latin, digits) or not one word.
std::optional<std::string> checkedSpelling(std::string_view typed) {
    const text::Scan scan = text::scanWords(typed);
    if (scan.words.size() != 1 || scan.words.front().begin != 0 ||
        scan.words.front().end != typed.size())
        return std::nullopt;
    return scan.words.front().word;
}

} // namespace

bool Checker::correct(std::string_view typed, bool sentenceStart) {
    const std::optional<std::string> word = checkedSpelling(typed);
    return !word || !answer(*word, asked(*word, sentenceStart), false).reported;
}

std::vector<std::string> Checker::suggestions(std::string_view typed, bool sentenceStart) {
    const std::optional<std::string> spelling = checkedSpelling(typed);
    if (!spelling)
        return {};
    const std::string& word = *spelling;
    const std::string askedWord = asked(word, sentenceStart);
    const Answer& a = answer(word, askedWord, true);
    std::vector<std::string> out;
    for (const std::string& s : a.suggestions)
        out.push_back(askedWord == word ? s : inCaseOf(s, text::letterCase(word)));
    return out;
}

} // namespace check
