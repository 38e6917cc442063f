// SPDX-License-Identifier: GPL-3.0-or-later
// The words of arbitrary bytes, as `tarvel-query check` and the Enchant module read text from
// outside: never a failure; either the line where UTF-8 fails and no word, or words in the
// order of the text, each within its bytes, with a place that counts from 1, and without the
// characters the check leaves out.
#include "text/WordScanner.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const text::Scan scan = text::scanWords(text);
    if (scan.invalid) {
        if (!scan.words.empty() || scan.invalid->line == 0)
            __builtin_trap();
        return 0;
    }
    std::size_t after = 0;
    for (const text::ScannedWord& w : scan.words) {
        if (w.begin < after || w.end <= w.begin || w.end > size || w.line == 0 || w.column == 0)
            __builtin_trap();
        if (w.word.empty() || w.word.find("\u0301") != std::string::npos ||
            w.word.find("\u00ad") != std::string::npos || w.word.front() == '-' ||
            w.word.back() == '-')
            __builtin_trap();
        after = w.end;
        // The case of a word changes its letters only.
        if (text::characters(text::lower(w.word)) != text::characters(w.word))
            __builtin_trap();
    }
    return 0;
}
