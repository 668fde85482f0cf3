// The end of Horizontal Offset: Execute, Return and Undo.
#include "mainwindow/horizontal_offset_end.h"

#include <QMainWindow>

#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/core/view_scale.h"
#include "view/trace_view.h"
#include "view/wave_draw.h"
#include "libs/analysis/analysis.h"
#include "mainwindow/topic_roles.h"
#include "mainwindow/core/meas_rules.h"
#include "mainwindow/help_window.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"
#include "platform/widgets/picture_box.h"

namespace mainwindow {

namespace {

analysis::SearchRequest Request(int slot) { return {1, static_cast<std::int16_t>(slot)}; }

}  // namespace

// The scale and the mode from before the step are put back first, because the choice of what to
// measure below goes by S.Mode. When the offset equals the saved one, the measuring is left out
// and the screen is only redrawn.
void HorizontalOffsetEnd::Execute() {
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    SetHelpContextID(&ctx_.Window, 0);
    ctx_.Trace->RestoreScale(model::StepHorizontalOffset);
    S.Mode = ctx_.Ws.PrevMeasMode;
    panels_.DispSampling();
    if (cur.ZeroOffset != savedZeroOffset_) {
        if (S.Mode == model::StepEventTable || S.Mode == model::StepMixTable || S.Mode == model::StepAutoZoom) {
            S.Mode = model::StepEventTable;
            ctx_.Trace->FullView();
            if (sel.DispMode[0] == model::ModeMultiFiber) {
                analysis::a_ZeroCurTable(Request(model::kSlotCur));
                S.Update = model::UpdateMultiFiber;
                ctx_.Links.FileSets->ReSearchAllFiber();
            } else {
                // Traces of one multi-wavelength file share the offset.
                const int slot = sel.CurWave[0];
                // Group 0 means no group. If the current trace has group 3 and slots 1 and 2 both
                // carry it, a_ZeroCurTable runs for 1, 2 and then kSlotCur; without a group it
                // runs for kSlotCur alone.
                const std::int16_t group =
                    model::IsDisplaySlot(slot) ? ctx_.Ws.MeasState[static_cast<std::size_t>(slot)].Group : 0;
                if (group != 0) {
                    for (int i = 0; i < model::kDisplaySlots; ++i)
                        if (ctx_.Ws.MeasState[static_cast<std::size_t>(i)].Group == group)
                            analysis::a_ZeroCurTable(Request(i));
                }
                analysis::a_ZeroCurTable(Request(model::kSlotCur));
            }
            ctx_.Trace->MakeEventList();
        } else if (S.Mode != model::StepMarker && cur.MarkerMode != 2) {
            run_.Exec_Measurement();
        }
        if (sel.DispMode[0] == model::ModeBothEnds && sel.CurWave[1] != 4) {
            // The changed trace goes back to the slot of its tab before the pair is recombined.
            // Only the trace in WaveNoA passes its offset on to the combined trace.
            const int dest = BothTabSlot(sel.CurWave[1], sel.WaveNoA, sel.WaveNoB);
            CopyTraceSlot(ctx_.Ws, dest, model::kSlotCur);
            if (dest == sel.WaveNoA) ctx_.Ws.BothWaveRec().ZeroOffset = cur.ZeroOffset;
            RecombineBothEnds(ctx_.Ws);
        }
    }
    ctx_.Trace->MarkStale(view::Stale::Strip | view::Stale::Traces);
    traces_.DispScreen();
}

// Unlike Undo, this also puts the earlier mode back. The old offset is in the record again before
// the panel and the screen are refreshed, and nothing is measured.
void HorizontalOffsetEnd::Return() {
    model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    ctx_.Trace->RestoreScale(model::StepHorizontalOffset);
    S.Mode = ctx_.Ws.PrevMeasMode;
    ctx_.Ws.CurWaveRec().ZeroOffset = savedZeroOffset_;
    panels_.DispSampling();
    ctx_.Trace->MarkStale(view::Stale::Traces);
    traces_.DispScreen();
}

// Neither the mode nor savedZeroOffset_ changes, so the user can move the offset again and come
// back to the same value.
void HorizontalOffsetEnd::Undo() {
    ctx_.Trace->RestoreScale(model::StepHorizontalOffset);
    ctx_.Ws.CurWaveRec().ZeroOffset = savedZeroOffset_;
    ctx_.Trace->MarkStale(view::Stale::Traces | view::Stale::Overlay);
    traces_.DispScreen();
}

}  // namespace mainwindow
