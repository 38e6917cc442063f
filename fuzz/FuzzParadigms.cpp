// SPDX-License-Identifier: GPL-3.0-or-later
// The paradigms.array reader of the OpenCorpora package, and the form index that the build
// stores, on arbitrary bytes: each reads its input or names the fault, nothing else.
#include "InputError.h"
#include "ParadigmTable.h"
#include "lexicon/FormIndex.h"
#include "store/IndexFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const dict::ParadigmTable t =
            dict::ParadigmTable::parse(bytes, QStringLiteral("paradigms.array"), 40, 40, 3);
        size_t sum = 0;
        for (size_t p = 0; p < t.size(); ++p)
            for (size_t f = 0; f < t.forms(p); ++f)
                sum += t.ending(p, f) + t.tag(p, f) + t.prefix(p, f);
        (void)sum;
    } catch (const dict::InputError&) {
    }
    try {
        const lexicon::FormIndex index = lexicon::FormIndex::fromBlob(
            std::string_view(reinterpret_cast<const char*>(data), size));
        for (const char* form : {"книга", "а", "ёж", "простой"})
            (void)index.find(form);
        for (int value = 0; value < 8; ++value)
            (void)index.readings("\xea\xed\xe8\xe3\xe0", value);
    } catch (const store::FileError&) {
    }
    return 0;
}
