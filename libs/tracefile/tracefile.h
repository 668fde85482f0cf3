// The file library: reads and writes trace files into the records and point
// rows registered with the data library.
#pragma once

#include <cstdint>

#include "core/model/trace_record.h"

namespace tracefile {

// Copies both point rows of one trace (destination first).
void WaveDataCopy(std::uint16_t* dest16, std::int32_t* dest32, const std::uint16_t* src16,
                  const std::int32_t* src32);

// Reads only the header of the named file (path as NUL-terminated UTF-8
// bytes, at most 516) into the record. 0 = read; negative = error code.
int c_prereport(const char* path, model::TraceRecord& rec);

}  // namespace tracefile
