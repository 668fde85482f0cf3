#include "mainwindow/analysis_step_commands.h"

#include "libs/analysis/analysis.h"
#include "mainwindow/controller_roles.h"
#include "mainwindow/menu_bar.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"
#include "model/workspace.h"
#include "view/core/view_scale.h"
#include "view/trace_view.h"

namespace mainwindow {

namespace {

model::MeasStateEntry ModeEntry(std::int16_t mode) {
    model::MeasStateEntry e;
    e.Mode = mode;
    return e;
}

}  // namespace

AnalysisStepCommands::AnalysisStepCommands(WindowContext& ctx, MeasurementCommands& meas, StepRefreshes& window,
                                           const MenuChecks& checks)
    : ctx_(ctx), meas_(meas), window_(window), checks_(checks) {}

void AnalysisStepCommands::RegisterMenuRoutines(MenuRoutineTable& menus) {
    menus.RegisterMenuRoutine("Menu_Clear", [this] { Menu_Clear(); });
    menus.RegisterMenuRoutine("Menu_Execute", [this] { Menu_Execute(); });
    menus.RegisterMenuRoutine("Menu_EventTable", [this] { Menu_EventTable(); });
    menus.RegisterMenuRoutine("Menu_MixEventTable", [this] { Menu_MixEventTable(); });
    menus.RegisterMenuRoutine("Menu_AutoZoom", [this] { Menu_AutoZoom(); });
    menus.RegisterMenuRoutine("Menu_EditEvents", [this] { Menu_EditEvents(); });
    menus.RegisterMenuRoutine("Menu_HorizontalOffset", [this] { Menu_HorizontalOffset(); });
    menus.RegisterMenuRoutine("Menu_FullView", [this] { Menu_FullView(); });
}

void AnalysisStepCommands::EventTableCommand(std::int16_t target) {
    model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    if (S.Mode == model::StepAutoZoom) {
        view::RestoreScale(ctx_.Ws, ctx_.Trace->View.Scales, model::StepEventTable);
    } else if (S.Mode == model::StepMarker) {
        if (S.Update == model::UpdateNone) {
            ctx_.Trace->MakeEventList();
            ctx_.Trace->SetMarkerFromEvent();
        }
        view::FullView(ctx_.Ws, ctx_.Trace->View.Scales);
    }
    cur.AnalysisMode = 1;
    cur.MarkerMode = 0;
    S.Mode = target;
    meas_.Exec_Measurement();
    window_.SetCaption();
}

void AnalysisStepCommands::Menu_FullView() { meas_.FullViewCommand(); }

void AnalysisStepCommands::Menu_Clear() {
    ctx_.Ws.CurWaveRec().ZeroOffset = 0;
    Menu_Execute();
}

void AnalysisStepCommands::Menu_Execute() {
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    if (cur.FixedEvents == 1) cur.FixedEvents = 0;
    meas_.CmdExecute_Click();
}

void AnalysisStepCommands::Menu_EventTable() {
    if (checks_.ItemChecked(MenuArray::Meas, 3)) return;
    EventTableCommand(model::StepEventTable);
}

void AnalysisStepCommands::Menu_MixEventTable() {
    if (checks_.ItemChecked(MenuArray::Meas, 4)) return;
    EventTableCommand(model::StepMixTable);
}

void AnalysisStepCommands::Menu_AutoZoom() {
    if (checks_.ItemChecked(MenuArray::Meas, 5)) return;
    model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    if (S.Mode == model::StepEventTable || S.Mode == model::StepMixTable) {
        view::SaveScale(ctx_.Ws, ctx_.Trace->View.Scales, ModeEntry(model::StepEventTable));
        ctx_.FloatWins.Close(ui::kEventWin);
    }
    cur.AnalysisMode = 1;
    cur.MarkerMode = 3;
    S.Mode = model::StepAutoZoom;
    ctx_.Ws.SelState.BothExecRequest = 1;
    meas_.Exec_Measurement();
    window_.SetCaption();
}

void AnalysisStepCommands::Menu_EditEvents() {
    if (checks_.ItemChecked(MenuArray::Meas, 6)) return;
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
        view::FullView(ctx_.Ws, ctx_.Trace->View.Scales);
        ctx_.Trace->MakeEventList();
        ctx_.Trace->SetMarkerFromEvent();
        window_.RefreshEventWindows(1);
        window_.RefreshLandmarkWindow();
    } else {
        // Add and move are done afterwards on the waveform.
        ctx_.FloatWins.Close(ui::kEventWin);
        view::SaveScale(ctx_.Ws, ctx_.Trace->View.Scales, S);
        cur.AnalysisMode = 1;
        cur.MarkerMode = 0;
        cur.LossMethod = 0;
        ctx_.Ws.PrevMeasMode = S.Mode;
        S.Mode = model::StepEditEvents;
        const std::int16_t prev = ctx_.Ws.PrevMeasMode;
        if (cur.EditOp == analysis::kEditAdd) {
            if ((prev == model::StepEventTable || prev == model::StepAutoZoom || prev == model::StepMixTable) &&
                ctx_.Trace->View.Events.EventDispRange[1] == 0)
                ctx_.Trace->SetDefaultMarker();
            else
                ctx_.Trace->SetMarkerAroundEvent();
            // A coarse view's divisions reach past the fibre end into the noise.
            ctx_.Trace->KeepMarkersInFiber();
        } else {
            ctx_.Trace->SetMarkerFromEvent();
            if (prev == model::StepEventTable || prev == model::StepMixTable) {
                const std::int32_t kept = cur.VOffset;
                analysis::a_AutoZoom(cur.CurEvent, model::kSlotCur);
                const std::int32_t framed = cur.VOffset;
                cur.VOffset = kept;
                view::StoreVShift(ctx_.Ws, framed);
            }
        }
    }
    window_.SetMenuState();
    meas_.Exec_Measurement();
    window_.DispScreen();
    window_.SetCaption();
}

void AnalysisStepCommands::Menu_HorizontalOffset() {
    if (checks_.ItemChecked(MenuArray::Meas, 10)) return;
    window_.SetHelpContextID(285);
    ctx_.FloatWins.Close(ui::kEventWin);
    view::SaveScale(ctx_.Ws, ctx_.Trace->View.Scales, ModeEntry(model::StepHorizontalOffset));
    model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    ctx_.Ws.PrevMeasMode = S.Mode;
    meas_.KeepZeroOffset(ctx_.Ws.CurWaveRec().ZeroOffset);
    S.Mode = model::StepHorizontalOffset;
    window_.DispSampling();
    ctx_.Trace->ScaleShift->DispHShift(ctx_.Ws);
    window_.RefreshWave(0);
    window_.DispScreen();
}

}  // namespace mainwindow
