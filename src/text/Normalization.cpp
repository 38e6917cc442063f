// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Normalization.h"

#include "text/NormalizationTable.h"
#include "text/Utf8.h"

#include <algorithm>
#include <iterator>

namespace normalization {

namespace {

// Hangul syllables are L V or L V T jamo by arithmetic.
constexpr char32_t kSBase = 0xAC00, kLBase = 0x1100, kVBase = 0x1161, kTBase = 0x11A7;
constexpr char32_t kLCount = 19, kVCount = 21, kTCount = 28;
constexpr char32_t kNCount = kVCount * kTCount, kSCount = kLCount * kNCount;

// The first character that has a combining class or a canonical decomposition: everything below
// passes through the tables untouched.
constexpr char32_t kFirstClassed = 0x0300;
constexpr char32_t kFirstDecomposed = 0x00C0;

bool isPlainUnit(char32_t c) {
    return c < 0x0300 || (c >= 0x0400 && c <= 0x045F);
}

unsigned char combiningClass(char32_t c) {
    if (c < kFirstClassed)
        return 0;
    const auto* end = std::end(table::kClasses);
    // The last run that begins at or before c.
    const auto* run =
        std::upper_bound(std::begin(table::kClasses), end, c,
                         [](char32_t v, const table::ClassRun& r) { return v < r.first; });
    if (run == std::begin(table::kClasses))
        return 0;
    --run;
    return c - run->first < run->count ? run->ccc : 0;
}

const table::Decomposition* decomposition(char32_t c) {
    if (c < kFirstDecomposed)
        return nullptr;
    const auto* end = std::end(table::kDecompositions);
    const auto* d =
        std::lower_bound(std::begin(table::kDecompositions), end, c,
                         [](const table::Decomposition& e, char32_t v) { return e.code < v; });
    return d != end && d->code == c ? d : nullptr;
}

void appendDecomposed(char32_t c, std::u32string& out) {
    if (c >= kSBase && c < kSBase + kSCount) {
        const char32_t s = c - kSBase;
        out.push_back(kLBase + s / kNCount);
        out.push_back(kVBase + s % kNCount / kTCount);
        if (s % kTCount != 0)
            out.push_back(kTBase + s % kTCount);
        return;
    }
    const table::Decomposition* d = decomposition(c);
    if (d == nullptr) {
        out.push_back(c);
        return;
    }
    appendDecomposed(d->first, out);
    if (d->second != 0)
        appendDecomposed(d->second, out);
}

// The character that `first` and `second` compose to, or 0.
char32_t composite(char32_t first, char32_t second) {
    if (first >= kLBase && first < kLBase + kLCount && second >= kVBase &&
        second < kVBase + kVCount)
        return kSBase + ((first - kLBase) * kVCount + (second - kVBase)) * kTCount;
    if (first >= kSBase && first < kSBase + kSCount && (first - kSBase) % kTCount == 0 &&
        second > kTBase && second < kTBase + kTCount)
        return first + (second - kTBase);
    const auto* end = std::end(table::kCompositions);
    const auto* i = std::lower_bound(
        std::begin(table::kCompositions), end, 0, [first, second](unsigned short index, int) {
            const table::Decomposition& d = table::kDecompositions[index];
            return d.first < first || (d.first == first && d.second < second);
        });
    if (i == end)
        return 0;
    const table::Decomposition& d = table::kDecompositions[*i];
    return d.first == first && d.second == second ? d.code : 0;
}

bool isHigh(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLow(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The character at `units[i]`, a pair of surrogates read as one; `i` is left on its last unit.
char32_t characterAt(std::u16string_view units, std::size_t& i) {
    const char32_t unit = units[i];
    if (isHigh(unit) && i + 1 < units.size() && isLow(units[i + 1])) {
        ++i;
        return 0x10000 + ((unit - 0xD800) << 10) + (units[i] - 0xDC00);
    }
    return unit;
}

bool isQuickYes(char32_t c) {
    const auto* end = std::end(table::kNotQuick);
    const auto* run = std::upper_bound(std::begin(table::kNotQuick), end, c,
                                       [](char32_t v, const table::Run& r) { return v < r.first; });
    return run == std::begin(table::kNotQuick) || c - (run - 1)->first >= (run - 1)->count;
}

// Qt's quick check of `text` from `from` on: true when it is composed already. Otherwise `from`
// ends on the last starter before the first character the check doubts (one that composition
// changes, one that may join the character before it, a mark out of order), and the work begins
// there, as Qt's does: where it begins shows in what is composed (see compose()).
bool isComposedFrom(std::u16string_view text, std::size_t& from) {
    std::size_t length = text.size();
    while (length > from && isHigh(text[length - 1]))
        --length;
    unsigned char lastClass = 0;
    for (std::size_t i = from; i < length; ++i) {
        const std::size_t at = i;
        const char32_t unit = text[i];
        // ASCII and unpaired high surrogates are stable: nothing joins them.
        if (unit < 0x80 || (isHigh(unit) && !isLow(text[i + 1]))) {
            lastClass = 0;
            from = at;
            continue;
        }
        const char32_t c = characterAt(text, i);
        const unsigned char ccc = combiningClass(c);
        if ((ccc != 0 && ccc < lastClass) || !isQuickYes(c))
            return false;
        lastClass = ccc;
        if (ccc == 0)
            from = at;
    }
    return true;
}

// Appends the canonical decomposition of `units` to `out`, with the marks of each run in order
// of class. A stable insertion sort: the runs are a few marks long, and marks of one class keep
// their order. An unpaired surrogate is read as the code point of its value: it has no class
// and no mapping, so it comes back out as the one code unit it was.
void appendDecomposed(std::u16string_view units, std::u16string& out) {
    std::u32string chars;
    chars.reserve(units.size() + 8);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::size_t start = chars.size();
        appendDecomposed(characterAt(units, i), chars);
        for (std::size_t k = start; k < chars.size(); ++k) {
            const char32_t mark = chars[k];
            const unsigned char ccc = combiningClass(mark);
            if (ccc == 0)
                continue;
            // Marks before it of a higher class move after it; a starter (class 0) ends the run.
            std::size_t j = k;
            for (; j > 0 && combiningClass(chars[j - 1]) > ccc; --j)
                chars[j] = chars[j - 1];
            chars[j] = mark;
        }
    }
    for (const char32_t c : chars)
        utf8::appendUtf16(out, c);
}

// Composes decomposed, ordered text in place from `from` on: each character joins the last
// starter before it when it follows the starter directly or no mark between them has its class
// or a higher one. In code units as Qt does it, for one difference from Unicode's rule that Qt
// has: when a character beyond the BMP has joined its starter, the code unit after it is passed
// over, neither joined nor taken as a starter (half of a pair left over is a starter that joins
// nothing).
void compose(std::u16string& text, std::size_t from) {
    char32_t starterCode = 0;
    bool haveStarter = false;
    std::size_t starter = 0;
    std::size_t afterStarter = 0;
    int lastClass = 255;
    std::size_t pos = from;
    while (pos < text.size()) {
        const std::size_t at = pos;
        const char32_t c = characterAt(text, pos);
        const int ccc = combiningClass(c);
        if (haveStarter && (at == afterStarter || ccc > lastClass)) {
            if (const char32_t joined = composite(starterCode, c)) {
                starterCode = joined;
                // A composition never leaves its plane: the starter keeps its width.
                if (joined < 0x10000) {
                    text[starter] = char16_t(joined);
                } else {
                    text[starter] = char16_t(0xD800 + ((joined - 0x10000) >> 10));
                    text[starter + 1] = char16_t(0xDC00 + ((joined - 0x10000) & 0x3FF));
                }
                text.erase(at, pos + 1 - at);
                // `pos` stays on the joined character's last unit: `at` again for one in the
                // BMP, the unit after `at` for one beyond.
                continue;
            }
        }
        if (ccc == 0) {
            haveStarter = true;
            starter = at;
            starterCode = c;
            afterStarter = pos + 1;
        }
        lastClass = ccc;
        ++pos;
    }
}

} // namespace

bool isComposedQuick(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return isPlainUnit(c); });
}

std::u16string nfc(std::u16string_view text) {
    if (isComposedQuick(text))
        return std::u16string(text);
    // Qt looks only from the unit before the first one beyond ASCII on.
    const auto first = std::find_if(text.begin(), text.end(), [](char16_t c) { return c >= 0x80; });
    std::size_t from = first == text.begin() ? 0 : std::size_t(first - text.begin()) - 1;
    if (isComposedFrom(text, from))
        return std::u16string(text);
    std::u16string out;
    out.reserve(text.size() + 8);
    out.append(text.substr(0, from));
    appendDecomposed(text.substr(from), out);
    compose(out, from);
    return out;
}

std::string nfc(std::string_view validUtf8) {
    std::u16string units;
    bool plain = true;
    if (!utf8::eachCharacter(validUtf8, [&units, &plain](char32_t c) {
            plain = plain && isPlainUnit(c);
            return utf8::appendUtf16(units, c);
        }))
        return std::string(validUtf8);
    if (plain)
        return std::string(validUtf8);
    return utf8::fromUtf16(nfc(units));
}

std::u16string asSpelt(std::u16string_view text) {
    if (isComposedQuick(text))
        return std::u16string(text);
    // Composed first, so that the mark after a decomposed ё ("е" U+0308 U+0301) follows the
    // letter. No Russian vowel composes with the acute, so the mark stays a character of its
    // own there, while a Latin "a" with it becomes "á" and is kept.
    std::u16string out = nfc(text);
    static constexpr std::u16string_view vowels = u"аеёиоуыэюяАЕЁИОУЫЭЮЯ";
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == 0x0301 && kept > 0 && vowels.find(out[kept - 1]) != std::u16string_view::npos)
            continue;
        out[kept++] = out[i];
    }
    out.resize(kept);
    return out;
}

} // namespace normalization
