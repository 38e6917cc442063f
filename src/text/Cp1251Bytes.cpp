// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Cp1251Bytes.h"

#include "text/Utf8.h"

#include <array>
#include <cstring>

namespace cp1251 {
namespace {

// 0x80..0xBF; 0xC0..0xFF are А..я in order (U+0410..U+044F).
constexpr std::array<char16_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

struct ReverseTable {
    // Characters of 0x80..0xBF that are not in the runs handled directly, sorted for search.
    std::array<std::pair<char16_t, unsigned char>, 64> entries{};
    constexpr ReverseTable() {
        for (unsigned i = 0; i < 64; ++i)
            entries[i] = {kUpperHalf[i], static_cast<unsigned char>(0x80 + i)};
        // Insertion sort: constexpr and only 64 entries.
        for (unsigned i = 1; i < 64; ++i)
            for (unsigned j = i; j > 0 && entries[j].first < entries[j - 1].first; --j) {
                auto t = entries[j];
                entries[j] = entries[j - 1];
                entries[j - 1] = t;
            }
    }
};
constexpr ReverseTable kReverse;

constexpr char16_t toUnicodeOf(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    return kUpperHalf[byte - 0x80];
}

} // namespace

char16_t toUnicode(unsigned char byte) {
    return toUnicodeOf(byte);
}

unsigned char fromUnicode(char16_t ch) {
    if (ch < 0x80)
        return static_cast<unsigned char>(ch);
    if (ch >= 0x0410 && ch <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (ch - 0x0410));
    const auto& e = kReverse.entries;
    size_t lo = 0, hi = e.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (e[mid].first < ch)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < e.size() && e[lo].first == ch)
        return e[lo].second;
    return '?';
}

unsigned char lowerByte(unsigned char b) {
    if ((b >= 0xC0 && b <= 0xDF) || (b >= 'A' && b <= 'Z'))
        return static_cast<unsigned char>(b + 0x20);
    if (b == 0xA8)
        return 0xB8;
    return b;
}

void lowercaseInPlace(std::string& bytes) {
    for (char& c : bytes)
        c = static_cast<char>(lowerByte(static_cast<unsigned char>(c)));
}

std::string lowercase(std::string_view bytes) {
    std::string out(bytes);
    lowercaseInPlace(out);
    return out;
}

namespace {

// The UTF-8 of each byte's character: its length (1 to 3), then its bytes. Text of the indexes
// is turned into UTF-8 a few times a typed word.
struct Utf8Table {
    std::array<std::array<char, 4>, 256> of{};
    constexpr Utf8Table() {
        for (unsigned b = 0; b < 256; ++b) {
            const char16_t u = toUnicodeOf(static_cast<unsigned char>(b));
            std::array<char, 4>& e = of[b];
            if (u < 0x80) {
                e = {1, static_cast<char>(u), 0, 0};
            } else if (u < 0x800) {
                e = {2, static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F)),
                     0};
            } else {
                e = {3, static_cast<char>(0xE0 | (u >> 12)),
                     static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                     static_cast<char>(0x80 | (u & 0x3F))};
            }
        }
    }
};
constexpr Utf8Table kUtf8;

} // namespace

std::string toUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    appendUtf8(out, bytes);
    return out;
}

void appendUtf8(std::string& utf8, std::string_view bytes) {
    // Written a piece at a time into a buffer on the stack, not a character at a time.
    char buffer[3 * 64 + 1];
    while (!bytes.empty()) {
        const std::string_view piece = bytes.substr(0, 64);
        std::size_t n = 0;
        for (const char b : piece) {
            const std::array<char, 4>& e = kUtf8.of[static_cast<unsigned char>(b)];
            std::memcpy(buffer + n, e.data() + 1, 3);
            n += static_cast<std::size_t>(e[0]);
        }
        utf8.append(buffer, n);
        bytes.remove_prefix(piece.size());
    }
}

bool spellsAs(std::string_view bytes, std::string_view utf8) {
    std::size_t at = 0;
    for (const char b : bytes) {
        const std::array<char, 4>& e = kUtf8.of[static_cast<unsigned char>(b)];
        const auto n = static_cast<std::size_t>(e[0]);
        if (utf8.size() - at < n || utf8.compare(at, n, std::string_view(e.data() + 1, n)) != 0)
            return false;
        at += n;
    }
    return at == utf8.size();
}

std::string lowercaseKey(std::string_view utf8) {
    // A character a byte: a word's key is short enough to need no allocation.
    std::string key;
    const bool written = utf8::eachCharacter(utf8, [&key](char32_t c) {
        const unsigned char b = c <= 0xFFFF ? fromUnicode(static_cast<char16_t>(c)) : '?';
        // '?' stands for every character the code page lacks; the DAWGs cannot hold byte 0.
        if (b == 0 || (b == '?' && c != U'?'))
            return false;
        key.push_back(static_cast<char>(lowerByte(b)));
        return true;
    });
    return written ? key : std::string();
}

std::optional<std::string> fromUtf8(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    const bool written = utf8::eachCharacter(utf8, [&bytes](char32_t c) {
        const unsigned char b = c <= 0xFFFF ? fromUnicode(static_cast<char16_t>(c)) : '?';
        if (b == '?' && c != U'?')
            return false;
        bytes.push_back(static_cast<char>(b));
        return true;
    });
    if (!written)
        return std::nullopt;
    return bytes;
}

} // namespace cp1251
