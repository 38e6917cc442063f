// SPDX-License-Identifier: GPL-3.0-or-later
// Writes src/text/NormalizationTable.h from the Unicode tables of the Qt it is built with, so
// that text composed without Qt is composed as the window always composed it:
//   g++ -std=c++20 -fPIC scripts/make-normalization-table.cpp
//       $(pkg-config --cflags --libs Qt6Core) -o /tmp/make-normalization-table &&
//   /tmp/make-normalization-table >src/text/NormalizationTable.h && scripts/format.sh
// The tests in tests/text/NormalizationTest.cpp fail when the two drift apart.
#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Hangul syllables decompose and compose by arithmetic, not by table.
constexpr char32_t kHangulFirst = 0xAC00, kHangulLast = 0xD7A3;

struct Decomposition {
    char32_t code, first, second;
};

struct ClassRun {
    char32_t first;
    unsigned count;
    unsigned ccc;
};

QString ofCharacter(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

std::vector<Decomposition> decompositions() {
    std::vector<Decomposition> out;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (QChar::isSurrogate(c) || (c >= kHangulFirst && c <= kHangulLast))
            continue;
        if (QChar::decompositionTag(c) != QChar::Canonical)
            continue;
        const QList<uint> parts = QChar::decomposition(c).toUcs4();
        // A canonical mapping is one character or two; the second level comes from the first
        // character's own entry.
        if (parts.empty() || parts.size() > 2) {
            std::fprintf(stderr, "U+%04X: canonical decomposition of %lld characters\n",
                         unsigned(c), static_cast<long long>(parts.size()));
            std::exit(1);
        }
        out.push_back({c, parts[0], parts.size() == 2 ? parts[1] : 0});
    }
    return out;
}

std::vector<ClassRun> classRuns() {
    std::vector<ClassRun> out;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const unsigned ccc = QChar::combiningClass(c);
        if (ccc == 0)
            continue;
        if (!out.empty() && out.back().ccc == ccc && out.back().first + out.back().count == c)
            ++out.back().count;
        else
            out.push_back({c, 1, ccc});
    }
    return out;
}

// The characters that composition forms: those whose mapping is a pair and which Qt's own
// composition gives back from their full decomposition (not the exclusions, the singletons or
// the pairs that begin with a mark).
std::vector<unsigned> compositions(const std::vector<Decomposition>& table) {
    std::vector<unsigned> out;
    for (unsigned i = 0; i < table.size(); ++i) {
        const Decomposition& d = table[i];
        if (d.second == 0)
            continue;
        const QString c = ofCharacter(d.code);
        if (c.normalized(QString::NormalizationForm_D).normalized(QString::NormalizationForm_C) !=
            c)
            continue;
        // The composition writes the new character over its starter.
        if ((d.code > 0xFFFF) != (d.first > 0xFFFF) || (d.code > 0xFFFF) != (d.second > 0xFFFF)) {
            std::fprintf(stderr, "U+%04X composes across planes\n", unsigned(d.code));
            std::exit(1);
        }
        out.push_back(i);
    }
    std::sort(out.begin(), out.end(), [&table](unsigned a, unsigned b) {
        return std::pair(table[a].first, table[a].second) <
               std::pair(table[b].first, table[b].second);
    });
    return out;
}

// The characters of which Qt's quick check cannot say that a text holding them is composed: those
// that never stand in composed text (composed, they change) and those that may join the
// character before them (the second of a composition's pair, Hangul vowels and final
// consonants), in runs of consecutive characters.
std::vector<ClassRun> notQuick(const std::vector<Decomposition>& table,
                               const std::vector<unsigned>& composed) {
    std::vector<char32_t> chars;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        if (!QChar::isSurrogate(c) &&
            ofCharacter(c).normalized(QString::NormalizationForm_C) != ofCharacter(c))
            chars.push_back(c);
    for (const unsigned i : composed)
        chars.push_back(table[i].second);
    for (char32_t c = 0x1161; c <= 0x1175; ++c)
        chars.push_back(c);
    for (char32_t c = 0x11A8; c <= 0x11C2; ++c)
        chars.push_back(c);
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    std::vector<ClassRun> out;
    for (const char32_t c : chars) {
        if (!out.empty() && out.back().first + out.back().count == c)
            ++out.back().count;
        else
            out.push_back({c, 1, 0});
    }
    return out;
}

} // namespace

int main() {
    const std::vector<Decomposition> table = decompositions();
    const std::vector<ClassRun> runs = classRuns();
    const std::vector<unsigned> composed = compositions(table);
    const std::vector<ClassRun> maybe = notQuick(table, composed);
    if (table.size() > 0xFFFF) {
        std::fprintf(stderr, "too many decompositions for 16-bit indexes\n");
        return 1;
    }

    std::printf("// SPDX-License-Identifier: GPL-3.0-or-later\n");
    std::printf("// Generated from Qt %s's Unicode tables by scripts/make-normalization-table.cpp; "
                "do not edit.\n",
                qVersion());
    std::printf("#pragma once\n\nnamespace normalization::table {\n\n");

    std::printf("struct ClassRun {\n    char32_t first;\n    unsigned short count;\n"
                "    unsigned char ccc;\n};\n\n");
    std::printf("// The canonical combining class of every character whose class is not 0, in "
                "runs of\n// consecutive characters of one class, in order.\n");
    std::printf("inline constexpr ClassRun kClasses[] = {\n");
    for (const ClassRun& r : runs)
        std::printf("    {0x%04X, %u, %u},\n", unsigned(r.first), r.count, r.ccc);
    std::printf("};\n\n");

    std::printf("struct Decomposition {\n    char32_t code, first, second;\n};\n\n");
    std::printf("// The canonical mapping of every character that has one, one level deep (second "
                "is 0 for\n// a mapping to one character), in order of code; Hangul syllables are "
                "not here.\n");
    std::printf("inline constexpr Decomposition kDecompositions[] = {\n");
    for (const Decomposition& d : table)
        std::printf("    {0x%04X, 0x%04X, 0x%04X},\n", unsigned(d.code), unsigned(d.first),
                    unsigned(d.second));
    std::printf("};\n\n");

    std::printf("// The entries of kDecompositions that composition forms from their pair, in "
                "order of\n// (first, second).\n");
    std::printf("inline constexpr unsigned short kCompositions[] = {\n");
    for (const unsigned i : composed)
        std::printf("    %u,\n", i);
    std::printf("};\n\n");

    std::printf("struct Run {\n    char32_t first;\n    unsigned short count;\n};\n\n");
    std::printf("// The characters that a quick check of composed text stops at: those that "
                "composition\n// changes and those that may join the character before them, "
                "in runs, in order.\n");
    std::printf("inline constexpr Run kNotQuick[] = {\n");
    for (const ClassRun& r : maybe)
        std::printf("    {0x%04X, %u},\n", unsigned(r.first), r.count);
    std::printf("};\n\n} // namespace normalization::table\n");
}
