// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WordForms.h"
#include "store/ChooseVolume.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class StoreWriter;

namespace dict {

class AffixFile;
class HunspellDictionary;

struct BuildSummary {
    std::array<int, kVolumeNames.size()> headwords{}; // per volume, in the order of kVolumeNames
    long long forms = 0;              // word forms listed in the entries, headwords not counted
    int crossReferences = 0;          // entries that point to an е/ё twin
    std::vector<QString> unreachable; // headwords no typed text can reach, left out

    int totalHeadwords() const;
};

// Turns the stems of a hunspell dictionary into headwords with entry texts, placed in the
// volumes that the routing rule names for them.
class DictionaryBuilder {
public:
    DictionaryBuilder(const HunspellDictionary& dictionary, const AffixFile& affixes);

    // The entry text of the dictionary's stem number `stem`: the headword; a line with its
    // word forms, the forms of one kind separated by ", " and the kinds by "; "; and, when the
    // dictionary has the same word spelled with ё for е (or the other way round), a line
    // "ср. " with that spelling.
    std::string entryText(size_t stem) const;

    // Writes all volumes, empty ones included, in the order of kVolumeNames, each with its rows
    // in the order the dictionary table shows them, so that opening a volume needs no sort.
    // Calls `volumeWritten` with the index of each volume when it is done.
    BuildSummary write(StoreWriter& writer,
                       const std::function<void(size_t volume)>& volumeWritten = {}) const;

private:
    void appendEntry(size_t stem, std::string& out, long long& forms) const;

    const HunspellDictionary& dictionary_;
    WordForms forms_;
    // (stem, its twin) both ways round, sorted.
    std::vector<std::pair<uint32_t, uint32_t>> twins_;
};

} // namespace dict
