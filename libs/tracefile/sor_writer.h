// The ".sor" writer: a record and its level row as a version 2 file.
#pragma once

#include <cstdint>
#include <vector>

#include "model/trace_record.h"

namespace tracefile::detail {

// The version 2 file image of the record and its levels; with withState
// (kind 13) the analysis-state block too. Kept blocks of the trace are
// written again.
std::vector<std::uint8_t> WriteSor(const model::TraceRecord& rec, const std::uint16_t* rows16, bool withState);

}  // namespace tracefile::detail
