// The ".dat" container: one to four whole records with their point rows.
//
// Layout (little-endian): magic "QLTRDAT" 0x1A, u16 version 1, u16 flags
// (bit 0 = print mode), u16 trace count (1..4), u16 0; per trace u32 record
// size (30,696), the record, u32 point count n (0..50,001), n u16 levels,
// n i32 values of the 32-bit row; then a CRC-32 of every byte before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/trace_record.h"

namespace tracefile::detail {

struct DatTrace {
    const model::TraceRecord* Rec;
    const std::uint16_t* Rows16;  // nullptr = no points
    const std::int32_t* Rows32;
};

bool LooksLikeDat(const std::uint8_t* data, std::size_t size);

// Checks the whole image (structure, checksum, every record's index fields).
// Returns the trace count, or kErrNotReadable.
int CheckDat(const std::uint8_t* data, std::size_t size);

// Copies trace `member` of a checked image into `out` and the rows (either
// may be nullptr). Rows beyond the stored points are cleared.
void ReadDatTrace(const std::uint8_t* data, std::size_t size, int member, model::TraceRecord& out,
                  std::uint16_t* rows16, std::int32_t* rows32);

// The image of the traces; every stored record gets the given FileKind.
std::vector<std::uint8_t> WriteDat(const std::vector<DatTrace>& traces, int kind);

}  // namespace tracefile::detail
