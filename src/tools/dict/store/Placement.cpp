// SPDX-License-Identifier: GPL-3.0-or-later
#include "Placement.h"

#include "lookup/ChooseVolume.h"
#include "lookup/Collation.h"
#include "lookup/Cp1251.h"

namespace placement {

namespace {

std::optional<size_t> indexOf(std::string_view volume) {
    for (size_t i = 0; i < kVolumeNames.size(); ++i)
        if (kVolumeNames[i] == volume)
            return i;
    return std::nullopt;
}

} // namespace

std::optional<size_t> volumeOf(const QString& headword) {
    if (headword.isEmpty())
        return std::nullopt;
    std::string lowered = cp1251::lowercase(cp1251::encode(headword));
    if (const auto v = ChooseVolume(lowered))
        return indexOf(*v);
    lowered.push_back(' ');
    if (const auto v = ChooseVolume(lowered))
        return indexOf(*v);
    return std::nullopt;
}

SortKey sortKey(const QString& headword) {
    return {collation::key(headword), headword};
}

bool before(const SortKey& a, const SortKey& b) {
    if (const int c = a.key.compare(b.key); c != 0)
        return c < 0;
    return collation::compareExact(a.text, b.text) < 0;
}

} // namespace placement
