// The measurement engine: the analysis step of the state in effect on the
// working copy of the current trace (slot 200), the both-ends recompute on
// request, the refresh of events, markers, scales and view; and the Execute
// button that finishes or repeats the state.
#include <QMainWindow>
#include <QPushButton>

#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "libs/analysis/analysis.h"
#include "libs/analysis/combine.h"
#include "libs/lossmeter/lossmeter.h"
#include "mainwindow/core/meas_rules.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/measurement_controller.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/wait_cursor.h"

namespace mainwindow {

namespace {

// The request holds a 16-bit slot number; the slots passed here, up to 201, fit.
analysis::SearchRequest Request(int slot) { return {1, static_cast<std::int16_t>(slot)}; }

// Recombines the both-ends pair into slot 201; the result of the event
// analysis of the combined trace.
int RecombineBothEnds(model::Workspace& ws) {
    // Reads the traces from the slots of A and B, not from the working copy, so a caller with
    // changes in slot 200 has to store them first.
    const model::SelStateBlock& sel = ws.SelState;
    analysis::a_WaveBothExe(sel.WaveNoA, sel.WaveNoB, model::kSlotBoth);
    // The fibre end follows the end position of the new combination and is set before the event
    // analysis runs on it.
    ws.BothWaveRec().FiberEndPos = ws.BothWaveRec().EndPos;
    return analysis::a_AutoBothExe(sel.WaveNoA, sel.WaveNoB, model::kSlotBoth);
}

}  // namespace

// Runs in three stages: the analysis for the current mode, the both-ends recombination if
// requested, and the refresh. A result of 0 lets the refresh rebuild events and view; any other
// value skips to the final DispScreen.
void MeasurementController::Exec_Measurement() {
    platform::WaitCursor wait;
    model::SelStateBlock& sel = parts_.Ws.SelState;
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();

    // Changed parameters are shown once; clearing the flag keeps later measurements from repeating
    // this.
    if (sel.MeasParaFlag == 1) {
        window_.DispParameter();
        parts_.Trace->DispScale();
        sel.MeasParaFlag = 0;
    }
    model::MeasStateEntry& S = parts_.Ws.CurMeasState();
    // A pending change ends Auto Zoom: the table is shown again.
    if (S.Mode == model::StepAutoZoom && (S.Update == model::UpdateSearch || S.Update == model::UpdateRedisplay))
        S.Mode = model::StepEventTable;

    int result = 0;
    // In multi-fibre mode the whole set is searched and the mode of the state is not looked at.
    if (sel.DispMode[0] == model::ModeMultiFiber) {
        result = parts_.Links.FileSets->ReSearchAllFiber();
    } else {
        switch (S.Mode) {
        case model::StepEventTable:
        case model::StepMixTable:
            // The search leaves out traces of kind 1 and both-ends tab 4, which shows the combined
            // trace; that one gets its events from RecombineBothEnds.
            if (S.Update == model::UpdateSearch && cur.FileKind != 1 &&
                !(sel.DispMode[0] == model::ModeBothEnds && sel.CurWave[1] == 4))
                result = analysis::a_ReSearchExec(model::kSlotCur, Request(model::kSlotCur));
            break;
        case model::StepMarker:
            // Must come first, because it is followed by the test of the out-of-range flag. If the
            // flag is set the loss is not measured, but the result stays 0 and the view is still
            // redrawn.
            parts_.Trace->CheckMarkerRange();
            if (parts_.Trace->View.Events.MarkerOutFlag[0] == 0) {
                if (cur.MarkerMode == 1)
                    lossmeter::MeasSpliceReturn(cur.LossMethod, cur.Markers, cur, cur.SpliceResult);
                else if (cur.MarkerMode == 2)
                    lossmeter::MeasLossTORL(cur.LossMethod, cur.Markers, cur, cur.LossResult);
            }
            break;
        case model::StepAutoZoom: {
            // The library frames the event; its vertical start goes through
            // StoreVShift, which keeps the overlay offsets in step.
            const std::int32_t kept = cur.VOffset;
            // If the offset was 500 and the library sets 820, the record goes back to 500 and
            // StoreVShift receives 820, so it can work out the change from the old value.
            result = analysis::a_AutoZoom(cur.CurEvent, model::kSlotCur);
            const std::int32_t framed = cur.VOffset;
            cur.VOffset = kept;
            view::StoreVShift(parts_.Ws, framed);
            break;
        }
        case model::StepEditEvents:
            // An edited event is measured as a splice whatever MarkerMode says.
            lossmeter::MeasSpliceReturn(cur.LossMethod, cur.Markers, cur, cur.SpliceResult);
            break;
        // Not a failure: the value 1 keeps the refresh below from changing the scale or redrawing
        // the trace.
        case model::StepHorizontalOffset: result = 1; break;
        default: break;
        }

        if (sel.DispMode[0] == model::ModeBothEnds &&
            (sel.BothExecRequest == 2 || (sel.BothExecRequest == 1 && sel.CurWave[1] != 4))) {
            // The working copy is stored in its tab's slot first; otherwise the recombination
            // would miss changes that exist only in slot 200.
            CopyTraceSlot(parts_.Ws, BothTabSlot(sel.CurWave[1], sel.WaveNoA, sel.WaveNoB), model::kSlotCur);
            result = RecombineBothEnds(parts_.Ws);
            // On tab 4 the working copy is the combined trace, so it has to be loaded again after
            // the recombination.
            if (sel.CurWave[1] == 4) CopyTraceSlot(parts_.Ws, model::kSlotCur, model::kSlotBoth);
        }
    }
    // A request counts for one measurement only, including one made outside both-ends mode.
    sel.BothExecRequest = 0;

    if (result == 0) {
        if (S.Mode == model::StepEventTable || S.Mode == model::StepMixTable) {
            if (S.Update != model::UpdateNone) {
                parts_.Trace->MakeEventList();
                // The display order counts from 0 and CurEvent from 1, so a first entry of 0
                // selects event 1. The markers set next depend on this event.
                cur.CurEvent = static_cast<std::int16_t>(parts_.Trace->View.Events.EventDispOrder[0] + 1);
                parts_.Trace->SetMarkerFromEvent();
                window_.RefreshEventWindows(1);
                menus_.RefreshLandmarkWindow();
                view::FullView(parts_.Ws, parts_.Trace->View.Scales);
                // Cleared once the list, markers and windows are up to date; without it each
                // further measurement would rebuild them and return to the full view.
                S.Update = model::UpdateNone;
            }
        } else if (S.Mode != model::StepMarker) {
            // A marker measurement keeps the user's scale, so it is left out here.
            view::FitScale(parts_.Ws, parts_.Trace->View.Scales);
        }
        if (parts_.State.MustDraw() == -1) view::DrawWave(parts_.Ws, parts_.Trace->View);
    }
    window_.DispScreen();
}

void MeasurementController::CmdExecute_Click() {
    model::SelStateBlock& sel = parts_.Ws.SelState;
    model::MeasStateEntry& S = parts_.Ws.CurMeasState();
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();

    switch (S.Mode) {
    case model::StepEventTable:
    case model::StepMixTable:
    case model::StepAutoZoom:
        // The pending search also makes Exec_Measurement turn Auto Zoom back into the event table.
        S.Update = model::UpdateSearch;
        sel.BothExecRequest = 2;
        Exec_Measurement();
        break;
    case model::StepEditEvents: EndEventEdit(1); break;
    case model::StepHorizontalOffset: {
        // Leaves the state keeping the new zero offset.
        window_.SetHelpContextID(0);
        view::RestoreScale(parts_.Ws, parts_.Trace->View.Scales, model::StepHorizontalOffset);
        S.Mode = parts_.Ws.PrevMeasMode;
        window_.DispSampling();
        // With the offset unchanged, the distances in the tables still hold and only the redraw at
        // the end is needed.
        if (cur.ZeroOffset != SavedZeroOffset) {
            if (S.Mode == model::StepEventTable || S.Mode == model::StepMixTable || S.Mode == model::StepAutoZoom) {
                S.Mode = model::StepEventTable;
                view::FullView(parts_.Ws, parts_.Trace->View.Scales);
                if (sel.DispMode[0] == model::ModeMultiFiber) {
                    // The current table is adjusted and the update marked before the file sets go
                    // through the remaining fibres.
                    analysis::a_ZeroCurTable(Request(model::kSlotCur));
                    S.Update = model::UpdateMultiFiber;
                    parts_.Links.FileSets->ReSearchAllFiber();
                } else {
                    // Traces of one multi-wavelength file share the offset.
                    const int slot = sel.CurWave[0];
                    const std::int16_t group =
                        model::IsDisplaySlot(slot) ? parts_.Ws.MeasState[static_cast<std::size_t>(slot)].Group : 0;
                    // Group 0 stands for a trace without a group. With groups 5, 5, 0 and the
                    // first trace current, slots 0 and 1 are adjusted and slot 2 is left alone.
                    if (group != 0) {
                        for (int i = 0; i < model::kDisplaySlots; ++i)
                            if (parts_.Ws.MeasState[static_cast<std::size_t>(i)].Group == group)
                                analysis::a_ZeroCurTable(Request(i));
                    }
                    // The loop covers the display slots only, so the working copy needs its own
                    // call.
                    analysis::a_ZeroCurTable(Request(model::kSlotCur));
                }
                parts_.Trace->MakeEventList();
            } else if (S.Mode != model::StepMarker && cur.MarkerMode != 2) {
                Exec_Measurement();
            }
            if (sel.DispMode[0] == model::ModeBothEnds && sel.CurWave[1] != 4) {
                const int dest = BothTabSlot(sel.CurWave[1], sel.WaveNoA, sel.WaveNoB);
                CopyTraceSlot(parts_.Ws, dest, model::kSlotCur);
                // The combined trace takes its zero offset from trace A; a change on trace B does
                // not touch it.
                if (dest == sel.WaveNoA) parts_.Ws.BothWaveRec().ZeroOffset = cur.ZeroOffset;
                RecombineBothEnds(parts_.Ws);
            }
        }
        // Removes the position marker of the state being left before the trace is drawn again.
        parts_.Trace->Overlay.PosMarkerPic.Cls();
        parts_.Trace->PosMarker->update();
        view::DrawWave(parts_.Ws, parts_.Trace->View);
        window_.DispScreen();
        break;
    }
    default: break;
    }
    window_.SetCaption();
}

}  // namespace mainwindow
