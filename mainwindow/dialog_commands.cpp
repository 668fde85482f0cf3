#include "mainwindow/dialog_commands.h"

#include <QPointer>
#include <QWidget>

#include "mainwindow/floating_window_refresh.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"
#include "mainwindow/window_display.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "libs/analysis/analysis.h"
#include "libs/analysis/combine.h"
#include "view/core/view_scale.h"
#include "view/trace_view.h"
#include "view/wave_draw.h"

namespace mainwindow {

DialogCommands::DialogCommands(WindowContext& ctx, PanelRefreshes& panels, FloatingRefreshes& floating,
                               DialogFollowUps& followUps)
    : ctx_(ctx), panels_(panels), floating_(floating), followUps_(followUps) {}

void DialogCommands::RegisterMenuRoutines(MenuRoutineTable& menus) {
    menus.RegisterMenuRoutine("Menu_Unzip", [this] { Menu_Unzip(); });
    for (int w = ui::kFullWave; w <= ui::kLMinfo; ++w)
        menus.RegisterMenuRoutine(QStringLiteral("ClipWindow(Float%1,0)").arg(w), [this, w] { CopyFloatingWindow(w); });
    menus.RegisterMenuRoutine("Menu_ResultTable", [this] { Menu_ResultTable(); });
    menus.RegisterMenuRoutine("Menu_EventComment", [this] { Menu_EventComment(); });
    menus.RegisterMenuRoutine("Menu_Landmark", [this] { Menu_Landmark(); });
    menus.RegisterMenuRoutine("Menu_FiberEnd", [this] { Menu_FiberEnd(); });
    menus.RegisterMenuRoutine("Menu_Title", [this] { Menu_Title(); });
    menus.RegisterMenuRoutine("Menu_DispCondition", [this] { Menu_DispCondition(); });
    menus.RegisterMenuRoutine("Menu_SamplingInfo", [this] { Menu_SamplingInfo(); });
    menus.RegisterMenuRoutine("Menu_Header", [this] { Menu_Header(); });
    menus.RegisterMenuRoutine("Menu_BlockInfo", [this] { Menu_BlockInfo(); });
    menus.RegisterMenuRoutine("Menu_Shift", [this] { Menu_Shift(); });
    menus.RegisterMenuRoutine("Menu_FullWave", [this] { Menu_FullWave(); });
    menus.RegisterMenuRoutine("Menu_DiffWave", [this] { Menu_DiffWave(); });
    menus.RegisterMenuRoutine("Menu_EventInfo", [this] { Menu_EventInfo(); });
    menus.RegisterMenuRoutine("Menu_LandmarkInfo", [this] { Menu_LandmarkInfo(); });
}

void DialogCommands::CopyFloatingWindow(int w) {
    ui::FloatingWindowEntry& e = ctx_.FloatWins[w];
    const bool wasOpen = e.ShownFlag != 0;
    if (!e.Window) ctx_.Links.AnalysisDialogs->LoadFloatWindow(w);
    if (e.Window) {
        // The full waveform is copied without the displayed region's box.
        QPointer<QWidget> reg = w == ui::kFullWave ? e.Window->findChild<QWidget*>(QStringLiteral("DispReg")) : nullptr;
        const bool regShown = reg && !reg->isHidden();
        if (reg) reg->hide();
        ctx_.Links.Output->ClipWindow(e.Window, 0);
        if (reg && regShown) reg->show();
    }
    if (!wasOpen) {
        if (e.Window) {
            e.Window->close();
            delete e.Window.data();
        }
        e.ShownFlag = 0;
    }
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
    followUps_.SetMenuState();
    panels_.SetPriorNextState();
}

void DialogCommands::Menu_Unzip() {
    RunDialog(ctx_, [this] { ctx_.Links.FileSets->Lhzper(); });
}

void DialogCommands::Menu_SamplingInfo() {
    const std::int16_t view = ctx_.Ws.SelState.DispMode[1];
    if (view >= 2 && view <= 4)
        RunDialog(ctx_, [this] { ctx_.Links.Dispersion->CDinfo(); });
    else
        RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->InfoDlg(); });
}

void DialogCommands::Menu_ResultTable() {
    RunDialog(ctx_, [this] { ctx_.Links.Dispersion->ResultTable(); });
}

void DialogCommands::Menu_Title() {
    if (RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->TitleDlg(); }) != model::DlgChanged) return;
    // The first 33 bytes are the title. The label shows plain text, so an
    // "&" stands for itself without doubling.
    followUps_.ShowTitle(model::ByteToStr(ctx_.Ws.CurWaveRec().Title, 33));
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

void DialogCommands::Menu_Shift() {
    if (RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->ShiftDlg(); }) != model::DlgChanged) return;
    view::DrawWave(ctx_.Ws, ctx_.Trace->View);
    followUps_.RefreshWave(0);
}

void DialogCommands::Menu_FullWave() {
    ui::FloatingWindowEntry& e = ctx_.FloatWins[ui::kFullWave];
    if (e.ShownFlag != 0) return;
    ctx_.Links.AnalysisDialogs->LoadFloatWindow(ui::kFullWave);
    e.ShownFlag = 1;
}

void DialogCommands::Menu_EventInfo() {
    ui::FloatingWindowEntry& e = ctx_.FloatWins[ui::kEventWin];
    if (e.ShownFlag == 0) {
        ctx_.Links.AnalysisDialogs->LoadFloatWindow(ui::kEventWin);
        e.ShownFlag = 1;
        ctx_.Links.AnalysisDialogs->ClearEventWinClick();
    }
    if (e.Window) e.Window->show();
}

void DialogCommands::Menu_LandmarkInfo() {
    ui::FloatingWindowEntry& e = ctx_.FloatWins[ui::kLMinfo];
    if (e.ShownFlag != 0) return;
    const ui::TopMostPause pause(ctx_.FloatWins);
    ctx_.Links.AnalysisDialogs->LoadFloatWindow(ui::kLMinfo);
    if (e.Window) e.Window->show();
}

void DialogCommands::RefreshLandmarkWindow() { FollowLandmarks(ctx_, floating_); }

void DialogCommands::Menu_DiffWave() {
    const model::SelStateBlock& sel = ctx_.Ws.SelState;
    if (sel.DispMode[0] != model::ModeNormal || sel.WaveCount < 3) {
        ui::FloatingWindowEntry& e = ctx_.FloatWins[ui::kDiffWave];
        if (!ctx_.Links.AnalysisDialogs->IsDiffWaveOpen() && e.ShownFlag == 0) {
            ctx_.Links.AnalysisDialogs->LoadFloatWindow(ui::kDiffWave);
            if (e.Window) e.Window->show();
        }
        floating_.RefreshDiffWindows();
        return;
    }
    ctx_.Links.AnalysisDialogs->SetSelWavePurpose(0);
    ctx_.Links.AnalysisDialogs->ShowSelWave();
}

void DialogCommands::Menu_FiberEnd() {
    if (RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->FiberDlg(); }) != model::DlgChanged) return;
    ApplyFiberEnd();
}

void DialogCommands::ApplyFiberEnd() {
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    ctx_.State.RequestFullWaveRedraw();
    if (sel.DispMode[0] == model::ModeBothEnds) {
        view::FitScale(ctx_.Ws, ctx_.Trace->View.Scales);
        const int tab = sel.CurWave[1];
        const int dest = tab == 0 || tab == 2 ? sel.WaveNoA : tab == 1 || tab == 3 ? sel.WaveNoB : model::kSlotBoth;
        CopyTraceSlot(ctx_.Ws, dest, model::kSlotCur);
        analysis::a_WaveBothExe(sel.WaveNoA, sel.WaveNoB, model::kSlotBoth);
        ctx_.Ws.BothWaveRec().FiberEndPos = ctx_.Ws.BothWaveRec().EndPos;
        analysis::a_AutoBothExe(sel.WaveNoA, sel.WaveNoB, model::kSlotBoth);
        if (tab == 4) CopyTraceSlot(ctx_.Ws, model::kSlotCur, model::kSlotBoth);
        ctx_.Ws.CurMeasState().Update = model::UpdateSearch;
        view::FullView(ctx_.Ws, ctx_.Trace->View.Scales);
        followUps_.Exec_Measurement();
    } else {
        view::DrawWave(ctx_.Ws, ctx_.Trace->View);
    }
    followUps_.RefreshWave(0);
}

void DialogCommands::Menu_DispCondition() {
    // 0 after Cancel or an OK that changed nothing.
    const std::int16_t mask = RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->DispDlg(); });
    if (mask != 0) {
        const model::SelStateBlock& sel = ctx_.Ws.SelState;
        if (sel.WaveCount > 0) {
            if (mask & (1 | 2)) ctx_.Trace->DispScale();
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
            ctx_.Trace->DispScale();
        }
        if (mask & 1) floating_.RefreshEventWindows(2);
    }
}

}  // namespace mainwindow
