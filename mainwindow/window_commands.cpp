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

void MainForm::Menu_About() { ShowAboutBox(); }

void MainForm::Menu_Header() {
    RunDialog(*this, [this] { Links.AnalysisDialogs->GenPara(); });
}

void MainForm::Menu_BlockInfo() {
    RunDialog(*this, [this] { Links.AnalysisDialogs->GenInfo(); });
}

void MainForm::Menu_Landmark() {
    if (!RunDialog(*this, [this] { Links.AnalysisDialogs->LMset(); })) return;
    // The tables show the stored landmark's code.
    const std::int16_t mode = State(*this).Mode;
    if (mode == model::StepEventTable)
        DispEventTable();
    else if (mode == model::StepAutoZoom)
        Trace->DispZoomResult();
    SetMenuState();
    SetPriorNextState();
}

void MainForm::Menu_Unzip() {
    RunDialog(*this, [this] { Links.FileSets->Lhzper(); });
}

void MainForm::Menu_SamplingInfo() {
    const std::int16_t view = Ws.SelState.DispMode[1];
    if (view >= 2 && view <= 4)
        RunDialog(*this, [this] { Links.Dispersion->CDinfo(); });
    else
        RunDialog(*this, [this] { Links.AnalysisDialogs->InfoDlg(); });
}

void MainForm::Menu_ResultTable() {
    RunDialog(*this, [this] { Links.Dispersion->ResultTable(); });
}

void MainForm::Menu_Title() {
    if (!RunDialog(*this, [this] { Links.AnalysisDialogs->TitleDlg(); })) return;
    // The first 33 bytes are the title. The label shows plain text, so an
    // "&" stands for itself without doubling.
    Parameters->TitleLabel->setText(model::ByteToStr(Ws.CurWaveRec().Title, 33));
}

void MainForm::Menu_EventComment() {
    if (!RunDialog(*this, [this] { Links.AnalysisDialogs->EventDlg(); })) return;
    const std::int16_t mode = State(*this).Mode;
    if (mode == model::StepEventTable) {
        emit EventWinRefresh(3);
    } else if (mode == model::StepAutoZoom) {
        DispEventComment();
    }
}

void MainForm::Menu_Shift() {
    if (!RunDialog(*this, [this] { Links.AnalysisDialogs->ShiftDlg(); })) return;
    view::DrawWave(Ws, Trace->View);
    RefreshWave(0);
}

void MainForm::Menu_FullView() { FullViewCommand(); }

void MainForm::Menu_FullWave() {
    ui::FloatingWindowEntry& e = FloatWins[ui::kFullWave];
    if (e.ShownFlag != 0) return;
    Links.AnalysisDialogs->LoadFloatWindow(ui::kFullWave);
    e.ShownFlag = 1;
}

void MainForm::Menu_EventInfo() {
    ui::FloatingWindowEntry& e = FloatWins[ui::kEventWin];
    if (e.ShownFlag == 0) {
        Links.AnalysisDialogs->LoadFloatWindow(ui::kEventWin);
        e.ShownFlag = 1;
        Links.AnalysisDialogs->ClearEventWinClick();
    }
    if (e.Window) e.Window->show();
}

void MainForm::Menu_LandmarkInfo() {
    ui::FloatingWindowEntry& e = FloatWins[ui::kLMinfo];
    if (e.ShownFlag != 0) return;
    const ui::TopMostPause pause(FloatWins);
    Links.AnalysisDialogs->LoadFloatWindow(ui::kLMinfo);
    if (e.Window) e.Window->show();
}

void MainForm::RefreshLandmarkWindow() {
    ui::FloatingWindowEntry& e = FloatWins[ui::kLMinfo];
    if (e.ShownFlag != 1) return;
    const std::int32_t n = Ws.CurWaveRec().LandmarkCount;
    if (n != 0) {
        emit LMinfoRefresh(n);
    } else {
        if (e.Window) e.Window->close();
        e.ShownFlag = 0;
    }
}

void MainForm::Menu_DiffWave() {
    const model::SelStateBlock& sel = Ws.SelState;
    if (sel.DispMode[0] != model::ModeNormal || sel.WaveCount < 3) {
        ui::FloatingWindowEntry& e = FloatWins[ui::kDiffWave];
        if (!Links.AnalysisDialogs->IsDiffWaveOpen() && e.ShownFlag == 0) {
            Links.AnalysisDialogs->LoadFloatWindow(ui::kDiffWave);
            if (e.Window) e.Window->show();
        }
        emit DiffWaveRefresh();
        return;
    }
    Links.AnalysisDialogs->SetSelWavePurpose(0);
    Links.AnalysisDialogs->ShowSelWave();
}

void MainForm::Menu_Clear() {
    Ws.CurWaveRec().ZeroOffset = 0;
    Menu_Execute();
}

void MainForm::Menu_Execute() {
    model::TraceRecord& cur = Ws.CurWaveRec();
    if (cur.FixedEvents == 1) cur.FixedEvents = 0;
    CmdExecute_Click();
}

void MainForm::Menu_EventTable() {
    if (Checked(MenuMeasItem[3])) return;
    EventTableCommand(*this, model::StepEventTable);
}

void MainForm::Menu_MixEventTable() {
    if (Checked(MenuMeasItem[4])) return;
    EventTableCommand(*this, model::StepMixTable);
}

void MainForm::Menu_AutoZoom() {
    if (Checked(MenuMeasItem[5])) return;
    model::MeasStateEntry& S = State(*this);
    model::TraceRecord& cur = Ws.CurWaveRec();
    if (S.Mode == model::StepEventTable || S.Mode == model::StepMixTable) {
        view::SaveScale(Ws, Trace->View.Scales, ModeEntry(model::StepEventTable));
        FloatWins.Close(ui::kEventWin);
    }
    cur.AnalysisMode = 1;
    cur.MarkerMode = 3;
    S.Mode = model::StepAutoZoom;
    Ws.SelState.BothExecRequest = 1;
    Exec_Measurement();
    SetCaption();
}

void MainForm::Menu_EditEvents() {
    if (Checked(MenuMeasItem[6])) return;
    if (!RunDialog(*this, [this] { Links.AnalysisDialogs->EditDlg(); })) return;
    model::MeasStateEntry& S = State(*this);
    model::TraceRecord& cur = Ws.CurWaveRec();
    if (cur.EditOp == analysis::kEditDelete || cur.EditOp == analysis::kEditChangeKind) {
        // The dialog has applied the edit: back to the event table.
        Ws.SelState.BothExecRequest = 1;
        cur.AnalysisMode = 1;
        cur.MarkerMode = 0;
        S.Mode = model::StepEventTable;
        view::FullView(Ws, Trace->View.Scales);
        Trace->MakeEventList();
        Trace->SetMarkerFromEvent();
        emit EventWinRefresh(1);
        RefreshLandmarkWindow();
    } else {
        // Add and move are done afterwards on the waveform.
        FloatWins.Close(ui::kEventWin);
        view::SaveScale(Ws, Trace->View.Scales, S);
        cur.AnalysisMode = 1;
        cur.MarkerMode = 0;
        cur.LossMethod = 0;
        Ws.PrevMeasMode = S.Mode;
        S.Mode = model::StepEditEvents;
        const std::int16_t prev = Ws.PrevMeasMode;
        if (cur.EditOp == analysis::kEditAdd) {
            if ((prev == model::StepEventTable || prev == model::StepAutoZoom || prev == model::StepMixTable) &&
                Trace->View.Events.EventDispRange[1] == 0)
                Trace->SetDefaultMarker();
            else
                Trace->SetMarkerAroundEvent();
        } else {
            Trace->SetMarkerFromEvent();
            if (prev == model::StepEventTable || prev == model::StepMixTable) {
                const std::int32_t kept = cur.VOffset;
                analysis::a_AutoZoom(cur.CurEvent, model::kSlotCur);
                const std::int32_t framed = cur.VOffset;
                cur.VOffset = kept;
                view::StoreVShift(Ws, framed);
            }
        }
    }
    SetMenuState();
    Exec_Measurement();
    DispScreen();
    SetCaption();
}

void MainForm::Menu_HorizontalOffset() {
    if (Checked(MenuMeasItem[10])) return;
    SetHelpContextID(285);
    FloatWins.Close(ui::kEventWin);
    view::SaveScale(Ws, Trace->View.Scales, ModeEntry(model::StepHorizontalOffset));
    model::MeasStateEntry& S = State(*this);
    Ws.PrevMeasMode = S.Mode;
    SavedZeroOffset = Ws.CurWaveRec().ZeroOffset;
    S.Mode = model::StepHorizontalOffset;
    DispSampling();
    Trace->ScaleShift->DispHShift(Ws);
    RefreshWave(0);
    DispScreen();
}

void MainForm::Menu_FiberEnd() {
    model::SelStateBlock& sel = Ws.SelState;
    if (AutoFlag == 0) {
        RunDialog(*this, [this] { Links.AnalysisDialogs->FiberDlg(); });
        if (sel.DlgReturnVal != model::DlgChanged) return;
    }
    FullWaveFlag[1] = 1;
    if (sel.DispMode[0] == model::ModeBothEnds) {
        view::FitScale(Ws, Trace->View.Scales);
        const int tab = sel.CurWave[1];
        const int dest = tab == 0 || tab == 2 ? sel.WaveNoA : tab == 1 || tab == 3 ? sel.WaveNoB : model::kSlotBoth;
        CopyTraceSlot(Ws, dest, model::kSlotCur);
        analysis::a_WaveBothExe(sel.WaveNoA, sel.WaveNoB, model::kSlotBoth);
        Ws.BothWaveRec().FiberEndPos = Ws.BothWaveRec().EndPos;
        analysis::a_AutoBothExe(sel.WaveNoA, sel.WaveNoB, model::kSlotBoth);
        if (tab == 4) CopyTraceSlot(Ws, model::kSlotCur, model::kSlotBoth);
        State(*this).Update = model::UpdateSearch;
        view::FullView(Ws, Trace->View.Scales);
        Exec_Measurement();
    } else {
        view::DrawWave(Ws, Trace->View);
    }
    RefreshWave(0);
}

void MainForm::Menu_DispCondition() {
    const bool ok = RunDialog(*this, [this] { Links.AnalysisDialogs->DispDlg(); });
    if (ok) {
        const model::SelStateBlock& sel = Ws.SelState;
        const int mask = DispChangeMask;
        if (sel.WaveCount > 0) {
            if (mask & (1 | 2)) Trace->DispScale();
            if (mask & (1 | 2 | 4)) {
                if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] == 1) {
                    Links.Dispersion->DispFiberEnd(1);
                } else {
                    DispResult();
                }
            }
            if (mask & (1 | 8)) DispParameter();
        } else if (mask & 1) {
            Trace->DispScale();
        }
        if (mask & 1) emit EventWinRefresh(2);
    }
    DispChangeMask = 0;
}

void MainForm::Menu_Print() {
    const int LangOffset = Ws.LangOffset;
    const QString caption = platform::LoadResString(LangOffset + 5201);
    if (!RunDialog(*this, [&] { Links.Output->PrintDlg(caption, false); })) return;
    const bool graphics = Settings.IniData.PrintFormat != 1;
    if (graphics) Trace->PushWaveScale();
    RunDialog(*this, [this] { Links.Output->PrOutDlg(); });
    if (graphics) Trace->PopWaveScale();
}

}  // namespace mainwindow
