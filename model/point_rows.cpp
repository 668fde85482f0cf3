#include "model/point_rows.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "model/zero_pages.h"

namespace model {
namespace {

constexpr std::size_t kPage = 4096;

// Memory from MapZeroedPages, with the pages written since they were last
// all zero. The row bytes of any other page are zero.
struct ZeroedPages {
    std::uintptr_t End = 0;
    std::vector<bool> Written;
};

std::mutex g_lock;
std::map<std::uintptr_t, ZeroedPages> g_zeroed;  // by start address
std::atomic<std::uint64_t> g_rowWrites{0};

void CountWrite() { g_rowWrites.fetch_add(1, std::memory_order_relaxed); }

// The mapping that holds all of [at, at + bytes), its start in `start`;
// nullptr for other memory. With g_lock held.
ZeroedPages* Holding(std::uintptr_t at, std::size_t bytes, std::uintptr_t& start) {
    auto it = g_zeroed.upper_bound(at);
    if (it == g_zeroed.begin()) return nullptr;
    --it;
    if (at + bytes > it->second.End) return nullptr;
    start = it->first;
    return &it->second;
}

// Marks the pages of [at, at + bytes) as written.
void MarkWritten(ZeroedPages& z, std::uintptr_t start, std::uintptr_t at, std::size_t bytes) {
    const std::size_t last = (at + bytes - 1 - start) / kPage;
    for (std::size_t p = (at - start) / kPage; p <= last; ++p) z.Written[p] = true;
}

// Whether each of `count` pages from `first` may hold anything but zeros:
// the page is in memory or swapped out. A page of private anonymous memory
// that is neither was never written or was given back: it reads as zeros.
// false where the process's page map cannot be read.
bool PagesInUse(std::uintptr_t first, std::size_t count, std::vector<bool>& used) {
    constexpr std::uint64_t kPresent = std::uint64_t{1} << 63;
    constexpr std::uint64_t kSwapped = std::uint64_t{1} << 62;
    // The map of the process that opened it: opened again after a fork.
    static int fd = -1;
    static pid_t owner = 0;
    if (owner != ::getpid()) {
        if (fd >= 0) ::close(fd);
        fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
        owner = ::getpid();
    }
    if (fd < 0) return false;
    std::vector<std::uint64_t> entries(count);
    const auto size = static_cast<ssize_t>(count * sizeof(std::uint64_t));
    const auto offset = static_cast<off_t>(first / kPage * sizeof(std::uint64_t));
    if (::pread(fd, entries.data(), static_cast<std::size_t>(size), offset) != size) return false;
    used.resize(count);
    for (std::size_t i = 0; i < count; ++i) used[i] = (entries[i] & (kPresent | kSwapped)) != 0;
    return true;
}

bool AllZero(std::uintptr_t at, std::size_t bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(at);
    return bytes == 0 || (p[0] == 0 && std::memcmp(p, p + 1, bytes - 1) == 0);
}

// Reports, in a test program, the pages of [at, at + bytes) that hold values
// though no write marked them. Only pages in memory are read: reading the
// others would map them.
void CheckUnmarked(const ZeroedPages& z, std::uintptr_t start, std::uintptr_t at, std::size_t bytes) {
    const std::uintptr_t end = at + bytes;
    const std::size_t first = (at - start) / kPage;
    const std::size_t last = (end - 1 - start) / kPage;
    std::vector<bool> used;
    if (!PagesInUse(start + first * kPage, last - first + 1, used)) return;
    std::uintptr_t unmarkedAt = 0;
    std::size_t unmarkedBytes = 0;
    for (std::size_t p = first; p <= last; ++p) {
        if (z.Written[p] || !used[p - first]) continue;
        const std::uintptr_t page = start + p * kPage;
        const std::uintptr_t lo = std::max(at, page);
        const std::uintptr_t hi = std::min(end, page + kPage);
        if (AllZero(lo, hi - lo)) continue;
        if (unmarkedBytes == 0) unmarkedAt = lo;
        unmarkedBytes += hi - lo;
    }
    if (unmarkedBytes > 0) QlUnmarkedRowWrite(reinterpret_cast<const void*>(unmarkedAt), unmarkedBytes);
}

// Zeros [at, at + bytes) where written pages lie; a page zeroed whole is
// clean again.
void ClearWritten(ZeroedPages& z, std::uintptr_t start, std::uintptr_t at, std::size_t bytes) {
    if (QlUnmarkedRowWrite) CheckUnmarked(z, start, at, bytes);
    const std::uintptr_t end = at + bytes;
    const std::size_t last = (end - 1 - start) / kPage;
    for (std::size_t p = (at - start) / kPage; p <= last; ++p) {
        if (!z.Written[p]) continue;
        const std::uintptr_t page = start + p * kPage;
        const std::uintptr_t lo = std::max(at, page);
        const std::uintptr_t hi = std::min(end, page + kPage);
        std::memset(reinterpret_cast<void*>(lo), 0, hi - lo);
        if (lo == page && hi == page + kPage) z.Written[p] = false;
    }
}

void StoreBytes(void* dest, const void* src, std::size_t bytes) {
    if (bytes == 0 || dest == src) return;
    CountWrite();
    const auto at = reinterpret_cast<std::uintptr_t>(dest);
    const std::lock_guard<std::mutex> lock(g_lock);
    std::uintptr_t start = 0;
    ZeroedPages* z = Holding(at, bytes, start);
    if (src) {
        std::memcpy(dest, src, bytes);
        if (z) MarkWritten(*z, start, at, bytes);
    } else if (z) {
        ClearWritten(*z, start, at, bytes);
    } else {
        std::memset(dest, 0, bytes);
    }
}

void NoteWritten(const void* dest, std::size_t bytes) {
    if (bytes == 0) return;
    CountWrite();
    const auto at = reinterpret_cast<std::uintptr_t>(dest);
    const std::lock_guard<std::mutex> lock(g_lock);
    std::uintptr_t start = 0;
    if (ZeroedPages* z = Holding(at, bytes, start)) MarkWritten(*z, start, at, bytes);
}

}  // namespace

std::uint64_t RowWrites() { return g_rowWrites.load(std::memory_order_relaxed); }

void EmptyRows(void* rows, std::size_t bytes) {
    if (bytes == 0) return;
    CountWrite();
    const auto at = reinterpret_cast<std::uintptr_t>(rows);
    const std::uintptr_t end = at + bytes;
    const std::lock_guard<std::mutex> lock(g_lock);
    std::uintptr_t start = 0;
    ZeroedPages* z = Holding(at, bytes, start);
    const std::uintptr_t first = at / kPage * kPage;
    std::vector<bool> used;
    if (!z || !PagesInUse(first, (end - first + kPage - 1) / kPage, used)) {
        std::memset(rows, 0, bytes);
        return;
    }
    for (std::size_t i = 0; i < used.size(); ++i) {
        const std::uintptr_t page = first + i * kPage;
        const std::uintptr_t lo = std::max(at, page);
        const std::uintptr_t hi = std::min(end, page + kPage);
        if (used[i] && !AllZero(lo, hi - lo)) std::memset(reinterpret_cast<void*>(lo), 0, hi - lo);
        if (lo == page && hi == page + kPage) z->Written[(page - start) / kPage] = false;
    }
}

void StoreRow(std::uint16_t* dest, const std::uint16_t* src, std::size_t count) {
    StoreBytes(dest, src, count * sizeof *dest);
}

void StoreRow(std::int32_t* dest, const std::int32_t* src, std::size_t count) {
    StoreBytes(dest, src, count * sizeof *dest);
}

void RowWritten(const std::uint16_t* dest, std::size_t count) { NoteWritten(dest, count * sizeof *dest); }

void RowWritten(const std::int32_t* dest, std::size_t count) { NoteWritten(dest, count * sizeof *dest); }

void* MapZeroedPages(std::size_t bytes) {
    void* p = MapFreshPages(bytes);
    if (!p) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    try {
        const std::lock_guard<std::mutex> lock(g_lock);
        g_zeroed[at] = ZeroedPages{at + bytes, std::vector<bool>((bytes + kPage - 1) / kPage, false)};
    } catch (...) {
        UnmapFreshPages(p, bytes);
        return nullptr;
    }
    return p;
}

void UnmapZeroedPages(void* p, std::size_t bytes) {
    if (!p) return;
    {
        const std::lock_guard<std::mutex> lock(g_lock);
        g_zeroed.erase(reinterpret_cast<std::uintptr_t>(p));
    }
    UnmapFreshPages(p, bytes);
}

}  // namespace model
