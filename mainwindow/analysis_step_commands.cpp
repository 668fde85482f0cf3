/*
 * Switches the current trace between its analysis steps and has the measurement run again for the
 * new one. The menu table calls the commands, and the event table and mix table share one routine
 * that differs only in the target step. Each switch first settles the view according to the step
 * being left, then writes the new modes, runs the measurement and refreshes the caption. The old
 * step must be read before it is overwritten.
 */
#include "mainwindow/analysis_step_commands.h"

#include "mainwindow/topic_roles.h"
#include "mainwindow/menu_bar_state.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"
#include "model/workspace.h"
#include "view/core/view_scale.h"
#include "view/trace_view.h"

namespace mainwindow {

AnalysisStepCommands::AnalysisStepCommands(WindowContext& ctx, MeasurementRun& run, TraceRefreshes& traces,
                                           const MenuSwitches& checks)
    : ctx_(ctx), run_(run), traces_(traces), checks_(checks) {}

// The routines capture this object, so it must outlive every call made through the table.
void AnalysisStepCommands::RegisterMenuRoutines(MenuRoutineTable& menus) {
    menus.RegisterMenuRoutine("Menu_Clear", [this] { Menu_Clear(); });
    menus.RegisterMenuRoutine("Menu_Execute", [this] { Menu_Execute(); });
    menus.RegisterMenuRoutine("Menu_EventTable", [this] { Menu_EventTable(); });
    menus.RegisterMenuRoutine("Menu_MixEventTable", [this] { Menu_MixEventTable(); });
    menus.RegisterMenuRoutine("Menu_AutoZoom", [this] { Menu_AutoZoom(); });
}

void AnalysisStepCommands::EventTableCommand(std::int16_t target) {
    model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    // Leaving auto zoom brings back the scale that Menu_AutoZoom saved under this same key.
    // Leaving the marker step depends on whether an update is pending; from other steps the view
    // is left as it is.
    if (S.Mode == model::StepAutoZoom) {
        ctx_.Trace->RestoreScale(model::StepEventTable);
    } else if (S.Mode == model::StepMarker) {
        if (S.Update == model::UpdateNone)
            ctx_.Trace->ShowEventTable();
        else
            ctx_.Trace->FullView();
    }
    cur.AnalysisMode = 1;
    cur.MarkerMode = 0;
    S.Mode = target;
    run_.Exec_Measurement();
    traces_.SetCaption();
}

void AnalysisStepCommands::Menu_Clear() {
    // The zero offset is reset before the run, so that the new analysis starts from offset 0.
    ctx_.Ws.CurWaveRec().ZeroOffset = 0;
    Menu_Execute();
}

void AnalysisStepCommands::Menu_Execute() {
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    // Only the value 1 is cleared; any other value stays as it is.
    if (cur.FixedEvents == 1) cur.FixedEvents = 0;
    run_.CmdExecute_Click();
}

void AnalysisStepCommands::Menu_EventTable() {
    if (checks_.AutoSearchChecked()) return;
    EventTableCommand(model::StepEventTable);
}

void AnalysisStepCommands::Menu_MixEventTable() {
    if (checks_.MixTableChecked()) return;
    EventTableCommand(model::StepMixTable);
}

void AnalysisStepCommands::Menu_AutoZoom() {
    if (checks_.AutoZoomChecked()) return;
    model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    if (S.Mode == model::StepEventTable || S.Mode == model::StepMixTable) {
        // Saved under the event table's key even when the mix table was shown, because
        // EventTableCommand restores with that key for both targets.
        ctx_.Trace->SaveScale(model::MeasStateEntry{.Mode = model::StepEventTable});
        ctx_.FloatWins.Close(ui::kEventWin);
    }
    cur.AnalysisMode = 1;
    cur.MarkerMode = 3;
    S.Mode = model::StepAutoZoom;
    // Set before the run, so that the request is already in place when Exec_Measurement starts.
    ctx_.Ws.SelState.BothExecRequest = 1;
    run_.Exec_Measurement();
    traces_.SetCaption();
}

}  // namespace mainwindow
