// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The stress marks of entry texts ("бе́рега": a combining acute accent, U+0301, after the
// stressed vowel), read without Qt so that the query tool's quick look-up and the full tool
// drop them alike.
namespace stress_marks {

// `utf8` without the stress marks: each U+0301 that follows a Russian vowel (а е ё и о у ы э
// ю я, small or capital) goes; every other byte stays, the acute of a Latin letter too.
inline std::string withoutMarks(std::string_view utf8) {
    const auto russianVowel = [](unsigned char lead, unsigned char trail) {
        if (lead == 0xD0)
            // А Е И О У Ы Э Ю Я, а е и о, Ё
            return trail == 0x90 || trail == 0x95 || trail == 0x98 || trail == 0x9E ||
                   trail == 0xA3 || trail == 0xAB || trail == 0xAD || trail == 0xAE ||
                   trail == 0xAF || trail == 0xB0 || trail == 0xB5 || trail == 0xB8 ||
                   trail == 0xBE || trail == 0x81;
        // у ы э ю я ё
        return lead == 0xD1 && (trail == 0x83 || trail == 0x8B || trail == 0x8D || trail == 0x8E ||
                                trail == 0x8F || trail == 0x91);
    };
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (static_cast<unsigned char>(utf8[i]) == 0xCC && i + 1 < utf8.size() &&
            static_cast<unsigned char>(utf8[i + 1]) == 0x81 && out.size() >= 2 &&
            russianVowel(static_cast<unsigned char>(out[out.size() - 2]),
                         static_cast<unsigned char>(out.back()))) {
            ++i;
            continue;
        }
        out += utf8[i];
    }
    return out;
}

} // namespace stress_marks
