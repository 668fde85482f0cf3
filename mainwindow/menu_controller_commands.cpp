// The window and dialog commands of the main window: the dialogs shown over
// the floating windows, the floating windows themselves, and the commands
// that switch the analysis shown for the current trace (event table, mix
// table, auto zoom, editing events, horizontal offset), the fibre end, the
// display conditions, the difference waveform and printing.
#include <QAction>
#include <QApplication>
#include <QLabel>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "libs/analysis/analysis.h"
#include "libs/analysis/combine.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "mainwindow/menu_controller.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/parameter_panel.h"
#include "platform/strings.h"

namespace mainwindow {

namespace {

model::MeasStateEntry& State(MainForm& f) { return f.Ws.CurMeasState(); }

bool Checked(QAction* a) { return a && a->isChecked(); }

model::MeasStateEntry ModeEntry(std::int16_t mode) {
    model::MeasStateEntry e;
    e.Mode = mode;
    return e;
}

void EventTableCommand(MainForm& f, std::int16_t target) {
    model::MeasStateEntry& S = State(f);
    model::TraceRecord& cur = f.Ws.CurWaveRec();
    if (S.Mode == model::StepAutoZoom) {
        view::RestoreScale(f.Ws, f.Trace->View.Scales, model::StepEventTable);
    } else if (S.Mode == model::StepMarker) {
        if (S.Update == model::UpdateNone) {
            f.Trace->MakeEventList();
            f.Trace->SetMarkerFromEvent();
        }
        view::FullView(f.Ws, f.Trace->View.Scales);
    }
    cur.AnalysisMode = 1;
    cur.MarkerMode = 0;
    S.Mode = target;
    f.Exec_Measurement();
    f.SetCaption();
}

}  // namespace

void MenuController::Menu_About() { form_.ShowAboutBox(); }

void MenuController::Menu_Header() {
    RunDialog(form_, [this] { form_.Links.AnalysisDialogs->GenPara(); });
}

void MenuController::Menu_BlockInfo() {
    RunDialog(form_, [this] { form_.Links.AnalysisDialogs->GenInfo(); });
}

void MenuController::Menu_Landmark() {
    if (!RunDialog(form_, [this] { form_.Links.AnalysisDialogs->LMset(); })) return;
    // The tables show the stored landmark's code.
    const std::int16_t mode = State(form_).Mode;
    if (mode == model::StepEventTable)
        form_.DispEventTable();
    else if (mode == model::StepAutoZoom)
        form_.Trace->DispZoomResult();
    SetMenuState();
    form_.SetPriorNextState();
}

void MenuController::Menu_Unzip() {
    RunDialog(form_, [this] { form_.Links.FileSets->Lhzper(); });
}

void MenuController::Menu_SamplingInfo() {
    const std::int16_t view = form_.Ws.SelState.DispMode[1];
    if (view >= 2 && view <= 4)
        RunDialog(form_, [this] { form_.Links.Dispersion->CDinfo(); });
    else
        RunDialog(form_, [this] { form_.Links.AnalysisDialogs->InfoDlg(); });
}

void MenuController::Menu_ResultTable() {
    RunDialog(form_, [this] { form_.Links.Dispersion->ResultTable(); });
}

void MenuController::Menu_Title() {
    if (!RunDialog(form_, [this] { form_.Links.AnalysisDialogs->TitleDlg(); })) return;
    // The first 33 bytes are the title. The label shows plain text, so an
    // "&" stands for itself without doubling.
    form_.Parameters->TitleLabel->setText(model::ByteToStr(form_.Ws.CurWaveRec().Title, 33));
}

void MenuController::Menu_EventComment() {
    if (!RunDialog(form_, [this] { form_.Links.AnalysisDialogs->EventDlg(); })) return;
    const std::int16_t mode = State(form_).Mode;
    if (mode == model::StepEventTable) {
        emit form_.EventWinRefresh(3);
    } else if (mode == model::StepAutoZoom) {
        form_.DispEventComment();
    }
}

void MenuController::Menu_Shift() {
    if (!RunDialog(form_, [this] { form_.Links.AnalysisDialogs->ShiftDlg(); })) return;
    view::DrawWave(form_.Ws, form_.Trace->View);
    form_.RefreshWave(0);
}

void MenuController::Menu_FullView() { form_.Meas.FullViewCommand(); }

void MenuController::Menu_FullWave() {
    ui::FloatingWindowEntry& e = form_.FloatWins[ui::kFullWave];
    if (e.ShownFlag != 0) return;
    form_.Links.AnalysisDialogs->LoadFloatWindow(ui::kFullWave);
    e.ShownFlag = 1;
}

void MenuController::Menu_EventInfo() {
    ui::FloatingWindowEntry& e = form_.FloatWins[ui::kEventWin];
    if (e.ShownFlag == 0) {
        form_.Links.AnalysisDialogs->LoadFloatWindow(ui::kEventWin);
        e.ShownFlag = 1;
        form_.Links.AnalysisDialogs->ClearEventWinClick();
    }
    if (e.Window) e.Window->show();
}

void MenuController::Menu_LandmarkInfo() {
    ui::FloatingWindowEntry& e = form_.FloatWins[ui::kLMinfo];
    if (e.ShownFlag != 0) return;
    const ui::TopMostPause pause(form_.FloatWins);
    form_.Links.AnalysisDialogs->LoadFloatWindow(ui::kLMinfo);
    if (e.Window) e.Window->show();
}

void MenuController::RefreshLandmarkWindow() {
    ui::FloatingWindowEntry& e = form_.FloatWins[ui::kLMinfo];
    if (e.ShownFlag != 1) return;
    const std::int32_t n = form_.Ws.CurWaveRec().LandmarkCount;
    if (n != 0) {
        emit form_.LMinfoRefresh(n);
    } else {
        if (e.Window) e.Window->close();
        e.ShownFlag = 0;
    }
}

void MenuController::Menu_DiffWave() {
    const model::SelStateBlock& sel = form_.Ws.SelState;
    if (sel.DispMode[0] != model::ModeNormal || sel.WaveCount < 3) {
        ui::FloatingWindowEntry& e = form_.FloatWins[ui::kDiffWave];
        if (!form_.Links.AnalysisDialogs->IsDiffWaveOpen() && e.ShownFlag == 0) {
            form_.Links.AnalysisDialogs->LoadFloatWindow(ui::kDiffWave);
            if (e.Window) e.Window->show();
        }
        emit form_.DiffWaveRefresh();
        return;
    }
    form_.Links.AnalysisDialogs->SetSelWavePurpose(0);
    form_.Links.AnalysisDialogs->ShowSelWave();
}

void MenuController::Menu_Clear() {
    form_.Ws.CurWaveRec().ZeroOffset = 0;
    Menu_Execute();
}

void MenuController::Menu_Execute() {
    model::TraceRecord& cur = form_.Ws.CurWaveRec();
    if (cur.FixedEvents == 1) cur.FixedEvents = 0;
    form_.Meas.CmdExecute_Click();
}

void MenuController::Menu_EventTable() {
    if (Checked(form_.MenuMeasItem[3])) return;
    EventTableCommand(form_, model::StepEventTable);
}

void MenuController::Menu_MixEventTable() {
    if (Checked(form_.MenuMeasItem[4])) return;
    EventTableCommand(form_, model::StepMixTable);
}

void MenuController::Menu_AutoZoom() {
    if (Checked(form_.MenuMeasItem[5])) return;
    model::MeasStateEntry& S = State(form_);
    model::TraceRecord& cur = form_.Ws.CurWaveRec();
    if (S.Mode == model::StepEventTable || S.Mode == model::StepMixTable) {
        view::SaveScale(form_.Ws, form_.Trace->View.Scales, ModeEntry(model::StepEventTable));
        form_.FloatWins.Close(ui::kEventWin);
    }
    cur.AnalysisMode = 1;
    cur.MarkerMode = 3;
    S.Mode = model::StepAutoZoom;
    form_.Ws.SelState.BothExecRequest = 1;
    form_.Exec_Measurement();
    form_.SetCaption();
}

void MenuController::Menu_EditEvents() {
    if (Checked(form_.MenuMeasItem[6])) return;
    if (!RunDialog(form_, [this] { form_.Links.AnalysisDialogs->EditDlg(); })) return;
    model::MeasStateEntry& S = State(form_);
    model::TraceRecord& cur = form_.Ws.CurWaveRec();
    if (cur.EditOp == analysis::kEditDelete || cur.EditOp == analysis::kEditChangeKind) {
        // The dialog has applied the edit: back to the event table.
        form_.Ws.SelState.BothExecRequest = 1;
        cur.AnalysisMode = 1;
        cur.MarkerMode = 0;
        S.Mode = model::StepEventTable;
        view::FullView(form_.Ws, form_.Trace->View.Scales);
        form_.Trace->MakeEventList();
        form_.Trace->SetMarkerFromEvent();
        emit form_.EventWinRefresh(1);
        RefreshLandmarkWindow();
    } else {
        // Add and move are done afterwards on the waveform.
        form_.FloatWins.Close(ui::kEventWin);
        view::SaveScale(form_.Ws, form_.Trace->View.Scales, S);
        cur.AnalysisMode = 1;
        cur.MarkerMode = 0;
        cur.LossMethod = 0;
        form_.Ws.PrevMeasMode = S.Mode;
        S.Mode = model::StepEditEvents;
        const std::int16_t prev = form_.Ws.PrevMeasMode;
        if (cur.EditOp == analysis::kEditAdd) {
            if ((prev == model::StepEventTable || prev == model::StepAutoZoom || prev == model::StepMixTable) &&
                form_.Trace->View.Events.EventDispRange[1] == 0)
                form_.Trace->SetDefaultMarker();
            else
                form_.Trace->SetMarkerAroundEvent();
        } else {
            form_.Trace->SetMarkerFromEvent();
            if (prev == model::StepEventTable || prev == model::StepMixTable) {
                const std::int32_t kept = cur.VOffset;
                analysis::a_AutoZoom(cur.CurEvent, model::kSlotCur);
                const std::int32_t framed = cur.VOffset;
                cur.VOffset = kept;
                view::StoreVShift(form_.Ws, framed);
            }
        }
    }
    SetMenuState();
    form_.Exec_Measurement();
    form_.DispScreen();
    form_.SetCaption();
}

void MenuController::Menu_HorizontalOffset() {
    if (Checked(form_.MenuMeasItem[10])) return;
    form_.SetHelpContextID(285);
    form_.FloatWins.Close(ui::kEventWin);
    view::SaveScale(form_.Ws, form_.Trace->View.Scales, ModeEntry(model::StepHorizontalOffset));
    model::MeasStateEntry& S = State(form_);
    form_.Ws.PrevMeasMode = S.Mode;
    form_.Meas.SavedZeroOffset = form_.Ws.CurWaveRec().ZeroOffset;
    S.Mode = model::StepHorizontalOffset;
    form_.DispSampling();
    form_.Trace->ScaleShift->DispHShift(form_.Ws);
    form_.RefreshWave(0);
    form_.DispScreen();
}

void MenuController::Menu_FiberEnd() {
    model::SelStateBlock& sel = form_.Ws.SelState;
    if (form_.AutoFlag == 0) {
        RunDialog(form_, [this] { form_.Links.AnalysisDialogs->FiberDlg(); });
        if (sel.DlgReturnVal != model::DlgChanged) return;
    }
    form_.FullWaveFlag[1] = 1;
    if (sel.DispMode[0] == model::ModeBothEnds) {
        view::FitScale(form_.Ws, form_.Trace->View.Scales);
        const int tab = sel.CurWave[1];
        const int dest = tab == 0 || tab == 2 ? sel.WaveNoA : tab == 1 || tab == 3 ? sel.WaveNoB : model::kSlotBoth;
        CopyTraceSlot(form_.Ws, dest, model::kSlotCur);
        analysis::a_WaveBothExe(sel.WaveNoA, sel.WaveNoB, model::kSlotBoth);
        form_.Ws.BothWaveRec().FiberEndPos = form_.Ws.BothWaveRec().EndPos;
        analysis::a_AutoBothExe(sel.WaveNoA, sel.WaveNoB, model::kSlotBoth);
        if (tab == 4) CopyTraceSlot(form_.Ws, model::kSlotCur, model::kSlotBoth);
        State(form_).Update = model::UpdateSearch;
        view::FullView(form_.Ws, form_.Trace->View.Scales);
        form_.Exec_Measurement();
    } else {
        view::DrawWave(form_.Ws, form_.Trace->View);
    }
    form_.RefreshWave(0);
}

void MenuController::Menu_DispCondition() {
    const bool ok = RunDialog(form_, [this] { form_.Links.AnalysisDialogs->DispDlg(); });
    if (ok) {
        const model::SelStateBlock& sel = form_.Ws.SelState;
        const int mask = form_.DispChangeMask;
        if (sel.WaveCount > 0) {
            if (mask & (1 | 2)) form_.Trace->DispScale();
            if (mask & (1 | 2 | 4)) {
                if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] == 1) {
                    form_.Links.Dispersion->DispFiberEnd(1);
                } else {
                    form_.DispResult();
                }
            }
            if (mask & (1 | 8)) form_.DispParameter();
        } else if (mask & 1) {
            form_.Trace->DispScale();
        }
        if (mask & 1) emit form_.EventWinRefresh(2);
    }
    form_.DispChangeMask = 0;
}

void MenuController::Menu_Print() {
    const int LangOffset = form_.Ws.LangOffset;
    const QString caption = platform::LoadResString(LangOffset + 5201);
    if (!RunDialog(form_, [&] { form_.Links.Output->PrintDlg(caption, false); })) return;
    const bool graphics = form_.Settings.IniData.PrintFormat != 1;
    if (graphics) form_.Trace->PushWaveScale();
    RunDialog(form_, [this] { form_.Links.Output->PrOutDlg(); });
    if (graphics) form_.Trace->PopWaveScale();
}

}  // namespace mainwindow
