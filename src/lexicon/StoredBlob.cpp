// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/StoredBlob.h"

#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary-builder.h>
#include <dawgdic/dictionary.h>
#include <dawgdic/guide-builder.h>
#include <dawgdic/guide.h>

#include <algorithm>
#include <cstring>
#include <mutex>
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

struct WalkedDawg::Walked {
    std::shared_ptr<const IndexBytes> bytes;
    index_layout::Section dawgSection, guideSection;
    const char* damagedDawg = "";
    const char* damagedGuide = "";
    std::once_flag once;
    std::shared_ptr<const OwnedBytes> copy;
    dawgdic::Dictionary dawg;
    dawgdic::Guide guide;
};

namespace {

std::span<const unsigned char> sectionOf(const char* bytes, index_layout::Section s) {
    return {reinterpret_cast<const unsigned char*>(bytes) + s.at, std::size_t(s.size)};
}

} // namespace

WalkedDawg::WalkedDawg() : walked_(std::make_shared<Walked>()) {
    std::call_once(walked_->once, [w = walked_.get()] { emptyDawg(w->dawg, w->guide); });
}

WalkedDawg::WalkedDawg(std::shared_ptr<const IndexBytes> bytes, index_layout::Section dawg,
                       index_layout::Section guide, const char* damagedDawg,
                       const char* damagedGuide)
    : walked_(std::make_shared<Walked>()) {
    Walked& w = *walked_;
    if (bytes->inMemory()) {
        mapDawg(sectionOf(bytes->memory(), dawg), sectionOf(bytes->memory(), guide), w.dawg,
                w.guide, damagedDawg, damagedGuide);
        w.bytes = std::move(bytes);
        std::call_once(w.once, [] {});
        return;
    }
    // The shape mapDawg() checks, read where the bytes lie: a damaged index fails as it loads,
    // not at its first walk.
    if (dawg.size % 4 != 0 || dawg.size < 8)
        throw Damaged{damagedDawg};
    const std::uint32_t units = bytes->word(dawg.at);
    if (units != dawg.size / 4 - 1 || units < 256 || (bytes->word(dawg.at + 4) & (1u << 31)))
        throw Damaged{damagedDawg};
    if (guide.size < 4 || bytes->word(guide.at) != units ||
        guide.size != 4 + 2 * std::uint64_t(units))
        throw Damaged{damagedGuide};
    w.bytes = std::move(bytes);
    w.dawgSection = dawg;
    w.guideSection = guide;
    w.damagedDawg = damagedDawg;
    w.damagedGuide = damagedGuide;
}

const WalkedDawg::Walked& WalkedDawg::walked() const {
    Walked& w = *walked_;
    std::call_once(w.once, [&w] {
        // The two sections one after the other, the guide after the DAWG's whole words.
        const std::size_t dawgSize = std::size_t(w.dawgSection.size);
        const std::size_t guideSize = std::size_t(w.guideSection.size);
        auto copy = std::make_shared<OwnedBytes>(dawgSize + guideSize);
        try {
            w.bytes->read(w.dawgSection.at, dawgSize, copy->writable());
            w.bytes->read(w.guideSection.at, guideSize, copy->writable() + dawgSize);
            mapDawg(sectionOf(copy->writable(), {0, dawgSize}),
                    sectionOf(copy->writable(), {dawgSize, guideSize}), w.dawg, w.guide,
                    w.damagedDawg, w.damagedGuide);
            w.copy = std::move(copy);
            w.bytes->releasePages();
        } catch (const Damaged&) {
            // Found sound when loaded: bytes that read otherwise now walk to nothing.
            emptyDawg(w.dawg, w.guide);
        }
    });
    return w;
}

const dawgdic::Dictionary& WalkedDawg::dawg() const {
    return walked().dawg;
}

const dawgdic::Guide& WalkedDawg::guide() const {
    return walked().guide;
}

} // namespace lexicon::stored_blob
