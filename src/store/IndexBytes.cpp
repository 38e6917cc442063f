// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/IndexBytes.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#endif

namespace store {

// An empty read skips read(), so `n` of 0 gives an empty string even where `at` lies past the end.
std::string IndexBytes::text(std::uint64_t at, std::size_t n) const {
    std::string s(n, '\0');
    if (n > 0)
        read(at, n, s.data());
    return s;
}

// The view points into `scratch`, so it holds only until the caller changes or destroys that
// string. Reusing one scratch string lets its capacity serve later reads.
std::string_view IndexBytes::readInto(std::uint64_t at, std::size_t n, std::string& scratch) const {
    scratch.resize(n);
    if (n > 0)
        read(at, n, scratch.data());
    return scratch;
}

void MemoryBytes::read(std::uint64_t at, std::size_t n, void* out) const {
    // Compares by subtraction because `at + n` could wrap for a huge `at` and pass the test. The
    // first condition keeps `size() - at` from going below zero.
    if (at > bytes_.size() || n > bytes_.size() - at)
        throw Damaged{"an index is cut short"};
    std::memcpy(out, bytes_.data() + at, n);
}

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

} // namespace

OwnedBytes::OwnedBytes(std::string_view bytes) : OwnedBytes(bytes.size()) {
    // The delegated constructor has already set the size and the in-place view, so only the bytes
    // are missing. An empty view may hold a null pointer, which must not reach memcpy.
    if (!bytes.empty())
        std::memcpy(data_, bytes.data(), bytes.size());
}

OwnedBytes::OwnedBytes(std::size_t size) : size_(size) {
#if defined(MADV_HUGEPAGE)
    if (size >= kLargePage) {
        // Mapped whole large pages, aligned to one, so that the system can give it large pages.
        const std::size_t length = (size + kLargePage - 1) / kLargePage * kLargePage;
        // One large page more than needed is mapped, so that an aligned start surely lies within
        // it. For 5 MiB, `length` is 6 MiB and 8 MiB are mapped; if the base lies 0.5 MiB past a
        // boundary, `skip` is 1.5 MiB and the last 0.5 MiB is given back.
        void* p = ::mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            auto* base = static_cast<char*>(p);
            const std::size_t skip =
                (kLargePage - reinterpret_cast<std::uintptr_t>(base) % kLargePage) % kLargePage;
            if (skip > 0)
                ::munmap(base, skip);
            ::munmap(base + skip + length, kLargePage - skip);
            data_ = base + skip;
            mapped_ = length;
            ::madvise(data_, length, MADV_HUGEPAGE);
        }
    }
#endif
    // Reached with no memory yet for small sizes, for systems without MADV_HUGEPAGE and when mmap
    // failed. `mapped_` is then still 0, which tells the destructor to use delete[].
    if (!data_)
        data_ = new char[std::max<std::size_t>(size, 1)];
    setMemory({data_, size_});
}

OwnedBytes::~OwnedBytes() {
#if defined(MADV_HUGEPAGE)
    if (mapped_ > 0) {
        ::munmap(data_, mapped_);
        return;
    }
#endif
    delete[] data_;
}

void OwnedBytes::read(std::uint64_t at, std::size_t n, void* out) const {
    if (at > size_ || n > size_ - at)
        throw Damaged{"an index is cut short"};
    std::memcpy(out, data_ + at, n);
}

namespace index_layout {

Layout readLayout(const IndexBytes& bytes, std::string_view magic, std::size_t most,
                  const char* unknownFormat) {
    if (bytes.size() < 8 || bytes.text(0, 4) != magic)
        throw Damaged{unknownFormat};
    Layout layout;
    layout.count = bytes.word(4);
    std::uint64_t p = 8;
    while (p < bytes.size() && layout.sections.size() < most) {
        const std::uint64_t length = bytes.word(p);
        // Rounds up to a whole word: a length of 5 takes 8 bytes. The section keeps the unpadded
        // length. The sum is 64-bit, so a length near the u32 limit can't wrap.
        const std::uint64_t padded = (length + 3) / 4 * 4;
        if (bytes.size() - p - 4 < padded)
            throw Damaged{"a section is cut short"};
        layout.sections.push_back({p + 4, length});
        p += 4 + padded;
    }
    // Bytes left over after `most` sections make the format unknown, too.
    if (p != bytes.size())
        throw Damaged{unknownFormat};
    return layout;
}

Words Words::of(const IndexBytes& bytes, Section s, const char* what) {
    if (s.size % 4 != 0)
        throw Damaged{what};
    return Words(&bytes, s.at, s.size / 4);
}

Words Words::from(std::uint64_t first) const {
    // A start past the end gives an empty range, so a later at() throws instead of reading beyond
    // the section.
    if (first > count_)
        first = count_;
    return Words(bytes_, at_ + 4 * first, count_ - first);
}

Words Words::first(std::uint64_t count) const {
    return Words(bytes_, at_, count < count_ ? count : count_);
}

Offsets readOffsets(const Words& w, std::uint64_t& used, const char* what) {
    const std::uint64_t n = w.at(0, what);
    // The table takes the count word and n + 1 offsets, hence n + 2 words. With n = 2 and offsets
    // 0, 2, 3, `used` is 4.
    if (n + 2 > w.size() || w.at(1, what) != 0)
        throw Damaged{what};
    used = n + 2;
    return Offsets{w.from(1).first(n + 1)};
}

void Offsets::check(std::uint64_t limit, const char* what) const {
    std::uint32_t previous = 0;
    for (std::uint64_t i = 0; i < offsets.size(); ++i) {
        // Equal neighbours are allowed: they bound an empty string.
        const std::uint32_t o = offsets.at(i, what);
        if (o < previous || o > limit)
            throw Damaged{what};
        previous = o;
    }
}

Pool Pool::of(const IndexBytes& bytes, Section s, const char* what) {
    Pool p;
    p.bytes_ = &bytes;
    p.what_ = what;
    std::uint64_t used = 0;
    const Words w(&bytes, s.at, s.size / 4);
    p.offsets_ = readOffsets(w, used, what);
    // The text begins right after the offset table, and offsets count from there. For "ab" and "c"
    // the table is 2, 0, 2, 3: the text starts 16 bytes into the section and is 3 bytes long.
    p.textAt_ = s.at + used * 4;
    p.textSize_ = s.size - used * 4;
    if (used * 4 > s.size ||
        p.offsets_.offsets.at(p.offsets_.offsets.size() - 1, what) > p.textSize_)
        throw Damaged{what};
    return p;
}

std::string Pool::at(std::uint64_t i) const {
    // range() checks this string's two offsets on every call, so a pool that never went through
    // check() still can't read outside its text.
    const auto [begin, end] = offsets_.range(i, textSize_, what_);
    return bytes_->text(textAt_ + begin, end - begin);
}

void Pool::check() const {
    offsets_.check(textSize_, what_);
}

Dawg Dawg::of(const IndexBytes& bytes, Section dawg, Section guide, const char* damagedDawg,
              const char* damagedGuide) {
    Dawg d;
    d.bytes_ = &bytes;
    d.what_ = damagedDawg;
    if (dawg.size < 4 || dawg.size % 4 != 0)
        throw Damaged{damagedDawg};
    const std::uint32_t units = bytes.word(dawg.at);
    // Follow() reads the 256 units an offset leads to: a DAWG has at least that many.
    if (units != dawg.size / 4 - 1 || units < 256)
        throw Damaged{damagedDawg};
    d.unitsAt_ = dawg.at + 4;
    d.units_ = units;
    // Lets unit() copy straight from memory, after its own bounds check.
    if (const char* memory = bytes.memory())
        d.memory_ = memory + d.unitsAt_;
    // Without a guide `guideAt_` stays 0, and child() and sibling() answer 0 for every index.
    if (guide.size > 0) {
        if (guide.size != 4 + 2 * std::uint64_t(units) || bytes.word(guide.at) != units)
            throw Damaged{damagedGuide};
        d.guideAt_ = guide.at + 4;
    }
    // The root may not be a leaf, whatever it holds.
    if (d.unit(kRoot) & (1u << 31))
        throw Damaged{damagedDawg};
    return d;
}

std::optional<int> Dawg::find(std::string_view key) const {
    if (units_ == 0)
        return std::nullopt;
    std::uint32_t index = kRoot;
    // A key that is only the beginning of longer keys can be followed to its end, yet has no value
    // there.
    if (!follow(key, index) || !hasValue(index))
        return std::nullopt;
    return value(index);
}

unsigned char Dawg::child(std::uint32_t index) const {
    if (!hasGuide() || index >= units_)
        return 0;
    return bytes_->byte(guideAt_ + 2 * std::uint64_t(index));
}

unsigned char Dawg::sibling(std::uint32_t index) const {
    if (!hasGuide() || index >= units_)
        return 0;
    return bytes_->byte(guideAt_ + 2 * std::uint64_t(index) + 1);
}

void Dawg::check() const {
    for (std::uint32_t i = 0; i < units_; ++i) {
        const std::uint32_t base = unit(i);
        // A unit with the top bit set holds a value, not an offset to follow.
        if (base & (1u << 31))
            continue;
        // A label changes only the low eight bits, so the highest index reachable is the target
        // with those bits all set. For unit 5 with offset 0x100 that is 0x1FF, which needs at
        // least 512 units.
        if (((i ^ offsetOf(base)) | 0xFF) >= units_)
            throw Damaged{what_};
    }
}

} // namespace index_layout
} // namespace store
