// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/HeadwordTable.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dawgdic {
class Dictionary;
class Guide;
} // namespace dawgdic

namespace lexicon {

class StoredDawg;

// Every headword of a dictionary, all volumes together, for finding a word by its whole
// spelling and near it. The keys are the lowercased headwords in Windows-1251 bytes, in a
// dawgdic DAWG; the value of a key names the headwords that lowercase to it ("Орёл", "орёл").
//
// The index lives in one blob (lexicon/HeadwordIndexFormat.h), read in place: the dictionary
// file keeps it beside the volumes (table `headword_index`), so that loading it is one read,
// not a pass over every volume and a build; a file without one has it built from its
// headwords. Copies share the data, which never changes once built.
class HeadwordIndex {
public:
    // An empty index: it finds nothing.
    HeadwordIndex();

    // The index of these headwords (UTF-8); headwords with a character that Windows-1251
    // cannot write, which no search text can reach, are left out.
    static HeadwordIndex build(const std::vector<std::string>& headwords);
    // The index held in `blob`, as blob() gives it. Throws store::FileError (with no file) when
    // it is damaged.
    static HeadwordIndex fromBlob(std::string_view blob);
    // The same, kept in `bytes` itself. `checked`: found whole before, for the file as it is
    // (store::IndexFile::checkOnce()).
    static HeadwordIndex fromBytes(std::shared_ptr<const IndexBytes> bytes, bool checked = false);
    // The index stored in the dictionary file at `path` (UTF-8), read where it lies in the file
    // when its rows allow (store/MappedIndex.h), or, when the file has none,
    // the one built from its headwords. Throws store::FileError naming the file when it cannot
    // be read or is damaged.
    static HeadwordIndex load(const std::string& path);

    // The stored form of the index.
    std::string blob() const;

    bool empty() const;
    // Number of distinct lowercased headwords.
    std::size_t size() const;

    // The headwords spelt like `text` (UTF-8) apart from case, in their own spelling (UTF-8);
    // none when there is none (ё and е are different letters here).
    std::vector<std::string> find(std::string_view text) const;
    // The headwords (UTF-8) of a key of dawg() (lowercased Windows-1251 bytes) with its value:
    // the key itself for the most, which are spelt so; none when `value` is no value of the
    // index.
    std::vector<std::string> headwords(std::string_view key, int value) const;

    // Bytes of memory the index holds.
    std::int64_t byteSize() const;

    // The index as the resolver reads it (lexicon/Resolver.h), over the same bytes.
    const HeadwordTable& table() const;

    const dawgdic::Dictionary& dawg() const;
    const dawgdic::Guide& guide() const;
    // The same DAWG read where the index's bytes lie (the rows of the file, when it is read
    // there): what the suggestions walk. dawg() and guide() are dawgdic's reading of it, over a
    // copy made when first asked for where the bytes are not in memory whole.
    const StoredDawg& storedDawg() const;
    // keyTails() of the DAWG, worked out when first asked for and shared by copies of the index.
    std::span<const unsigned char> keyTails() const;

    struct Data;

private:
    explicit HeadwordIndex(std::shared_ptr<const Data> data);
    std::shared_ptr<const Data> data_;
};

} // namespace lexicon
