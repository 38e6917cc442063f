// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/LegacySpeller.h"

#include "lexicon/FuzzyWalk.h"
#include "lexicon/Suggester.h"
#include "store/IndexFile.h"
#include "store/Locator.h"
#include "text/Cp1251Bytes.h"
#include "text/Messages.h"
#include "text/Normalization.h"
#include "text/Utf8.h"
#include "text/WordScanner.h"

#include <algorithm>
#include <stdexcept>

namespace check {
namespace {

// The labels of a reading whose spelling is not the standard one.
constexpr std::string_view kNonStandardLabels[] = {"искаж.", "ошибочн.", "неправ."};

bool labelledNonStandard(const lexicon::FormOf& f) {
    return std::any_of(f.labels.begin(), f.labels.end(), [](const std::string& l) {
        return std::any_of(std::begin(kNonStandardLabels), std::end(kNonStandardLabels),
                           [&](std::string_view n) { return l.find(n) != std::string::npos; });
    });
}

// A word whose first letter is small, as a common word's (not a name's) is.
bool smallFirst(std::string_view utf8) {
    const std::string lowered = text::lower(utf8);
    return !utf8.empty() && lowered.size() == utf8.size() &&
           lowered.compare(0, 2, utf8.substr(0, std::min<std::size_t>(2, utf8.size()))) == 0;
}

// The dearest slips (tenths of a nat) the first suggestion may be from the word: thirteen
// nats, two dear slips or more. Chosen on the training sentences corrected to their first
// suggestions and the training misspellings (bench/check_figures.py's pipeline): no limit F1
// 0.707 and first right 0.876; 150: 0.714, 0.875; 130: 0.718, 0.872; 120: 0.721, 0.870;
// 110: 0.722, 0.863: to 130 a point of F1 costs at most a point of the first suggestion, below
// 120 several.
constexpr int kFarthestFirst = 130;

} // namespace

struct LegacySpeller::Words {
    lexicon::Suggester suggester;
    std::string damage;
};

LegacySpeller::LegacySpeller(std::unique_ptr<Words> words) : words_(std::move(words)) {}
LegacySpeller::~LegacySpeller() = default;

std::unique_ptr<LegacySpeller> LegacySpeller::open(const std::string& file) {
    const std::optional<std::string> path =
        file.empty() ? store::defaultDictionaryFile(store::Surroundings::current())
                     : std::optional<std::string>(file);
    if (!path)
        throw std::runtime_error(messages::translate("tarvel-query", "no dictionary is installed"));
    try {
        std::optional<store::FileError> damaged;
        auto words =
            std::make_unique<Words>(Words{lexicon::Suggester::load(*path, {}, &damaged), {}});
        if (damaged)
            words->damage =
                messages::arg(messages::translate("lookup", "The dictionary \"%1\" is damaged: %2"),
                              {messages::quotedPath(damaged->file()), damaged->reason()});
        if (words->suggester.forms().empty() && !words->suggester.formsLost())
            throw std::runtime_error(messages::arg(
                messages::translate("tarvel-query", "%1 has no index of word forms"), {*path}));
        return std::unique_ptr<LegacySpeller>(new LegacySpeller(std::move(words)));
    } catch (const store::FileError& e) {
        throw std::runtime_error(e.what());
    }
}

bool LegacySpeller::knows(std::string_view word) const {
    const lexicon::Resolution what = words_->suggester.resolver().resolve(word);
    using Via = lexicon::Resolution::Via;
    if (what.via != Via::Headword && what.via != Via::Form)
        return false;
    if (!smallFirst(word))
        return true;
    // In small letters a name is misspelt (москва), unless a common word is spelt so too.
    if (std::any_of(what.headwords.begin(), what.headwords.end(),
                    [](const std::string& h) { return smallFirst(h); }))
        return true;
    return std::any_of(what.forms.begin(), what.forms.end(),
                       [](const lexicon::FormOf& f) { return smallFirst(f.headword); });
}

std::vector<std::string> LegacySpeller::suggest(std::string_view word, std::size_t max) const {
    // The suggester is asked of text as the search box spells it.
    const std::string text =
        utf8::fromUtf16(normalization::asSpelt(utf8::toUtf16(word).value_or(std::u16string())));
    const lexicon::Suggester::Answer answer = words_->suggester.suggest(text);
    std::vector<std::string> out;
    for (const lexicon::Suggestion& s : answer.lines) {
        if (out.size() >= max)
            break;
        // A line that names the word itself as a form of its headword offers nothing new.
        if (s.kind == lexicon::Suggestion::Kind::Form)
            continue;
        // A word whose likeliest reading is that far from it is seldom any of them: a word
        // the dictionary lacks is better left without a guess.
        if (out.empty() && s.cost > kFarthestFirst)
            break;
        std::string spelling = s.word;
        if (spelling == word || std::find(out.begin(), out.end(), spelling) != out.end())
            continue;
        out.push_back(std::move(spelling));
    }
    return out;
}

bool LegacySpeller::nonStandard(std::string_view word) const {
    const std::string key = cp1251::lowercaseKey(word);
    if (key.empty())
        return false;
    lexicon::SearchBudget budget;
    const std::vector<lexicon::FormOf> readings = words_->suggester.resolver().formsOf(key, budget);
    return !readings.empty() && std::all_of(readings.begin(), readings.end(), labelledNonStandard);
}

double LegacySpeller::frequency(std::string_view word) const {
    const std::string key = cp1251::lowercaseKey(word);
    if (key.empty())
        return 0;
    // As the suggestions rank words: a form the lists give no figure for gets a share of how
    // common its lemmas are, one the tagged corpus holds at least the corpus's floor.
    const lexicon::Ranking& ranking = words_->suggester.ranking();
    const lexicon::FormTable& table = words_->suggester.forms().table();
    double ipm = table.formFrequency(key);
    if (ipm <= 0) {
        lexicon::SearchBudget budget;
        for (const lexicon::FormOf& f : words_->suggester.resolver().formsOf(key, budget))
            ipm += f.lemmaFrequency * ranking.unlistedShare;
    }
    if (table.corpusNode(key))
        ipm = std::max(ipm, ranking.corpusIpm);
    return ipm;
}

std::vector<NearWord> LegacySpeller::nearWords(std::string_view word, int maxCost) const {
    const std::string key = cp1251::lowercaseKey(word);
    if (key.empty())
        return {};
    const lexicon::FormIndex& forms = words_->suggester.forms();
    std::vector<NearWord> out;
    for (const lexicon::FuzzyMatch& m : lexicon::fuzzyWalk(forms.storedDawg(), key, 20, maxCost,
                                                           nullptr, lexicon::SlipModel::fitted()))
        if (m.cost > 0)
            out.push_back({cp1251::toUtf8(m.key), m.cost});
    return out;
}

bool LegacySpeller::formsLost() const {
    return words_->suggester.formsLost();
}

std::string LegacySpeller::damage() const {
    return words_->damage;
}

std::unique_ptr<Speller> openDefaultSpeller() {
    return LegacySpeller::open();
}

bool defaultSpellerInstalled() {
    return store::defaultDictionaryFile(store::Surroundings::current()).has_value();
}

} // namespace check
