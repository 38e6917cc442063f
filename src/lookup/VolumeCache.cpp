// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/VolumeCache.h"

#include "lookup/FreedMemory.h"
#include "lookup/SqliteStore.h"
#include "lookup/VolumeSnapshot.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdio>
#include <mutex>

namespace lookup {
namespace {

// Keeps volumes read from one dictionary file in memory within a byte limit, and lets a background
// thread read one volume in advance. An opening compares the file's identity with the remembered
// one and empties the cache on a difference, then looks among the kept entries, then asks the
// read-ahead, and reads through its own connection only when both have nothing. The result goes to
// the front of the list if it fits. Cache and read-ahead meet in take(), under one process-wide
// mutex; the cache's own fields have no lock.
std::shared_ptr<const VolumeSnapshot> readSnapshot(SqliteStore& store, const QString& volume) {
    TextBlocks entryTexts;
    std::vector<Record> records = store.readVolume(volume, &entryTexts);
    return std::make_shared<const VolumeSnapshot>(std::move(records), std::move(entryTexts));
}

} // namespace

std::optional<int64_t> VolumeCache::parseMebibytes(std::string_view value) {
    // Read by hand: the C library's readers take signs, blanks, octal and hexadecimal, and
    // quietly wrap or clip what is out of range.
    if (value.empty() || value.size() > 16)
        return std::nullopt;
    int64_t mib = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // "64" takes mib through 0, 6 and 64. With at most 16 digits the value stays below 10^16,
        // so int64_t cannot overflow before the range check.
        mib = mib * 10 + (c - '0');
    }
    if (mib > kMaxMebibytes)
        return std::nullopt;
    return mib;
}

int64_t VolumeCache::defaultLimit(int64_t defaultMebibytes) {
    constexpr int64_t kMiB = 1024 * 1024;
    // The clamp bounds the product as well: 1048576 MiB make 2^40 bytes.
    const int64_t defaultMiB = std::clamp<int64_t>(defaultMebibytes, 0, kMaxMebibytes);
    if (!qEnvironmentVariableIsSet("TARVEL_VOLUME_CACHE_MB"))
        return defaultMiB * kMiB;
    const QByteArray value = qgetenv("TARVEL_VOLUME_CACHE_MB");
    if (const std::optional<int64_t> mib =
            parseMebibytes({value.constData(), size_t(value.size())}))
        return *mib * kMiB;
    static std::once_flag warned;
    std::call_once(warned, [&] {
        const QString text =
            QCoreApplication::translate(
                "lookup", "warning: TARVEL_VOLUME_CACHE_MB=\"%1\" is not a whole number of MiB "
                          "from 0 to %2; %3 MiB are kept")
                .arg(QString::fromLocal8Bit(value))
                .arg(kMaxMebibytes)
                .arg(defaultMiB);
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    return defaultMiB * kMiB;
}

VolumeCache::VolumeCache(int64_t limitBytes) : limit_(limitBytes) {}

// Defined here, where SqliteStore is a complete type, as the unique_ptr to it requires for
// deletion.
VolumeCache::~VolumeCache() = default;

void VolumeCache::setLimit(int64_t bytes) {
    limit_ = bytes;
    evictBeyond(limit());
}

void VolumeCache::reserve(int64_t bytes) {
    reserved_ = bytes;
    // With 16 MiB set and 20 reserved, limit() is 0 and the kept volumes go.
    evictBeyond(limit());
}

void VolumeCache::clear() {
    // Asked before the list is emptied: a count of 1 means the cache is the last holder, so
    // clearing really frees the snapshot.
    const bool freed = std::any_of(entries_.begin(), entries_.end(),
                                   [](const Entry& e) { return e.snapshot.use_count() == 1; });
    entries_.clear();
    if (freed)
        freed_memory::giveBack();
    bytes_ = 0;
    store_.reset();
    file_.clear();
    identity_.reset();
}

std::shared_ptr<const VolumeSnapshot> VolumeCache::open(const QString& file, const QString& volume,
                                                        const QString& shownAs) {
    // Each opening looks at the file as it is now: moved away, replaced, rewritten or with a
    // log of new writes, it is read anew and fails as a first opening would.
    const std::optional<FileIdentity> now = FileIdentity::of(file);
    if (!now || file != file_ || now != identity_)
        clear();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->volume == volume) {
            // Relinks the node at the front without copying it, which keeps the least recently
            // used volume at the back.
            entries_.splice(entries_.begin(), entries_, it);
            return it->snapshot;
        }
    }
    // A volume read ahead of this opening, from this same file unchanged, is the reading.
    std::optional<VolumeReadAhead::Read> ahead;
    if (now)
        ahead = VolumeReadAhead::take(file, volume, shownAs, *now);
    std::shared_ptr<const VolumeSnapshot> snapshot;
    try {
        // Empty after clear() or a failed reading. When a connection is already there, only the
        // snapshot of a read-ahead is used.
        if (!store_) {
            store_ = ahead ? std::move(ahead->store) : std::make_unique<SqliteStore>(file, shownAs);
            file_ = file;
            identity_ = now;
        }
        // Counted before the reading, so one that throws counts too, as does a volume taken from
        // the read-ahead.
        ++reads_;
        snapshot = ahead ? std::move(ahead->snapshot) : readSnapshot(*store_, volume);
    } catch (...) {
        store_.reset();
        throw;
    }
    keep(volume, snapshot);
    return snapshot;
}

void VolumeCache::keep(const QString& volume,
                       const std::shared_ptr<const VolumeSnapshot>& snapshot) {
    const int64_t size = snapshot->memoryBytes();
    // A volume larger than the whole limit evicts nothing; the caller still gets it.
    if (size > limit())
        return;
    // Makes room first: with a limit of 16 MiB and a volume of 6, the others shrink to 10 or less.
    evictBeyond(limit() - size);
    entries_.push_front({volume, snapshot});
    bytes_ += size;
}

void VolumeCache::evictBeyond(int64_t bytes) {
    bool freed = false;
    while (bytes_ > bytes && !entries_.empty()) {
        // Subtracts the same figure keep() added, since a const snapshot's size does not change.
        bytes_ -= entries_.back().snapshot->memoryBytes();
        // The open volume is still held by its table; any other is freed here.
        freed = freed || entries_.back().snapshot.use_count() == 1;
        entries_.pop_back();
    }
    if (freed)
        freed_memory::giveBack();
}

namespace {

// Guards the pointer below and taken_, and is held while a thread is joined. The reading thread
// itself never locks it, so joining under it cannot deadlock.
std::mutex readAheadMutex;
VolumeReadAhead* readAheadUnderWay = nullptr;

} // namespace

VolumeReadAhead::VolumeReadAhead(QString file, QString volume, QString shownAs)
    : file_(std::move(file)), volume_(std::move(volume)), shownAs_(std::move(shownAs)) {
    {
        const std::lock_guard lock(readAheadMutex);
        // This object then starts no thread, and take() never finds it.
        if (readAheadUnderWay)
            return;
        readAheadUnderWay = this;
    }
    thread_ = std::thread([this] {
        try {
            // The identity first: a file changed while it is read differs from it afterwards.
            const std::optional<FileIdentity> identity = FileIdentity::of(file_);
            if (!identity)
                return;
            auto store = std::make_unique<SqliteStore>(file_, shownAs_);
            std::shared_ptr<const VolumeSnapshot> snapshot = readSnapshot(*store, volume_);
            // Set last, so a failure at any earlier step leaves read_ empty.
            read_ = Read{*identity, std::move(store), std::move(snapshot)};
        } catch (...) {
            // The opening reads the volume itself and tells what went wrong.
        }
    });
}

VolumeReadAhead::~VolumeReadAhead() {
    // Must come before the lock: wait() takes the same mutex, which is not recursive.
    wait();
    const std::lock_guard lock(readAheadMutex);
    if (readAheadUnderWay == this)
        readAheadUnderWay = nullptr;
}

void VolumeReadAhead::wait() {
    const std::lock_guard lock(readAheadMutex);
    if (thread_.joinable())
        thread_.join();
}

// Blocks while wait() or take() is joining the thread.
bool VolumeReadAhead::asked() const {
    const std::lock_guard lock(readAheadMutex);
    return taken_;
}

std::optional<VolumeReadAhead::Read> VolumeReadAhead::take(const QString& file,
                                                           const QString& volume,
                                                           const QString& shownAs,
                                                           const FileIdentity& now) {
    const std::lock_guard lock(readAheadMutex);
    VolumeReadAhead* ahead = readAheadUnderWay;
    if (!ahead || ahead->taken_ || ahead->file_ != file || ahead->volume_ != volume ||
        ahead->shownAs_ != shownAs)
        return std::nullopt;
    // Marked before the outcome is known, so a failed or outdated reading is not offered again.
    ahead->taken_ = true;
    // The join makes read_ safe to use without the thread locking; wait() may already have done
    // it.
    if (ahead->thread_.joinable())
        ahead->thread_.join();
    std::optional<Read> read = std::move(ahead->read_);
    // A moved-from optional still holds a value, so it is emptied explicitly.
    ahead->read_.reset();
    if (!read || read->identity != now)
        return std::nullopt;
    return read;
}

} // namespace lookup
