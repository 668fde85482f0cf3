// Writes of point rows that keep unused stretches without memory. A trace
// slot's rows come as zero pages from the system; clearing a row hands its
// whole pages back to the system instead of writing zeros, so a short trace
// costs the memory of its points, not of the whole 50,001-point row.
#pragma once

#include <cstddef>
#include <cstdint>

namespace model {

// Copies `count` values of src over dest; src nullptr writes zeros. The
// rows must be private memory of the process (heap, stack or a slot).
void StoreRow(std::uint16_t* dest, const std::uint16_t* src, std::size_t count);
void StoreRow(std::int32_t* dest, const std::int32_t* src, std::size_t count);

// Zero-filled memory straight from the system for a trace slot, whose pages
// are not touched before they are written; nullptr when there is none.
void* MapZeroedPages(std::size_t bytes);
void UnmapZeroedPages(void* p, std::size_t bytes);

}  // namespace model
