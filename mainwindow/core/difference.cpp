#include "mainwindow/core/difference.h"

#include <algorithm>
#include <memory>

#include "mainwindow/core/links.h"
#include "model/trace_slots.h"
#include "model/workspace.h"

namespace mainwindow {

DiffOutcome MakeDifference(model::Workspace& ws, int a, int b, AnalysisDialogsLink& link) {
    if (!model::IsDisplaySlot(a) || !model::IsDisplaySlot(b)) return DiffOutcome::Failed;
    const model::TraceRecord& ra = ws.WaveRec(a);
    const model::TraceRecord& rb = ws.WaveRec(b);
    if (model::IsWaveOverlap(ra, rb) != -1) return DiffOutcome::NoOverlap;

    // The record of trace a narrowed to the range both traces cover is where
    // the difference starts from; the library fills in the grid it used.
    model::TraceSlot& diffSlot = ws.Diff();
    model::TraceRecord& diff = diffSlot.Rec;
    const auto before = std::make_unique<model::TraceSlot>(diffSlot);
    model::CopyWaveInfo(diff, ra);
    model::SamplingSegment& seg = diff.Sampling.Segments[0];
    const model::SamplingSegment& sa = ra.Sampling.Segments[0];
    const model::SamplingSegment& sb = rb.Sampling.Segments[0];
    seg.FirstPoint = std::max(sa.FirstPoint, sb.FirstPoint);
    seg.FirstPos = std::max(sa.FirstPos, sb.FirstPos);
    seg.LastPoint = std::min(sa.LastPoint, sb.LastPoint);
    seg.LastPos = std::min(sa.LastPos, sb.LastPos);
    if (rb.StartPos > diff.StartPos) diff.StartPos = rb.StartPos;

    if (link.WaveCompExe(a, b, model::kSlotDiff) != 0) {
        // Nothing was made: slot 202 keeps what it held.
        diffSlot = *before;
        return DiffOutcome::Failed;
    }
    model::SelStateBlock& sel = ws.SelState;
    sel.DiffWaveNo1 = static_cast<std::int16_t>(a);
    sel.DiffWaveNo2 = static_cast<std::int16_t>(b);

    // One uniform segment over the difference's own points; no segment of
    // trace a stays behind it.
    diff.Sampling.SegmentCount = 1;
    diff.Sampling.Segments[0] = {static_cast<double>(diff.PointStep), 0, diff.PointCount - 1, diff.StartPos,
                                 diff.EndPos};
    for (int i = 1; i < model::kMaxSegments; ++i) diff.Sampling.Segments[i] = model::SamplingSegment{};
    return DiffOutcome::Made;
}

}  // namespace mainwindow
