// SPDX-License-Identifier: GPL-3.0-or-later
// The words.dawg reader of the OpenCorpora package on arbitrary bytes: it walks every key or
// names the fault, within bounds, nothing else.
#include "InputError.h"
#include "WordsDawg.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const dict::WordsDawg words =
            dict::WordsDawg::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                   QStringLiteral("words.dawg"));
        size_t total = 0;
        words.forEach(
            [&](std::string_view form, uint16_t p, uint16_t n) { total += form.size() + p + n; },
            10'000);
        (void)total;
    } catch (const dict::InputError&) {
    }
    return 0;
}
