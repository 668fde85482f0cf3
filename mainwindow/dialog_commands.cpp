/*
 * Runs the information and display dialogs through RunDialog and refreshes what their answers call
 * for. RegisterMenuRoutines ties the commands to the menus' table. Landmark and event comment go
 * on only after DlgChanged, then choose the refresh by the current measurement mode; the display
 * conditions answer with a bit mask that picks each refresh. The other commands ignore the answer.
 * Mode, view and trace count come from the shared workspace.
 */
#include "mainwindow/dialog_commands.h"

#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"
#include "model/workspace.h"
#include "view/trace_view.h"

namespace mainwindow {

DialogCommands::DialogCommands(WindowContext& ctx, PanelRefreshes& panels, FloatingRefreshes& floating,
                               MenuState& menus)
    : ctx_(ctx), panels_(panels), floating_(floating), menus_(menus) {}

// The entries hold a bare this, so this object must outlive any call made through the table. The
// links are looked up when a command runs, not here.
void DialogCommands::RegisterMenuRoutines(MenuRoutineTable& menus) {
    menus.RegisterMenuRoutine("Menu_Unzip", [this] { Menu_Unzip(); });
    menus.RegisterMenuRoutine("Menu_ResultTable", [this] { Menu_ResultTable(); });
    menus.RegisterMenuRoutine("Menu_EventComment", [this] { Menu_EventComment(); });
    menus.RegisterMenuRoutine("Menu_Landmark", [this] { Menu_Landmark(); });
    menus.RegisterMenuRoutine("Menu_DispCondition", [this] { Menu_DispCondition(); });
    menus.RegisterMenuRoutine("Menu_SamplingInfo", [this] { Menu_SamplingInfo(); });
    menus.RegisterMenuRoutine("Menu_Header", [this] { Menu_Header(); });
    menus.RegisterMenuRoutine("Menu_BlockInfo", [this] { Menu_BlockInfo(); });
}

void DialogCommands::Menu_Header() {
    RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->GenPara(); });
}

void DialogCommands::Menu_BlockInfo() {
    RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->GenInfo(); });
}

void DialogCommands::Menu_Landmark() {
    if (RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->LMset(); }) != model::DlgChanged) return;
    // The tables show the stored landmark's code.
    const std::int16_t mode = ctx_.Ws.CurMeasState().Mode;
    if (mode == model::StepEventTable)
        panels_.DispEventTable();
    else if (mode == model::StepAutoZoom)
        ctx_.Trace->DispZoomResult();
    // Reached in any mode once the landmark changed, even when neither table above was redrawn.
    menus_.SetMenuState();
    panels_.SetPriorNextState();
}

void DialogCommands::Menu_Unzip() {
    RunDialog(ctx_, [this] { ctx_.Links.FileSets->Lhzper(); });
}

void DialogCommands::Menu_SamplingInfo() {
    const std::int16_t view = ctx_.Ws.SelState.DispMode[1];
    // Views 2 to 4 get the dispersion information; any other value, such as 1, gets the
    // information dialog of the analysis dialogs.
    if (view >= 2 && view <= 4)
        RunDialog(ctx_, [this] { ctx_.Links.Dispersion->CDinfo(); });
    else
        RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->InfoDlg(); });
}

void DialogCommands::Menu_ResultTable() {
    RunDialog(ctx_, [this] { ctx_.Links.Dispersion->ResultTable(); });
}

void DialogCommands::Menu_EventComment() {
    if (RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->EventDlg(); }) != model::DlgChanged) return;
    const std::int16_t mode = ctx_.Ws.CurMeasState().Mode;
    if (mode == model::StepEventTable) {
        floating_.RefreshEventWindows(3);
    } else if (mode == model::StepAutoZoom) {
        panels_.DispEventComment();
    }
}

void DialogCommands::Menu_DispCondition() {
    // 0 after Cancel or an OK that changed nothing.
    const std::int16_t mask = RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->DispDlg(); });
    // The bits add up their refreshes. With traces loaded, 8 redraws only the parameters, 4 only
    // the results, 2 the scale labels and the results, and 1 all of these and the event windows. A
    // mask of 6 therefore marks the labels stale and redraws the results once.
    if (mask != 0) {
        const model::SelStateBlock& sel = ctx_.Ws.SelState;
        if (sel.WaveCount > 0) {
            if (mask & (1 | 2)) ctx_.Trace->MarkStale(view::Stale::ScaleLabels);
            if (mask & (1 | 2 | 4)) {
                if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] == 1) {
                    ctx_.Links.Dispersion->DispFiberEnd(1);
                } else {
                    // The multi-fibre results follow a change of the distance unit.
                    panels_.DispResult(mask);
                }
            }
            if (mask & (1 | 8)) panels_.DispParameter();
        } else if (mask & 1) {
            // Without a trace there are no results or parameters to redraw, so bits 2, 4 and 8
            // have no effect.
            ctx_.Trace->MarkStale(view::Stale::ScaleLabels);
        }
        if (mask & 1) floating_.RefreshEventWindows(2);
    }
}

}  // namespace mainwindow
