// Where the backscatter begins behind the front panel, and where it begins
// again behind an event.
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

std::int32_t BackscatterAfter(const model::TraceRecord& rec, const std::uint16_t* levels, std::int32_t position) {
    detail::Trace t;
    if (!t.Open(const_cast<model::TraceRecord*>(&rec), levels, true)) return model::kNoValue;
    const int end = detail::TransitionEnd(t, detail::DetectRegions(t), t.NearestIndex(position));
    return t.PosOfIndex(std::min(end + 1, t.Count() - 1));
}

}  // namespace analysis
