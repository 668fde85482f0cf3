// Writes of point rows that keep unused stretches without memory. A trace
// slot's rows come as zero pages from the system, and the slot's memory
// keeps which of its pages were written since they were last all zero:
// clearing a row writes zeros only over those, so a short trace read after
// a long one clears what the long one wrote, and a row never written stays
// without memory. Pages go back to the system only with their slot; no
// write or clear changes the memory map.
#pragma once

#include <cstddef>
#include <cstdint>

namespace model {

// Copies `count` values of src over dest; src nullptr writes zeros. Rows of
// other memory (not from MapZeroedPages) are copied and filled plainly.
void StoreRow(std::uint16_t* dest, const std::uint16_t* src, std::size_t count);
void StoreRow(std::int32_t* dest, const std::int32_t* src, std::size_t count);

// Records that `count` values at dest were written in place, not through
// StoreRow: a later clear then writes zeros over them. Every writer of a
// slot's row that does not go through StoreRow calls it.
void RowWritten(const std::uint16_t* dest, std::size_t count);
void RowWritten(const std::int32_t* dest, std::size_t count);

// How many writes of point rows there have been so far, by every writer
// above (StoreRow, RowWritten, EmptyRows) in every slot: what a reader
// worked out from a row holds while the count stays where it was.
std::uint64_t RowWrites();

// Zeros the bytes of rows emptied for good (their slot's trace closed),
// whatever wrote them, in place or not: only pages that hold anything are
// read, only those not all zero written; a page never touched stays so.
void EmptyRows(void* rows, std::size_t bytes);

// Zero-filled memory straight from the system for a trace slot, whose pages
// are not touched before they are written; nullptr when there is none.
void* MapZeroedPages(std::size_t bytes);
void UnmapZeroedPages(void* p, std::size_t bytes);

}  // namespace model

// The test programs define this: a clear that meets pages holding values
// that no write marked (a writer in place that did not call RowWritten)
// reports it once, with where the first of them starts in the clear and the
// bytes of all of them it met. The program leaves it undefined, and its
// clears look at no such page.
extern "C" void QlUnmarkedRowWrite(const void* at, std::size_t bytes) __attribute__((weak));
