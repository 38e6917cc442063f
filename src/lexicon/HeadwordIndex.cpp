// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/HeadwordIndex.h"

#include "lookup/Collation.h"
#include "lookup/Cp1251.h"
#include "lookup/Error.h"
#include "lexicon/FuzzyWalk.h"
#include "lexicon/HeadwordIndexFormat.h"
#include "lookup/SqliteStore.h"
#include "lexicon/StoredBlob.h"

#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>

#include <algorithm>
#include <span>
#include <utility>

namespace lexicon {

using namespace stored_blob;

namespace {

std::span<const unsigned char> sectionBytes(const OwnedBytes& bytes, index_layout::Section s) {
    return {reinterpret_cast<const unsigned char*>(bytes.bytes().data()) + s.at,
            std::size_t(s.size)};
}

} // namespace

struct HeadwordIndex::Data {
    std::shared_ptr<const OwnedBytes> bytes;
    HeadwordTable table;
    // The same DAWG as dawgdic reads it, for the walks of the suggestions.
    dawgdic::Dictionary dawg;
    dawgdic::Guide guide;
    KeyTails tails;
};

std::string dawgKey(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar ch : text) {
        const unsigned char b = cp1251::fromUnicode(ch.unicode());
        // '?' stands for every character the code page lacks; the DAWG cannot hold byte 0.
        if (b == 0 || (b == '?' && ch != u'?'))
            return {};
        bytes.push_back(static_cast<char>(cp1251::lowerByte(b)));
    }
    return bytes;
}

HeadwordIndex::HeadwordIndex() {
    static const HeadwordIndex none = build({});
    data_ = none.data_;
}

HeadwordIndex::HeadwordIndex(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

HeadwordIndex HeadwordIndex::build(const std::vector<QString>& headwords) {
    std::vector<std::pair<std::string, const QString*>> keyed;
    keyed.reserve(headwords.size());
    for (const QString& h : headwords) {
        std::string key = dawgKey(h);
        if (!key.empty())
            keyed.emplace_back(std::move(key), &h);
    }
    // The DAWG takes its keys in byte order; std::string compares bytes as unsigned.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first
                                  : collation::compareExact(*a.second, *b.second) < 0;
    });
    dawgdic::DawgBuilder builder;
    std::vector<std::string> words;
    std::vector<quint32> groupStart{0};
    quint32 keys = 0;
    for (std::size_t i = 0; i < keyed.size();) {
        const std::string& key = keyed[i].first;
        std::vector<std::string> group;
        for (; i < keyed.size() && keyed[i].first == key; ++i) {
            std::string word = cp1251::encode(*keyed[i].second);
            if (group.empty() || group.back() != word)
                group.push_back(std::move(word));
        }
        // Most headwords are spelt as their key (lowercase): those need no words of their own.
        dawgdic::ValueType value = 0;
        if (group.size() != 1 || group.front() != key) {
            for (std::string& w : group)
                words.push_back(std::move(w));
            groupStart.push_back(quint32(words.size()));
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
    std::vector<quint32> groups{quint32(groupStart.size() - 1)};
    groups.insert(groups.end(), groupStart.begin(), groupStart.end());
    putSection(out, wordBytes(groups, false));
    putSection(out, poolBytes(words));
    return fromBlob(QByteArray(out.data(), qsizetype(out.size())));
}

HeadwordIndex HeadwordIndex::fromBlob(QByteArray stored) {
    return fromBytes(std::make_shared<const OwnedBytes>(
        std::string_view(stored.constData(), std::size_t(stored.size()))));
}

HeadwordIndex HeadwordIndex::fromBytes(std::shared_ptr<const OwnedBytes> stored, bool checked) {
    auto d = std::make_shared<Data>();
    try {
        d->bytes = std::move(stored);
        d->table = HeadwordTable(d->bytes);
        if (!checked)
            d->table.check();
        // The table's check, now or for the file as it is, has found the transitions inside.
        mapDawg(sectionBytes(*d->bytes, d->table.dawgSection()),
                sectionBytes(*d->bytes, d->table.guideSection()), d->dawg, d->guide,
                "its headword index has a damaged DAWG", "its headword index has a damaged guide");
    } catch (const Damaged& e) {
        throw lookup::Error(QString::fromUtf8(e.what));
    }
    return HeadwordIndex(std::move(d));
}

HeadwordIndex HeadwordIndex::load(const QString& file) {
    std::shared_ptr<OwnedBytes> bytes;
    if (!lookup::sqlite_store::readIndexInto(file, headword_index::kTable, [&](qint64 size) {
            bytes = std::make_shared<OwnedBytes>(std::size_t(size));
            return bytes->writable();
        }))
        return build(lookup::sqlite_store::readHeadwords(file));
    try {
        stored_blob::checkOnce(file, headword_index::kTable, [&] { HeadwordTable(bytes).check(); });
        return fromBytes(std::move(bytes), /*checked=*/true);
    } catch (const lookup::Error& e) {
        throw lookup::Error(
            QStringLiteral("The dictionary \"%1\" is damaged: %2").arg(file, e.message()));
    }
}

QByteArray HeadwordIndex::blob() const {
    const std::string_view b = data_->bytes->bytes();
    return QByteArray(b.data(), qsizetype(b.size()));
}

qsizetype HeadwordIndex::byteSize() const {
    return qsizetype(data_->bytes->size());
}

const HeadwordTable& HeadwordIndex::table() const {
    return data_->table;
}

bool HeadwordIndex::empty() const {
    return size() == 0;
}

qsizetype HeadwordIndex::size() const {
    return qsizetype(data_->table.size());
}

QStringList HeadwordIndex::find(QStringView text) const {
    const std::string key = dawgKey(text);
    if (key.empty() || empty())
        return {};
    const std::optional<int> value = data_->table.find(key);
    if (!value)
        return {};
    return headwords(key, *value);
}

QStringList HeadwordIndex::headwords(std::string_view key, int value) const {
    QStringList words;
    try {
        for (const std::string& w : data_->table.headwords(key, value))
            words << cp1251::decode(w);
    } catch (const Damaged&) {
        // Checked whole when loaded: a value that is not the index's names no headword.
    }
    return words;
}

const dawgdic::Dictionary& HeadwordIndex::dawg() const {
    return data_->dawg;
}

const dawgdic::Guide& HeadwordIndex::guide() const {
    return data_->guide;
}

std::span<const unsigned char> HeadwordIndex::keyTails() const {
    return data_->tails.of(data_->dawg, data_->guide);
}

} // namespace lexicon
