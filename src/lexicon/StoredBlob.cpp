// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/StoredBlob.h"

#include "store/CheckedVolumes.h"
#include "lookup/Error.h"

#include <QFile>
#include <QFileInfo>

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

QByteArray readableInPlace(QByteArray blob) {
    if (!blob.data_ptr().isMutable() || quintptr(blob.constData()) % alignof(quint32) != 0)
        return QByteArray(blob.constData(), blob.size());
    return blob;
}

void mapDawg(std::span<const unsigned char> dawgSection,
             std::span<const unsigned char> guideSection, dawgdic::Dictionary& dawg,
             dawgdic::Guide& guide, const char* damagedDawg, const char* damagedGuide) {
    if (dawgSection.size() % 4 != 0)
        throw Damaged{damagedDawg};
    const std::span<const quint32> dawgWords(reinterpret_cast<const quint32*>(dawgSection.data()),
                                             dawgSection.size() / 4);
    if (dawgWords.empty() || dawgWords[0] != dawgWords.size() - 1 || dawgWords[0] < 256)
        throw Damaged{damagedDawg};
    const quint32 units = dawgWords[0];
    // Follow() starts at the root, so the root may not be a leaf whatever it holds.
    if (dawgWords[1] & (1u << 31))
        throw Damaged{damagedDawg};
    quint32 guideUnits = 0;
    if (guideSection.size() >= 4)
        std::memcpy(&guideUnits, guideSection.data(), 4);
    if (guideSection.size() < 4 || guideUnits != units || guideSection.size() != 4 + 2 * units)
        throw Damaged{damagedGuide};
    dawg.Map(dawgWords.data());
    guide.Map(guideSection.data());
}

void putWord(std::string& out, quint32 w) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((w >> (8 * i)) & 0xFF));
}

void putSection(std::string& out, std::string_view bytes) {
    putWord(out, quint32(bytes.size()));
    out += bytes;
    out.append((4 - bytes.size() % 4) % 4, '\0');
}

std::string wordBytes(const std::vector<quint32>& w, bool withCount) {
    std::string s;
    if (withCount)
        putWord(s, quint32(w.size()));
    for (const quint32 x : w)
        putWord(s, x);
    return s;
}

std::string poolBytes(const std::vector<std::string>& strings) {
    std::string s;
    putWord(s, quint32(strings.size()));
    quint32 offset = 0;
    putWord(s, offset);
    for (const std::string& t : strings)
        putWord(s, offset += quint32(t.size()));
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
        putWord(none, quint32(dictionary.size()));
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

void checkOnce(const QString& file, const char* table, const std::function<void()>& check) {
    const std::string path = QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString();
    try {
        checked_volumes::holds(checked_volumes::ofOpened(path), path, table, [&] {
            check();
            return true;
        });
    } catch (const Damaged& e) {
        throw lookup::Error(QString::fromUtf8(e.what));
    }
}

} // namespace lexicon::stored_blob
