// The measurement engine: the analysis step of the state in effect on the
// working copy of the current trace (slot 200), the both-ends recompute on
// request, the refresh of events, markers, scales and view; Execute that
// finishes or repeats the state, Return and Undo that give it up, and Next
// and Prior.
#include <QMainWindow>
#include <QWidget>

#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "libs/analysis/analysis.h"
#include "mainwindow/core/meas_rules.h"
#include "mainwindow/help_window.h"
#include "mainwindow/measurement_engine.h"
#include "mainwindow/floating_window_refresh.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"
#include "view/trace_view.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/wait_cursor.h"

namespace mainwindow {

namespace {

// Braces reject a narrowing conversion from int, hence the explicit cast to the 16-bit field.
analysis::SearchRequest Request(int slot) { return {1, static_cast<std::int16_t>(slot)}; }

}  // namespace

// Works in three stages: the analysis chosen by display mode and state, the both-ends recompute if
// requested, and the refresh. A result of 0 lets the refresh stage run; any other value skips it,
// but the screen is still shown at the end.
void MeasurementEngine::Exec_Measurement() {
    platform::WaitCursor wait;
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();

    // The flag serves one run: the parameter panel and scale labels are brought up to date, then
    // it is cleared so that the next measurement does not repeat this.
    if (sel.MeasParaFlag == 1) {
        panels_.DispParameter();
        ctx_.Trace->MarkStale(view::Stale::ScaleLabels);
        sel.MeasParaFlag = 0;
    }
    // S is a reference, so the mode and update flag written below stay in the state entry after
    // the run.
    model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    // A pending change ends Auto Zoom: the table is shown again.
    if (S.Mode == model::StepAutoZoom && (S.Update == model::UpdateSearch || S.Update == model::UpdateRedisplay))
        S.Mode = model::StepEventTable;

    int result = 0;
    // The multi-fibre mode searches the whole set, whatever S.Mode is, and passes over the
    // both-ends recompute.
    if (sel.DispMode[0] == model::ModeMultiFiber) {
        result = ctx_.Links.FileSets->ReSearchAllFiber();
    } else {
        switch (S.Mode) {
        case model::StepEventTable:
        case model::StepMixTable:
            // A new search needs a pending search request. It is left out for FileKind 1 and for
            // the combined trace (CurWave[1] of 4 in both-ends mode).
            if (S.Update == model::UpdateSearch && cur.FileKind != 1 &&
                !(sel.DispMode[0] == model::ModeBothEnds && sel.CurWave[1] == 4))
                result = analysis::a_ReSearchExec(model::kSlotCur, Request(model::kSlotCur));
            break;
        case model::StepMarker:
            // The range check comes first because the flag tested next tells whether the markers
            // are out. If it is set, nothing is measured, yet the result stays 0 and the traces
            // are still marked for redraw.
            ctx_.Trace->CheckMarkerRange();
            if (ctx_.Trace->Events().MarkerOutFlag[0] == 0) {
                if (cur.MarkerMode == 1)
                    ctx_.Trace->MeasureSpliceAtMarkers(cur);
                else if (cur.MarkerMode == 2)
                    ctx_.Trace->MeasureLossAtMarkers(cur);
            }
            break;
        case model::StepAutoZoom: result = ctx_.Trace->FrameCurrentEvent(); break;
        case model::StepEditEvents: ctx_.Trace->MeasureSpliceAtMarkers(cur); break;
        // A result of 1 is set on purpose here: it skips the scale fitting and redraw marks below
        // while the offset is being chosen.
        case model::StepHorizontalOffset: result = 1; break;
        default: break;
        }

        // Request 2 recombines in any case, request 1 does not when CurWave[1] is 4. Execute sends
        // 2, so it renews the combined trace even while that one is shown.
        if (sel.DispMode[0] == model::ModeBothEnds &&
            (sel.BothExecRequest == 2 || (sel.BothExecRequest == 1 && sel.CurWave[1] != 4))) {
            // The destination slot comes first. The working copy is stored back in its own slot
            // before the two ends are combined, so that its changes count; with 4 shown, the new
            // combined trace is then copied into the working copy.
            CopyTraceSlot(ctx_.Ws, BothTabSlot(sel.CurWave[1], sel.WaveNoA, sel.WaveNoB), model::kSlotCur);
            result = RecombineBothEnds(ctx_.Ws);
            if (sel.CurWave[1] == 4) CopyTraceSlot(ctx_.Ws, model::kSlotCur, model::kSlotBoth);
        }
    }
    // Cleared on every path, multi-fibre included, so a request does not carry over to a later
    // run.
    sel.BothExecRequest = 0;

    if (result == 0) {
        if (S.Mode == model::StepEventTable || S.Mode == model::StepMixTable) {
            // The table and event windows are rebuilt just when a change is pending. Next and
            // Prior set no update, so stepping through an unchanged table skips this.
            if (S.Update != model::UpdateNone) {
                ctx_.Trace->ShowEventTable(view::TraceView::CurrentEvent::FromFirst);
                floating_.RefreshEventWindows(1);
                FollowLandmarks(ctx_, floating_);
                S.Update = model::UpdateNone;
            }
        } else if (S.Mode != model::StepMarker) {
            // The marker state is left out, so measuring there keeps the scale the user has set.
            ctx_.Trace->FitScale();
        }
        // ExecMeasurementKeepingWave turns this off for one run, and the waveform stays as drawn.
        if (redrawWave_) ctx_.Trace->MarkStale(view::Stale::Traces);
    }
    traces_.DispScreen();
}

void MeasurementEngine::ExecMeasurementKeepingWave() {
    // The redraw comes back on every way out.
    struct Restore {
        // Holds a reference to the member, so the destructor sets the real flag, also when the
        // measurement throws. It sets true rather than the earlier value.
        bool& redraw;
        ~Restore() { redraw = true; }
    } restore{redrawWave_};
    // Turned off after the guard exists, so there is no moment when the flag is off with nothing
    // to restore it.
    redrawWave_ = false;
    Exec_Measurement();
}

void MeasurementEngine::CmdExecute_Click() {
    model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    switch (S.Mode) {
    case model::StepEventTable:
    case model::StepMixTable:
    case model::StepAutoZoom:
        // The search request makes Exec_Measurement analyse again, and it also turns Auto Zoom
        // back into the event table there.
        S.Update = model::UpdateSearch;
        ctx_.Ws.SelState.BothExecRequest = 2;
        Exec_Measurement();
        break;
    case model::StepEditEvents: eventEdit_.Execute(); break;
    case model::StepHorizontalOffset: offset_.Execute(); break;
    default: break;
    }
    // Runs for every state, since the ends of editing and of the offset may have changed the mode.
    traces_.SetCaption();
}

void MeasurementEngine::CmdReturn_Click() {
    SetHelpContextID(&ctx_.Window, 0);
    Menu_Return();
}

namespace {

// The event of the shown row `row` (0-based); -1 when there is none.
int EventOfRow(const view::EventOrderState& ev, int row) {
    // The shown count and the list's size are checked separately, so a count larger than the list
    // cannot cause a read past its end.
    if (row < 0 || row >= ev.EventDispRange[1] || row >= static_cast<int>(ev.EventDispOrder.size())) return -1;
    return ev.EventDispOrder[static_cast<std::size_t>(row)];
}

// The shown number (1-based) of the current event; 0 when it has none.
int ShownNoOfCurrent(const model::TraceRecord& cur, const view::EventOrderState& ev) {
    if (cur.CurEvent < 1 || cur.CurEvent > static_cast<int>(ev.EventDispNo.size())) return 0;
    return ev.EventDispNo[static_cast<std::size_t>(cur.CurEvent - 1)];
}

}  // namespace

void MeasurementEngine::CmdNext_Click() {
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    // The 1-based shown number serves as the 0-based row of the next event: from number 1 in row 0
    // it asks for row 1.
    const int e = EventOfRow(ctx_.Trace->Events(), ShownNoOfCurrent(cur, ctx_.Trace->Events()));
    if (e < 0) return;  // the button is disabled at the last row
    cur.CurEvent = static_cast<std::int16_t>(e + 1);
    Exec_Measurement();
    panels_.SetScreenLayout();
}

void MeasurementEngine::CmdPrior_Click() {
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    // From shown number 2 this asks for row 0, the first event; from number 1 it asks for row -1
    // and the step ends without a change.
    const int e = EventOfRow(ctx_.Trace->Events(), ShownNoOfCurrent(cur, ctx_.Trace->Events()) - 2);
    if (e < 0) return;  // the button is disabled at the first row
    cur.CurEvent = static_cast<std::int16_t>(e + 1);
    Exec_Measurement();
    panels_.SetScreenLayout();
}

// The mode is copied before the call, as the part that ends the state may change it. States other
// than these two have nothing to give up, and the call does nothing.
void MeasurementEngine::Menu_Return() {
    const std::int16_t mode = ctx_.Ws.CurMeasState().Mode;
    if (mode == model::StepEditEvents)
        eventEdit_.Return();
    else if (mode == model::StepHorizontalOffset)
        offset_.Return();
}

void MeasurementEngine::Menu_Undo() {
    const std::int16_t mode = ctx_.Ws.CurMeasState().Mode;
    if (mode == model::StepEditEvents)
        eventEdit_.Undo();
    else if (mode == model::StepHorizontalOffset)
        offset_.Undo();
}

// The lambdas keep `this`, so the engine must outlive the calls made through the table. The
// strings are the keys the routines are found by.
void MeasurementEngine::RegisterMenuRoutines(MenuRoutineTable& menus) {
    menus.RegisterMenuRoutine(QStringLiteral("Menu_Undo"), [this] { Menu_Undo(); });
    menus.RegisterMenuRoutine(QStringLiteral("Menu_Return"), [this] { Menu_Return(); });
}

}  // namespace mainwindow
