// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParadigmTable.h"

#include "InputError.h"

namespace dict {

// The data is a run of 16-bit numbers, low byte first: the count of paradigms, then for each its
// length and that many numbers. A length of 6 means two forms, stored as two endings, two tags,
// two prefixes. The last three parameters are the sizes of the tables these numbers point into.
ParadigmTable ParadigmTable::parse(const QByteArray& bytes, const QString& file, size_t endings,
                                   size_t tags, size_t prefixes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    // An odd last byte is not counted here; the size check at the end reports it.
    const size_t count = size_t(bytes.size()) / 2;
    size_t pos = 0;
    const auto next = [&](const char* what) -> uint16_t {
        if (pos >= count)
            throw InputError(file, 0, QStringLiteral("cut short in %1").arg(QLatin1String(what)));
        const uint16_t v = uint16_t(data[2 * pos] | data[2 * pos + 1] << 8);
        ++pos;
        return v;
    };
    ParadigmTable t;
    const uint16_t paradigms = next("the count of paradigms");
    for (uint16_t p = 0; p < paradigms; ++p) {
        const uint16_t length = next("a paradigm's length");
        // Refusing a length of 0 gives every paradigm a form 0, which the builder takes as the
        // lemma.
        if (length == 0 || length % 3 != 0)
            throw InputError(file, 0,
                             QStringLiteral("paradigm %1 has %2 numbers, not a positive multiple "
                                            "of 3")
                                 .arg(p)
                                 .arg(length));
        const size_t k = length / 3;
        const size_t limits[3] = {endings, tags, prefixes};
        const char* names[3] = {"ending", "tag", "prefix"};
        for (size_t part = 0; part < 3; ++part)
            for (size_t i = 0; i < k; ++i) {
                const uint16_t v = next("a paradigm");
                // Checked while reading, because the builder later indexes its tables with these
                // numbers without a check.
                if (v >= limits[part])
                    throw InputError(file, 0,
                                     QStringLiteral("paradigm %1, form %2: %3 number %4 is past "
                                                    "the end (%5 of them)")
                                         .arg(p)
                                         .arg(i)
                                         .arg(QLatin1String(names[part]))
                                         .arg(v)
                                         .arg(limits[part]));
                t.items_.push_back(v);
            }
        // The end of this paradigm is also the start of the next.
        t.start_.push_back(uint32_t(t.items_.size()));
    }
    if (size_t(bytes.size()) != 2 * pos)
        throw InputError(
            file, 0,
            QStringLiteral("%1 bytes after the last paradigm").arg(size_t(bytes.size()) - 2 * pos));
    return t;
}

// Each item makes one new paradigm from the chosen forms of paradigm p, in the same three runs as
// parse() stores. The order of the list sets the new form numbers, so the lemma must come first.
ParadigmTable
ParadigmTable::regrouped(const std::vector<std::pair<size_t, std::vector<size_t>>>& forms) const {
    ParadigmTable t;
    for (const auto& [p, list] : forms) {
        for (const size_t f : list)
            t.items_.push_back(ending(p, f));
        for (const size_t f : list)
            t.items_.push_back(tag(p, f));
        for (const size_t f : list)
            t.items_.push_back(prefix(p, f));
        t.start_.push_back(uint32_t(t.items_.size()));
    }
    return t;
}

} // namespace dict
