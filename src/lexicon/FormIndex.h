// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/FormTable.h"
#include "lexicon/SearchBudget.h"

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

// One reading of a word form: the headword (lemma, spelt as in the volumes) and the form's
// grammatical labels in Russian abbreviations ("прич. действ. наст., род. ед."), in UTF-8.
struct FormReading {
    std::string headword;
    std::string labels;
    friend bool operator==(const FormReading&, const FormReading&) = default;
};

// The index of every word form of the dictionary, kept in the dictionary file beside the
// volumes (table `form_index`, which bears no volume's name).
//
// The forms are the keys of a dawgdic DAWG in lowercased Windows-1251 bytes. A key's value
// names the set of (paradigm, form) pairs the form has; the headword is rebuilt from the form
// itself (its stem with the paradigm's first ending), which is what keeps five million forms in
// a few megabytes. That is why readings() takes the key as well as its value: a walk over
// dawg() has the key it walked anyway.
//
// Copies share the loaded data and are cheap; an index is never changed once loaded.
class FormIndex {
public:
    // An empty index: it finds nothing.
    FormIndex();

    // The index stored in the dictionary file at `path` (UTF-8), read where it lies in the file
    // when its rows allow (store/MappedIndex.h), checked whole; empty when the
    // file has none. Throws store::FileError naming the file when the file cannot be read or
    // the index is damaged.
    static FormIndex load(const std::string& path);
    // The index held in `blob`, the stored form of an index. Throws store::FileError (with no
    // file) when damaged.
    static FormIndex fromBlob(std::string_view blob);
    // The same, kept in `bytes` itself; null for no index. `checked`: found whole before, for
    // the file as it is (store::IndexFile::checkOnce()).
    static FormIndex fromBytes(std::shared_ptr<const IndexBytes> bytes, bool checked = false);

    // True when the index holds no form.
    bool empty() const;

    // Every reading of `form` (UTF-8, compared lowercased; ё and е are distinct letters), each
    // once, at most kMaxReadings of them; none for a form that is not in the index or not
    // writable in Windows-1251.
    std::vector<FormReading> find(std::string_view form, SearchBudget* budget = nullptr) const;

    // For fuzzy search by walking: a dawgdic DAWG over every lowercased form (lemmas
    // included) in Windows-1251 bytes (see text/Cp1251Bytes.h). An empty index has an empty DAWG
    // whose root has no child. Loading checks that every transition stays inside the DAWG, not
    // that it has no cycle: a walk bounds its depth (a form is at most a few dozen letters).
    const dawgdic::Dictionary& dawg() const;
    const dawgdic::Guide& guide() const;
    // The same DAWG read where the index's bytes lie (the rows of the file, when it is read
    // there): what the suggestions walk. dawg() and guide() are dawgdic's reading of it, over a
    // copy made when first asked for where the bytes are not in memory whole.
    const StoredDawg& storedDawg() const;
    // keyTails() of the DAWG, worked out when first asked for and shared by copies of the index.
    std::span<const unsigned char> keyTails() const;
    // The readings of the DAWG key `cp1251Key` (the lowercased form's Windows-1251 bytes) whose
    // value is `value`, each once, at most kMaxReadings of them; none when `value` is no value of
    // the index. Each (paradigm, form) pair read takes a step of `budget` (a default one when
    // null), and the reading stops when it is spent: a crafted set can hold tens of thousands.
    std::vector<FormReading> readings(std::string_view cp1251Key, int value,
                                      SearchBudget* budget = nullptr) const;

    // More readings than any form of a real dictionary has (a few dozen at most).
    static constexpr std::size_t kMaxReadings = 256;

    // Number of distinct forms (DAWG keys) and size of the stored form, for summaries.
    std::size_t formCount() const;
    std::int64_t byteSize() const;

    // The index as the resolver reads it (lexicon/Resolver.h), over the same bytes.
    const FormTable& table() const;

    struct Data;

private:
    explicit FormIndex(std::shared_ptr<const Data> data);
    std::shared_ptr<const Data> data_;
};

} // namespace lexicon
