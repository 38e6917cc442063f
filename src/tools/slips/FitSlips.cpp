// SPDX-License-Identifier: GPL-3.0-or-later
// tarvel-fit-slips: fits the prices of the slip model (lexicon/SlipModel.h) and the weights of
// the ranking (lexicon::Ranking) on real misspellings, and writes them as lexicon/SlipWeights.h.
// Run by a developer, never by the build:
//
//   build/bin/tarvel-fit-slips ../shared/testdata/misspellings/spellrueval-train.tsv
//       build/share/tarvel/spelling.sqlite src/lexicon/SlipWeights.h
//
// (one command; it takes a minute or two).
//
// Only the fitting part of the set is read (tools/slips/MisspellingSet.h); the held-out part is
// what the benchmark reports. The prices: each pair is aligned with the present prices, the
// slips of the alignment counted against the chances each intended word gives them, and the
// price of a kind set to -log of that share; a few rounds, since a new price may align a pair
// otherwise. The ranking's weights: the few values of each tried on the suggestions for the
// same pairs, the best share first and within five kept.
#include "MisspellingSet.h"
#include "text/Cp1251Bytes.h"
#include "lexicon/SlipModel.h"
#include "lexicon/Suggester.h"
#include "model/Suggestions.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using lexicon::Slip;
using lexicon::SlipModel;

// The prices the first round aligns with, set by hand.
SlipModel::Costs startingCosts() {
    SlipModel::Costs c;
    c.fill(60);
    c[std::size_t(Slip::YoAsE)] = 5;
    c[std::size_t(Slip::Letter)] = 80;
    c[std::size_t(Slip::AddedLetter)] = 85;
    for (const Slip s : {Slip::SignAfterHushing, Slip::TsyaForTsya, Slip::TsyaForTsa, Slip::Shch,
                         Slip::Tch, Slip::Silent, Slip::YAfterHushing, Slip::OAfterHushing})
        c[std::size_t(s)] = 25;
    return c;
}

// The set writes е for ё and the dictionary ё: leaving out its dots is not fitted but kept
// nearly free, as a reader typing е means either.
constexpr int kYoPrice = 5;
// How many slips of a kind are assumed before any is counted, and against how many chances:
// a kind the pairs never show still gets a finite price.
constexpr double kPriorCount = 0.5;
constexpr double kPriorChances = 1.0;
constexpr int kRounds = 4;

SlipModel::Costs fitCosts(const std::vector<misspelling_set::Pair>& pairs) {
    SlipModel::Costs costs = startingCosts();
    for (int round = 0; round < kRounds; ++round) {
        const SlipModel model(costs);
        std::array<double, lexicon::kSlipKinds> counts{}, chances{};
        for (const misspelling_set::Pair& p : pairs) {
            const std::string typed = cp1251::lowercaseKey(p.typed);
            const std::string meant = cp1251::lowercaseKey(p.meant);
            if (typed.empty() || meant.empty())
                continue;
            model.addChances(meant, chances);
            const std::vector<std::string> once = SlipModel::withoutRepeat(typed);
            if (std::find(once.begin(), once.end(), meant) != once.end()) {
                counts[std::size_t(Slip::RepeatedPart)] += 1;
                continue;
            }
            for (const Slip s : model.align(typed, meant).slips)
                counts[std::size_t(s)] += 1;
        }
        for (std::size_t k = 0; k < lexicon::kSlipKinds; ++k) {
            const double share = (counts[k] + kPriorCount) / (chances[k] + kPriorChances);
            costs[k] = int(std::lround(-std::log(share) * lexicon::kUnitsPerNat));
        }
        costs[std::size_t(Slip::YoAsE)] = kYoPrice;
    }
    return costs;
}

struct Score {
    int first = 0;
    int five = 0;
    bool operator<(const Score& o) const {
        return 2 * first + five != 2 * o.first + o.five ? 2 * first + five < 2 * o.first + o.five
                                                        : first < o.first;
    }
};

Score score(const lexicon::Suggester& suggester, const std::vector<misspelling_set::Pair>& pairs) {
    Score s;
    for (const misspelling_set::Pair& p : pairs) {
        const QString meant = QString::fromStdString(p.meant);
        const auto lines = model::suggest(suggester, QString::fromStdString(p.typed)).lines;
        for (std::size_t i = 0; i < lines.size() && i < 5; ++i)
            if (misspelling_set::sameWord(lines[i].word, meant) ||
                misspelling_set::sameWord(lines[i].headword, meant)) {
                s.first += i == 0;
                ++s.five;
                break;
            }
    }
    return s;
}

void write(const std::string& file, const SlipModel::Costs& costs, const std::array<int, 3>& reach,
           const lexicon::Ranking& r, std::size_t pairs) {
    std::ofstream out(file);
    out << "// SPDX-License-Identifier: GPL-3.0-or-later\n"
           "// Written by tarvel-fit-slips (src/tools/slips/FitSlips.cpp) from "
        << pairs
        << " real misspellings;\n"
           "// run it again rather than edit this file.\n"
           "#pragma once\n\n"
           "#include \"lexicon/SlipModel.h\"\n\n"
           "#include <utility>\n\n"
           "namespace lexicon::slip_weights {\n\n"
           "// The price of each kind of slip, in tenths of a nat.\n"
           "inline constexpr std::pair<Slip, int> kCosts[] = {\n";
    for (std::size_t k = 0; k < lexicon::kSlipKinds; ++k)
        out << "    {Slip::" << lexicon::slipName(Slip(k)) << ", " << costs[k] << "},\n";
    char line[200];
    out << "};\n\n// How far the walks for near words reach, for a text of up to 4 letters, of 5 "
           "to 8 and "
           "longer.\ninline constexpr int kReach[] = {"
        << reach[0] << ", " << reach[1] << ", " << reach[2] << "};\n";
    out << "\n// The weights of the ranking (lexicon::Ranking).\n";
    std::snprintf(line, sizeof line, "inline constexpr double kPriorWeight = %.2f;\n",
                  r.priorWeight);
    out << line;
    std::snprintf(line, sizeof line, "inline constexpr double kUnlistedShare = %.3f;\n",
                  r.unlistedShare);
    out << line;
    std::snprintf(line, sizeof line, "inline constexpr double kRareIpm = %.3f;\n", r.rareIpm);
    out << line;
    std::snprintf(line, sizeof line, "inline constexpr double kCorpusIpm = %.3f;\n", r.corpusIpm);
    out << line;
    out << "inline constexpr int kNamePenalty = " << r.namePenalty << ";\n"
        << "inline constexpr int kFormMargin = " << r.formMargin << ";\n\n"
        << "} // namespace lexicon::slip_weights\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tarvel-fit-slips MISSPELLINGS.tsv DICTIONARY OUT.h\n");
        return 2;
    }
    const std::vector<misspelling_set::Pair> pairs =
        misspelling_set::read(argv[1], misspelling_set::Part::Fit);
    if (pairs.empty()) {
        std::fprintf(stderr, "tarvel-fit-slips: no pairs in %s\n", argv[1]);
        return 1;
    }
    const SlipModel::Costs costs = fitCosts(pairs);
    SlipModel model(costs);
    for (std::size_t k = 0; k < lexicon::kSlipKinds; ++k)
        std::printf("%-18s %d\n", std::string(lexicon::slipName(Slip(k))).c_str(), costs[k]);
    // How far the intended words lie, by the length of the typed text: what the walks' reach
    // must cover.
    std::array<int, 3> reach{};
    {
        std::vector<int> byLength[3];
        for (const misspelling_set::Pair& p : pairs) {
            const std::string typed = cp1251::lowercaseKey(p.typed);
            const std::string meant = cp1251::lowercaseKey(p.meant);
            if (typed.empty() || meant.empty())
                continue;
            byLength[typed.size() <= 4   ? 0
                     : typed.size() <= 8 ? 1
                                         : 2]
                .push_back(model.align(typed, meant).cost);
        }
        const char* names[] = {"up to 4 letters", "5 to 8 letters", "9 and more"};
        for (int g = 0; g < 3; ++g) {
            std::vector<int>& v = byLength[g];
            std::sort(v.begin(), v.end());
            if (v.empty())
                continue;
            // The walks reach as far as 98 in a hundred of the intended words lie, and at least
            // one slip of any kind; past that the search costs more than the few words it finds.
            reach[std::size_t(g)] = std::max(
                model.dearest(), v[std::min(v.size() - 1, std::size_t(0.98 * double(v.size())))]);
            const auto at = [&](double q) {
                return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
            };
            std::printf("price of the intended word, %s (%zu): median %d, 90%% %d, 95%% %d, "
                        "98%% %d, max %d; the dearest slip %d\n",
                        names[g], v.size(), at(0.5), at(0.9), at(0.95), at(0.98), v.back(),
                        model.dearest());
        }
    }
    model.setReach(reach);
    if (std::getenv("TARVEL_FIT_COSTS_ONLY")) {
        write(argv[3], costs, reach, lexicon::Ranking(), pairs.size());
        return 0;
    }

    lexicon::Suggester suggester = model::loadSuggester(QString::fromUtf8(argv[2]));
    // The weights the sweeps begin from, whatever lexicon/SlipWeights.h holds now.
    lexicon::Ranking best;
    best.priorWeight = 1.0;
    best.unlistedShare = 0.05;
    best.rareIpm = 0.01;
    best.corpusIpm = 0.3;
    best.namePenalty = 40;
    best.formMargin = 0;
    best.slips = &model;
    suggester.setRanking(best);
    Score bestScore = score(suggester, pairs);
    // One weight at a time, twice over: each is tried at a few values with the others kept.
    for (int sweep = 0; sweep < 2; ++sweep) {
        const auto tryValues = [&](auto member, const auto& values) {
            for (const auto v : values) {
                lexicon::Ranking r = best;
                r.*member = v;
                suggester.setRanking(r);
                const Score s = score(suggester, pairs);
                if (bestScore < s) {
                    bestScore = s;
                    best = r;
                }
            }
        };
        tryValues(&lexicon::Ranking::priorWeight, std::array{0.3, 0.5, 0.7, 0.85, 1.0, 1.2, 1.5});
        // Names rank below common words unless typed with a capital: never without a price.
        tryValues(&lexicon::Ranking::namePenalty, std::array{10, 20, 40, 70, 100});
        tryValues(&lexicon::Ranking::unlistedShare, std::array{0.01, 0.03, 0.1, 0.3});
        tryValues(&lexicon::Ranking::corpusIpm, std::array{0.01, 0.1, 0.3, 1.0});
        tryValues(&lexicon::Ranking::formMargin, std::array{-1, 0, 10, 25, 50});
        std::printf("sweep %d: first %d, within five %d of %zu\n", sweep + 1, bestScore.first,
                    bestScore.five, pairs.size());
    }
    std::printf("priorWeight %.2f, namePenalty %d, unlistedShare %.3f, corpusIpm %.3f, "
                "formMargin %d\n",
                best.priorWeight, best.namePenalty, best.unlistedShare, best.corpusIpm,
                best.formMargin);
    write(argv[3], costs, reach, best, pairs.size());
    return 0;
}
