/*
 * Compares the current view with a full view worked out afresh from the shown traces, and turns
 * that and the scale numbers into button flags. Neither function changes the workspace or the
 * scales, so the flags hold only until the next scale, shift or trace change.
 */
#include "view/core/scale_buttons.h"

#include <algorithm>

#include "model/workspace.h"
#include "view/core/view_refs.h"

namespace view {

using model::TraceRecord;

bool IsFullView(const model::Workspace& ws, const ViewScales& vs) {
    const ScaleStateBlock& s = vs.ScaleState;
    const TraceRecord& r = ws.CurWaveRec();
    const std::int32_t b0 = r.VStartMode < 0 ? 0 : 14000;
    const model::SelStateBlock& sel = ws.SelState;

    std::int32_t start = r.StartPos;
    std::int32_t end = r.EndPos;
    if (sel.DispMode[0] == model::ModeNormal) {
        for (int i = 0; i < model::kDisplaySlots; ++i) {
            // Slots whose Loaded is not -1 must not widen the range.
            if (ws.MeasState[static_cast<std::size_t>(i)].Loaded != -1) continue;
            start = std::min(start, ws.WaveRec(i).StartPos);
            end = std::max(end, ws.WaveRec(i).EndPos);
        }
    } else if (sel.DispMode[0] == model::ModeBothEnds) {
        const TraceRecord* a = detail::SlotRec(ws, sel.WaveNoA);
        const TraceRecord* b = detail::SlotRec(ws, sel.WaveNoB);
        // Both records must exist before they are read; otherwise the current trace alone sets the
        // range, from its SmpStart.
        if ((sel.CurWave[1] == 2 || sel.CurWave[1] == 3) && a && b) {
            start = std::min(a->SmpStart, b->SmpStart);
            end = std::max(a->EndPos, b->EndPos);
        } else {
            start = r.SmpStart;
        }
    }

    const std::int32_t w =
        detail::Nearest((static_cast<double>(end) - start) / kDisplayPointsAcross * (kDisplayPointsAcross - 1));
    // Stops at the highest index whose entry is at least w / 10. With w 25000 and entries 5000,
    // 2000, index 1 fails (2500 > 2000) and 0 is taken.
    int i = std::clamp<int>(vs.DistScaleCount, -1, kDistSteps - 1);
    while (i >= 0 && w / 10.0 > s.DistScaleTbl[static_cast<std::size_t>(i)]) --i;
    // When even entry 0 is too small, or DistScaleCount is negative, entry 0 is used.
    if (i < 0) i = 0;

    const int fine = std::clamp<int>(s.LevelScaleMin + 1, 0, kLevelSteps - 1);
    return s.LevelHeight == 4 * s.LevelScaleTbl[static_cast<std::size_t>(fine)] && r.VOffset == b0 &&
           s.DistWidth == 10 * s.DistScaleTbl[static_cast<std::size_t>(i)] && r.ViewStart == start;
}

ScaleButtonStates ComputeScaleButtonStates(const model::Workspace& ws, const ViewScales& vs, bool longFrame) {
    const ScaleStateBlock& s = vs.ScaleState;
    ScaleButtonStates b;
    if (detail::CurMeasMode(ws) == model::StepAutoZoom && ws.CurWaveRec().EventCount == 0) {
        b.Locked = true;
        return b;
    }
    // Tested first, because with a single usable step the next branch would enable HinEnabled.
    if (s.DistScaleMax == s.DistScaleMin) {
        b.HinEnabled = b.HoutEnabled = false;
    } else if (s.DistScaleNo == s.DistScaleMin) {
        b.HinEnabled = true;
    } else if (s.DistScaleNo == s.DistScaleMax) {
        b.HoutEnabled = true;
    } else {
        b.HinEnabled = b.HoutEnabled = true;
    }
    b.HSpinVisible = b.HoutEnabled;
    b.VSpinOffVisible = longFrame;

    if (s.LevelScaleNo == s.LevelScaleMin) {
        b.VinEnabled = true;
    } else if (s.LevelScaleNo == s.LevelScaleMax) {
        b.VoutEnabled = true;
    } else {
        b.VinEnabled = b.VoutEnabled = true;
    }
    b.FullViewEnabled = !IsFullView(ws, vs);
    return b;
}

}  // namespace view
