// The ".dat" container: one to four whole records with their point rows.
//
// Layout (little-endian): magic "QLTRDAT" 0x1A, u16 version 1, u16 flags
// (bit 0 = print mode, bit 1 = the four members of a dispersion set, bit 2 =
// a dispersion set file), u16 trace count (1..4; 4 with bit 1 or 2), u16 0;
// with bit 2 the 716-byte approximation settings; per trace u32 record size
// (30,696), the record, u32 point count n (0..50,001), n u16 levels, n i32
// values of the 32-bit row; then a CRC-32 of every byte before it. Records
// are stored with FileKind 1 (print mode), 10 (bit 1 or 2) or 4.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/cd_data.h"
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

// Whether a checked image is a dispersion set file; its settings.
bool DatIsDispersionSet(const std::uint8_t* data, std::size_t size);
void ReadDatCDData(const std::uint8_t* data, std::size_t size, model::CDData& out);

// The image of the traces; every stored record gets the given FileKind.
// Kind 10 (four traces) marks the members of a dispersion set; kind 12 with
// settings (four traces) is a dispersion set file whose members are stored
// as kind 10.
std::vector<std::uint8_t> WriteDat(const std::vector<DatTrace>& traces, int kind,
                                   const model::CDData* settings = nullptr);

}  // namespace tracefile::detail
