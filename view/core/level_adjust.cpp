// The two "Adjust" commands: overlay offsets that line the other loaded
// traces up with the current one. Only points 0 .. PointCount - 1 of a row
// are read; a slot whose points do not cover the window keeps its offset.
#include <algorithm>

#include "view/core/view_refs.h"
#include "view/core/view_scale.h"

namespace view {

using detail::Nearest;
using model::TraceRecord;
using model::Workspace;

namespace {

// Points of a row that may be read.
int PointsOf(const TraceRecord& r) { return std::clamp(r.PointCount, 0, model::kPointRowLength); }

// Sum of the levels at points last - count + 1 .. last.
std::int64_t SumBack(const model::PointRow16& row, int last, int count) {
    std::int64_t sum = 0;
    for (int i = last - count + 1; i <= last; ++i) sum += row[static_cast<std::size_t>(i)];
    return sum;
}

// Highest level at points first .. last (0 when empty).
std::int32_t PeakOf(const model::PointRow16& row, int first, int last) {
    std::int32_t peak = 0;
    for (int i = first; i <= last; ++i) peak = std::max<std::int32_t>(peak, row[static_cast<std::size_t>(i)]);
    return peak;
}

bool IsOtherLoaded(const Workspace& ws, int j) {
    return j != ws.SelState.CurWave[0] && ws.MeasState[static_cast<std::size_t>(j)].Loaded == -1;
}

}  // namespace

void AdjustLevel(Workspace& ws, const ViewScales& vs, const EventOrderState& ev, int adjustWidth) {
    const ScaleStateBlock& s = vs.ScaleState;
    const TraceRecord& cur = ws.CurWaveRec();

    // Reference position.
    std::int32_t a;
    if (ws.SelState.DispMode[1] != 0)
        a = cur.Markers[0];
    else
        a = detail::ModePosition(ws, ev, Nearest(s.DistWidth / 2.0 + cur.ViewStart), false);

    const int c = Nearest((static_cast<double>(a) - cur.SmpStart) / cur.PointStep);
    if (c < 0 || c >= PointsOf(cur)) return;

    int d = std::max(adjustWidth, 1);
    if (c < d - 1) d = c + 1;
    const std::int64_t sum = SumBack(ws.Cur().Data16, c, d);

    if (model::MeasStateEntry* m = detail::MeasEntry(ws, ws.SelState.CurWave[0])) m->VOffset = 0;

    for (int j = 0; j < model::kDisplaySlots; ++j) {
        if (!IsOtherLoaded(ws, j)) continue;
        const TraceRecord& other = ws.WaveRec(j);
        const int e = Nearest((static_cast<double>(a) - other.SmpStart) / other.SmpRes);
        // The same d points ending at e must all lie in the slot's row.
        if (e < 0 || e >= PointsOf(other) || e < d - 1) continue;
        const std::int64_t sumOther = SumBack(ws.Wave(j).Data16, e, d);
        ws.MeasState[static_cast<std::size_t>(j)].VOffset = Nearest(static_cast<double>(sumOther - sum) / d);
    }
}

void AdjustPeak(Workspace& ws) {
    const TraceRecord& cur = ws.CurWaveRec();
    const int count = PointsOf(cur);

    int first = Nearest((static_cast<double>(cur.ViewStart) - cur.SmpStart) / cur.SmpRes);
    first = std::max(first, 0);
    if (first > count - 1) return;
    int last = Nearest((static_cast<double>(cur.ViewStart) + 10.0 * cur.HScale - cur.SmpStart) / cur.SmpRes);
    last = std::min(last, count - 1);
    if (last < 0) return;

    const std::int32_t peak = PeakOf(ws.Cur().Data16, first, last);
    if (model::MeasStateEntry* m = detail::MeasEntry(ws, ws.SelState.CurWave[0])) m->VOffset = 0;

    for (int k = 0; k < model::kDisplaySlots; ++k) {
        if (!IsOtherLoaded(ws, k)) continue;
        const int otherLast = std::min(last, PointsOf(ws.WaveRec(k)) - 1);
        if (first > otherLast) continue;
        ws.MeasState[static_cast<std::size_t>(k)].VOffset = PeakOf(ws.Wave(k).Data16, first, otherLast) - peak;
    }
}

}  // namespace view
