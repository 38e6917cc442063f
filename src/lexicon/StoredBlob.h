// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dawgdic {
class DawgBuilder;
class Dictionary;
class Guide;
} // namespace dawgdic

// Reading the indexes that the dictionary file keeps as one blob each (the form index, the
// headword index): little-endian words and sections read in place, every length and every id
// checked against what the blob holds, since a damaged file must fail with a message, never
// read outside the blob.
namespace lexicon::stored_blob {

// What is wrong with a blob; the reader turns it into a message naming the file.
struct Damaged {
    const char* what;
};

// Strings stored one after another with their offsets.
struct Pool {
    std::span<const quint32> offsets; // size() + 1 entries
    const char* bytes = nullptr;

    size_t size() const { return offsets.empty() ? 0 : offsets.size() - 1; }
    std::string_view at(size_t i) const {
        return {bytes + offsets[i], size_t(offsets[i + 1] - offsets[i])};
    }
};

// Walks a blob's sections: u32 byte length, the bytes, zero bytes up to a multiple of four.
class Reader {
public:
    explicit Reader(const QByteArray& blob)
        : p_(reinterpret_cast<const unsigned char*>(blob.constData())), end_(p_ + blob.size()) {}

    quint32 word();
    std::span<const unsigned char> section();
    // The blob's first two words: `magic`, which must be there (else Damaged with
    // `unknownFormat`), and the count that follows it, which is returned.
    quint32 header(std::string_view magic, const char* unknownFormat);
    bool atEnd() const { return p_ == end_; }

private:
    const unsigned char* p_;
    const unsigned char* end_;
};

// `blob` itself when its data can be read in place (owned by the array and aligned for
// words), else a copy that can: an index is megabytes, so it is kept as it is whenever it can.
QByteArray readableInPlace(QByteArray blob);

// The words of a section whose length is a multiple of four.
std::span<const quint32> words(std::span<const unsigned char> s);

// u32 n, then n + 1 ascending offsets starting at 0; `used` is set to the words taken.
std::span<const quint32> offsets(std::span<const quint32> w, size_t& used, const char* what);

// A pool section: u32 n, u32 offset[n + 1], then the bytes.
Pool pool(std::span<const unsigned char> s, const char* what);

// Points `dawg` and `guide` at the two sections dawgdic's Write() made, after checking that
// every transition of the DAWG stays inside it and that the guide has one unit a unit; throws
// Damaged with `damagedDawg` or `damagedGuide` otherwise.
void mapDawg(std::span<const unsigned char> dawgSection,
             std::span<const unsigned char> guideSection, dawgdic::Dictionary& dawg,
             dawgdic::Guide& guide, const char* damagedDawg, const char* damagedGuide);

// Writing, for the indexes built here and by the dictionary tool.
void putWord(std::string& out, quint32 w);
// A section: its length, its bytes, zero bytes up to a multiple of four.
void putSection(std::string& out, std::string_view bytes);
// Words one after another, after their number when `withCount`.
std::string wordBytes(const std::vector<quint32>& w, bool withCount);
// A pool section's bytes.
std::string poolBytes(const std::vector<std::string>& strings);

// The DAWG of the keys given to `builder` (which is spent), as the dictionary and the guide
// that dawgdic's Write() writes: the dawg and guide sections of an index. Throws
// std::runtime_error with `failure` when it cannot be built.
struct DawgBytes {
    std::string dawg;
    std::string guide;
};
DawgBytes finishDawg(dawgdic::DawgBuilder& builder, const char* failure);

} // namespace lexicon::stored_blob
