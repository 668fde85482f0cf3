/*
 * Builds the subsystem's dialogs and floating windows on request and passes the dialogs' answers
 * back to the caller. A modal dialog lives for one call and is gone when its answer returns, while
 * a floating window is entered in floatWins_ and found there again by later refreshes. The
 * overview, difference and event windows are refreshed by free functions that get the Context; the
 * landmark window is checked, reloaded or rebuilt here. The windows share the workspace and Flags,
 * and those with a Form_Load need it run before they are shown or answered.
 */
#include "dialogs/analysis_dialogs.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QWidget>

#include "dialogs/block_info_window.h"
#include "dialogs/core/landmark_info_rules.h"
#include "dialogs/diff_wave.h"
#include "dialogs/display_conditions_dialog.h"
#include "dialogs/event_editing_dialog.h"
#include "dialogs/event_comments_dialog.h"
#include "dialogs/event_info_window.h"
#include "dialogs/fiber_end_dialog.h"
#include "dialogs/full_wave.h"
#include "dialogs/header_dialog.h"
#include "dialogs/landmark_editor.h"
#include "dialogs/landmark_info_window.h"
#include "dialogs/marker_dlg.h"
#include "dialogs/meas_dlg.h"
#include "dialogs/modal_dialogs.h"
#include "dialogs/sampling_info_window.h"
#include "dialogs/meas_mode_dialog.h"
#include "dialogs/select_event_type.h"
#include "dialogs/shift_dlg.h"
#include "dialogs/title_dlg.h"
#include "dialogs/trace_pair_choice.h"
#include "mainwindow/core/analysis_window_host.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/difference.h"
#include "mainwindow/core/floating_window_host.h"
#include "mainwindow/core/settings.h"
#include "model/dialog_answer.h"
#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/conversions.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "ui/floating_windows.h"
#include "view/core/view_scale.h"
#include "view/wave_roles.h"

namespace dialogs {

// The braces fill the context by position, so this order has to match the member order of
// AnalysisWindowContext. The hub itself goes in last.
AnalysisWindowContext AnalysisDialogs::Context() {
    return {Flags, trace_, settings_.IniData, floatWins_, host_, display_, floating_, analysis_, *this};
}

void AnalysisDialogs::ShowSelectEventType(std::int16_t shownEvents, std::int16_t& selEventType) {
    // The QPointer turns null if the dialog is destroyed while its event loop runs, for instance
    // along with its parent; the delete below then does nothing.
    QPointer<SelectEventType> dlg =
        new SelectEventType(ws_.CurWaveRec(), shownEvents, selEventType, look_, ws_.LangOffset, host_.DialogParent());
    RunModal(*dlg);
    delete dlg;
}

// Each window is entered in the registry before its Form_Load, so a lookup made during loading
// already finds the new window. An unknown number creates nothing.
void AnalysisDialogs::LoadFloatWindow(int which) {
    ui::FloatingWindows& registry = floatWins_;
    switch (which) {
    case ui::kFullWave: {
        auto* w = new FullWave(ws_, Context(), look_, host_.DialogParent());
        registry[ui::kFullWave].Window = w;
        w->Form_Load();
        break;
    }
    case ui::kEventWin: {
        auto* w = new EventWin(ws_, look_, Context(), host_.DialogParent());
        registry[ui::kEventWin].Window = w;
        w->Form_Load();
        break;
    }
    case ui::kLMinfo: {
        auto* w = new LMinfo(ws_, look_, Context(), host_.DialogParent());
        registry[ui::kLMinfo].Window = w;
        w->Form_Load();
        break;
    }
    case ui::kDiffWave: {
        auto* w = new DiffWave(ws_, Context(), look_, host_.DialogParent());
        registry[ui::kDiffWave].Window = w;
        w->Form_Load();
        break;
    }
    default: break;
    }
}

// An already visible window is only brought forward, whatever the purpose. DlgCancelled then means
// that no answer was given, as it does for the modeless window, which returns before the user has
// chosen.
model::DlgResult AnalysisDialogs::ShowSelWave() {
    if (SelWave && SelWave->isVisible()) {
        SelWave->raise();
        SelWave->activateWindow();
        return model::DlgCancelled;
    }
    const bool modal = Flags.SelWavePurpose == 1;
    // The both-ends choice stands over the mode dialog that asks for it.
    QWidget* parent =
        modal && QApplication::activeModalWidget() ? QApplication::activeModalWidget() : host_.DialogParent();
    QPointer<dialogs::SelWave> w = new dialogs::SelWave(ws_, Context(), look_, parent);
    SelWave = w.data();
    w->Form_Load();
    if (!modal) {
        // No caller waits for the modeless window, so it deletes itself on closing, and the
        // SelWave pointer becomes null with it.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return model::DlgCancelled;
    }
    w->exec();
    // The answer has to be read before the delete, and only if the window outlived its own event
    // loop.
    const model::DlgResult answer = w ? w->Answer() : model::DlgCancelled;
    delete w;
    return answer;
}

// The flag is cleared even when no window is there to close.
void AnalysisDialogs::UnloadSelWave() {
    if (SelWave) SelWave->close();
    Flags.SelWaveOpen = 0;
}

model::DlgResult AnalysisDialogs::ShowSelectDlg() {
    QPointer<SelectDlg> dlg = new SelectDlg(ws_, Context(), look_, host_.DialogParent());
    dlg->Form_Load();
    dlg->exec();
    const model::DlgResult answer = dlg ? dlg->Answer() : model::DlgCancelled;
    delete dlg;
    return answer;
}

// Takes the same path as a user who opens the dialog and presses OK at once: the load step has to
// come before the click handler.
model::DlgResult AnalysisDialogs::SelectDlgOk() {
    SelectDlg dlg(ws_, Context(), look_, host_.DialogParent());
    dlg.Form_Load();
    dlg.CmdOk_Click();
    return dlg.Answer();
}

void AnalysisDialogs::EventWinRefresh(int mode) { dialogs::EventWinRefresh(Context(), mode); }

void AnalysisDialogs::LMinfoRefresh(std::int32_t& count) {
    ui::FloatingWindowEntry& e = floatWins_[ui::kLMinfo];
    // The cast gives null both for an empty entry and for a window of another class, so either
    // case ends the refresh.
    auto* w = qobject_cast<LMinfo*>(e.Window.data());
    if (e.ShownFlag == 0 || !w) return;
    // A window built for 3 landmarks when the trace now has 4 is closed and loaded anew. The
    // editor is hidden first, and count stays as the caller passed it.
    if (w->lmnum != ws_.CurWaveRec().LandmarkCount) {
        if (LMsetForm) LMsetForm->hide();
        w->close();
        e.ShownFlag = 0;
        LoadFloatWindow(ui::kLMinfo);
        return;
    }
    LMinfoClampCount(count);
    w->BuildRows(count);
}

// The rows on screen still match the count from before the store, so they are taken down with
// countBefore; only then does the refresh use the new count.
void AnalysisDialogs::LandmarksStored(std::int32_t countBefore) {
    ui::FloatingWindowEntry& e = floatWins_[ui::kLMinfo];
    if (e.ShownFlag != 1) return;
    if (auto* w = qobject_cast<LMinfo*>(e.Window.data())) w->TakeRowsDown(countBefore);
    // A local copy, because the refresh may lower its argument to 99 and the record's own count
    // must not change.
    std::int32_t count = ws_.CurWaveRec().LandmarkCount;
    LMinfoRefresh(count);
}

// The qualified name is needed because this method hides the free function of the same name.
mainwindow::DiffOutcome AnalysisDialogs::MakeDifference(int a, int b) {
    return mainwindow::MakeDifference(ws_, a, b, *this);
}

void AnalysisDialogs::FullWaveRefresh() { dialogs::FullWaveRefresh(Context()); }

void AnalysisDialogs::FullWaveDispReg() { dialogs::FullWaveDispReg(Context()); }

model::DlgResult AnalysisDialogs::ShowMeasDlg() {
    const view::EventOrderState& ev = trace_.Geometry().Events();
    const MeasDlgView v{ev.EventDispRange[1], ev.MixDispCount, floating_.CursorPosition()};
    MeasDlg dlg(ws_, v, look_, host_.DialogParent());
    return ui::RunForAnswer(dlg);
}

model::DlgResult AnalysisDialogs::ShowMarkerDlg() {
    MarkerDlg dlg(ws_, trace_.Geometry().SnapDistance(), look_, host_.DialogParent());
    return ui::RunForAnswer(dlg);
}

model::DlgResult AnalysisDialogs::ShiftDlg() {
    dialogs::ShiftDlg dlg(ws_, trace_, look_, host_.DialogParent());
    return ui::RunForAnswer(dlg);
}

// Returns the dialog's change mask instead of an answer, so it uses RunModal and reads the mask
// while the dialog still exists.
std::int16_t AnalysisDialogs::DispDlg() {
    dialogs::DispDlg dlg(ws_, settings_, analysis_, QDate::currentDate(), look_, host_.DialogParent());
    RunModal(dlg);
    return dlg.ChangeMask();
}

model::DlgResult AnalysisDialogs::FiberDlg() {
    dialogs::FiberDlg dlg(ws_, look_, host_.DialogParent());
    return ui::RunForAnswer(dlg);
}

void AnalysisDialogs::DiffWaveRefresh() { dialogs::DiffWaveRefresh(Context()); }

model::DlgResult AnalysisDialogs::GenPara() {
    dialogs::GenPara dlg(ws_, look_, host_.DialogParent());
    return ui::RunForAnswer(dlg);
}

model::DlgResult AnalysisDialogs::TitleDlg() {
    dialogs::TitleDlg dlg(ws_, look_, host_.DialogParent());
    return ui::RunForAnswer(dlg);
}

// The two information windows read the date format and the stored window
// size of the settings.

model::DlgResult AnalysisDialogs::GenInfo() {
    const BlockInfoContext ctx{settings_.DateFormat};
    dialogs::GenInfo dlg(ws_, ctx, look_, host_.DialogParent());
    return ui::RunForAnswer(dlg);
}

model::DlgResult AnalysisDialogs::InfoDlg() {
    dialogs::InfoDlg dlg(ws_, settings_.DateFormat, look_, host_.DialogParent());
    return ui::RunForAnswer(dlg);
}

// The two host calls form a pair: leaving between them would keep the floating windows out of the
// top layer. The choice is kept in SelEventType.
void AnalysisDialogs::ChooseEventType() {
    host_.ChildWinNoTopMost();
    ShowSelectEventType(trace_.Geometry().EventRange(), SelEventType);
    host_.ChildWinTopMost();
}

// The hub is passed along as the event-type choice, which lets the dialog call ChooseEventType
// while it is open.
model::DlgResult AnalysisDialogs::EditDlg() {
    dialogs::EditDlg dlg(ws_, trace_.Geometry().Events(), SelEventType, *this, fibers_, look_, host_.DialogParent());
    return ui::RunForAnswer(dlg);
}

model::DlgResult AnalysisDialogs::EventDlg() {
    if (!HasCurrentEvent(ws_.CurWaveRec())) return model::DlgCancelled;
    dialogs::EventDlg dlg(ws_, trace_.Geometry().Events(), look_, host_.DialogParent());
    return ui::RunForAnswer(dlg);
}

// The current event is checked before the table, so a trace without one is refused silently, even
// when its table is full.
model::DlgResult AnalysisDialogs::LMset() {
    const model::TraceRecord& cur = ws_.CurWaveRec();
    if (!HasCurrentEvent(cur)) return model::DlgCancelled;
    QWidget* parent = host_.DialogParent();
    if (LandmarkTableFull(cur)) {
        platform::MsgBox(platform::LoadResString(ws_.LangOffset + kLandmarkTableFullText), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QString(), parent);
        return model::DlgCancelled;
    }
    dialogs::LMset dlg(ws_, *this, look_, parent);
    // Lets LMinfoRefresh hide the editor while it runs. The QPointer clears itself when the dialog
    // goes out of scope, so no reset is needed.
    LMsetForm = &dlg;
    return ui::RunForAnswer(dlg);
}

}  // namespace dialogs
