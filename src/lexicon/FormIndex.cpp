// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/FormIndex.h"

#include "lexicon/FormIndexFormat.h"
#include "lexicon/FuzzyWalk.h"
#include "lexicon/StoredBlob.h"
#include "store/IndexFile.h"
#include "text/Cp1251Bytes.h"

#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>

#include <span>

namespace lexicon {

using namespace stored_blob;

struct FormIndex::Data {
    std::shared_ptr<const IndexBytes> bytes;
    FormTable table;
    // The same DAWG as dawgdic reads it, for the walks of the suggestions.
    WalkedDawg walked;
    // The same DAWG read where the bytes lie, for the walks of the suggestions.
    StoredDawg stored;
    KeyTails tails;
};

FormIndex::FormIndex() {
    static const FormIndex none = fromBlob({});
    data_ = none.data_;
}

FormIndex::FormIndex(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

FormIndex FormIndex::load(const std::string& path) {
    store::IndexFile file(path);
    // Megabytes: read straight into the memory that keeps them.
    // Read where it lies in the file when it can be, else whole into memory of its own.
    std::shared_ptr<const IndexBytes> bytes = file.map(form_index::kTable);
    if (!bytes)
        bytes = file.readWhole(form_index::kTable);
    try {
        if (bytes)
            file.checkOnce(form_index::kTable, [&] { FormTable(bytes).check(); });
        return fromBytes(std::move(bytes), /*checked=*/true);
    } catch (const store::FileError& e) {
        if (!e.file().empty())
            throw;
        throw file.damaged(e.reason());
    }
}

FormIndex FormIndex::fromBlob(std::string_view stored) {
    return fromBytes(stored.empty() ? nullptr : std::make_shared<const OwnedBytes>(stored));
}

FormIndex FormIndex::fromBytes(std::shared_ptr<const IndexBytes> stored, bool checked) {
    auto d = std::make_shared<Data>();
    try {
        if (!stored) {
            d->table = FormTable();
        } else {
            d->bytes = std::move(stored);
            d->table = FormTable(d->bytes);
            if (!checked)
                d->table.check();
        }
        // The walks of the suggestions read the DAWG through dawgdic; the table's check, now or
        // for the file as it is, has found its transitions inside.
        if (d->bytes)
            d->walked = WalkedDawg(d->bytes, d->table.dawgSection(), d->table.guideSection(),
                                   "its form index has a damaged DAWG",
                                   "its form index has a damaged guide");
        if (d->bytes)
            d->stored = StoredDawg(d->table.dawg());
    } catch (const Damaged& e) {
        throw store::FileError(store::FileError::Kind::IndexDamaged, {}, e.what);
    }
    return FormIndex(std::move(d));
}

bool FormIndex::empty() const {
    return data_->table.empty();
}

std::size_t FormIndex::formCount() const {
    return std::size_t(data_->table.formCount());
}

std::int64_t FormIndex::byteSize() const {
    return data_->bytes ? std::int64_t(data_->bytes->size()) : 0;
}

const FormTable& FormIndex::table() const {
    return data_->table;
}

const dawgdic::Dictionary& FormIndex::dawg() const {
    return data_->walked.dawg();
}

const dawgdic::Guide& FormIndex::guide() const {
    return data_->walked.guide();
}

const StoredDawg& FormIndex::storedDawg() const {
    return data_->stored;
}

std::span<const unsigned char> FormIndex::keyTails() const {
    return data_->tails.of(data_->stored);
}

std::vector<FormReading> FormIndex::find(std::string_view form, SearchBudget* budget) const {
    if (empty() || form.empty())
        return {};
    const std::string key = cp1251::lowercaseKey(form);
    if (key.empty())
        return {};
    const std::optional<int> value = data_->table.find(key);
    if (!value)
        return {};
    return readings(key, *value, budget);
}

std::vector<FormReading> FormIndex::readings(std::string_view key, int value,
                                             SearchBudget* budget) const {
    SearchBudget own;
    std::vector<FormReading> out;
    try {
        for (const RawReading& r : data_->table.readings(key, value, budget ? *budget : own))
            out.push_back({r.headword(), std::string(r.labels)});
    } catch (const Damaged&) {
        // Checked whole when loaded: a value or key that is not the index's finds nothing.
    }
    return out;
}

} // namespace lexicon
