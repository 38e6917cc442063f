// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/StoredBlob.h"

#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary-builder.h>
#include <dawgdic/dictionary.h>
#include <dawgdic/guide-builder.h>
#include <dawgdic/guide.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace lexicon::stored_blob {

void mapDawg(std::span<const unsigned char> dawgSection,
             std::span<const unsigned char> guideSection, dawgdic::Dictionary& dawg,
             dawgdic::Guide& guide, const char* damagedDawg, const char* damagedGuide) {
    if (dawgSection.size() % 4 != 0)
        throw Damaged{damagedDawg};
    const std::span<const std::uint32_t> dawgWords(
        reinterpret_cast<const std::uint32_t*>(dawgSection.data()), dawgSection.size() / 4);
    if (dawgWords.empty() || dawgWords[0] != dawgWords.size() - 1 || dawgWords[0] < 256)
        throw Damaged{damagedDawg};
    const std::uint32_t units = dawgWords[0];
    // Follow() starts at the root, so the root may not be a leaf whatever it holds.
    if (dawgWords[1] & (1u << 31))
        throw Damaged{damagedDawg};
    std::uint32_t guideUnits = 0;
    if (guideSection.size() >= 4)
        std::memcpy(&guideUnits, guideSection.data(), 4);
    if (guideSection.size() < 4 || guideUnits != units || guideSection.size() != 4 + 2 * units)
        throw Damaged{damagedGuide};
    dawg.Map(dawgWords.data());
    guide.Map(guideSection.data());
}

void putWord(std::string& out, std::uint32_t w) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((w >> (8 * i)) & 0xFF));
}

void putSection(std::string& out, std::string_view bytes) {
    putWord(out, std::uint32_t(bytes.size()));
    out += bytes;
    out.append((4 - bytes.size() % 4) % 4, '\0');
}

std::string wordBytes(const std::vector<std::uint32_t>& w, bool withCount) {
    std::string s;
    if (withCount)
        putWord(s, std::uint32_t(w.size()));
    for (const std::uint32_t x : w)
        putWord(s, x);
    return s;
}

std::string poolBytes(const std::vector<std::string>& strings) {
    std::string s;
    putWord(s, std::uint32_t(strings.size()));
    std::uint32_t offset = 0;
    putWord(s, offset);
    for (const std::string& t : strings)
        putWord(s, offset += std::uint32_t(t.size()));
    for (const std::string& t : strings)
        s += t;
    return s;
}

DawgBytes finishDawg(dawgdic::DawgBuilder& builder, const char* failure) {
    dawgdic::Dawg dawg;
    dawgdic::Dictionary dictionary;
    dawgdic::Guide guide;
    if (!builder.Finish(&dawg) || !dawgdic::DictionaryBuilder::Build(dawg, &dictionary) ||
        !dawgdic::GuideBuilder::Build(dawg, dictionary, &guide))
        throw std::runtime_error(failure);
    std::ostringstream dawgBytes, guideBytes;
    dictionary.Write(&dawgBytes);
    if (guide.size() == dictionary.size()) {
        guide.Write(&guideBytes);
    } else {
        // Without keys the builder leaves the guide empty, and a walk would read past it: a
        // guide of the dictionary's size whose units lead nowhere is what it means.
        std::string none;
        putWord(none, std::uint32_t(dictionary.size()));
        none.append(2 * dictionary.size(), '\0');
        guideBytes << none;
    }
    return {dawgBytes.str(), guideBytes.str()};
}

void emptyDawg(dawgdic::Dictionary& dawg, dawgdic::Guide& guide) {
    // 256 units that lead nowhere: the root's own label (1) is one no transition has, so that
    // even a walk by the label 0 finds no child, and the guide names none.
    static const DawgBytes none = [] {
        DawgBytes b;
        putWord(b.dawg, 256);
        putWord(b.dawg, 1);
        b.dawg.append(255 * 4, '\0');
        putWord(b.guide, 256);
        b.guide.append(256 * 2, '\0');
        return b;
    }();
    dawg.Map(none.dawg.data());
    guide.Map(none.guide.data());
}

} // namespace lexicon::stored_blob
