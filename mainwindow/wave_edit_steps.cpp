/*
 * Moves the current measurement state into event editing or the horizontal offset step on a menu
 * command. Both routines change the mode in the shared workspace and then have the window laid out
 * again. Editing first runs a dialog, and the operation it leaves in the trace record picks the
 * path: an edit already applied returns to the event table, any other prepares markers on the
 * waveform. On the paths that enter a new step the old mode is stored before it is overwritten.
 */
#include "mainwindow/wave_edit_steps.h"

#include <QMainWindow>

#include "libs/analysis/analysis.h"
#include "mainwindow/topic_roles.h"
#include "mainwindow/help_window.h"
#include "mainwindow/menu_bar_state.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"
#include "model/workspace.h"
#include "view/core/view_scale.h"
#include "view/trace_view.h"

namespace mainwindow {

WaveEditSteps::WaveEditSteps(WindowContext& ctx, MeasurementRun& run, TraceRefreshes& traces, MenuSwitches& menus)
    : ctx_(ctx), run_(run), traces_(traces), menus_(menus) {}

void WaveEditSteps::RegisterMenuRoutines(MenuRoutineTable& menus) {
    menus.RegisterMenuRoutine("Menu_EditEvents", [this] { Menu_EditEvents(); });
    menus.RegisterMenuRoutine("Menu_HorizontalOffset", [this] { Menu_HorizontalOffset(); });
}

void WaveEditSteps::Menu_EditEvents() {
    if (menus_.EditEventsChecked()) return;
    // Any result but DlgChanged ends the command here, before the mode, the markers or the scale
    // are touched.
    if (RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->EditDlg(); }) != model::DlgChanged) return;
    model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    if (cur.EditOp == analysis::kEditDelete || cur.EditOp == analysis::kEditChangeKind) {
        // The dialog has applied the edit: back to the event table.
        ctx_.Ws.SelState.BothExecRequest = 1;
        cur.AnalysisMode = 1;
        cur.MarkerMode = 0;
        S.Mode = model::StepEventTable;
        // Every fibre has had the same edit: the set's extremes are gathered
        // again for the new event numbering, as after an add or a move.
        if (ctx_.Ws.SelState.DispMode[0] == model::ModeMultiFiber) S.Update = model::UpdateMultiFiber;
        ctx_.Trace->ShowEventTable();
        emit EventsEdited();
    } else {
        // Add and move are done afterwards on the waveform.
        ctx_.FloatWins.Close(ui::kEventWin);
        // Must come before S.Mode changes below: the entry passed still carries the mode of the
        // step being left.
        ctx_.Trace->SaveScale(S);
        cur.AnalysisMode = 1;
        cur.MarkerMode = 0;
        cur.LossMethod = 0;
        ctx_.Ws.PrevMeasMode = S.Mode;
        S.Mode = model::StepEditEvents;
        const std::int16_t prev = ctx_.Ws.PrevMeasMode;
        if (cur.EditOp == analysis::kEditAdd) {
            // Coming from one of these three steps with an event range of 0, the default marker is
            // set. Coming from StepMarker, the markers go around the event even when the range is
            // 0.
            if ((prev == model::StepEventTable || prev == model::StepAutoZoom || prev == model::StepMixTable) &&
                ctx_.Trace->EventRange() == 0)
                ctx_.Trace->SetDefaultMarker();
            else
                ctx_.Trace->SetMarkerAroundEvent();
        } else {
            ctx_.Trace->SetMarkerOfEvent();
            if (prev == model::StepEventTable || prev == model::StepMixTable) ctx_.Trace->FrameCurrentEvent();
        }
    }
    // Runs for both paths and only after the mode is final, since the menus, the measurement and
    // the caption depend on it.
    menus_.SetMenuState();
    run_.Exec_Measurement();
    traces_.DispScreen();
    traces_.SetCaption();
}

void WaveEditSteps::Menu_HorizontalOffset() {
    if (menus_.HorizontalOffsetChecked()) return;
    SetHelpContextID(&ctx_.Window, 285);
    ctx_.FloatWins.Close(ui::kEventWin);
    // Passes a fresh entry with only the mode filled in, not the current state as Menu_EditEvents
    // does.
    ctx_.Trace->SaveScale(model::MeasStateEntry{.Mode = model::StepHorizontalOffset});
    model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    ctx_.Ws.PrevMeasMode = S.Mode;
    run_.KeepZeroOffset(ctx_.Ws.CurWaveRec().ZeroOffset);
    S.Mode = model::StepHorizontalOffset;
    // Emitted after the mode is set, so a directly connected receiver already finds the new step
    // in the workspace.
    emit HorizontalOffsetEntered();
    ctx_.Trace->MarkStale(view::Stale::HShift | view::Stale::Overlay);
    traces_.DispScreen();
}

}  // namespace mainwindow
