// The marker set a measurement of a table's event places.
#include <algorithm>
#include <vector>

#include "libs/analysis/analysis.h"
#include "libs/analysis/analysis_internal.h"
#include "libs/analysis/event_search.h"
#include "libs/analysis/table_marks.h"

namespace analysis {

bool MeasuredMarkerSet(const model::TraceRecord& rec, const std::uint16_t* levels, int eventNo,
                       std::int32_t markers[6]) {
    if (rec.EventCount < 1 || rec.EventCount > model::kMaxEvents || eventNo < 1 || eventNo > rec.EventCount)
        return false;
    detail::Trace t;
    // The trace is only read.
    if (!t.Open(const_cast<model::TraceRecord*>(&rec), levels, true)) return false;
    t.LeaveOutTrailingPadding();
    if (t.Count() < detail::kMinSearchPoints) return false;
    const model::EventEntry& own = rec.Events[eventNo - 1];
    if (!t.PosInside(own.Position[0])) return false;
    // Every event of the table at its place, each between its neighbours,
    // as the search with fixed events measures them.
    const std::vector<int> order = detail::EventsByPosition(rec);
    std::vector<int> starts(order.size());
    std::size_t at = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        starts[k] = t.NearestIndex(rec.Events[order[k]].Position[0]);
        if (order[k] == eventNo - 1) at = k;
    }
    detail::Event e = detail::MeasureAtPoints(t, starts)[at];
    e.kind = own.EventType;
    model::EventEntry out = own;
    detail::FillEntry(t, e, out);
    std::copy(std::begin(out.Position), std::end(out.Position), markers);
    markers[detail::kMarkAt] = own.Position[0];
    if (!e.left.ok) markers[detail::kMarkX1] = model::kNoValue;
    return true;
}

}  // namespace analysis
