// How the search reports the fibre end it found (search_fibre_end.cpp).
#pragma once

#include "libs/analysis/search_event.h"
#include "libs/analysis/search_internal.h"

namespace analysis::detail {

// Makes `e`, the last event, the reported fibre end: of the end's kind, and
// without a loss where the trace falls into the noise at it, with no
// backscatter after it to measure one against, unless the loss it has
// reaches the end threshold.
void ReportAsFibreEnd(const SearchState& s, Event& e);

}  // namespace analysis::detail
