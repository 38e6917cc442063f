// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace dict {

// The package's paradigms.array: little-endian 16-bit numbers, the count of paradigms, then
// for each its length 3k and its items: the ending numbers of its k forms (suffixes.json),
// their tag numbers (the gramtab) and their prefix numbers (meta.json's paradigm_prefixes).
// The first form of a paradigm is the lemma.
class ParadigmTable {
public:
    // Throws InputError naming `file` for a table cut short or with bytes after it, a length
    // that is not a positive multiple of 3, or a number past the end of its list.
    static ParadigmTable parse(const QByteArray& bytes, const QString& file, size_t endings,
                               size_t tags, size_t prefixes);

    size_t size() const { return start_.size() - 1; }
    // Number of forms of paradigm p.
    size_t forms(size_t p) const { return (start_[p + 1] - start_[p]) / 3; }
    uint16_t ending(size_t p, size_t form) const { return items_[start_[p] + form]; }
    uint16_t tag(size_t p, size_t form) const { return items_[start_[p] + forms(p) + form]; }
    uint16_t prefix(size_t p, size_t form) const { return items_[start_[p] + 2 * forms(p) + form]; }

    // A table of the paradigms of this one, each made of the forms `forms` gives it, in that
    // order: a paradigm split in two, say.
    ParadigmTable regrouped(const std::vector<std::pair<size_t, std::vector<size_t>>>& forms) const;

private:
    std::vector<uint32_t> start_{0};
    std::vector<uint16_t> items_;
};

} // namespace dict
