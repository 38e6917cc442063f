// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bytes of a stored index (the form index, the headword index) and the parts of its
// layout, read where they lie. The bytes may all be in memory (the window loads an index
// whole) or be read a piece at a time from the dictionary file (a short look-up touches a few
// dozen words of an index of megabytes). Every read is checked against the size, and every
// length and id an index gives against what it holds: a damaged index fails with Damaged,
// never reads outside its bytes.
namespace store {

// The rows the stored indexes are cut into: each fits in one page of the file (4 KiB), and a
// word never straddles two rows.
inline constexpr std::size_t kIndexPart = 4000;

// What is wrong with an index; the reader turns it into a message naming the file.
struct Damaged {
    const char* what;
};

class IndexBytes {
public:
    virtual ~IndexBytes() = default;
    virtual std::uint64_t size() const = 0;
    // Copies `n` bytes from `at` to `out`; throws Damaged ("cut short") past the end.
    virtual void read(std::uint64_t at, std::size_t n, void* out) const = 0;
    // After a reading of the whole (a check, a copy): where the bytes are pages of a mapped
    // file, they are no longer kept mapped, and only the pages read afterwards are resident.
    virtual void releasePages() const {}

    // The little-endian word, half-word or byte at `at`. Bytes in memory are read in place:
    // the resolver reads a few hundred of them a word, within microseconds.
    std::uint32_t word(std::uint64_t at) const {
        std::uint32_t w;
        fetch(at, 4, &w);
        return w;
    }
    std::uint16_t half(std::uint64_t at) const {
        std::uint16_t h;
        fetch(at, 2, &h);
        return h;
    }
    unsigned char byte(std::uint64_t at) const {
        unsigned char b;
        fetch(at, 1, &b);
        return b;
    }
    std::string text(std::uint64_t at, std::size_t n) const;
    // Whether every byte lies in memory, read in place: what a reader may build tables over
    // at no more cost than the bytes' own reading.
    bool inMemory() const { return memory_.data() != nullptr && memory_.size() == size(); }
    // The bytes themselves where inMemory(), else null.
    const char* memory() const { return inMemory() ? memory_.data() : nullptr; }
    // The bytes [at, at + n): in place where they are in memory, else read into `scratch`.
    std::string_view view(std::uint64_t at, std::size_t n, std::string& scratch) const {
        if (memory_.data() != nullptr && at <= memory_.size() && n <= memory_.size() - at)
            return memory_.substr(at, n);
        if (const char* p = inRow(at, n))
            return {p, n};
        return readInto(at, n, scratch);
    }

protected:
    // Subclasses whose bytes lie in memory say where, for the reads in place.
    void setMemory(std::string_view bytes) { memory_ = bytes; }
    // Subclasses whose bytes lie in memory in rows of kIndexPart bytes (the last of them may be
    // shorter), each somewhere of its own (the pages of a mapped file), say where: `rows[i]`
    // holds the bytes from i * kIndexPart on, or is null for a row not in memory (yet). A read
    // within one row in memory is a read in place; any other goes to read(), which may find the
    // row and set it, while other threads read the others.
    void setRows(const std::atomic<const char*>* rows, std::uint64_t size) {
        rows_ = rows;
        rowsSize_ = size;
    }

private:
    std::string_view readInto(std::uint64_t at, std::size_t n, std::string& scratch) const;
    // The bytes [at, at + n) where they lie within one row, else null.
    const char* inRow(std::uint64_t at, std::size_t n) const {
        if (rows_ == nullptr || at > rowsSize_ || n > rowsSize_ - at ||
            at % kIndexPart + n > kIndexPart)
            return nullptr;
        const char* row = rows_[at / kIndexPart].load(std::memory_order_acquire);
        return row != nullptr ? row + at % kIndexPart : nullptr;
    }
    void fetch(std::uint64_t at, std::size_t n, void* out) const {
        if (memory_.data() != nullptr && at <= memory_.size() && n <= memory_.size() - at) {
            std::memcpy(out, memory_.data() + at, n);
            return;
        }
        if (const char* p = inRow(at, n)) {
            std::memcpy(out, p, n);
            return;
        }
        read(at, n, out);
    }

    std::string_view memory_;
    const std::atomic<const char*>* rows_ = nullptr;
    std::uint64_t rowsSize_ = 0;
};

// Bytes held in memory by their owner, which outlives this view.
class MemoryBytes final : public IndexBytes {
public:
    explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) { setMemory(bytes_); }
    std::uint64_t size() const override { return bytes_.size(); }
    void read(std::uint64_t at, std::size_t n, void* out) const override;
    std::string_view bytes() const { return bytes_; }

private:
    std::string_view bytes_;
};

// Memory bytes that own their copy. An index of megabytes is kept in memory that the system
// may back with large pages: the walks of its DAWG jump all over it, and each jump to another
// small page costs a lookup of the page that dwarfs the read itself.
class OwnedBytes final : public IndexBytes {
public:
    explicit OwnedBytes(std::string_view bytes);
    // `size` bytes to be written through writable() before the bytes are read (an index read
    // from a file straight into the memory that keeps it).
    explicit OwnedBytes(std::size_t size);
    ~OwnedBytes() override;
    OwnedBytes(const OwnedBytes&) = delete;
    OwnedBytes& operator=(const OwnedBytes&) = delete;

    std::uint64_t size() const override { return size_; }
    void read(std::uint64_t at, std::size_t n, void* out) const override;
    std::string_view bytes() const { return {data_, size_}; }
    char* writable() { return data_; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0; // bytes mapped for it; 0 where it was allocated otherwise
};

namespace index_layout {

// A part of an index: where its bytes begin and how many there are.
struct Section {
    std::uint64_t at = 0;
    std::uint64_t size = 0;
};

// The layout every index shares: four bytes of `magic`, a u32 count, then sections, each a
// u32 byte length, the bytes and zero bytes up to a multiple of four. Reads the count and up
// to `most` sections (all there are, when the bytes end sooner); throws Damaged with
// `unknownFormat` when the magic is not there.
struct Layout {
    std::uint32_t count = 0;
    std::vector<Section> sections;
};
Layout readLayout(const IndexBytes& bytes, std::string_view magic, std::size_t most,
                  const char* unknownFormat);

// u32 words one after another.
class Words {
public:
    Words() = default;
    Words(const IndexBytes* bytes, std::uint64_t at, std::uint64_t count)
        : bytes_(bytes), at_(at), count_(count) {}
    // The words of a whole section, whose length must be a multiple of four.
    static Words of(const IndexBytes& bytes, Section s, const char* what);

    std::uint64_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Throws Damaged with `what` when `i` is past the end.
    std::uint32_t at(std::uint64_t i, const char* what = "an index is cut short") const {
        if (i >= count_)
            throw Damaged{what};
        return bytes_->word(at_ + 4 * i);
    }
    // The words from `first` on, and the first `count` of them.
    Words from(std::uint64_t first) const;
    Words first(std::uint64_t count) const;

private:
    const IndexBytes* bytes_ = nullptr;
    std::uint64_t at_ = 0;
    std::uint64_t count_ = 0;
};

// u32 n, then n + 1 ascending offsets that start at 0, as every table of the indexes is laid
// out; `used` is set to the words taken. Only the first and last offsets are checked here;
// check() reads them all.
struct Offsets {
    Words offsets; // n + 1 of them
    std::uint64_t count() const { return offsets.empty() ? 0 : offsets.size() - 1; }
    // Offsets `i` and `i + 1`, checked to be in order and at most `limit`.
    std::pair<std::uint32_t, std::uint32_t> range(std::uint64_t i, std::uint64_t limit,
                                                  const char* what) const {
        const std::uint32_t begin = offsets.at(i, what);
        const std::uint32_t end = offsets.at(i + 1, what);
        if (begin > end || end > limit)
            throw Damaged{what};
        return {begin, end};
    }
    void check(std::uint64_t limit, const char* what) const;
};
Offsets readOffsets(const Words& w, std::uint64_t& used, const char* what);

// A pool section: u32 n, u32 offset[n + 1], then the bytes of its n strings.
class Pool {
public:
    Pool() = default;
    static Pool of(const IndexBytes& bytes, Section s, const char* what);
    std::uint64_t size() const { return offsets_.count(); }
    std::string at(std::uint64_t i) const;
    // String `i`, in place where the bytes are in memory, else read into `scratch`.
    std::string_view view(std::uint64_t i, std::string& scratch) const {
        const auto [begin, end] = offsets_.range(i, textSize_, what_);
        return bytes_->view(textAt_ + begin, end - begin, scratch);
    }
    void check() const;

private:
    const IndexBytes* bytes_ = nullptr;
    Offsets offsets_;
    std::uint64_t textAt_ = 0;
    std::uint64_t textSize_ = 0;
    const char* what_ = "";
};

// A dawgdic DAWG as its Write() stores it (u32 units, then the units), with its guide
// (u32 units, then a child and a sibling label a unit), read in place. Every unit read is
// checked to lie inside the DAWG.
class Dawg {
public:
    Dawg() = default;
    // The guide may be left out (an empty section) by DAWGs that are only searched.
    static Dawg of(const IndexBytes& bytes, Section dawg, Section guide, const char* damagedDawg,
                   const char* damagedGuide);

    static constexpr std::uint32_t kRoot = 0;
    std::uint32_t units() const { return units_; }
    bool hasGuide() const { return guideAt_ != 0; }

    // Follows the transition of `label` from `index`; false when there is none.
    bool follow(unsigned char label, std::uint32_t& index) const {
        const std::uint32_t next = index ^ offsetOf(unit(index)) ^ label;
        if ((unit(next) & ((1u << 31) | 0xFF)) != label)
            return false;
        index = next;
        return true;
    }
    bool follow(std::string_view key, std::uint32_t& index) const {
        for (const char c : key)
            if (!follow(static_cast<unsigned char>(c), index))
                return false;
        return true;
    }
    bool hasValue(std::uint32_t index) const { return (unit(index) >> 8) & 1; }
    int value(std::uint32_t index) const {
        return static_cast<int>(unit(index ^ offsetOf(unit(index))) & ~(1u << 31));
    }
    // The value of `key`, when it is a key.
    std::optional<int> find(std::string_view key) const;
    // The labels of the first child of `index` and of the next sibling of `index`; 0 for none.
    unsigned char child(std::uint32_t index) const;
    unsigned char sibling(std::uint32_t index) const;

    // That every transition stays inside the DAWG: what loading an index checks once, so that
    // a walk needs no check of its own.
    void check() const;

private:
    std::uint32_t unit(std::uint32_t i) const {
        if (i >= units_)
            throw Damaged{what_};
        if (memory_ != nullptr) {
            std::uint32_t u;
            std::memcpy(&u, memory_ + 4 * std::size_t(i), 4);
            return u;
        }
        return bytes_->word(unitsAt_ + 4 * std::uint64_t(i));
    }
    static constexpr std::uint32_t offsetOf(std::uint32_t base) {
        return (base >> 10) << ((base & (1u << 9)) >> 6);
    }

    const IndexBytes* bytes_ = nullptr;
    // The units themselves where the bytes lie in memory: a walk reads a few dozen a word.
    const char* memory_ = nullptr;
    std::uint64_t unitsAt_ = 0;
    std::uint32_t units_ = 0;
    std::uint64_t guideAt_ = 0;
    const char* what_ = "";
};

} // namespace index_layout
} // namespace store
