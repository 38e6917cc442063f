// SPDX-License-Identifier: GPL-3.0-or-later
// The affix-file reader of the dictionary builder on arbitrary bytes: it reads the file or
// names the line at fault, nothing else.
#include "AffixFile.h"
#include "InputError.h"
#include "InputFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dict::InputFile file(QStringLiteral("fuzz.aff"),
                         QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        const dict::AffixFile affixes = dict::AffixFile::parse(file);
        (void)affixes.ruleCount();
    } catch (const dict::InputError&) {
    }
    return 0;
}
