// The window and dialog commands of the main window: the dialogs shown over
// the floating windows, the floating windows themselves, and the commands
// that switch the analysis shown for the current trace (event table, mix
// table, auto zoom, editing events, horizontal offset), the fibre end, the
// display conditions, the difference waveform and printing.
#include <QMainWindow>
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
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/menu_controller.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/parameter_panel.h"
#include "platform/strings.h"

namespace mainwindow {

namespace {

// Carries out the window and dialog commands on state shared through parts_: the current trace
// record, its measurement state entry and the selection block. A command with a dialog runs it
// through RunDialog and, where more work follows, normally goes on only if the answer is true. The
// commands that change the analysis write AnalysisMode, MarkerMode and the entry's Mode first and
// only then call Exec_Measurement, which takes no arguments and so has to find the new mode in
// place. View scales are saved while the old mode is still known.
model::MeasStateEntry& State(WindowParts& f) { return f.Ws.CurMeasState(); }

// An empty slot counts as not checked, so the command goes on.
bool Checked(QAction* a) { return a && a->isChecked(); }

// Makes a temporary entry with only Mode filled in, so that SaveScale can be given a mode other
// than the one the trace is in.
model::MeasStateEntry ModeEntry(std::int16_t mode) {
    model::MeasStateEntry e;
    e.Mode = mode;
    return e;
}

// Shared by the event table and the mix table; target says which one is entered. What is done to
// the view depends on the mode being left, so S.Mode is tested before it is overwritten. Modes
// other than auto zoom and marker leave the scales as they are.
void EventTableCommand(WindowParts& f, MeasurementCommands& meas, WindowDisplay& w, std::int16_t target) {
    model::MeasStateEntry& S = State(f);
    model::TraceRecord& cur = f.Ws.CurWaveRec();
    if (S.Mode == model::StepAutoZoom) {
        // The key is StepEventTable even when target is the mix table, because Menu_AutoZoom saves
        // under that key from either table.
        view::RestoreScale(f.Ws, f.Trace->View.Scales, model::StepEventTable);
    } else if (S.Mode == model::StepMarker) {
        // With any other Update value the event list and marker are not rebuilt here, but the full
        // view below is still applied.
        if (S.Update == model::UpdateNone) {
            f.Trace->MakeEventList();
            f.Trace->SetMarkerFromEvent();
        }
        view::FullView(f.Ws, f.Trace->View.Scales);
    }
    cur.AnalysisMode = 1;
    cur.MarkerMode = 0;
    S.Mode = target;
    meas.Exec_Measurement();
    w.SetCaption();
}

}  // namespace

void MenuController::Menu_About() { window_.ShowAboutBox(); }

void MenuController::Menu_Header() {
    RunDialog(parts_, [this] { parts_.Links.AnalysisDialogs->GenPara(); });
}

void MenuController::Menu_BlockInfo() {
    RunDialog(parts_, [this] { parts_.Links.AnalysisDialogs->GenInfo(); });
}

void MenuController::Menu_Landmark() {
    if (!RunDialog(parts_, [this] { parts_.Links.AnalysisDialogs->LMset(); })) return;
    // The tables show the stored landmark's code.
    const std::int16_t mode = State(parts_).Mode;
    // Only these two modes are redrawn; in the others, the mix table among them, just the menu and
    // the prior/next state follow.
    if (mode == model::StepEventTable)
        window_.DispEventTable();
    else if (mode == model::StepAutoZoom)
        parts_.Trace->DispZoomResult();
    // The trace's landmark count is one of the inputs of the menu state, so the menus are worked
    // out again after the dialog.
    SetMenuState();
    window_.SetPriorNextState();
}

void MenuController::Menu_Unzip() {
    RunDialog(parts_, [this] { parts_.Links.FileSets->Lhzper(); });
}

void MenuController::Menu_SamplingInfo() {
    const std::int16_t view = parts_.Ws.SelState.DispMode[1];
    // Views 2 to 4 are the range in which the ClipWave routine copies the dispersion graph; view 1
    // and the rest get the ordinary information dialog.
    if (view >= 2 && view <= 4)
        RunDialog(parts_, [this] { parts_.Links.Dispersion->CDinfo(); });
    else
        RunDialog(parts_, [this] { parts_.Links.AnalysisDialogs->InfoDlg(); });
}

void MenuController::Menu_ResultTable() {
    RunDialog(parts_, [this] { parts_.Links.Dispersion->ResultTable(); });
}

void MenuController::Menu_Title() {
    if (!RunDialog(parts_, [this] { parts_.Links.AnalysisDialogs->TitleDlg(); })) return;
    // The first 33 bytes are the title. The label shows plain text, so an
    // "&" stands for itself without doubling.
    parts_.Parameters->TitleLabel->setText(model::ByteToStr(parts_.Ws.CurWaveRec().Title, 33));
}

void MenuController::Menu_EventComment() {
    if (!RunDialog(parts_, [this] { parts_.Links.AnalysisDialogs->EventDlg(); })) return;
    const std::int16_t mode = State(parts_).Mode;
    // Outside the event table and auto zoom nothing on screen is refreshed after the dialog.
    if (mode == model::StepEventTable) {
        window_.RefreshEventWindows(3);
    } else if (mode == model::StepAutoZoom) {
        window_.DispEventComment();
    }
}

void MenuController::Menu_Shift() {
    if (!RunDialog(parts_, [this] { parts_.Links.AnalysisDialogs->ShiftDlg(); })) return;
    view::DrawWave(parts_.Ws, parts_.Trace->View);
    window_.RefreshWave(0);
}

void MenuController::Menu_FullView() { meas_.FullViewCommand(); }

void MenuController::Menu_FullWave() {
    ui::FloatingWindowEntry& e = parts_.FloatWins[ui::kFullWave];
    // ShownFlag keeps the window from being loaded a second time; it is set below, after the load.
    if (e.ShownFlag != 0) return;
    parts_.Links.AnalysisDialogs->LoadFloatWindow(ui::kFullWave);
    e.ShownFlag = 1;
}

void MenuController::Menu_EventInfo() {
    ui::FloatingWindowEntry& e = parts_.FloatWins[ui::kEventWin];
    // The click state is cleared only for a freshly loaded window. One that is already open is
    // just shown again.
    if (e.ShownFlag == 0) {
        parts_.Links.AnalysisDialogs->LoadFloatWindow(ui::kEventWin);
        e.ShownFlag = 1;
        parts_.Links.AnalysisDialogs->ClearEventWinClick();
    }
    if (e.Window) e.Window->show();
}

void MenuController::Menu_LandmarkInfo() {
    ui::FloatingWindowEntry& e = parts_.FloatWins[ui::kLMinfo];
    if (e.ShownFlag != 0) return;
    // The pause lasts until the function returns, so it covers both the load and the show. It
    // comes after the test above, so an open window does not cause one.
    const ui::TopMostPause pause(parts_.FloatWins);
    parts_.Links.AnalysisDialogs->LoadFloatWindow(ui::kLMinfo);
    if (e.Window) e.Window->show();
}

// Brings an open landmark window in line with the current trace. Without landmarks the window is
// closed and its flag cleared, which lets Menu_LandmarkInfo load it again later.
void MenuController::RefreshLandmarkWindow() {
    ui::FloatingWindowEntry& e = parts_.FloatWins[ui::kLMinfo];
    if (e.ShownFlag != 1) return;
    const std::int32_t n = parts_.Ws.CurWaveRec().LandmarkCount;
    if (n != 0) {
        window_.RefreshLandmarkWindows(n);
    } else {
        if (e.Window) e.Window->close();
        e.ShownFlag = 0;
    }
}

void MenuController::Menu_DiffWave() {
    const model::SelStateBlock& sel = parts_.Ws.SelState;
    // Only the normal mode with three or more traces goes on to the trace selection. For example,
    // a WaveCount of 2 takes this branch, while 3 falls through to ShowSelWave.
    if (sel.DispMode[0] != model::ModeNormal || sel.WaveCount < 3) {
        ui::FloatingWindowEntry& e = parts_.FloatWins[ui::kDiffWave];
        if (!parts_.Links.AnalysisDialogs->IsDiffWaveOpen() && e.ShownFlag == 0) {
            parts_.Links.AnalysisDialogs->LoadFloatWindow(ui::kDiffWave);
            if (e.Window) e.Window->show();
        }
        // Runs for a window that was already open too, so choosing the command again refreshes it.
        window_.RefreshDiffWindows();
        return;
    }
    parts_.Links.AnalysisDialogs->SetSelWavePurpose(0);
    parts_.Links.AnalysisDialogs->ShowSelWave();
}

void MenuController::Menu_Clear() {
    // The offset is cleared first because Menu_Execute starts the measurement straight away.
    parts_.Ws.CurWaveRec().ZeroOffset = 0;
    Menu_Execute();
}

void MenuController::Menu_Execute() {
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    // Only the value 1 is reset before the run; any other value stays.
    if (cur.FixedEvents == 1) cur.FixedEvents = 0;
    meas_.CmdExecute_Click();
}

void MenuController::Menu_EventTable() {
    // A check mark means this table is already shown. ConnectMenus undoes the toggle made by the
    // click before the routine runs, so the mark tested here is still the one the menu state set.
    if (Checked(parts_.MenuItems.MenuMeasItem[3])) return;
    EventTableCommand(parts_, meas_, window_, model::StepEventTable);
}

void MenuController::Menu_MixEventTable() {
    if (Checked(parts_.MenuItems.MenuMeasItem[4])) return;
    EventTableCommand(parts_, meas_, window_, model::StepMixTable);
}

void MenuController::Menu_AutoZoom() {
    if (Checked(parts_.MenuItems.MenuMeasItem[5])) return;
    model::MeasStateEntry& S = State(parts_);
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    // Saved before S.Mode changes, and under the event table's key for both tables, so that
    // EventTableCommand finds the scale on the way back.
    if (S.Mode == model::StepEventTable || S.Mode == model::StepMixTable) {
        view::SaveScale(parts_.Ws, parts_.Trace->View.Scales, ModeEntry(model::StepEventTable));
        parts_.FloatWins.Close(ui::kEventWin);
    }
    cur.AnalysisMode = 1;
    cur.MarkerMode = 3;
    S.Mode = model::StepAutoZoom;
    parts_.Ws.SelState.BothExecRequest = 1;
    meas_.Exec_Measurement();
    window_.SetCaption();
}

void MenuController::Menu_EditEvents() {
    if (Checked(parts_.MenuItems.MenuMeasItem[6])) return;
    if (!RunDialog(parts_, [this] { parts_.Links.AnalysisDialogs->EditDlg(); })) return;
    model::MeasStateEntry& S = State(parts_);
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    // EditOp, as it stands after the dialog, chooses the path: these two kinds end in the event
    // table, the others enter StepEditEvents.
    if (cur.EditOp == analysis::kEditDelete || cur.EditOp == analysis::kEditChangeKind) {
        // The dialog has applied the edit: back to the event table.
        parts_.Ws.SelState.BothExecRequest = 1;
        cur.AnalysisMode = 1;
        cur.MarkerMode = 0;
        S.Mode = model::StepEventTable;
        // Every fibre has had the same edit: the set's extremes are gathered
        // again for the new event numbering, as after an add or a move.
        if (parts_.Ws.SelState.DispMode[0] == model::ModeMultiFiber) S.Update = model::UpdateMultiFiber;
        view::FullView(parts_.Ws, parts_.Trace->View.Scales);
        parts_.Trace->MakeEventList();
        parts_.Trace->SetMarkerFromEvent();
        window_.RefreshEventWindows(1);
        // If the trace now has no landmarks, this closes the landmark window.
        RefreshLandmarkWindow();
    } else {
        // Add and move are done afterwards on the waveform.
        parts_.FloatWins.Close(ui::kEventWin);
        // S still holds the mode being left, so the scale is saved for that mode; this has to stay
        // ahead of the change to StepEditEvents.
        view::SaveScale(parts_.Ws, parts_.Trace->View.Scales, S);
        cur.AnalysisMode = 1;
        cur.MarkerMode = 0;
        cur.LossMethod = 0;
        // Taken before S.Mode is overwritten, since the choice of marker below depends on where
        // the command came from.
        parts_.Ws.PrevMeasMode = S.Mode;
        S.Mode = model::StepEditEvents;
        const std::int16_t prev = parts_.Ws.PrevMeasMode;
        if (cur.EditOp == analysis::kEditAdd) {
            // An EventDispRange[1] of 0 means no event is shown, so there is none to set the
            // markers around. From other modes the markers go around the event without this test.
            if ((prev == model::StepEventTable || prev == model::StepAutoZoom || prev == model::StepMixTable) &&
                parts_.Trace->View.Events.EventDispRange[1] == 0)
                parts_.Trace->SetDefaultMarker();
            else
                parts_.Trace->SetMarkerAroundEvent();
            // A coarse view's divisions reach past the fibre end into the noise.
            parts_.Trace->KeepMarkersInFiber();
        } else {
            parts_.Trace->SetMarkerFromEvent();
            if (prev == model::StepEventTable || prev == model::StepMixTable) {
                // a_AutoZoom is run for its framing, but the trace has to keep its own offset.
                // With a VOffset of 500 before and 800 after, the trace goes back to 500 and 800
                // is passed to StoreVShift.
                const std::int32_t kept = cur.VOffset;
                analysis::a_AutoZoom(cur.CurEvent, model::kSlotCur);
                const std::int32_t framed = cur.VOffset;
                cur.VOffset = kept;
                view::StoreVShift(parts_.Ws, framed);
            }
        }
    }
    // Both paths meet here with S.Mode set. SetMenuState can itself correct the mode, so it runs
    // before Exec_Measurement.
    SetMenuState();
    meas_.Exec_Measurement();
    window_.DispScreen();
    window_.SetCaption();
}

void MenuController::Menu_HorizontalOffset() {
    if (Checked(parts_.MenuItems.MenuMeasItem[10])) return;
    window_.SetHelpContextID(285);
    parts_.FloatWins.Close(ui::kEventWin);
    // Saved under the horizontal offset's own mode, not the one being left, which PrevMeasMode
    // records below.
    view::SaveScale(parts_.Ws, parts_.Trace->View.Scales, ModeEntry(model::StepHorizontalOffset));
    model::MeasStateEntry& S = State(parts_);
    parts_.Ws.PrevMeasMode = S.Mode;
    // The present offset is handed over before the mode changes. Exec_Measurement is not called in
    // this command; the display calls below do the update.
    meas_.KeepZeroOffset(parts_.Ws.CurWaveRec().ZeroOffset);
    S.Mode = model::StepHorizontalOffset;
    window_.DispSampling();
    parts_.Trace->ScaleShift->DispHShift(parts_.Ws);
    window_.RefreshWave(0);
    window_.DispScreen();
}

void MenuController::Menu_FiberEnd() {
    model::SelStateBlock& sel = parts_.Ws.SelState;
    // A nonzero automatic flag skips the dialog. Otherwise DlgReturnVal decides, not RunDialog's
    // answer, and anything but DlgChanged leaves all as it was.
    if (parts_.State.AutoFlag() == 0) {
        RunDialog(parts_, [this] { parts_.Links.AnalysisDialogs->FiberDlg(); });
        if (sel.DlgReturnVal != model::DlgChanged) return;
    }
    parts_.State.SetFullWaveRedraw(1);
    if (sel.DispMode[0] == model::ModeBothEnds) {
        view::FitScale(parts_.Ws, parts_.Trace->View.Scales);
        const int tab = sel.CurWave[1];
        // The tab tells which trace the current slot stands for: 0 and 2 give WaveNoA, 1 and 3
        // give WaveNoB, and 4 gives the combined slot.
        const int dest = tab == 0 || tab == 2 ? sel.WaveNoA : tab == 1 || tab == 3 ? sel.WaveNoB : model::kSlotBoth;
        // CopyTraceSlot takes the destination first. The current trace must be back in its slot
        // before the two directions are combined, or the combination would use the old record.
        CopyTraceSlot(parts_.Ws, dest, model::kSlotCur);
        analysis::a_WaveBothExe(sel.WaveNoA, sel.WaveNoB, model::kSlotBoth);
        // Set between the two steps, so that a_AutoBothExe finds the combined trace's fibre end at
        // its EndPos.
        parts_.Ws.BothWaveRec().FiberEndPos = parts_.Ws.BothWaveRec().EndPos;
        analysis::a_AutoBothExe(sel.WaveNoA, sel.WaveNoB, model::kSlotBoth);
        // Only on tab 4 does the current slot show the combined trace, so only there is the new
        // result copied back.
        if (tab == 4) CopyTraceSlot(parts_.Ws, model::kSlotCur, model::kSlotBoth);
        State(parts_).Update = model::UpdateSearch;
        view::FullView(parts_.Ws, parts_.Trace->View.Scales);
        meas_.Exec_Measurement();
    } else {
        view::DrawWave(parts_.Ws, parts_.Trace->View);
    }
    window_.RefreshWave(0);
}

void MenuController::Menu_DispCondition() {
    const bool ok = RunDialog(parts_, [this] { parts_.Links.AnalysisDialogs->DispDlg(); });
    if (ok) {
        const model::SelStateBlock& sel = parts_.Ws.SelState;
        // Each bit selects what is redrawn while traces are loaded: 1 redraws everything below, 2
        // the scale and result, 4 the result, 8 the parameters. A mask of 8, for example, fails
        // the first two tests and reaches only DispParameter.
        const int mask = parts_.State.DispChangeMask();
        if (sel.WaveCount > 0) {
            if (mask & (1 | 2)) parts_.Trace->DispScale();
            if (mask & (1 | 2 | 4)) {
                if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] == 1) {
                    parts_.Links.Dispersion->DispFiberEnd(1);
                } else {
                    window_.DispResult();
                }
            }
            // Without traces, bit 1 alone counts, and it redraws just the scale and the event
            // windows.
            if (mask & (1 | 8)) window_.DispParameter();
        } else if (mask & 1) {
            parts_.Trace->DispScale();
        }
        if (mask & 1) window_.RefreshEventWindows(2);
    }
    // Cleared after a cancelled dialog as well, so no bits carry over to the next call.
    parts_.State.SetDispChangeMask(0);
}

void MenuController::Menu_Print() {
    const int LangOffset = parts_.Ws.LangOffset;
    const QString caption = platform::LoadResString(LangOffset + 5201);
    if (!RunDialog(parts_, [&] { parts_.Links.Output->PrintDlg(caption, false); })) return;
    // Read after PrintDlg, so a format changed there counts. Being constant, it also keeps the
    // push and the pop paired.
    const bool graphics = parts_.Settings.IniData.PrintFormat != 1;
    if (graphics) parts_.Trace->PushWaveScale();
    RunDialog(parts_, [this] { parts_.Links.Output->PrOutDlg(); });
    // The answer of PrOutDlg is not tested, so the scale is put back after a cancelled output too.
    if (graphics) parts_.Trace->PopWaveScale();
}

}  // namespace mainwindow
