/*
 * Maps and unmaps private anonymous memory, turning mmap's MAP_FAILED, which is not null, into
 * nullptr for callers.
 */
#include "model/zero_pages.h"

#include <sys/mman.h>

namespace model {

void* MapFreshPages(std::size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void UnmapFreshPages(void* p, std::size_t bytes) {
    if (p) ::munmap(p, bytes);
}

}  // namespace model
