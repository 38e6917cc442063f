// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ChooseVolume.h"

#include <algorithm>

namespace {

using Result = std::optional<std::string_view>;

constexpr unsigned char kPastEnd = '#';
constexpr unsigned char kSpace = 0x20;
constexpr unsigned char kHyphen = 0x2D;

// Small letters of Windows-1251.
// clang-format off
enum : unsigned char {
    A = 0xE0, B = 0xE1, V = 0xE2, G = 0xE3, D = 0xE4, E = 0xE5, ZH = 0xE6, Z = 0xE7,
    I = 0xE8, J = 0xE9, K = 0xEA, L = 0xEB, M = 0xEC, N = 0xED, O = 0xEE, P = 0xEF,
    R = 0xF0, S = 0xF1, T = 0xF2, U = 0xF3, F = 0xF4, H = 0xF5, TS = 0xF6, CH = 0xF7,
    SH = 0xF8, SHCH = 0xF9, HARD = 0xFA, Y = 0xFB, SOFT = 0xFC, EE = 0xFD, YU = 0xFE, YA = 0xFF,
    YO = 0xB8, CAPITAL_YO = 0xA8,
};
// clang-format on

bool upperHalf(unsigned char c) {
    return c >= 0x80;
}

// A position past the end reads as "#", exactly like a "#" that stands there.
unsigned char at(std::string_view s, size_t i) {
    return i < s.size() ? static_cast<unsigned char>(s[i]) : kPastEnd;
}

// Step 3: the letter's volumes and the last byte of each range but the last, which runs to я.
// A space gives the first volume; any other lower-half byte gives no switch.
template <size_t N>
Result split(unsigned char c, const std::array<std::string_view, N>& names,
             const std::array<unsigned char, N - 1>& upTo) {
    if (c == kSpace)
        return names[0];
    if (!upperHalf(c))
        return std::nullopt;
    for (size_t i = 0; i + 1 < N; ++i)
        if (c <= upTo[i])
            return names[i];
    return names[N - 1];
}

// Step 4: з and р look only at whether the second character is а.
Result zOrR(unsigned char c, std::string_view first, std::string_view second) {
    if (c == kSpace || c == A)
        return first;
    if (upperHalf(c))
        return second;
    return std::nullopt;
}

Result po(std::string_view s) {
    unsigned char c = at(s, 2);
    if (c == kHyphen)
        c = at(s, 3);
    if (c == kPastEnd)
        return std::nullopt;
    if (c == kSpace || (upperHalf(c) && c <= D))
        return "p7";
    if (upperHalf(c))
        return c <= L ? "p1" : "p2";
    return "p9";
}

Result pr(std::string_view s) {
    const unsigned char c = at(s, 2);
    if (c == kPastEnd)
        return std::nullopt;
    if (c == kSpace || (upperHalf(c) && c <= I))
        return "p8";
    if (upperHalf(c))
        return "p4";
    return "p9";
}

Result p(std::string_view s) {
    const unsigned char c = at(s, 1);
    if (c == kSpace)
        return "p";
    if (!upperHalf(c))
        return std::nullopt;
    if (c <= D)
        return "p";
    if (c <= Z)
        return "p5";
    if (c <= N)
        return "p6";
    if (c == O)
        return po(s);
    if (c <= R)
        return pr(s);
    return "p9";
}

} // namespace

std::optional<std::string_view> ChooseVolume(std::string_view s) noexcept {
    const unsigned char first = at(s, 0);
    const unsigned char second = at(s, 1);
    switch (first) {
    case E:
    case E - 0x20: return "e";
    case YO:
    case CAPITAL_YO: return "yo";
    case ZH:
    case ZH - 0x20: return "zh";
    case I:
    case I - 0x20: return "i";
    case J:
    case J - 0x20: return "j";
    case L:
    case L - 0x20: return "l";
    case U:
    case U - 0x20: return "u";
    case F:
    case F - 0x20: return "f";
    case H:
    case H - 0x20: return "h";
    case TS:
    case TS - 0x20: return "ts";
    case CH:
    case CH - 0x20: return "ch";
    case SH:
    case SH - 0x20: return "sh";
    case SHCH:
    case SHCH - 0x20: return "shch";
    case Y:
    case Y - 0x20: return "y";
    case EE:
    case EE - 0x20: return "ee";
    case YU:
    case YU - 0x20: return "yu";
    case YA:
    case YA - 0x20: return "ya";

    case A: {
        // The only hyphen step of a two-letter split: "а-ля" is decided by "л".
        const unsigned char c = second == kHyphen ? at(s, 2) : second;
        return split<2>(c, {"a", "a1"}, {M});
    }
    case B: return split<2>(second, {"b", "b1"}, {Z});
    case V: return split<3>(second, {"v", "v1", "v2"}, {I, P});
    case G: return split<2>(second, {"g", "g1"}, {K});
    case D: return split<2>(second, {"d", "d1"}, {K});
    case K: return split<3>(second, {"k", "k1", "k2"}, {K, P});
    case M: return split<2>(second, {"m", "m1"}, {Z});
    case N: return split<3>(second, {"n", "n1", "n2"}, {D, Z});
    case O: return split<3>(second, {"o", "o1", "o2"}, {G, S});
    case S: return split<4>(second, {"s", "s1", "s2", "s3"}, {D, K, P});
    case T: return split<2>(second, {"t", "t1"}, {O});
    case Z: return zOrR(second, "z", "z1");
    case R: return zOrR(second, "r", "r1");
    case P: return p(s);

    default: return std::nullopt;
    }
}

std::optional<std::string_view> HomeVolume(std::string_view lowered) noexcept {
    if (lowered.empty())
        return std::nullopt;
    if (const auto v = ChooseVolume(lowered))
        return v;
    // The rule reads at most four bytes: the word's first three and a space decide.
    char spaced[5] = {};
    const std::size_t n = std::min<std::size_t>(lowered.size(), 3);
    for (std::size_t i = 0; i < n; ++i)
        spaced[i] = lowered[i];
    spaced[n] = ' ';
    if (lowered.size() > 3)
        return std::nullopt; // four bytes or more: the rule had all it reads, and named none
    return ChooseVolume(std::string_view(spaced, n + 1));
}
