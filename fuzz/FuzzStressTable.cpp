// SPDX-License-Identifier: GPL-3.0-or-later
// The stress table reader on arbitrary bytes, text or xz: it reads a table or names the fault,
// and a table read answers every question with the form itself or spellings of it, each the
// form with one mark more. The marks' removal for --plain never adds a byte.
#include "FormTags.h"
#include "InputError.h"
#include "StressTable.h"
#include "text/StressMarks.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::string_view text(bytes.constData(), size_t(bytes.size()));
    if (stress_marks::withoutMarks(text).size() > text.size())
        __builtin_trap();
    try {
        const stress::StressTable t =
            stress::StressTable::parse(QStringLiteral("stress.tsv"), bytes);
        for (const char* tag : {"NOUN,inan,masc sing,gent", "NOUN,inan,masc sing,loc2",
                                "INFN,impf,intr", "PRTF,impf,intr,pres,actv masc,sing,nomn", ""})
            for (const char16_t* form : {u"берега", u"Берегу", u"стоящий", u"писать", u"ёж"}) {
                const QString f = QString::fromUtf16(form);
                for (const QString& s :
                     t.spellings(f, stress::FormTags::fromOpenCorpora(QString::fromLatin1(tag)), f))
                    if (s != f &&
                        (s.size() != f.size() + 1 || QString(s).remove(QChar(0x0301)) != f))
                        __builtin_trap();
            }
    } catch (const dict::InputError&) {
    }
    return 0;
}
