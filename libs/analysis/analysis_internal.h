// Pieces shared by the routines of the analysis library.
#pragma once

#include <cstdint>
#include <vector>

#include "libs/analysis/trace_access.h"

namespace tracestore {
struct SearchWork;
}

namespace analysis::detail {

// Builds the slot's zero-offset table: the loss from the record's zero
// offset to every point, kNoValue beyond the fibre end or where a section's
// attenuation cannot be known.
void BuildZeroTable(Trace& t, tracestore::SearchWork& work);
// The same loss computed directly for one zero offset and one position;
// NaN where it cannot be known.
double LossFromZero(Trace& t, double zero, double pos);
// Fingerprint of what the zero table is built from.
std::uint64_t ZeroTableKey(const Trace& t);

// Event table fields that belong to the user rather than to the search:
// carried from an old event to the new one found at its place.
void CarryAnnotations(const model::EventEntry& from, model::EventEntry& to);

// The indexes of the record's events in the order of their positions; events
// at one position keep their table order.
std::vector<int> EventsByPosition(const model::TraceRecord& rec);

}  // namespace analysis::detail
