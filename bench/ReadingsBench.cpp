// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the resolver names first the reading a reader means: 330 words of running prose (33
// runs of ten, drawn by bench/draw_readings.py from the eight works of
// ../shared/third_party/ruslit-sample), each judged by hand in its sentence and kept with the
// headword meant in bench/data/readings.tsv; and 300 more drawn apart from them
// (draw_readings.py --fresh), judged alike in bench/data/readings-fresh.tsv, on which the
// ranking was never tuned: the figure to trust. A word the dictionary does not know counts as
// a miss. Prints the share of each sample whose first reading is the one meant, against the
// goal of 98%, and the misses.
//
//     bench_readings            the figure
//     bench_readings WORD...    each word's readings with their figures, likeliest first
#include "lexicon/FormIndex.h"
#include "lexicon/HeadwordIndex.h"
#include "lexicon/Resolver.h"

#include <filesystem>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kGoal = 0.98;

void show(const lexicon::Resolver& resolver, const char* word) {
    const lexicon::Resolution r = resolver.resolve(word);
    std::printf("%s\n", word);
    for (const lexicon::FormOf& f : r.readings) {
        std::printf("  %s%s  %.6g (lemma %.2f ipm):", f.headword.c_str(),
                    f.spelt ? " (the text)" : "", f.likelihood, f.lemmaFrequency);
        for (const std::string& l : f.labels)
            std::printf(" [%s]", l.c_str());
        std::printf("\n");
    }
}

// The figure on one judged sample of bench/data/.
void judge(const lexicon::Resolver& resolver, const char* name, const char* what) {
    std::ifstream in(std::string(TARVEL_SOURCE_DIR "/bench/data/") + name);
    if (!in) {
        std::printf("skipped: no bench/data/%s\n", name);
        return;
    }
    std::string line;
    std::size_t words = 0, meant = 0;
    std::vector<std::string> misses;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#')
            continue;
        std::istringstream fields(line);
        std::string work, at, word, headword;
        std::getline(fields, work, '\t');
        std::getline(fields, at, '\t');
        std::getline(fields, word, '\t');
        std::getline(fields, headword, '\t');
        ++words;
        const lexicon::Resolution r = resolver.resolve(word);
        const std::string first = r.readings.empty() ? "(none)" : r.readings.front().headword;
        if (first == headword)
            ++meant;
        else
            misses.push_back(word + " → " + first + " (meant " + headword + "; " + work + " " + at +
                             ")");
    }
    const double share = words ? double(meant) / double(words) : 0;
    std::printf("first reading   %5.1f%%  ratio %.3f (goal at least %.0f%%; %zu of %zu %s)\n",
                100 * share, share > 0 ? kGoal / share : 0.0, 100 * kGoal, meant, words, what);
    for (const std::string& m : misses)
        std::printf("  %s\n", m.c_str());
}

} // namespace

int main(int argc, char** argv) {
    const std::string file = TARVEL_DEFAULT_DICTIONARY;
    if (!std::filesystem::exists(file)) {
        std::printf("skipped: no default dictionary at %s\n", file.c_str());
        return 0;
    }
    const lexicon::HeadwordIndex headwords = lexicon::HeadwordIndex::load(file);
    const lexicon::FormIndex forms = lexicon::FormIndex::load(file);
    const lexicon::Resolver resolver(headwords.table(), forms.table(), true);
    if (argc > 1) {
        for (int i = 1; i < argc; ++i)
            show(resolver, argv[i]);
        return 0;
    }
    judge(resolver, "readings.tsv", "words of running prose judged by hand, tuned on");
    judge(resolver, "readings-fresh.tsv", "words of a fresh sample judged by hand");
    return 0;
}
