// Difference of two traces on a uniform grid over their overlap.
#include "libs/analysis/combine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/point_rows.h"
#include "model/rounding.h"
#include "libs/analysis/combine_internal.h"
#include "libs/analysis/trace_access.h"
#include "libs/tracestore/tracestore.h"

namespace analysis {

// Subtracts slot B's trace from slot A's over the stretch both cover and stores the result in a
// third slot. Both traces are read by position, so their spacings and starts may differ. Every
// failure returns before the output's row or record is written.
int a_WaveCompExe(int slotA, int slotB, int slotOut) {
    const tracestore::Registration* ra = tracestore::Registered(slotA);
    const tracestore::Registration* rb = tracestore::Registered(slotB);
    const tracestore::Registration* ro = tracestore::Registered(slotOut);
    if (!ra || !rb || !ro || !ro->Data32) return kDiffNotLoaded;
    // The inputs are still read while the row is filled, so the output must not share a slot or
    // record with either.
    if (slotOut == slotA || slotOut == slotB || ro->Rec == ra->Rec || ro->Rec == rb->Rec) return kDiffNotLoaded;
    detail::Trace a, b;
    if (!a.Open(ra->Rec, ra->Data16, true) || !b.Open(rb->Rec, rb->Data16, true)) return kDiffNotLoaded;

    const double lo = std::max(a.PosAt(0), b.PosAt(0));
    const double hi = std::min(a.PosAt(a.Count() - 1), b.PosAt(b.Count() - 1));
    if (!(lo < hi)) return kDiffNoOverlap;

    // The grid: from a's first point inside the overlap, a's PointStep apart,
    // so that StartPos, PointStep and PointCount alone describe it.
    const std::int32_t step =
        ra->Rec->PointStep > 0 ? ra->Rec->PointStep : std::max<std::int32_t>(1, model::RoundToInt32(a.Spacing()));
    // The small allowance keeps rounding in IndexOf from pushing ceil one point too far: 7.0000001
    // stays 7.
    const int i0 = std::clamp(static_cast<int>(std::ceil(a.IndexOf(lo) - 1e-6)), 0, a.Count() - 1);
    const std::int32_t start = a.PosOfIndex(i0);
    if (start > hi) return kDiffNoOverlap;
    // Both ends count: start 100, hi 1000 and step 250 give floor(3.6) + 1 = 4 points, the last at
    // 850.
    const std::int64_t fit = static_cast<std::int64_t>(std::floor((hi - start) / step + 1e-9)) + 1;
    // A longer overlap is cut off at the row's capacity.
    const int count = static_cast<int>(std::min<std::int64_t>(fit, model::kPointRowLength));

    std::int32_t* row = ro->Data32;
    for (int k = 0; k < count; ++k) {
        const double x = start + static_cast<double>(k) * step;
        const double va = detail::LevelAt(a, a.IndexOf(x));
        const double vb = detail::LevelAt(b, b.IndexOf(x));
        row[k] = model::RoundToInt32(va - vb);
    }
    model::RowWritten(row, static_cast<std::size_t>(std::max(count, 0)));
    model::TraceRecord& r = *ro->Rec;
    r.StartPos = start;
    r.PointStep = step;
    r.PointCount = count;
    // The product is taken in 64 bits, so it cannot overflow before the sum is narrowed.
    r.EndPos = static_cast<std::int32_t>(start + static_cast<std::int64_t>(count - 1) * step);
    r.Sampling.SegmentCount = 1;
    r.Sampling.Segments[0] = {static_cast<double>(step), 0, count - 1, r.StartPos, r.EndPos};
    return kDiffOk;
}

}  // namespace analysis
