#include "model/point_rows.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>

namespace model {
namespace {

constexpr std::size_t kPage = 4096;

// Zeros the bytes. Whole pages are handed back to the system, which gives
// zero pages again on their next use: a page never written stays without
// memory, and reading it first (which makes it resident here) is avoided.
void ZeroBytes(unsigned char* d, std::size_t bytes) {
    const auto at = reinterpret_cast<std::uintptr_t>(d);
    const std::uintptr_t first = (at + kPage - 1) / kPage * kPage;
    const std::uintptr_t last = (at + bytes) / kPage * kPage;
    if (last <= first || ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0) {
        std::memset(d, 0, bytes);
        return;
    }
    std::memset(d, 0, first - at);
    std::memset(reinterpret_cast<unsigned char*>(last), 0, at + bytes - last);
}

void StoreBytes(void* dest, const void* src, std::size_t bytes) {
    auto* d = static_cast<unsigned char*>(dest);
    if (!src)
        ZeroBytes(d, bytes);
    else if (d != src)
        std::memcpy(d, src, bytes);
}

}  // namespace

void StoreRow(std::uint16_t* dest, const std::uint16_t* src, std::size_t count) {
    StoreBytes(dest, src, count * sizeof *dest);
}

void StoreRow(std::int32_t* dest, const std::int32_t* src, std::size_t count) {
    StoreBytes(dest, src, count * sizeof *dest);
}

void* MapZeroedPages(std::size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void UnmapZeroedPages(void* p, std::size_t bytes) {
    if (p) ::munmap(p, bytes);
}

}  // namespace model
