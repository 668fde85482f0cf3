// The end of Editing Events: the edit applied or given up, and Undo.
#include "mainwindow/event_edit_end.h"

#include "model/workspace.h"
#include "view/core/view_scale.h"
#include "view/trace_view.h"
#include "view/wave_draw.h"
#include "libs/analysis/analysis.h"
#include "mainwindow/topic_roles.h"
#include "mainwindow/core/meas_rules.h"
#include "mainwindow/floating_window_refresh.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"

namespace mainwindow {

void EventEditEnd::Return() {
    model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    // Gives up the edit by going back to the mode held in PrevMeasMode; no event is touched. The
    // mode is put back first, so that the redraw and the caption at the end find it in place.
    S.Mode = ctx_.Ws.PrevMeasMode;
    ctx_.Trace->RestoreScale(ctx_.Ws.PrevMeasMode);
    ctx_.Trace->SetMarkerFromEvent();
    ctx_.Trace->MarkStale(view::Stale::Traces);
    traces_.DispScreen();
    traces_.SetCaption();
}

void EventEditEnd::Execute() {
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();

    // The type has to be settled before the request is built, since selEventType_ decides both the
    // event code and the ghost flag below.
    Modal(ctx_, [this] { ctx_.Links.AnalysisDialogs->ShowSelectEventType(ctx_.Trace->EventRange(), selEventType_); });

    const analysis::EditTargetRec target{1, model::kSlotCur, {}};
    analysis::EditEventRec event{};
    event.Slot = model::kSlotCur;
    event.EventNo = cur.CurEvent;
    event.EventCode = EventCodeOfType(selEventType_);
    // With markers 500, 520, 560, 600, 640 and 680 the request carries these six, or 500 six times
    // when a side lacks room. The trace's own markers stay as they are.
    for (int i = 0; i < 6; ++i) event.Markers[i] = cur.Markers[i];
    // Markers without room to measure on give the library none: it measures
    // the event between its neighbours instead.
    if (ctx_.Trace->MarkerSidesWithoutRoom() != 0)
        for (int i = 1; i < 6; ++i) event.Markers[i] = cur.Markers[0];
    analysis::a_Edit(target, event, cur.EditOp);

    // CurEvent counts from 1 and Events from 0, so event 1 is Events[0]. With 0 or a number above
    // kMaxEvents no entry is touched, but the measurement below still runs.
    if (cur.CurEvent >= 1 && cur.CurEvent <= model::kMaxEvents) {
        model::EventEntry& e = cur.Events[cur.CurEvent - 1];
        // Type 4 makes the event a ghost, which cannot also be part of a group. The other types
        // clear only the ghost flag and leave GroupFlag alone.
        if (selEventType_ == 4) {
            e.GroupFlag = 0;
            e.GhostFlag = 1;
        } else {
            e.GhostFlag = 0;
        }
        // In this both-ends view the entry's return loss and auxiliary values are marked as having
        // no value.
        if (sel.DispMode[0] == model::ModeBothEnds && sel.CurWave[1] == 4) {
            e.ReturnLoss = model::kNoValue;
            e.AuxValue1 = model::kNoValue;
            e.AuxValue2 = model::kNoValue;
        }
    }
    ctx_.Trace->MakeEventList();
    // The mode, the full view and the two requests must be set before Exec_Measurement, which then
    // runs for the event table and not for the edit step.
    S.Mode = model::StepEventTable;
    ctx_.Trace->FullView();
    if (sel.DispMode[0] == model::ModeMultiFiber) S.Update = model::UpdateMultiFiber;
    sel.BothExecRequest = 1;
    run_.Exec_Measurement();
    traces_.DispScreen();
    // The landmark window follows the edited trace.
    if (cur.EditOp != 0) FollowLandmarks(ctx_, floating_);
    traces_.SetCaption();
}

void EventEditEnd::Undo() {
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    const std::int16_t prev = ctx_.Ws.PrevMeasMode;
    // This case comes first and wins whatever EditOp says: coming from the event table with an
    // event range of 0, the markers return to their defaults. An EditOp that is neither add nor
    // move leaves scale and markers alone, and only the measurement runs.
    if (prev == model::StepEventTable && ctx_.Trace->EventRange() == 0) {
        ctx_.Trace->RestoreScale(prev);
        ctx_.Trace->SetDefaultMarker();
    } else if (cur.EditOp == analysis::kEditAdd) {
        ctx_.Trace->RestoreScale(prev);
        ctx_.Trace->SetMarkerAroundEvent();
    } else if (cur.EditOp == analysis::kEditMove) {
        // An undone move begun in the event table frames the current event instead of restoring
        // the earlier scale. Either way the scale is set before the markers are placed.
        if (prev == model::StepEventTable) {
            ctx_.Trace->FrameCurrentEvent();
        } else {
            ctx_.Trace->RestoreScale(prev);
        }
        ctx_.Trace->SetMarkerOfEvent();
    }
    // Reset before measuring, so the new result does not use the loss method picked during the
    // edit.
    cur.LossMethod = 0;
    run_.Exec_Measurement();
}

}  // namespace mainwindow
