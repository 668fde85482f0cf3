// The zero cursor under the waveform's pointer.
#include "mainwindow/zero_cursor.h"

#include <algorithm>
#include <cmath>

#include "model/rounding.h"
#include "model/workspace.h"
#include "view/trace_view.h"
#include "mainwindow/core/meas_rules.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"

namespace mainwindow {

void ZeroCursor::DragTo(double raw) {
    const model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    double p = SnapPosition(raw, ctx_.Trace->SnapDistance());
    if (cur.PointStep > 0) {
        // Adding half a step before the floor picks the nearest point: with PointStep 10, 16
        // becomes 21 and then 20, while 14 becomes 19 and then 10.
        const std::int32_t q = model::RoundToInt32(p + cur.PointStep / 2.0);
        p = std::floor(static_cast<double>(q) / cur.PointStep) * cur.PointStep;
    }
    // A negative AcqRange counts as 0, because std::clamp is undefined when its upper bound lies
    // below its lower one.
    p = std::clamp(p, 0.0, static_cast<double>(std::max(cur.AcqRange, 0)));
    PlaceAt(model::RoundToInt32(p));
}

void ZeroCursor::PlaceAt(std::int32_t p) {
    ctx_.Ws.CurWaveRec().ZeroOffset = p;
    results_.DispZeroPosition();
    ctx_.Trace->MarkStale(view::Stale::Overlay);
}

}  // namespace mainwindow
