// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/HeadwordIndex.h"

#include "lexicon/FuzzyWalk.h"
#include "lexicon/HeadwordIndexFormat.h"
#include "lexicon/StoredBlob.h"
#include "store/IndexFile.h"
#include "text/Cp1251Bytes.h"
#include "text/KeyFold.h"
#include "text/Utf8.h"

#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>

#include <algorithm>
#include <span>
#include <utility>

namespace lexicon {

using namespace stored_blob;

struct HeadwordIndex::Data {
    std::shared_ptr<const IndexBytes> bytes;
    HeadwordTable table;
    // The same DAWG as dawgdic reads it, for the walks of the suggestions.
    WalkedDawg walked;
    // The same DAWG read where the bytes lie, for the walks of the suggestions.
    StoredDawg stored;
    KeyTails tails;
};

HeadwordIndex::HeadwordIndex() {
    static const HeadwordIndex none = build({});
    data_ = none.data_;
}

HeadwordIndex::HeadwordIndex(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

HeadwordIndex HeadwordIndex::build(const std::vector<std::string>& headwords) {
    struct Keyed {
        std::string key;
        std::u32string text; // for the order of headwords of one key
        const std::string* headword;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(headwords.size());
    for (const std::string& h : headwords) {
        std::string key = cp1251::lowercaseKey(h);
        if (!key.empty())
            keyed.push_back({std::move(key), utf8::decode(h).value_or(std::u32string()), &h});
    }
    // The DAWG takes its keys in byte order; std::string compares bytes as unsigned.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : collation::codePageCompareExact(a.text, b.text) < 0;
    });
    dawgdic::DawgBuilder builder;
    std::vector<std::string> words;
    std::vector<std::uint32_t> groupStart{0};
    std::uint32_t keys = 0;
    for (std::size_t i = 0; i < keyed.size();) {
        const std::string& key = keyed[i].key;
        std::vector<std::string> group;
        for (; i < keyed.size() && keyed[i].key == key; ++i) {
            // Every character has a byte: the headword has a key.
            std::string word = cp1251::fromUtf8(*keyed[i].headword).value_or(std::string());
            if (group.empty() || group.back() != word)
                group.push_back(std::move(word));
        }
        // Most headwords are spelt as their key (lowercase): those need no words of their own.
        dawgdic::ValueType value = 0;
        if (group.size() != 1 || group.front() != key) {
            for (std::string& w : group)
                words.push_back(std::move(w));
            groupStart.push_back(std::uint32_t(words.size()));
            value = static_cast<dawgdic::ValueType>(groupStart.size() - 1);
        }
        builder.Insert(key.c_str(), static_cast<dawgdic::SizeType>(key.size()), value);
        ++keys;
    }
    keyed = {};
    const DawgBytes dawg = finishDawg(builder, "headword index: the DAWG cannot be built");
    std::string out(headword_index::kMagic);
    putWord(out, keys);
    putSection(out, dawg.dawg);
    putSection(out, dawg.guide);
    std::vector<std::uint32_t> groups{std::uint32_t(groupStart.size() - 1)};
    groups.insert(groups.end(), groupStart.begin(), groupStart.end());
    putSection(out, wordBytes(groups, false));
    putSection(out, poolBytes(words));
    return fromBlob(out);
}

HeadwordIndex HeadwordIndex::fromBlob(std::string_view stored) {
    return fromBytes(std::make_shared<const OwnedBytes>(stored));
}

HeadwordIndex HeadwordIndex::fromBytes(std::shared_ptr<const IndexBytes> stored, bool checked) {
    auto d = std::make_shared<Data>();
    try {
        d->bytes = std::move(stored);
        d->table = HeadwordTable(d->bytes);
        if (!checked)
            d->table.check();
        // The table's check, now or for the file as it is, has found the transitions inside.
        d->walked = WalkedDawg(d->bytes, d->table.dawgSection(), d->table.guideSection(),
                               "its headword index has a damaged DAWG",
                               "its headword index has a damaged guide");
        d->stored = StoredDawg(d->table.dawg());
    } catch (const Damaged& e) {
        throw store::FileError(store::FileError::Kind::IndexDamaged, {}, e.what);
    }
    return HeadwordIndex(std::move(d));
}

HeadwordIndex HeadwordIndex::load(const std::string& path) {
    store::IndexFile file(path);
    // Read where it lies in the file when it can be, else whole into memory of its own.
    std::shared_ptr<const IndexBytes> bytes = file.map(headword_index::kTable);
    if (!bytes)
        bytes = file.readWhole(headword_index::kTable);
    if (!bytes)
        return build(file.headwords());
    try {
        file.checkOnce(headword_index::kTable, [&] { HeadwordTable(bytes).check(); });
        return fromBytes(std::move(bytes), /*checked=*/true);
    } catch (const store::FileError& e) {
        if (!e.file().empty())
            throw;
        throw file.damaged(e.reason());
    }
}

std::string HeadwordIndex::blob() const {
    return data_->bytes->text(0, std::size_t(data_->bytes->size()));
}

std::int64_t HeadwordIndex::byteSize() const {
    return std::int64_t(data_->bytes->size());
}

const HeadwordTable& HeadwordIndex::table() const {
    return data_->table;
}

bool HeadwordIndex::empty() const {
    return size() == 0;
}

std::size_t HeadwordIndex::size() const {
    return std::size_t(data_->table.size());
}

std::vector<std::string> HeadwordIndex::find(std::string_view text) const {
    const std::string key = cp1251::lowercaseKey(text);
    if (key.empty() || empty())
        return {};
    const std::optional<int> value = data_->table.find(key);
    if (!value)
        return {};
    return headwords(key, *value);
}

std::vector<std::string> HeadwordIndex::headwords(std::string_view key, int value) const {
    std::vector<std::string> words;
    try {
        for (const std::string& w : data_->table.headwords(key, value))
            words.push_back(cp1251::toUtf8(w));
    } catch (const Damaged&) {
        // Checked whole when loaded: a value that is not the index's names no headword.
    }
    return words;
}

const dawgdic::Dictionary& HeadwordIndex::dawg() const {
    return data_->walked.dawg();
}

const dawgdic::Guide& HeadwordIndex::guide() const {
    return data_->walked.guide();
}

const StoredDawg& HeadwordIndex::storedDawg() const {
    return data_->stored;
}

std::span<const unsigned char> HeadwordIndex::keyTails() const {
    return data_->tails.of(data_->stored);
}

} // namespace lexicon
