#include "model/point_rows.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>

namespace model {
namespace {

constexpr std::size_t kPage = 4096;
constexpr unsigned char kZeros[kPage] = {};

// Page by page: a page whose bytes already match is neither written nor,
// for a zero page the system has not given yet, made resident.
void StoreBytes(void* dest, const void* src, std::size_t bytes) {
    auto* d = static_cast<unsigned char*>(dest);
    const auto* s = static_cast<const unsigned char*>(src);
    while (bytes > 0) {
        const std::size_t chunk = std::min(bytes, kPage - reinterpret_cast<std::uintptr_t>(d) % kPage);
        if (s) {
            if (d != s && std::memcmp(d, s, chunk) != 0) std::memcpy(d, s, chunk);
            s += chunk;
        } else if (std::memcmp(d, kZeros, chunk) != 0) {
            std::memset(d, 0, chunk);
        }
        d += chunk;
        bytes -= chunk;
    }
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
