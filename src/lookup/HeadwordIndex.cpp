// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/HeadwordIndex.h"

#include "lookup/Cp1251.h"

#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary-builder.h>
#include <dawgdic/guide-builder.h>

#include <algorithm>
#include <utility>

namespace lookup {

struct HeadwordIndex::Data {
    dawgdic::Dictionary dawg;
    dawgdic::Guide guide;
    std::vector<QStringList> groups; // by value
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

HeadwordIndex::HeadwordIndex() : data_(std::make_shared<Data>()) {}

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
    auto data = std::make_shared<Data>();
    dawgdic::DawgBuilder builder;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        if (i > 0 && keyed[i].first == keyed[i - 1].first) {
            if (*keyed[i].second != data->groups.back().back())
                data->groups.back() << *keyed[i].second;
            continue;
        }
        builder.Insert(keyed[i].first.c_str(),
                       static_cast<dawgdic::SizeType>(keyed[i].first.size()),
                       static_cast<dawgdic::ValueType>(data->groups.size()));
        data->groups.push_back({*keyed[i].second});
    }
    dawgdic::Dawg dawg;
    builder.Finish(&dawg);
    dawgdic::DictionaryBuilder::Build(dawg, &data->dawg);
    dawgdic::GuideBuilder::Build(dawg, data->dawg, &data->guide);
    return HeadwordIndex(std::move(data));
}

bool HeadwordIndex::empty() const {
    return data_->groups.empty();
}

qsizetype HeadwordIndex::size() const {
    return static_cast<qsizetype>(data_->groups.size());
}

QStringList HeadwordIndex::find(QStringView text) const {
    const std::string key = dawgKey(text);
    if (key.empty() || empty())
        return {};
    dawgdic::ValueType value = -1;
    if (!data_->dawg.Find(key.c_str(), static_cast<dawgdic::SizeType>(key.size()), &value))
        return {};
    return headwords(value);
}

QStringList HeadwordIndex::headwords(int value) const {
    if (value < 0 || static_cast<std::size_t>(value) >= data_->groups.size())
        return {};
    return data_->groups[static_cast<std::size_t>(value)];
}

const dawgdic::Dictionary& HeadwordIndex::dawg() const {
    return data_->dawg;
}

const dawgdic::Guide& HeadwordIndex::guide() const {
    return data_->guide;
}

} // namespace lookup
