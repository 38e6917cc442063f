// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/HeadwordIndex.h"

#include "lookup/Cp1251.h"
#include "lookup/Error.h"
#include "lexicon/HeadwordIndexFormat.h"
#include "lookup/SqliteStore.h"
#include "lexicon/StoredBlob.h"

#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>

#include <algorithm>
#include <utility>

namespace lexicon {

using namespace stored_blob;

struct HeadwordIndex::Data {
    QByteArray blob;
    dawgdic::Dictionary dawg;
    dawgdic::Guide guide;
    qsizetype keys = 0;
    // The headwords of the keys that are not one headword spelt as the key itself: group g
    // (the key's value g + 1) is words[groupStart[g]] .. words[groupStart[g + 1] - 1].
    std::span<const quint32> groupStart;
    Pool words; // in Windows-1251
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
        return a.first != b.first ? a.first < b.first : *a.second < *b.second;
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
    auto d = std::make_shared<Data>();
    d->blob = readableInPlace(std::move(stored));
    try {
        Reader r(d->blob);
        d->keys = r.header(headword_index::kMagic, "its headword index has an unknown format");
        const std::span<const unsigned char> dawgBytes = r.section();
        mapDawg(dawgBytes, r.section(), d->dawg, d->guide, "its headword index has a damaged DAWG",
                "its headword index has a damaged guide");
        size_t used = 0;
        d->groupStart = offsets(words(r.section()), used, "its headword index has damaged groups");
        d->words = pool(r.section(), "its headword index has damaged headwords");
        // The DAWG's values are groups: every group must be there, and every word of a group.
        if (used != d->groupStart.size() + 1 || d->groupStart.back() > d->words.size() ||
            !r.atEnd())
            throw Damaged{"its headword index has damaged groups"};
    } catch (const Damaged& e) {
        throw lookup::Error(QString::fromUtf8(e.what));
    }
    return HeadwordIndex(std::move(d));
}

HeadwordIndex HeadwordIndex::load(const QString& file) {
    QByteArray blob = lookup::sqlite_store::readIndexBlob(file, headword_index::kTable);
    if (blob.isEmpty())
        return build(lookup::sqlite_store::readHeadwords(file));
    try {
        return fromBlob(std::move(blob));
    } catch (const lookup::Error& e) {
        throw lookup::Error(
            QStringLiteral("The dictionary \"%1\" is damaged: %2").arg(file, e.message()));
    }
}

QByteArray HeadwordIndex::blob() const {
    return data_->blob;
}

qsizetype HeadwordIndex::byteSize() const {
    return data_->blob.size();
}

bool HeadwordIndex::empty() const {
    return size() == 0;
}

qsizetype HeadwordIndex::size() const {
    return data_->keys;
}

QStringList HeadwordIndex::find(QStringView text) const {
    const std::string key = dawgKey(text);
    if (key.empty() || empty())
        return {};
    dawgdic::ValueType value = -1;
    if (!data_->dawg.Find(key.c_str(), static_cast<dawgdic::SizeType>(key.size()), &value))
        return {};
    return headwords(key, value);
}

QStringList HeadwordIndex::headwords(std::string_view key, int value) const {
    if (value == 0)
        return {cp1251::decode(key)};
    const auto g = static_cast<std::size_t>(value) - 1;
    if (value < 0 || g + 1 >= data_->groupStart.size())
        return {};
    QStringList words;
    for (quint32 w = data_->groupStart[g]; w < data_->groupStart[g + 1]; ++w)
        words << cp1251::decode(data_->words.at(w));
    return words;
}

const dawgdic::Dictionary& HeadwordIndex::dawg() const {
    return data_->dawg;
}

const dawgdic::Guide& HeadwordIndex::guide() const {
    return data_->guide;
}

} // namespace lexicon
