// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lookup/Record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lookup {

// The records of one open volume in headword order, with the prepared keys that the look-up
// searches. Null headwords come first, then the rest by their collation key, then by their
// exact text.
class VolumeSnapshot {
public:
    explicit VolumeSnapshot(std::vector<Record> records);
    // Records whose entry texts refer to `entryTexts` (SqliteStore::readVolume), which the
    // snapshot keeps for as long as it lives.
    VolumeSnapshot(std::vector<Record> records, TextBlocks entryTexts);

    int size() const { return static_cast<int>(records_.size()); }
    // About how many bytes of memory the snapshot holds: its records, their texts with the
    // allocator's share, and the keys.
    int64_t memoryBytes() const { return memoryBytes_; }
    const Record& record(int row) const { return records_[static_cast<size_t>(row)]; }

    // The key of a row; empty for a null headword.
    std::u16string_view key(int row) const {
        const auto r = static_cast<size_t>(row);
        return {keys_.data() + offsets_[r], offsets_[r + 1] - offsets_[r]};
    }

    // The first row whose headword begins with `text` (or, without `partial`, equals it),
    // compared without regard to case when `caseInsensitive`; -1 when there is none.
    // O(log n) in the volume's size.
    int find(const QString& text, bool caseInsensitive, bool partial) const;

private:
    TextBlocks entryTexts_;
    std::vector<Record> records_;
    std::u16string keys_;
    std::vector<uint32_t> offsets_; // size()+1 entries into keys_
    int firstNonNull_ = 0;
    int64_t memoryBytes_ = 0;
    mutable std::u16string queryKey_;
};

} // namespace lookup
