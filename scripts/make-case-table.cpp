// SPDX-License-Identifier: GPL-3.0-or-later
// Writes src/text/CaseTable.h from the Unicode tables of the Qt it is built with, so that the
// look-up key folds every UTF-16 code unit as the window always has, without Qt:
//   g++ -std=c++20 -fPIC scripts/make-case-table.cpp $(pkg-config --cflags --libs Qt6Core) \
//       -o /tmp/make-case-table && /tmp/make-case-table >src/text/CaseTable.h
// The test CaseTable.AgreesWithQtForEveryCodeUnit fails when the two drift apart.
#include <QChar>
#include <cstdio>
#include <vector>
struct Run {
    unsigned first, last, step;
    int delta;
};
template <class F> std::vector<Run> runs(F map) {
    std::vector<Run> out;
    for (unsigned c = 0; c < 0x10000; ++c) {
        if (QChar::isSurrogate(char16_t(c)))
            continue;
        const unsigned m = map(c);
        if (m == c)
            continue;
        const int d = int(m) - int(c);
        if (!out.empty()) {
            Run& r = out.back();
            if (r.delta == d && r.first == r.last && (c - r.last == 1 || c - r.last == 2)) {
                r.step = c - r.last;
                r.last = c;
                continue;
            }
            if (r.delta == d && r.first != r.last && c - r.last == r.step) {
                r.last = c;
                continue;
            }
        }
        out.push_back({c, c, 1, d});
    }
    return out;
}
void print(const char* name, const std::vector<Run>& rs) {
    std::printf("inline constexpr Run %s[] = {\n", name);
    for (auto& r : rs)
        std::printf("    {0x%04X, 0x%04X, %u, %d},\n", r.first, r.last, r.step, r.delta);
    std::printf("};\n");
}
int main() {
    std::printf("// SPDX-License-Identifier: GPL-3.0-or-later\n");
    std::printf("// Generated from the Unicode tables of Qt %s by scripts/make-case-table.cpp; do "
                "not edit.\n",
                qVersion());
    std::printf("// Each run maps the code units first, first + step, ... last to themselves plus "
                "delta.\n");
    std::printf("#pragma once\n\nnamespace collation::case_table {\n\n");
    std::printf("struct Run {\n    unsigned short first, last;\n    unsigned char step;\n    int "
                "delta;\n};\n\n");
    std::printf("// The simple case fold of every UTF-16 code unit that has one.\n");
    print("kFold",
          runs([](unsigned c) { return unsigned(char16_t(QChar::toCaseFolded(char32_t(c)))); }));
    std::printf(
        "\n// The small letter of every UTF-16 code unit that has one other than itself.\n");
    print("kLower",
          runs([](unsigned c) { return unsigned(char16_t(QChar::toLower(char32_t(c)))); }));
    std::printf("\n} // namespace collation::case_table\n");
}
