// SPDX-License-Identifier: GPL-3.0-or-later
#include "Placement.h"

#include "lookup/Collation.h"
#include "lookup/Cp1251.h"

#include <algorithm>
#include <utility>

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
    if (const auto v = HomeVolume(cp1251::lowercase(cp1251::encode(headword))))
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

Volumes place(uint32_t count, const std::function<QString(uint32_t)>& headwordOf,
              std::vector<QString>& unreachable) {
    std::array<std::vector<std::pair<SortKey, uint32_t>>, kVolumeNames.size()> keyed;
    for (uint32_t i = 0; i < count; ++i) {
        QString headword = headwordOf(i);
        if (const std::optional<size_t> v = volumeOf(headword))
            keyed[*v].emplace_back(sortKey(headword), i);
        else
            unreachable.push_back(std::move(headword));
    }
    Volumes volumes;
    for (size_t v = 0; v < keyed.size(); ++v) {
        std::sort(keyed[v].begin(), keyed[v].end(),
                  [](const auto& a, const auto& b) { return before(a.first, b.first); });
        volumes[v].reserve(keyed[v].size());
        for (const auto& [key, item] : keyed[v])
            volumes[v].push_back(item);
        keyed[v] = {};
    }
    return volumes;
}

QString volumeName(size_t v) {
    return QString::fromLatin1(kVolumeNames[v].data(), qsizetype(kVolumeNames[v].size()));
}

} // namespace placement
