// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// Real misspellings, one pair "misspelt<TAB>correct" (UTF-8) a line, and the one split of them
// that every reader shares: the slip prices are fitted on one part, and the figures reported on
// the other, so that no reported figure is the one fitted. The split goes by a hash of the
// misspelt word, so that it stays the same however the file is ordered and whoever reads it.
namespace misspelling_set {

struct Pair {
    std::string typed; // UTF-8
    std::string meant;
};

// FNV-1a over the bytes of the misspelt word.
inline std::uint32_t hashOf(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// A spelling offered is the intended word when they differ in case or in ё for е at most: the
// set's intended words come from a list that writes е for ё, and a checker may offer ё. The
// rule the fitting scores by and the benchmark counts by.
inline bool sameWord(const QString& offered, const QString& meant) {
    QString a = offered.toLower(), b = meant.toLower();
    a.replace(u'ё', u'е');
    b.replace(u'ё', u'е');
    return a == b;
}

// One pair in three is held out.
inline bool heldOut(std::string_view typed) {
    return hashOf(typed) % 3 == 0;
}

enum class Part { Fit, HeldOut, All };

// The pairs of `part` in the file's order; none when it cannot be read.
inline std::vector<Pair> read(const std::string& file, Part part) {
    std::vector<Pair> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size())
            continue;
        Pair p{line.substr(0, tab), line.substr(tab + 1)};
        if (const std::size_t more = p.meant.find('\t'); more != std::string::npos)
            p.meant.resize(more);
        if (part == Part::All || heldOut(p.typed) == (part == Part::HeldOut))
            out.push_back(std::move(p));
    }
    return out;
}

} // namespace misspelling_set
