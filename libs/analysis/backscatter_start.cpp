// Where the backscatter begins behind the front panel.
#include <algorithm>

#include "libs/analysis/analysis.h"
#include "libs/analysis/event_search.h"

namespace analysis {

std::int32_t BackscatterStart(const model::TraceRecord& rec, const std::uint16_t* levels) {
    detail::Trace t;
    // The trace is only read.
    if (!t.Open(const_cast<model::TraceRecord*>(&rec), levels, true)) return model::kNoValue;
    return t.PosOfIndex(std::min(detail::FrontPanelEnd(t) + 1, t.Count() - 1));
}

}  // namespace analysis
