// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/ChooseVolume.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Where a headword goes in a store and in which order, the same for every source.
namespace placement {

// The index in kVolumeNames of the volume where typing `headword` looks: the volume the rule
// names for its lowercased text, or, where it names none (а, в, по, ...), for the text
// followed by a space, as typing on from it would. std::nullopt when not even that reaches a
// volume (a headword that begins with a digit, say).
std::optional<size_t> volumeOf(const QString& headword);

// The order of the word list: by collation key, then by the exact text.
struct SortKey {
    std::u16string key;
    QString text;
};
SortKey sortKey(const QString& headword);
bool before(const SortKey& a, const SortKey& b);

// Items 0 .. count - 1, each with the headword `headwordOf` gives, by volume: for each volume in
// the order of kVolumeNames, the items it holds in the order of its word list. The items that
// no volume holds go to `unrouted`, in the order of the word list too.
using Volumes = std::array<std::vector<uint32_t>, kVolumeNames.size()>;
Volumes place(uint32_t count, const std::function<QString(uint32_t)>& headwordOf,
              std::vector<uint32_t>& unrouted);

// The name of volume `v` (an index in kVolumeNames), as a table's name.
QString volumeName(size_t v);

} // namespace placement
