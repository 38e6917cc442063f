// SPDX-License-Identifier: GPL-3.0-or-later
#include "Placement.h"

#include "lookup/Collation.h"
#include "lookup/Cp1251.h"

#include <algorithm>
#include <utility>

namespace placement {

namespace {

// A name that is not in kVolumeNames gives std::nullopt, so place() treats its headword as
// unrouted.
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
    if (const auto v = HomeVolume(cp1251::lowercase(cp1251::encode(headword))))
        return indexOf(*v);
    return std::nullopt;
}

SortKey sortKey(const QString& headword) {
    return {collation::key(headword), headword};
}

// The exact text decides only between equal keys. Two identical pairs are not before each other
// either way, as std::sort requires of its comparison.
bool before(const SortKey& a, const SortKey& b) {
    if (const int c = a.key.compare(b.key); c != 0)
        return c < 0;
    return collation::compareExact(a.text, b.text) < 0;
}

// Calls `headwordOf` once for each item, in ascending order, and computes each sort key once,
// before sorting, rather than in every comparison.
Volumes place(uint32_t count, const std::function<QString(uint32_t)>& headwordOf,
              std::vector<uint32_t>& unrouted) {
    using Keyed = std::vector<std::pair<SortKey, uint32_t>>;
    std::array<Keyed, kVolumeNames.size()> keyed;
    Keyed nowhere;
    for (uint32_t i = 0; i < count; ++i) {
        const QString headword = headwordOf(i);
        const std::optional<size_t> v = volumeOf(headword);
        (v ? keyed[*v] : nowhere).emplace_back(sortKey(headword), i);
    }
    const auto inOrder = [](Keyed& items, std::vector<uint32_t>& out) {
        std::sort(items.begin(), items.end(),
                  [](const auto& a, const auto& b) { return before(a.first, b.first); });
        // The items are appended: whatever the caller already has in `unrouted` stays in front and
        // takes no part in the sort.
        out.reserve(out.size() + items.size());
        for (const auto& [key, item] : items)
            out.push_back(item);
        // Destroys the sorted keys and headwords before the next volume's turn; only the item
        // numbers are kept.
        items = {};
    };
    Volumes volumes;
    for (size_t v = 0; v < keyed.size(); ++v)
        inOrder(keyed[v], volumes[v]);
    inOrder(nowhere, unrouted);
    return volumes;
}

// `v` is not checked and must be below kVolumeNames.size().
QString volumeName(size_t v) {
    return QString::fromLatin1(kVolumeNames[v].data(), qsizetype(kVolumeNames[v].size()));
}

} // namespace placement
