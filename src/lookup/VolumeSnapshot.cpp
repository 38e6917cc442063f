// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/VolumeSnapshot.h"

#include "lookup/Collation.h"

#include <algorithm>
#include <numeric>

namespace lookup {
namespace {

struct Keys {
    std::u16string chars;
    std::vector<uint32_t> offsets;
    std::u16string_view at(size_t i) const {
        return {chars.data() + offsets[i], offsets[i + 1] - offsets[i]};
    }
};

Keys makeKeys(const std::vector<Record>& records) {
    Keys k;
    size_t total = 0;
    for (const Record& r : records)
        total += static_cast<size_t>(r.headword.size());
    k.chars.reserve(total);
    k.offsets.reserve(records.size() + 1);
    k.offsets.push_back(0);
    for (const Record& r : records) {
        if (!r.headwordNull)
            collation::appendKey(r.headword, k.chars);
        k.offsets.push_back(static_cast<uint32_t>(k.chars.size()));
    }
    return k;
}

// Strict weak order of the list: nulls first, then key, then exact text.
bool before(const Record& a, std::u16string_view ka, const Record& b, std::u16string_view kb) {
    if (a.headwordNull != b.headwordNull)
        return a.headwordNull;
    if (const int c = ka.compare(kb); c != 0)
        return c < 0;
    return collation::compareExact(a.headword, b.headword) < 0;
}

// What one heap block of a text costs beyond its characters: Qt's header in front of the data
// and the allocator's own bookkeeping and rounding.
constexpr int64_t kBlockOverhead = 48;

int64_t memoryOf(const std::vector<Record>& records) {
    int64_t bytes = int64_t(records.capacity() * sizeof(Record));
    for (const Record& r : records) {
        if (!r.headword.isEmpty())
            bytes += kBlockOverhead + int64_t(r.headword.capacity()) * 2;
        // An entry text that refers to the snapshot's gathered texts holds no block of its own
        // (its capacity is 0).
        if (r.entryText.capacity() > 0)
            bytes += kBlockOverhead + int64_t(r.entryText.capacity());
    }
    return bytes;
}

} // namespace

VolumeSnapshot::VolumeSnapshot(std::vector<Record> records, TextBlocks entryTexts)
    : VolumeSnapshot(std::move(records)) {
    entryTexts_ = std::move(entryTexts);
    for (const std::vector<char>& block : entryTexts_)
        memoryBytes_ += kBlockOverhead + int64_t(block.capacity());
}

VolumeSnapshot::VolumeSnapshot(std::vector<Record> records) : records_(std::move(records)) {
    Keys k = makeKeys(records_);
    const size_t n = records_.size();
    bool sorted = true;
    for (size_t i = 1; i < n && sorted; ++i)
        sorted = !before(records_[i], k.at(i), records_[i - 1], k.at(i - 1));
    // The dictionary files written by this project are already in this order; others (an
    // imported dictionary, say) are sorted once here.
    if (!sorted) {
        std::vector<uint32_t> perm(n);
        std::iota(perm.begin(), perm.end(), 0u);
        std::stable_sort(perm.begin(), perm.end(), [&](uint32_t x, uint32_t y) {
            return before(records_[x], k.at(x), records_[y], k.at(y));
        });
        std::vector<Record> ordered;
        ordered.reserve(n);
        Keys nk;
        nk.chars.reserve(k.chars.size());
        nk.offsets.reserve(n + 1);
        nk.offsets.push_back(0);
        for (uint32_t i : perm) {
            ordered.push_back(std::move(records_[i]));
            nk.chars.append(k.at(i));
            nk.offsets.push_back(static_cast<uint32_t>(nk.chars.size()));
        }
        records_ = std::move(ordered);
        k = std::move(nk);
    }
    keys_ = std::move(k.chars);
    offsets_ = std::move(k.offsets);
    firstNonNull_ = static_cast<int>(std::find_if(records_.begin(), records_.end(),
                                                  [](const Record& r) { return !r.headwordNull; }) -
                                     records_.begin());
    memoryBytes_ = memoryOf(records_) + int64_t(keys_.capacity()) * 2 +
                   int64_t(offsets_.capacity() * sizeof(uint32_t)) + int64_t(sizeof *this);
}

int VolumeSnapshot::find(const QString& text, bool caseInsensitive, bool partial) const {
    // The key goes into a buffer kept between look-ups: a keystroke allocates nothing.
    queryKey_.clear();
    collation::appendKey(text, queryKey_);
    const std::u16string_view w(queryKey_);
    int lo = firstNonNull_;
    int hi = size();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (key(mid) < w)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Rows whose key begins with the wanted key are contiguous from `lo`; a case-sensitive or
    // whole-text look-up only narrows that run.
    for (int row = lo; row < size(); ++row) {
        const std::u16string_view k = key(row);
        if (!k.starts_with(w))
            return -1;
        if (!partial && k.size() != w.size())
            return -1;
        if (caseInsensitive)
            return row;
        const QString& h = records_[static_cast<size_t>(row)].headword;
        if (partial ? h.startsWith(text) : h == text)
            return row;
    }
    return -1;
}

} // namespace lookup
