// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/IndexBytes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexicon {

// The headword index of a dictionary file (lexicon/HeadwordIndexFormat.h), read where its bytes
// lie: every headword of every volume, lowercased, in a DAWG whose values name the headwords
// that lowercase alike. Without Qt, so that every surface that asks what a word is shares it.
class HeadwordTable {
public:
    // An index without headwords.
    HeadwordTable();
    // The index in `bytes`; throws stored_blob::Damaged when its layout does not fit. check()
    // reads the rest.
    explicit HeadwordTable(std::shared_ptr<const IndexBytes> bytes);

    void check() const;

    bool empty() const { return keys_ == 0; }
    std::uint32_t size() const { return keys_; }
    std::uint64_t byteSize() const { return bytes_ ? bytes_->size() : 0; }
    const index_layout::Dawg& dawg() const { return dawg_; }
    // Where the DAWG and its guide lie in the bytes, for readers that map them in memory.
    index_layout::Section dawgSection() const { return dawgSection_; }
    index_layout::Section guideSection() const { return guideSection_; }

    std::optional<int> find(std::string_view key) const { return dawg_.find(key); }
    // The headwords, in Windows-1251 and their own spelling, of the key `key` whose value is
    // `value`: the key itself for most, which are spelt so.
    std::vector<std::string> headwords(std::string_view key, int value) const;

private:
    std::shared_ptr<const IndexBytes> bytes_;
    std::uint32_t keys_ = 0;
    index_layout::Dawg dawg_;
    index_layout::Section dawgSection_, guideSection_;
    index_layout::Offsets groupStart_;
    index_layout::Pool words_;
};

} // namespace lexicon
