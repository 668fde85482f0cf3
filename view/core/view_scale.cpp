/*
 * Keeps the distance and level scales of the waveform view in step with the current trace record.
 * MakeScaleTable fills the tables of steps per division, coarsest first; fitting, full view and
 * zooming choose a step number in them. SetHScale and SetVScale then write that step into the
 * record and derive widths, snaps and limits, and SetHRange and SetVRange turn the record's
 * offsets into the visible edges, so they run last. The record holds the scale and offsets,
 * ScaleState what follows from them. Saved groups hold record values per kind of measurement mode,
 * and restoring one fits it to the table again.
 */
#include "view/core/view_scale.h"

#include <algorithm>
#include <cmath>

#include "model/units.h"
#include "model/workspace.h"
#include "view/core/view_refs.h"

namespace view {

using detail::Nearest;
using detail::SlotRec;
using model::TraceRecord;
using model::Workspace;

namespace detail {

// The position a zoom works around, chosen by the measurement mode. CurEvent counts from 1, so
// event 1 reads Events[0]. The fallback serves the event modes when no event is shown or selected;
// modes without a reference position give 0.
std::int32_t ModePosition(const Workspace& ws, const EventOrderState& ev, std::int32_t fallback, bool useMixTable) {
    const TraceRecord& r = ws.CurWaveRec();
    const int cur = r.CurEvent;
    switch (CurMeasMode(ws)) {
    case model::StepEventTable:
    case model::StepAutoZoom:
        if (ev.EventDispRange[1] != 0 && cur >= 1 && cur <= model::kMaxEvents) return r.Events[cur - 1].Position[0];
        return fallback;
    case model::StepMixTable: {
        if (!useMixTable) return 0;
        if (ev.MixDispCount == 0 || cur < 1) return fallback;
        // The mix row counts from 1 as well; a row outside the list gives the fallback instead of
        // an index past its end.
        const int row = GetMixRow(ws, ev, cur);
        if (row < 1 || row > static_cast<int>(ev.MixEvents.size())) return fallback;
        return ev.MixEvents[static_cast<std::size_t>(row - 1)].Position[0];
    }
    case model::StepMarker:
    // A marker number outside 0 to 5 falls back to the first marker.
    case model::StepEditEvents: return r.CurMarker >= 0 && r.CurMarker < 6 ? r.Markers[r.CurMarker] : r.Markers[0];
    case model::StepHorizontalOffset: return r.ZeroOffset;
    default: return 0;
    }
}

}  // namespace detail

// Saving and restoring both choose their group here, so modes outside the two special ones share a
// single saved scale.
SavedScaleKey SaveGroupOf(std::int16_t mode) {
    if (mode == model::StepAutoZoom) return ScaleGroupAutoZoom;
    if (mode == model::StepHorizontalOffset) return ScaleGroupHorizontalOffset;
    return ScaleGroupGeneral;
}

// Takes the current record and selection at construction and puts them back at destruction, so
// code in between may alter both. The pair slots are put back only when keepPairSlots is set.
ViewStateKeeper::ViewStateKeeper(Workspace& ws, bool keepPairSlots)
    : ws_(ws),
      rec_(ws.CurWaveRec()),
      cur_(ws.SelState.CurWave),
      keepPair_(keepPairSlots),
      a_(ws.SelState.WaveNoA),
      b_(ws.SelState.WaveNoB) {}

ViewStateKeeper::~ViewStateKeeper() {
    // The selection goes back before the record, so that CurWaveRec() below is asked under the
    // restored CurWave.
    ws_.SelState.CurWave = cur_;
    if (keepPair_) {
        ws_.SelState.WaveNoA = a_;
        ws_.SelState.WaveNoB = b_;
    }
    ws_.CurWaveRec() = rec_;
}

// The order matters: FitScale searches the table made first, and through SetHScale it uses the
// full scale and the least start to limit ViewStart.
void InitScale(Workspace& ws, ViewScales& vs) {
    MakeScaleTable(ws, vs);
    vs.ScaleState.DistFullScale = SelectDistanceRange(ws);
    vs.ScaleState.MinDistStart = 0;
    FitScale(ws, vs);
}

void MakeScaleTable(const Workspace& ws, ViewScales& vs) {
    ScaleStateBlock& s = vs.ScaleState;
    const TraceRecord& cur = ws.CurWaveRec();
    const int mode = ws.SelState.DispMode[0];

    // The acquisition range the view has to cover.
    std::int32_t range = cur.AcqRange;
    if (mode == model::ModeMultiFiber) {
        range = ws.WaveRec(1).AcqRange;  // the largest range of the fibre set
    } else if (mode == model::ModeBothEnds) {
        const TraceRecord* other = nullptr;
        // Tabs 2 and 3 each look up the opposite slot of the pair, so the larger of the two ranges
        // sets the steps.
        if (ws.SelState.CurWave[1] == 2) other = SlotRec(ws, ws.SelState.WaveNoB);
        if (ws.SelState.CurWave[1] == 3) other = SlotRec(ws, ws.SelState.WaveNoA);
        if (other) range = std::max(range, other->AcqRange);
    }

    s.DistScaleTbl.fill(0);
    int n = 0;
    if (mode == model::ModeBothEnds && cur.DeviceCode < 5) {
        // Fractions of the range.
        static constexpr int kDivisors[] = {10, 25, 50, 100, 200, 400, 1000};
        // n is the last index, not the number of steps. A range of 100000 gives 10000, 4000, 2000,
        // 1000, 500, 250 and 100.
        n = 6;
        for (int i = 0; i <= n; ++i)
            s.DistScaleTbl[static_cast<std::size_t>(i)] = Nearest(static_cast<double>(range) / kDivisors[i]);
    } else {
        // The fixed steps from the one whose ten divisions cover the range
        // down to 100.
        int k = 0;
        while (k < static_cast<int>(DistRangeTbl.size()) - 1 && range > DistRangeTbl[static_cast<std::size_t>(k)]) ++k;
        // Each larger range adds one coarser step at the front while the finest stays the same: k
        // = 0 takes list entries 10 to 16, k = 2 takes 8 to 16.
        n = 6 + k;
        for (int i = 0; i <= n; ++i)
            s.DistScaleTbl[static_cast<std::size_t>(i)] = DistStepList[static_cast<std::size_t>(16 - n + i)];
    }
    s.DistScaleMax = static_cast<std::int16_t>(n);
    // DistScaleCount repeats the last index, so seven steps give 6, and FullView starts its search
    // from it.
    vs.DistScaleCount = static_cast<std::int16_t>(n);
    s.DistScaleMin = 0;

    s.LevelScaleTbl = {15000, 10000, 5000, 2500, 1000, 500, 250};
    s.LevelScaleMax = 6;
    s.LevelScaleMin = 0;
    s.MinLevelOffset = 0;
    s.LevelFullScale = 65000;
    s.LevelRange = 65000;
}

// The first table range that holds the acquisition range; a longer acquisition gets the last
// entry.
std::int32_t SelectDistanceRange(const Workspace& ws) {
    const std::int32_t range = ws.CurWaveRec().AcqRange;
    for (std::int32_t r : DistRangeTbl)
        if (r >= range) return r;
    return DistRangeTbl.back();
}

// Turns the HScale and VScale stored in the record into step numbers and applies them, which
// overwrites both with table values. The step tables must have been made before.
void FitScale(Workspace& ws, ViewScales& vs) {
    ScaleStateBlock& s = vs.ScaleState;
    TraceRecord& r = ws.CurWaveRec();
    auto tbl = [&](int i) { return s.DistScaleTbl[static_cast<std::size_t>(std::clamp(i, 0, kDistSteps - 1))]; };

    const std::int16_t mode = detail::CurMeasMode(ws);
    int index;
    // Records of kind 7 ignore their stored distance scale here and take the coarsest step, except
    // in the auto zoom and event editing modes.
    if (r.FileKind == 7 && mode != model::StepAutoZoom && mode != model::StepEditEvents) {
        index = s.DistScaleMin;
    } else {
        const std::int32_t h = r.HScale;
        if (h >= tbl(s.DistScaleMin)) {
            index = s.DistScaleMin;
        } else if (h <= tbl(s.DistScaleMax)) {
            index = s.DistScaleMax;
        } else {
            int a = s.DistScaleMin;
            // Searching from the fine end leaves a on the finest step not below h. As h lies
            // strictly between the end steps here, a + 1 is still a valid step.
            for (int i = s.DistScaleMax - 1; i >= s.DistScaleMin + 1; --i) {
                if (tbl(i) >= h) {
                    a = i;
                    break;
                }
            }
            // Between steps 5000 and 2500, a stored 4000 is 1000 and 1500 away and takes 5000;
            // 3750 is 1250 from both and takes 2500.
            index = a;
            // The nearer of the two neighbouring steps; a tie goes to the finer.
            if (tbl(a) != h) index = (tbl(a) - h < h - tbl(a + 1)) ? a : a + 1;
        }
        // A stored view that reached the end of the trace's data (the view a
        // file without one of its own gets) keeps that end in view: a finer
        // nearest step gives way to the finest step that still holds it.
        const auto reach = [&](std::int32_t step) { return static_cast<double>(r.ViewStart) + 10.0 * step; };
        // With ViewStart 0, HScale 3700 and EndPos 36000 the stored view reaches 37000. The
        // nearest step 2500 would reach only 25000, so the index goes back to 5000. The sum is
        // done in double so that it cannot overflow 32 bits.
        if (reach(h) >= r.EndPos)
            while (index > s.DistScaleMin && reach(tbl(index)) < r.EndPos) --index;
    }
    s.DistScaleNo = static_cast<std::int16_t>(index);
    SetHScale(ws, vs);
    SetHRange(ws, vs);

    // The finest step not finer than the stored one.
    int v = -1;
    // The search runs from fine to coarse, so a stored 3000 passes over 2500 and takes 5000.
    for (int i = s.LevelScaleMax; i >= s.LevelScaleMin && i >= 0; --i) {
        if (i < kLevelSteps && s.LevelScaleTbl[static_cast<std::size_t>(i)] >= r.VScale) {
            v = i;
            break;
        }
    }
    // A VScale above the coarsest step has no match. The horizontal scale is already applied by
    // then, while the level step and range keep their former values.
    if (v < 0) {
        if (vs.ScaleErrors != nullptr) vs.ScaleErrors->ScaleError();
        return;
    }
    s.LevelScaleNo = static_cast<std::int16_t>(v);
    SetVScale(ws, vs);
    SetVRange(ws, vs);
}

namespace {

// The zoom commands are disabled at the ends of the step table; the index is
// still kept inside it.
std::int16_t StepInTable(int no, int min, int max, int steps) {
    const int hi = std::clamp(max, 0, steps - 1);
    // The lower bound is held at or below hi because std::clamp is undefined when its bounds are
    // reversed.
    return static_cast<std::int16_t>(std::clamp(no, std::min(min, hi), hi));
}

}  // namespace

// Applies DistScaleNo, which callers set first, after forcing it into the table. It can lower
// ViewStart, so SetHRange has to follow for the visible edges to agree.
void SetHScale(Workspace& ws, ViewScales& vs) {
    ScaleStateBlock& s = vs.ScaleState;
    TraceRecord& r = ws.CurWaveRec();
    s.DistScaleNo = StepInTable(s.DistScaleNo, s.DistScaleMin, s.DistScaleMax, kDistSteps);
    r.HScale = s.DistScaleTbl[static_cast<std::size_t>(s.DistScaleNo)];
    // Ten divisions of 50 display points: an HScale of 2500 gives a width of 25000 and 50
    // positions per point.
    s.DistWidth = 10 * r.HScale;
    s.DotDist = r.HScale / 50.0;

    double step = r.PointStep;
    if (ws.SelState.DispMode[0] == model::ModeBothEnds && ws.SelState.CurWave[1] >= 2 && ws.SelState.CurWave[1] <= 4) {
        const TraceRecord* a = SlotRec(ws, ws.SelState.WaveNoA);
        const TraceRecord* b = SlotRec(ws, ws.SelState.WaveNoB);
        if (a && b) step = std::max(a->PointStep, b->PointStep);
    }
    // A snap finer than the sample spacing would stop between samples, so the spacing is the lower
    // limit; for a pair the wider spacing counts.
    s.SnapDist = s.DotDist >= step ? s.DotDist : step;

    // A view wider than the full scale would make the difference negative, so the limit then falls
    // back to MinDistStart.
    s.MaxDistStart = std::max(s.DistFullScale - s.DistWidth, s.MinDistStart);
    if (r.ViewStart > s.MaxDistStart) r.ViewStart = s.MaxDistStart;
}

void SetHRange(Workspace& ws, ViewScales& vs) {
    ScaleStateBlock& s = vs.ScaleState;
    s.DispLeft = ws.CurWaveRec().ViewStart;
    s.DispRight = s.DispLeft + s.DistWidth;
}

// The level counterpart of SetHScale, with four divisions. A VScale of 10000 gives height 40000,
// snap 200 and, from the full scale of 65000, a largest offset of 25000. VOffset itself is left
// for the caller to limit.
void SetVScale(Workspace& ws, ViewScales& vs) {
    ScaleStateBlock& s = vs.ScaleState;
    TraceRecord& r = ws.CurWaveRec();
    s.LevelScaleNo = StepInTable(s.LevelScaleNo, s.LevelScaleMin, s.LevelScaleMax, kLevelSteps);
    r.VScale = s.LevelScaleTbl[static_cast<std::size_t>(s.LevelScaleNo)];
    s.LevelHeight = 4 * r.VScale;
    s.LevelSnap = r.VScale / 50.0;
    s.MaxLevelOffset = s.LevelFullScale - s.LevelHeight;
}

void SetVRange(Workspace& ws, ViewScales& vs) {
    ScaleStateBlock& s = vs.ScaleState;
    s.DispBottom = ws.CurWaveRec().VOffset;
    s.DispTop = s.DispBottom + s.LevelHeight;
}

// True as soon as one sample of a loaded trace falls inside the visible rectangle. The search
// covers only the overlap of the view and the trace, and no overlap means false.
bool ViewShowsTrace(const Workspace& ws, const view::ScaleStateBlock& s, int slot) {
    if (!model::IsDisplaySlot(slot) || ws.MeasState[static_cast<std::size_t>(slot)].Loaded != -1) return false;
    const model::TraceRecord& r = ws.WaveRec(slot);
    const std::int32_t first = std::max(s.DispLeft, r.StartPos);
    const std::int32_t last = std::min(s.DispRight, r.EndPos);
    if (r.PointCount <= 0 || first > last) return false;
    // The levels as the view draws them: lifted to the current trace's
    // offset, under the offset of the state in effect.
    const auto offset = [&ws](int n) {
        return n >= 0 && n < static_cast<int>(ws.MeasState.size()) ? ws.MeasState[static_cast<std::size_t>(n)].VOffset
                                                                   : 0.0;
    };
    // With an offset of 1000 for this slot and 3000 for the current one, the samples are compared
    // 2000 higher.
    const double shift = offset(ws.SelState.CurWave[0]) - offset(slot);
    const double v = offset(ws.SelState.MeasStateNo);
    const model::PointRow16& data = ws.Wave(slot).Data16;
    const std::int32_t a = model::PosToPointIndex(r, first), b = model::PosToPointIndex(r, last);
    // Both the start and the end of the loop are held inside the data row, whatever indexes the
    // positions give.
    for (std::int32_t i = std::max(a, 0); i <= b && i < static_cast<std::int32_t>(data.size()); ++i) {
        const double level = data[static_cast<std::size_t>(i)] + shift;
        if (level >= v + s.DispBottom && level <= v + s.DispTop) return true;
    }
    return false;
}

// Shows the whole extent of the data for the display mode. The both-ends and ordinary branches
// rebuild the table first; the multi-fibre branch searches the table already in vs, so that must
// exist.
void FullView(Workspace& ws, ViewScales& vs) {
    ScaleStateBlock& s = vs.ScaleState;
    TraceRecord& r = ws.CurWaveRec();
    const std::int32_t b0 = r.VStartMode < 0 ? 0 : 14000;
    const int mode = ws.SelState.DispMode[0];
    const int tab = ws.SelState.CurWave[1];

    bool fromTable = true;  // false: the coarsest step from position 0
    std::int32_t start = 0;
    double width = 0;
    if (mode == model::ModeBothEnds) {
        InitScale(ws, vs);
        const TraceRecord* other = tab == 2   ? SlotRec(ws, ws.SelState.WaveNoB)
                                   : tab == 3 ? SlotRec(ws, ws.SelState.WaveNoA)
                                              : nullptr;
        if ((tab == 2 || tab == 3) && other) {
            start = std::min(r.StartPos, other->StartPos);
            width = static_cast<double>(std::max(r.EndPos, other->EndPos)) - start;
        } else {
            fromTable = false;
        }
    } else if (mode == model::ModeMultiFiber) {
        start = r.StartPos;
        width = static_cast<double>(r.EndPos) - r.StartPos;
    } else {
        InitScale(ws, vs);
        std::int32_t first = r.StartPos, end = r.EndPos;
        for (int i = 0; i < model::kDisplaySlots; ++i) {
            // The extent starts from the current record and grows over the loaded slots, so
            // overlaid traces fit in the view too.
            if (ws.MeasState[static_cast<std::size_t>(i)].Loaded != -1) continue;
            first = std::min(first, ws.WaveRec(i).StartPos);
            end = std::max(end, ws.WaveRec(i).EndPos);
        }
        start = first;
        // The 501 display points span 500 intervals, so an extent of 50100 becomes 50000.
        width = Nearest((static_cast<double>(end) - first) / kDisplayPointsAcross * (kDisplayPointsAcross - 1));
    }

    if (fromTable) {
        r.ViewStart = start;
        // The finest step whose ten divisions hold the width.
        int i = std::min<int>(vs.DistScaleCount, kDistSteps - 1);
        while (i >= 0 && width / 10.0 > s.DistScaleTbl[static_cast<std::size_t>(i)]) --i;
        s.DistScaleNo = static_cast<std::int16_t>(std::max(i, 0));
    } else {
        s.DistScaleNo = s.DistScaleMin;
    }
    SetHScale(ws, vs);
    // The table case sets its start before SetHScale so that it gets limited there; this one sets
    // it afterwards, straight to the lowest start.
    if (!fromTable) r.ViewStart = s.MinDistStart;
    SetHRange(ws, vs);

    // One above the coarsest: 10000 per division.
    s.LevelScaleNo = static_cast<std::int16_t>(s.LevelScaleMin + 1);
    SetVScale(ws, vs);
    r.VOffset = b0;
    SetVRange(ws, vs);
}

void HZoom(Workspace& ws, ViewScales& vs, const EventOrderState& ev, int step) {
    ScaleStateBlock& s = vs.ScaleState;
    TraceRecord& r = ws.CurWaveRec();
    // Read before the step changes, because the fallback is the middle of the old view. A positive
    // step then zooms in, as the table runs from coarse to fine.
    const std::int32_t centre = detail::ModePosition(ws, ev, Nearest(s.DistWidth / 2.0 + r.ViewStart), true);

    s.DistScaleNo = static_cast<std::int16_t>(s.DistScaleNo + step);
    SetHScale(ws, vs);
    if (s.DistWidth / 2.0 > centre) {
        r.ViewStart = s.MinDistStart;
    } else {
        // A centre of 30000 with a new width of 25000 starts the view at 17500, unless the largest
        // start is lower.
        r.ViewStart = std::min(Nearest(centre - s.DistWidth / 2.0), s.MaxDistStart);
    }
    SetHRange(ws, vs);
}

void VZoom(Workspace& ws, ViewScales& vs, const EventOrderState& ev, int step) {
    ScaleStateBlock& s = vs.ScaleState;
    TraceRecord& r = ws.CurWaveRec();

    // Without an event: the middle of the trace's data.
    const std::int32_t h = Nearest(std::abs(static_cast<double>(r.EndPos) - r.StartPos + s.DistWidth) / 2.0);
    // The width added into h is taken off again, so data from 0 to 40000 with a width of 10000
    // gives h = 25000 and a middle of 20000.
    const std::int32_t middle = h < s.MinDistStart ? s.MinDistStart : Nearest(h - s.DistWidth / 2.0 + r.StartPos);
    const std::int32_t a = detail::ModePosition(ws, ev, middle, true);

    // The view follows a reference position outside it.
    if (a < s.DispLeft || a > s.DispRight) {
        if (s.DistWidth / 2.0 > static_cast<double>(a) - r.StartPos) {
            r.ViewStart = s.MinDistStart;
        } else {
            // The start is rounded down onto a grid of SnapDist counted from StartPos: with
            // StartPos 0 and a snap of 50, 1234 becomes 1200.
            const std::int32_t t = Nearest(a - s.DistWidth / 2.0);
            if (t > s.MaxDistStart)
                r.ViewStart = s.MaxDistStart;
            else
                r.ViewStart =
                    r.StartPos + Nearest(std::floor((static_cast<double>(t) - r.StartPos) / s.SnapDist) * s.SnapDist);
        }
        SetHRange(ws, vs);
    }

    // The level of the current trace there, less its overlay offset.
    double level = 0;
    // A reference position outside the data leaves the level at 0, which later puts the view at
    // the lowest offset.
    if (a >= r.StartPos && a <= r.EndPos) {
        const std::int32_t idx = model::PosToPointIndex(r, a);
        const model::MeasStateEntry* m = detail::MeasEntry(ws, ws.SelState.CurWave[0]);
        level = static_cast<double>(ws.Cur().Data16[static_cast<std::size_t>(idx)]) - (m ? m->VOffset : 0);
    }

    s.LevelScaleNo = static_cast<std::int16_t>(s.LevelScaleNo + step);
    SetVScale(ws, vs);
    if (s.LevelHeight / 2.0 > level) {
        r.VOffset = s.MinLevelOffset;
    } else {
        // Centred on the level, rounded half up onto the level grid.
        std::int32_t v = Nearest(level - s.LevelHeight / 2.0);
        // Adding half a snap before the floor rounds to the nearest grid level: with a snap of 50,
        // 1230 becomes 1255 and then 1250.
        v = Nearest(s.LevelSnap / 2.0 + v);
        v = Nearest(std::floor(v / s.LevelSnap) * s.LevelSnap);
        r.VOffset = std::min(v, s.MaxLevelOffset);
    }
    SetVRange(ws, vs);
}

// Returns true only when ViewStart changed, so a caller can tell whether the view moved. The start
// is compared both before and after snapping, since a small move may snap back to the old one.
bool SetHShift(Workspace& ws, ViewScales& vs, double distance) {
    TraceRecord& r = ws.CurWaveRec();
    const int mode = detail::CurMeasMode(ws) == model::StepHorizontalOffset ? 0 : 1;
    const std::int32_t p = model::DistToPos(ws, mode, distance);
    if (p == r.ViewStart) return false;
    const double snap = vs.ScaleState.SnapDist;
    // The grid counts from StartPos: with StartPos 1000, a snap of 50 and p = 1130, 130 is 2.6
    // snaps, rounds to 3 and gives 1150.
    const std::int32_t q = r.StartPos + Nearest(Nearest((static_cast<double>(p) - r.StartPos) / snap) * snap);
    if (q == r.ViewStart) return false;
    r.ViewStart = q;
    SetHRange(ws, vs);
    return true;
}

bool SetVShift(Workspace& ws, ViewScales& vs, double levelDb) {
    TraceRecord& r = ws.CurWaveRec();
    const std::int32_t a = model::RoundToInt32(std::floor(levelDb * 1000.0));
    if (a == r.VOffset) return false;
    const double snap = vs.ScaleState.LevelSnap;
    // Rounds down, unlike the distance shift: 12.5 dB is 12500, and a snap of 200 makes it 12400.
    const std::int32_t v = Nearest(std::floor(a / snap) * snap);
    if (v == r.VOffset) return false;
    r.VOffset = v;
    SetVRange(ws, vs);
    return true;
}

// Changes the record only; DispBottom and DispTop keep their values until SetVRange runs.
void StoreVShift(Workspace& ws, std::int32_t value) { ws.CurWaveRec().VOffset = value; }

void SaveScale(const Workspace& ws, ViewScales& vs, const model::MeasStateEntry& state) {
    SavedScaleGroup& g = vs.SavedScale[SaveGroupOf(state.Mode)];
    const TraceRecord& r = ws.CurWaveRec();
    g.HScale = r.HScale;
    g.ViewStart = r.ViewStart;
    g.VScale = r.VScale;
    g.VOffset = r.VOffset;
    // Tail has two meanings: the level scale in its first entry for multi-fibre, otherwise the
    // level offsets of the first eight states. A group must therefore be restored under the same
    // kind of display mode that saved it.
    if (ws.SelState.DispMode[0] == model::ModeMultiFiber) {
        g.Tail[0] = r.VScale;
    } else {
        for (int i = 0; i < 8; ++i)
            g.Tail[static_cast<std::size_t>(i)] = ws.MeasState[static_cast<std::size_t>(i)].VOffset;
    }
}

void RestoreScale(Workspace& ws, ViewScales& vs, std::int16_t mode) {
    const SavedScaleGroup& g = vs.SavedScale[SaveGroupOf(mode)];
    TraceRecord& r = ws.CurWaveRec();
    r.HScale = g.HScale;
    r.ViewStart = g.ViewStart;
    r.VScale = g.VScale;
    r.VOffset = g.VOffset;
    if (ws.SelState.DispMode[0] == model::ModeMultiFiber) {
        r.VScale = g.Tail[0];
    } else {
        for (int i = 0; i < 8; ++i)
            ws.MeasState[static_cast<std::size_t>(i)].VOffset = g.Tail[static_cast<std::size_t>(i)];
    }
    // The restored values may not match a step of the present table, so they are fitted again,
    // which also refreshes the limits and edges.
    FitScale(ws, vs);
}

// Gives the mode's saved group its starting values. SaveScale reads from the record, so the
// defaults are placed there for the call and the record's own four values are put back afterwards.
void InitModeScale(Workspace& ws, ViewScales& vs, const model::MeasStateEntry& state) {
    TraceRecord& r = ws.CurWaveRec();
    const ScaleStateBlock& s = vs.ScaleState;
    const std::int32_t keep[4] = {r.HScale, r.ViewStart, r.VScale, r.VOffset};
    r.HScale = s.DistScaleTbl[static_cast<std::size_t>(std::clamp<int>(s.DistScaleMin, 0, kDistSteps - 1))];
    r.VScale = s.LevelScaleTbl[static_cast<std::size_t>(std::clamp<int>(s.LevelScaleMin + 1, 0, kLevelSteps - 1))];
    r.ViewStart = r.StartPos;
    r.VOffset = 10000;
    SaveScale(ws, vs, state);
    r.HScale = keep[0];
    r.ViewStart = keep[1];
    r.VScale = keep[2];
    r.VOffset = keep[3];
    FitScale(ws, vs);
}

}  // namespace view
