// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/MappedIndex.h"

#include <array>
#include <csignal>
#include <cstring>
#include <mutex>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

// The guarded mappings: a handler of SIGBUS may read this at any moment, so it is a fixed
// array of atomics, an entry taken by a mapping and given back when it goes.
struct Guarded {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};
constexpr int kSlots = 64;
std::array<Guarded, kSlots> guarded;
std::atomic<std::uintptr_t> pageSize{0};
struct sigaction previous {};

void onBusError(int signal, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guarded& g : guarded) {
        const std::uintptr_t begin = g.begin.load(std::memory_order_acquire);
        if (begin == 0 || at < begin || at >= g.end.load(std::memory_order_acquire))
            continue;
        // A page past the file's end: zeros in its place, and the read goes on.
        const std::uintptr_t page = at & ~(pageSize.load(std::memory_order_relaxed) - 1);
        if (::mmap(reinterpret_cast<void*>(page), pageSize.load(std::memory_order_relaxed),
                   PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) != MAP_FAILED) {
            g.cut.store(true, std::memory_order_release);
            return;
        }
    }
    // Not a mapping of ours: as it would have gone without this handler.
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL &&
        previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    // The faulting read runs again and ends the program, as without the handler.
    ::signal(signal, SIG_DFL);
}

void installHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        pageSize.store(std::uintptr_t(::sysconf(_SC_PAGESIZE)), std::memory_order_relaxed);
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previous);
    });
}

int guard(const char* data, std::size_t size) {
    for (int i = 0; i < kSlots; ++i) {
        std::uintptr_t none = 0;
        Guarded& g = guarded[std::size_t(i)];
        // The end first, so that a handler never sees a begin without it.
        if (g.begin.load(std::memory_order_acquire) != 0)
            continue;
        g.cut.store(false, std::memory_order_relaxed);
        g.end.store(reinterpret_cast<std::uintptr_t>(data) + size, std::memory_order_release);
        if (g.begin.compare_exchange_strong(none, reinterpret_cast<std::uintptr_t>(data),
                                            std::memory_order_acq_rel))
            return i;
    }
    return -1;
}

// SQLite's variable-length integer at `p`, at most nine bytes and none past `end`.
bool varint(const unsigned char*& p, const unsigned char* end, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end)
            return false;
        const unsigned char b = *p++;
        if (i == 8) {
            value = (value << 8) | b;
            return true;
        }
        value = (value << 7) | (b & 0x7F);
        if ((b & 0x80) == 0)
            return true;
    }
    return true;
}

std::uint32_t big32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint16_t big16(const unsigned char* p) {
    return std::uint16_t(p[0] << 8 | p[1]);
}

} // namespace

std::shared_ptr<const MappedFile> MappedFile::of(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return nullptr;
    const auto size = std::size_t(st.st_size);
    installHandler();
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const int slot = guard(static_cast<const char*>(p), size);
    if (slot < 0) {
        // No entry left to guard it by: read by SQLite instead.
        ::munmap(p, size);
        return nullptr;
    }
    return std::shared_ptr<const MappedFile>(
        new MappedFile(static_cast<const char*>(p), size, slot));
}

MappedFile::~MappedFile() {
    // No longer guarded first: once unmapped, its addresses may be given to another mapping.
    guarded[std::size_t(slot_)].begin.store(0, std::memory_order_release);
    ::munmap(const_cast<char*>(data_), size_);
}

void MappedFile::releasePages() const {
    ::madvise(const_cast<char*>(data_), size_, MADV_DONTNEED);
}

bool MappedFile::cut() const {
    return guarded[std::size_t(slot_)].cut.load(std::memory_order_acquire);
}

std::optional<std::vector<std::uint64_t>> rowOffsets(std::string_view file, std::uint32_t rootPage,
                                                     std::uint64_t rows, std::uint64_t part,
                                                     std::uint64_t last) {
    const auto* base = reinterpret_cast<const unsigned char*>(file.data());
    if (file.size() < 100 || std::memcmp(base, "SQLite format 3", 16) != 0)
        return std::nullopt;
    std::uint64_t pageSize = big16(base + 16);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return std::nullopt;
    const std::uint64_t usable = pageSize - base[20];
    if (usable < 480)
        return std::nullopt;
    const std::uint64_t pages = file.size() / pageSize;
    // Stored whole in its leaf page: the payload is at most what the page holds locally.
    const std::uint64_t mostLocal = usable - 35;
    std::vector<std::uint64_t> offsets;
    offsets.reserve(rows);
    struct Pending {
        std::uint32_t page;
        int depth;
    };
    std::vector<Pending> stack{{rootPage, 0}};
    std::uint64_t visited = 0;
    std::int64_t lastRowid = 0;
    // Depth first, each interior page's children from the left: the rows in rowid order. The
    // children are pushed right to left.
    while (!stack.empty()) {
        const Pending at = stack.back();
        stack.pop_back();
        if (at.page == 0 || at.page > pages || at.depth > 20 || ++visited > pages)
            return std::nullopt;
        const std::uint64_t pageAt = (std::uint64_t(at.page) - 1) * pageSize;
        const unsigned char* page = base + pageAt;
        const unsigned char* pageEnd = page + usable;
        const unsigned char* header = page + (at.page == 1 ? 100 : 0);
        const unsigned char type = header[0];
        const bool leaf = type == 0x0D;
        if (!leaf && type != 0x05)
            return std::nullopt;
        const std::uint64_t cells = big16(header + 3);
        const unsigned char* pointers = header + (leaf ? 8 : 12);
        if (pointers + 2 * cells > pageEnd)
            return std::nullopt;
        const auto cell = [&](std::uint64_t i) -> const unsigned char* {
            const std::uint16_t offset = big16(pointers + 2 * i);
            if (offset < std::uint64_t(pointers + 2 * cells - page) || offset >= usable)
                return nullptr;
            return page + offset;
        };
        if (!leaf) {
            const std::uint32_t right = big32(header + 8);
            stack.push_back({right, at.depth + 1});
            for (std::uint64_t i = cells; i-- > 0;) {
                const unsigned char* c = cell(i);
                if (c == nullptr || c + 4 > pageEnd)
                    return std::nullopt;
                stack.push_back({big32(c), at.depth + 1});
            }
            continue;
        }
        for (std::uint64_t i = 0; i < cells; ++i) {
            const unsigned char* c = cell(i);
            std::uint64_t payload = 0, rowid = 0, headerSize = 0, serial = 0;
            if (c == nullptr || !varint(c, pageEnd, payload) || !varint(c, pageEnd, rowid))
                return std::nullopt;
            // Numbered from 1 on, one after another, each of the expected length.
            if (std::int64_t(rowid) != lastRowid + 1 || offsets.size() >= rows ||
                payload > mostLocal || std::uint64_t(pageEnd - c) < payload)
                return std::nullopt;
            lastRowid = std::int64_t(rowid);
            const unsigned char* record = c;
            const unsigned char* recordEnd = c + payload;
            if (!varint(c, recordEnd, headerSize) || !varint(c, recordEnd, serial) ||
                std::uint64_t(c - record) != headerSize)
                return std::nullopt;
            // One column, a blob of the row's length.
            const std::uint64_t length = offsets.size() + 1 < rows ? part : last;
            if (serial < 12 || serial % 2 != 0 || (serial - 12) / 2 != length ||
                headerSize + length != payload)
                return std::nullopt;
            offsets.push_back(std::uint64_t(c - base));
        }
    }
    if (offsets.size() != rows)
        return std::nullopt;
    return offsets;
}

MappedIndexBytes::MappedIndexBytes(std::shared_ptr<const MappedFile> file,
                                   const std::vector<std::uint64_t>& offsets, std::uint64_t size)
    : file_(std::move(file)), size_(size) {
    rows_.reserve(offsets.size());
    for (const std::uint64_t at : offsets)
        rows_.push_back(file_->bytes().data() + at);
    setRows(rows_.data(), size_);
}

void MappedIndexBytes::read(std::uint64_t at, std::size_t n, void* out) const {
    if (at > size_ || n > size_ - at)
        throw Damaged{"an index is cut short"};
    auto* to = static_cast<char*>(out);
    while (n > 0) {
        const std::uint64_t offset = at % kIndexPart;
        const std::size_t take = std::min<std::size_t>(n, std::size_t(kIndexPart - offset));
        std::memcpy(to, rows_[at / kIndexPart] + offset, take);
        to += take;
        at += take;
        n -= take;
    }
}

} // namespace store
