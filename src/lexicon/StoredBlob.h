// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/IndexBytes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dawgdic {
class DawgBuilder;
class Dictionary;
class Guide;
} // namespace dawgdic

// The stored indexes (the form index, the headword index) as dawgdic reads them in memory, for
// the walks of the suggestions, and their writing; store/IndexBytes.h reads them where they
// lie.
namespace lexicon::stored_blob {

// Points `dawg` and `guide` at the two sections dawgdic's Write() made, after checking their
// shape (the guide has one unit a unit); throws Damaged with `damagedDawg` or `damagedGuide`
// otherwise. That every transition stays inside the DAWG, which Follow() reads unchecked, is
// index_layout::Dawg::check()'s to find, as the table of the same sections checks it.
void mapDawg(std::span<const unsigned char> dawgSection,
             std::span<const unsigned char> guideSection, dawgdic::Dictionary& dawg,
             dawgdic::Guide& guide, const char* damagedDawg, const char* damagedGuide);

// Points `dawg` and `guide` at a DAWG without keys, so that a walk needs no case of its own.
void emptyDawg(dawgdic::Dictionary& dawg, dawgdic::Guide& guide);

// The DAWG of an index as dawgdic reads it (its completer lists the keys for the tools and
// tests): over the index's bytes in place where they lie in memory whole, else (bytes read
// where they lie in the file) over a copy of its two sections made when first asked for,
// whatever thread asks first. The suggestions walk lexicon::StoredDawg, which needs no copy.
class WalkedDawg {
public:
    // A DAWG without keys.
    WalkedDawg();
    // The DAWG of these sections of `bytes`, whose shape (mapDawg()) is checked now; throws
    // Damaged with `damagedDawg` or `damagedGuide`.
    WalkedDawg(std::shared_ptr<const IndexBytes> bytes, index_layout::Section dawg,
               index_layout::Section guide, const char* damagedDawg, const char* damagedGuide);

    const dawgdic::Dictionary& dawg() const;
    const dawgdic::Guide& guide() const;

private:
    struct Walked;
    const Walked& walked() const;
    std::shared_ptr<Walked> walked_;
};

// Writing, for the indexes built here and by the dictionary tool.
void putWord(std::string& out, std::uint32_t w);
// A section: its length, its bytes, zero bytes up to a multiple of four.
void putSection(std::string& out, std::string_view bytes);
// Words one after another, after their number when `withCount`.
std::string wordBytes(const std::vector<std::uint32_t>& w, bool withCount);
// A pool section's bytes.
std::string poolBytes(const std::vector<std::string>& strings);

// The DAWG of the keys given to `builder` (which is spent), as the dictionary and the guide
// that dawgdic's Write() writes: the dawg and guide sections of an index. Throws
// std::runtime_error with `failure` when it cannot be built.
struct DawgBytes {
    std::string dawg;
    std::string guide;
};
DawgBytes finishDawg(dawgdic::DawgBuilder& builder, const char* failure);

} // namespace lexicon::stored_blob
