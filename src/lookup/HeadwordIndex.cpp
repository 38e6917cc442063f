// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/HeadwordIndex.h"

#include "lookup/Cp1251.h"

#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary-builder.h>
#include <dawgdic/guide-builder.h>

#include <algorithm>
#include <utility>

namespace lookup {

// Maps headwords, folded to lowercase Windows-1251 keys, to the spellings that share a key.
// build() sorts the keyed words, numbers each distinct key as a group and stores that number as
// the key's value in the DAWG. find() folds its text the same way, gets the number from the DAWG
// and lets headwords() cut the group's spellings out of the one long text. The data is not changed
// once built, so copies of an index can share it.
struct HeadwordIndex::Data {
    dawgdic::Dictionary dawg;
    dawgdic::Guide guide;
    // The headwords one after another, in key order: a hundred thousand small strings of their
    // own would cost several times the memory.
    QString text;
    std::vector<quint32> wordStart{0};  // into text, one past the end last
    std::vector<quint32> groupStart{0}; // into wordStart, by value, one past the end last
};

// Gives one byte for each UTF-16 unit. An empty result means that there is no key, either because
// the text is empty or because one of its characters cannot be held; build() then leaves the word
// out and find() finds nothing.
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
    // The pointers refer into the caller's vector, which outlives this call's use of them.
    std::vector<std::pair<std::string, const QString*>> keyed;
    keyed.reserve(headwords.size());
    for (const QString& h : headwords) {
        std::string key = dawgKey(h);
        if (!key.empty())
            keyed.emplace_back(std::move(key), &h);
    }
    // The DAWG takes its keys in byte order; std::string compares bytes as unsigned.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        // Equal keys are ordered by spelling, which puts identical headwords side by side, where
        // the loop below drops the repeats.
        return a.first != b.first ? a.first < b.first : *a.second < *b.second;
    });
    auto data = std::make_shared<Data>();
    dawgdic::DawgBuilder builder;
    const auto addWord = [&](const QString& word) {
        data->text += word;
        data->wordStart.push_back(static_cast<quint32>(data->text.size()));
    };
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        // For "Ab", "ab", "ab" and "b", the first opens group 0, the second joins it as another
        // spelling, the third is dropped and "b" opens group 1. The text is then "Ababb",
        // wordStart 0, 2, 4, 5 and, once closed, groupStart 0, 2, 3.
        if (i > 0 && keyed[i].first == keyed[i - 1].first) {
            if (*keyed[i].second != *keyed[i - 1].second)
                addWord(*keyed[i].second);
            continue;
        }
        if (i > 0)
            data->groupStart.push_back(static_cast<quint32>(data->wordStart.size() - 1));
        // The value is the number of the group just opened, so it must be taken after groupStart
        // has grown.
        builder.Insert(keyed[i].first.c_str(),
                       static_cast<dawgdic::SizeType>(keyed[i].first.size()),
                       static_cast<dawgdic::ValueType>(data->groupStart.size() - 1));
        addWord(*keyed[i].second);
    }
    // Closes the last group. With no keys nothing is added, and the lone 0 keeps size() at 0.
    if (!keyed.empty())
        data->groupStart.push_back(static_cast<quint32>(data->wordStart.size() - 1));
    data->text.squeeze();
    data->wordStart.shrink_to_fit();
    data->groupStart.shrink_to_fit();
    dawgdic::Dawg dawg;
    builder.Finish(&dawg);
    dawgdic::DictionaryBuilder::Build(dawg, &data->dawg);
    // The guide is built against the finished dictionary, so it comes last.
    dawgdic::GuideBuilder::Build(dawg, data->dawg, &data->guide);
    return HeadwordIndex(std::move(data));
}

bool HeadwordIndex::empty() const {
    return size() == 0;
}

qsizetype HeadwordIndex::size() const {
    return static_cast<qsizetype>(data_->groupStart.size()) - 1;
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
    // The check also keeps the read of groupStart at value + 1 within the vector.
    if (value < 0 || value >= size())
        return {};
    QStringList words;
    const auto v = static_cast<std::size_t>(value);
    for (quint32 w = data_->groupStart[v]; w < data_->groupStart[v + 1]; ++w)
        words << data_->text.mid(data_->wordStart[w],
                                 data_->wordStart[w + 1] - data_->wordStart[w]);
    return words;
}

const dawgdic::Dictionary& HeadwordIndex::dawg() const {
    return data_->dawg;
}

const dawgdic::Guide& HeadwordIndex::guide() const {
    return data_->guide;
}

} // namespace lookup
