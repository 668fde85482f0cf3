/*
 * Runs the title, shift and fibre-end dialogs for the current trace and then refreshes what each
 * one affects. Every menu routine opens its dialog through RunDialog and goes no further unless
 * the answer is DlgChanged. The title goes straight to the title line, and the shift only marks
 * the traces and the overlay stale. The fibre end goes on to ApplyFiberEnd, which works without
 * the dialog too and rebuilds the combined trace in the both-ends mode.
 */
#include "mainwindow/trace_dialog_commands.h"

#include "libs/analysis/analysis.h"
#include "libs/analysis/combine.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"
#include "mainwindow/window_panels.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/core/view_scale.h"
#include "view/trace_view.h"
#include "view/wave_draw.h"

namespace mainwindow {

TraceDialogCommands::TraceDialogCommands(WindowContext& ctx, TraceRefreshes& traces, MeasurementRun& run,
                                         TitleLine& title)
    : ctx_(ctx), traces_(traces), run_(run), title_(title) {}

void TraceDialogCommands::RegisterMenuRoutines(MenuRoutineTable& menus) {
    menus.RegisterMenuRoutine("Menu_FiberEnd", [this] { Menu_FiberEnd(); });
    menus.RegisterMenuRoutine("Menu_Title", [this] { Menu_Title(); });
    menus.RegisterMenuRoutine("Menu_Shift", [this] { Menu_Shift(); });
}

void TraceDialogCommands::Menu_Title() {
    if (RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->TitleDlg(); }) != model::DlgChanged) return;
    // The first 33 bytes are the title. The label shows plain text, so an
    // "&" stands for itself without doubling.
    title_.ShowTitle(model::ByteToStr(ctx_.Ws.CurWaveRec().Title, 33));
}

void TraceDialogCommands::Menu_Shift() {
    if (RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->ShiftDlg(); }) != model::DlgChanged) return;
    ctx_.Trace->MarkStale(view::Stale::Traces | view::Stale::Overlay);
}

void TraceDialogCommands::Menu_FiberEnd() {
    if (RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->FiberDlg(); }) != model::DlgChanged) return;
    ApplyFiberEnd();
}

void TraceDialogCommands::ApplyFiberEnd() {
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    ctx_.State.RequestFullWaveRedraw();
    if (sel.DispMode[0] == model::ModeBothEnds) {
        ctx_.Trace->FitScale();
        const int tab = sel.CurWave[1];
        // Tabs 0 and 2 belong to the A trace, 1 and 3 to the B trace, and other tabs to the
        // combined slot. With tab 3 the working copy goes back to slot WaveNoB. This must come
        // before a_WaveBothExe, which is given the slots and not the working copy.
        const int dest = tab == 0 || tab == 2 ? sel.WaveNoA : tab == 1 || tab == 3 ? sel.WaveNoB : model::kSlotBoth;
        CopyTraceSlot(ctx_.Ws, dest, model::kSlotCur);
        analysis::a_WaveBothExe(sel.WaveNoA, sel.WaveNoB, model::kSlotBoth);
        ctx_.Ws.BothWaveRec().FiberEndPos = ctx_.Ws.BothWaveRec().EndPos;
        analysis::a_AutoBothExe(sel.WaveNoA, sel.WaveNoB, model::kSlotBoth);
        // On tab 4 the working copy is the combined trace, so it is fetched again after the
        // rebuild; otherwise the measurement below would run on the old one.
        if (tab == 4) CopyTraceSlot(ctx_.Ws, model::kSlotCur, model::kSlotBoth);
        ctx_.Ws.CurMeasState().Update = model::UpdateSearch;
        ctx_.Trace->FullView();
        run_.Exec_Measurement();
    } else {
        ctx_.Trace->MarkStale(view::Stale::Traces);
    }
    ctx_.Trace->MarkStale(view::Stale::Overlay);
}

}  // namespace mainwindow
