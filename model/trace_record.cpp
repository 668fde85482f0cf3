/*
 * Turns a trace position into a point index by linear interpolation inside one segment of the
 * record's sampling table.
 */
#include "model/trace_record.h"

#include <algorithm>

#include "model/rounding.h"

namespace model {

std::int32_t PosToPointIndex(const TraceRecord& rec, std::int32_t position) {
    const int count = std::clamp<int>(rec.Sampling.SegmentCount, 1, kMaxSegments);
    // A position beyond every LastPos extrapolates from the last segment; the clamped count keeps
    // that access inside the table.
    const SamplingSegment* seg = &rec.Sampling.Segments[count - 1];
    for (int i = 0; i < count; ++i) {
        if (rec.Sampling.Segments[i].LastPos >= position) {
            seg = &rec.Sampling.Segments[i];
            break;
        }
    }
    double index = seg->FirstPoint;
    if (seg->Interval != 0.0) index += (static_cast<double>(position) - seg->FirstPos) / seg->Interval;
    const std::int32_t last = std::clamp<std::int32_t>(rec.PointCount - 1, 0, kPointRowLength - 1);
    return std::clamp<std::int32_t>(RoundToInt32(index), 0, last);
}

}  // namespace model
