// SPDX-License-Identifier: GPL-3.0-or-later
// What a typed word is, over the default dictionary: the time the resolver takes for a word of
// real text (the 69,307 word forms of the frequency lists, ё written е as in most typed text),
// each word timed on its own (the least of three passes), against the goal of 5 µs at the 99th
// percentile.
#include "FrequencyTable.h"
#include "lexicon/FormIndex.h"
#include "lexicon/HeadwordIndex.h"
#include "lexicon/Resolver.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

int main() {
    const QString file = QStringLiteral(TARVEL_DEFAULT_DICTIONARY);
    if (!QFile::exists(file)) {
        std::printf("skipped: no default dictionary at %s\n", qPrintable(file));
        return 0;
    }
    const lexicon::HeadwordIndex headwords = lexicon::HeadwordIndex::load(file.toStdString());
    const lexicon::FormIndex forms = lexicon::FormIndex::load(file.toStdString());
    const lexicon::Resolver resolver(headwords.table(), forms.table(), true);
    std::vector<std::string> words;
    const dict::FrequencyTable frequency =
        dict::FrequencyTable::read(QStringLiteral(TARVEL_FREQUENCY_DIR));
    for (const dict::FrequencyTable::Form& f : frequency.forms())
        words.push_back(f.form);
    std::mt19937 rng(11);
    std::shuffle(words.begin(), words.end(), rng);

    // Once through, so that the indexes are in memory as in a window that has been typed in.
    std::size_t answered = 0;
    for (const std::string& w : words)
        answered += resolver.resolve(w).via != lexicon::Resolution::Via::Nothing;
    // Each word's least of three passes over all of them: a pass of a busy machine's other
    // processes through one timing does not count as the resolver's.
    std::vector<double> us(words.size(), 1e300);
    for (int pass = 0; pass < 3; ++pass)
        for (std::size_t i = 0; i < words.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            const lexicon::Resolution r = resolver.resolve(words[i]);
            us[i] = std::min(us[i], std::chrono::duration<double, std::micro>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
            if (r.headwords.size() > 1000)
                std::printf("?");
        }
    std::sort(us.begin(), us.end());
    const auto at = [&](double q) { return us[std::size_t(q * double(us.size() - 1))]; };
    std::printf(
        "resolve()       p99 %6.2f µs    ratio %.2f (goal 5 µs; median %.2f µs, max "
        "%.1f µs; %zu words of the frequency list, %zu answered, each the least of 3 passes)\n",
        at(0.99), at(0.99) / 5.0, at(0.5), us.back(), words.size(), answered);
    return 0;
}
