// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/MappedIndex.h"

#include <array>
#include <csignal>
#include <cstring>
#include <limits>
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
    // The look-ups jump about the indexes: without this each page read maps its neighbours as
    // well (sixteen of them), which a short run never reads but counts as its own memory.
    ::madvise(p, size, MADV_RANDOM);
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

namespace {

// The pages of the file as its header tells them; nothing for a header no SQLite file has.
struct Pages {
    std::uint64_t size = 0;   // bytes a page
    std::uint64_t usable = 0; // of them, what the b-tree uses
    std::uint64_t count = 0;  // whole pages in the file
};

std::optional<Pages> pagesOf(std::string_view file) {
    const auto* base = reinterpret_cast<const unsigned char*>(file.data());
    if (file.size() < 100 || std::memcmp(base, "SQLite format 3", 16) != 0)
        return std::nullopt;
    Pages pages;
    pages.size = big16(base + 16);
    if (pages.size == 1)
        pages.size = 65536;
    if (pages.size < 512 || (pages.size & (pages.size - 1)) != 0)
        return std::nullopt;
    pages.usable = pages.size - base[20];
    if (pages.usable < 480)
        return std::nullopt;
    pages.count = file.size() / pages.size;
    return pages;
}

// The header of b-tree page `number` and the cell pointers after it, checked to lie in the
// page; null when the page is none of the file's or no table page.
struct TablePage {
    const unsigned char* page = nullptr;
    const unsigned char* end = nullptr; // of its usable bytes
    const unsigned char* header = nullptr;
    const unsigned char* pointers = nullptr;
    std::uint64_t cells = 0;
    bool leaf = false;

    // Cell `i`, its pointer checked to lie past the pointers and inside the page; else null.
    const unsigned char* cell(std::uint64_t i, const Pages& pages) const {
        const std::uint16_t offset = big16(pointers + 2 * i);
        if (offset < std::uint64_t(pointers + 2 * cells - page) || offset >= pages.usable)
            return nullptr;
        return page + offset;
    }
};

std::optional<TablePage> tablePage(std::string_view file, const Pages& pages,
                                   std::uint32_t number) {
    if (number == 0 || number > pages.count)
        return std::nullopt;
    TablePage t;
    t.page = reinterpret_cast<const unsigned char*>(file.data()) +
             (std::uint64_t(number) - 1) * pages.size;
    t.end = t.page + pages.usable;
    t.header = t.page + (number == 1 ? 100 : 0);
    t.leaf = t.header[0] == 0x0D;
    if (!t.leaf && t.header[0] != 0x05)
        return std::nullopt;
    t.cells = big16(t.header + 3);
    t.pointers = t.header + (t.leaf ? 8 : 12);
    if (t.pointers + 2 * t.cells > t.end)
        return std::nullopt;
    return t;
}

// Where the bytes of the row in leaf cell `c` begin, when the row is number `rowid`, stored
// whole in its page, and holds one blob of `length` bytes; else null.
const unsigned char* rowBytes(const unsigned char* c, const unsigned char* pageEnd,
                              const Pages& pages, std::int64_t rowid, std::uint64_t length) {
    // Stored whole in its leaf page: the payload is at most what the page holds locally.
    const std::uint64_t mostLocal = pages.usable - 35;
    std::uint64_t payload = 0, id = 0, headerSize = 0, serial = 0;
    if (c == nullptr || !varint(c, pageEnd, payload) || !varint(c, pageEnd, id))
        return nullptr;
    if (std::int64_t(id) != rowid || payload > mostLocal || std::uint64_t(pageEnd - c) < payload)
        return nullptr;
    const unsigned char* record = c;
    const unsigned char* recordEnd = c + payload;
    if (!varint(c, recordEnd, headerSize) || !varint(c, recordEnd, serial) ||
        std::uint64_t(c - record) != headerSize)
        return nullptr;
    // One column, a blob of the row's length.
    if (serial < 12 || serial % 2 != 0 || (serial - 12) / 2 != length ||
        headerSize + length != payload)
        return nullptr;
    return c;
}

// A page of a b-tree walk and how deep it lies.
struct Pending {
    std::uint32_t page;
    int depth;
};

// The children of interior page `page`, pushed right to left so that the walk takes them from
// the left, the rows in rowid order; false when a cell does not fit in the page.
bool pushChildren(const TablePage& page, const Pages& pages, int depth,
                  std::vector<Pending>& stack) {
    stack.push_back({big32(page.header + 8), depth + 1});
    for (std::uint64_t i = page.cells; i-- > 0;) {
        const unsigned char* c = page.cell(i, pages);
        if (c == nullptr || c + 4 > page.end)
            return false;
        stack.push_back({big32(c), depth + 1});
    }
    return true;
}

} // namespace

std::optional<std::vector<std::uint64_t>> rowOffsets(std::string_view file, std::uint32_t rootPage,
                                                     std::uint64_t rows, std::uint64_t part,
                                                     std::uint64_t last) {
    const std::optional<Pages> pages = pagesOf(file);
    if (!pages)
        return std::nullopt;
    const auto* base = reinterpret_cast<const unsigned char*>(file.data());
    std::vector<std::uint64_t> offsets;
    offsets.reserve(rows);
    std::vector<Pending> stack{{rootPage, 0}};
    std::uint64_t visited = 0;
    // Depth first, each interior page's children from the left: the rows in rowid order.
    while (!stack.empty()) {
        const Pending at = stack.back();
        stack.pop_back();
        if (at.depth > 20 || ++visited > pages->count)
            return std::nullopt;
        const std::optional<TablePage> page = tablePage(file, *pages, at.page);
        if (!page)
            return std::nullopt;
        if (!page->leaf) {
            if (!pushChildren(*page, *pages, at.depth, stack))
                return std::nullopt;
            continue;
        }
        for (std::uint64_t i = 0; i < page->cells; ++i) {
            // Numbered from 1 on, one after another, each of the expected length.
            if (offsets.size() >= rows)
                return std::nullopt;
            const std::uint64_t length = offsets.size() + 1 < rows ? part : last;
            const unsigned char* row = rowBytes(page->cell(i, *pages), page->end, *pages,
                                                std::int64_t(offsets.size() + 1), length);
            if (row == nullptr)
                return std::nullopt;
            offsets.push_back(std::uint64_t(row - base));
        }
    }
    if (offsets.size() != rows)
        return std::nullopt;
    return offsets;
}

std::optional<std::vector<std::uint32_t>> rowPages(std::string_view file, std::uint32_t rootPage,
                                                   std::uint64_t rows) {
    const std::optional<Pages> pages = pagesOf(file);
    if (!pages)
        return std::nullopt;
    // Every leaf of a b-tree lies as deep as every other: as deep as the leftmost.
    int depth = 0;
    for (std::uint32_t at = rootPage;; ++depth) {
        const std::optional<TablePage> page = tablePage(file, *pages, at);
        if (!page || depth > 20)
            return std::nullopt;
        if (page->leaf)
            break;
        const unsigned char* c = page->cells > 0 ? page->cell(0, *pages) : page->header + 8;
        if (c == nullptr || c + 4 > page->end)
            return std::nullopt;
        at = big32(c);
    }
    if (depth == 0)
        return std::nullopt;
    std::vector<std::uint32_t> leaves;
    leaves.reserve(rows);
    std::vector<Pending> stack{{rootPage, 0}};
    std::uint64_t visited = 0;
    while (!stack.empty()) {
        const Pending at = stack.back();
        stack.pop_back();
        if (++visited > pages->count || leaves.size() > rows)
            return std::nullopt;
        if (at.depth == depth) {
            // Not read here: what it holds is checked when its row is first read.
            if (at.page == 0 || at.page > pages->count)
                return std::nullopt;
            leaves.push_back(at.page);
            continue;
        }
        const std::optional<TablePage> page = tablePage(file, *pages, at.page);
        if (!page || page->leaf || !pushChildren(*page, *pages, at.depth, stack))
            return std::nullopt;
    }
    if (leaves.size() != rows)
        return std::nullopt;
    return leaves;
}

std::optional<std::uint64_t> rowInPage(std::string_view file, std::uint32_t page,
                                       std::uint64_t rowid, std::uint64_t length) {
    const std::optional<Pages> pages = pagesOf(file);
    if (!pages || rowid == 0 || rowid > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    const std::optional<TablePage> leaf = tablePage(file, *pages, page);
    if (!leaf || !leaf->leaf || leaf->cells != 1)
        return std::nullopt;
    const unsigned char* row =
        rowBytes(leaf->cell(0, *pages), leaf->end, *pages, std::int64_t(rowid), length);
    if (row == nullptr)
        return std::nullopt;
    return std::uint64_t(row - reinterpret_cast<const unsigned char*>(file.data()));
}

MappedIndexBytes::MappedIndexBytes(std::shared_ptr<const MappedFile> file,
                                   const std::vector<std::uint64_t>& offsets, std::uint64_t size)
    : file_(std::move(file)), rows_(std::make_unique<std::atomic<const char*>[]>(offsets.size())),
      count_(offsets.size()), size_(size) {
    for (std::size_t i = 0; i < offsets.size(); ++i)
        rows_[i].store(file_->bytes().data() + offsets[i], std::memory_order_relaxed);
    setRows(rows_.get(), size_);
}

MappedIndexBytes::MappedIndexBytes(std::shared_ptr<const MappedFile> file,
                                   std::vector<std::uint32_t> pages, std::uint64_t size)
    : file_(std::move(file)), pages_(std::move(pages)),
      rows_(std::make_unique<std::atomic<const char*>[]>(pages_.size())), count_(pages_.size()),
      size_(size) {
    setRows(rows_.get(), size_);
}

const char* MappedIndexBytes::row(std::uint64_t i) const {
    if (const char* found = rows_[i].load(std::memory_order_acquire))
        return found;
    // Two threads may find the same row at once: they find it at the same place.
    const std::uint64_t length = i + 1 < count_ ? kIndexPart : size_ - kIndexPart * (count_ - 1);
    const std::optional<std::uint64_t> at =
        i < pages_.size() ? rowInPage(file_->bytes(), pages_[i], i + 1, length) : std::nullopt;
    if (!at)
        throw Damaged{"its index cannot be read"};
    const char* found = file_->bytes().data() + *at;
    rows_[i].store(found, std::memory_order_release);
    return found;
}

void MappedIndexBytes::read(std::uint64_t at, std::size_t n, void* out) const {
    if (at > size_ || n > size_ - at)
        throw Damaged{"an index is cut short"};
    auto* to = static_cast<char*>(out);
    while (n > 0) {
        const std::uint64_t offset = at % kIndexPart;
        const std::size_t take = std::min<std::size_t>(n, std::size_t(kIndexPart - offset));
        std::memcpy(to, row(at / kIndexPart) + offset, take);
        to += take;
        at += take;
        n -= take;
    }
}

} // namespace store
