// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <string>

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

} // namespace placement
