// SPDX-License-Identifier: GPL-3.0-or-later
// The form index of the default dictionary: its size and the time find() takes to give a
// form's readings, against the goals of 25 MB and 5 µs.
#include "lexicon/FormIndex.h"
#include "text/Cp1251Bytes.h"

#include <dawgdic/completer.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// The capital of a small letter of the code page (а–я, ё, a–z); every other byte stays.
unsigned toupperByte(unsigned char b) {
    if ((b >= 0xE0) || (b >= 'a' && b <= 'z'))
        return b - 0x20u;
    return b == 0xB8 ? 0xA8u : b;
}

} // namespace

int main() {
    const std::string file = TARVEL_DEFAULT_DICTIONARY;
    if (!std::filesystem::exists(file)) {
        std::printf("skipped: no default dictionary at %s\n", file.c_str());
        return 0;
    }
    const auto loadStart = std::chrono::steady_clock::now();
    const lexicon::FormIndex index = lexicon::FormIndex::load(file);
    const double loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart)
            .count();

    // Every 50th form of the index, mixed, with some capitalised as a user types them.
    std::vector<std::string> forms;
    dawgdic::Completer completer(index.dawg(), index.guide());
    completer.Start(index.dawg().root());
    for (long i = 0; completer.Next(); ++i)
        if (i % 50 == 0)
            forms.push_back({completer.key(), completer.length()});
    std::mt19937 rng(7);
    std::shuffle(forms.begin(), forms.end(), rng);
    for (size_t i = 0; i < forms.size(); i += 3)
        forms[i][0] = char(toupperByte(static_cast<unsigned char>(forms[i][0])));
    for (std::string& f : forms)
        f = cp1251::toUtf8(f);

    // Processor time as well as wall time: on a shared machine the wall clock counts the
    // others' work too.
    size_t readings = 0;
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    for (int round = 0; round < 5; ++round)
        for (const std::string& f : forms)
            readings += index.find(f).size();
    const double n = 5.0 * double(forms.size());
    const double cpuUs = double(std::clock() - cpuStart) * 1e6 / CLOCKS_PER_SEC / n;
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count() /
        n;
    std::printf("form index size %8.1f MB    ratio %.2f (goal 25 MB; %lld forms)\n",
                double(index.byteSize()) / 1e6, double(index.byteSize()) / 25e6,
                static_cast<long long>(index.formCount()));
    std::printf("find()          %8.2f µs    ratio %.2f (goal 5 µs; processor time, mean of "
                "%zu forms x 5, %zu readings; wall %.2f µs)\n",
                cpuUs, cpuUs / 5.0, forms.size(), readings / 5, us);
    std::printf("load            %8.1f ms\n", loadMs);
    return 0;
}
