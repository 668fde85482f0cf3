// The analysis dialogs' side of the main window's link: the hub that composes
// the dialogs and floating windows of this subsystem and keeps their flags
// (the difference window's and the pair choice's, the event window's pending
// click), which the main window reads through the link. Made with the
// window's roles it uses and the objects it works on: the settings, the
// trace view, the floating windows' registry and the multi-fibre set's
// store. Each window gets only the context (analysis_window_context.h).
#pragma once

#include <QPointer>
#include <cstdint>

#include "dialogs/analysis_window_context.h"
#include "dialogs/core/event_edit_rules.h"
#include "mainwindow/core/links.h"
#include "model/model_fwd.h"
#include "ui/ui_fwd.h"

class QWidget;

namespace mainwindow {
struct MainSettingsState;
}

namespace dialogs {

class AnalysisDialogs : public mainwindow::AnalysisDialogsLink,
                        private AnalysisWindowRequests,
                        private EventTypeChoice {
public:
    // The main window's roles: the dialogs' parent (host), the redraws
    // (display), what the floating windows (floating) and the analysis
    // dialogs (analysis) ask of it. floatWins is the window's registry the
    // floating windows are entered in.
    AnalysisDialogs(model::Workspace& ws, mainwindow::MainSettingsState& settings, const ui::WindowLook& look,
                    view::WaveWindows& trace, ui::FloatingWindows& floatWins, FiberStore& fibers,
                    mainwindow::DialogHost& host, mainwindow::TraceDisplay& display,
                    mainwindow::FloatingWindowHost& floating, mainwindow::AnalysisWindowHost& analysis)
        : ws_(ws),
          settings_(settings),
          look_(look),
          trace_(trace),
          floatWins_(floatWins),
          fibers_(fibers),
          host_(host),
          display_(display),
          floating_(floating),
          analysis_(analysis) {}

    AnalysisWindowFlags Flags;
    // What this subsystem's windows are handed.
    AnalysisWindowContext Context();

    // The flags as the main window reads and sets them.
    void SetSelWavePurpose(std::int16_t purpose) override { Flags.SelWavePurpose = purpose; }
    bool IsSelWaveOpen() override { return Flags.SelWaveOpen == 1; }
    bool IsDiffWaveOpen() override { return Flags.DiffWaveOpen == 1; }
    bool DiffWaveHeld() override { return Flags.DiffWaveRedraw == -1; }
    void SetDiffWaveRedraw(bool on) override { Flags.DiffWaveRedraw = on ? 1 : 0; }
    bool EventWinClickPending() override { return Flags.EventWinClick == 1; }
    void ClearEventWinClick() override { Flags.EventWinClick = 0; }

    void ShowSelectEventType(std::int16_t shownEvents, std::int16_t& selEventType) override;
    // Creates floating window `which`, runs its load step and enters it in
    // the registry: the full waveform, difference, event information and
    // landmark information windows.
    void LoadFloatWindow(int which) override;
    // The pair choice for the purpose the main window set (SelWaveMode):
    // modal for waveforms A and B, else modeless (brought forward when it
    // is open already).
    model::DlgResult ShowSelWave() override;
    // Closes the pair choice window and clears its open flag.
    void UnloadSelWave() override;
    // The measurement mode dialog, modal; and its OK run without showing it.
    model::DlgResult ShowSelectDlg() override;
    model::DlgResult SelectDlgOk() override;

    // The refreshes the main window announces, and its request that the
    // overview redraws the whole trace at the next one.
    void RequestFullWaveRedraw() { Flags.FullWaveRedraw = 1; }
    void FullWaveRefresh();
    void FullWaveDispReg();
    void DiffWaveRefresh();

    // The event information window's refresh: 1 rebuild (or close when no
    // event is shown), 2 titles and distances, 3 comments, 4 selection only.
    void EventWinRefresh(int mode);
    // Rebuilds the open landmark window's rows for `count` landmarks (a
    // count above 99 becomes 99 here and in the caller's variable); loads
    // the window anew when it was built for another landmark count.
    void LMinfoRefresh(std::int32_t& count) override;

    // The landmark editor while it is open (tests may put any window in its
    // place): hidden when the landmark window loads itself anew.
    QPointer<QWidget> LMsetForm;

    // The pair choice window while it is open (tests may put any window in
    // its place).
    QPointer<QWidget> SelWave;

    // The measurement parameters, marker position, shift, display conditions
    // and fibre end dialogs, modal over the main window.
    model::DlgResult ShowMeasDlg() override;
    model::DlgResult ShowMarkerDlg() override;
    model::DlgResult ShiftDlg() override;
    std::int16_t DispDlg() override;
    model::DlgResult FiberDlg() override;

    // The header and title dialogs, and the block and sampling information
    // windows, modal over the main window.
    model::DlgResult GenPara() override;
    model::DlgResult TitleDlg() override;
    model::DlgResult GenInfo() override;
    model::DlgResult InfoDlg() override;

    // The event edits: the editing events dialog, the event comments and
    // the landmark editor, modal over the main window. A trace without a
    // current event opens neither the comments nor the landmark editor; a
    // full landmark table refuses a new landmark with a message instead.
    model::DlgResult EditDlg() override;
    model::DlgResult EventDlg() override;
    model::DlgResult LMset() override;
    // The event-type choice of a Change.
    std::int16_t SelEventType = 0;

private:
    void LandmarksStored(std::int32_t countBefore) override;
    mainwindow::DiffOutcome MakeDifference(int a, int b) override;

    // The event-type choice of a Change in the editing dialog, with the
    // floating windows out of the top layer meanwhile.
    void ChooseEventType() override;

    model::Workspace& ws_;
    mainwindow::MainSettingsState& settings_;
    const ui::WindowLook& look_;
    view::WaveWindows& trace_;
    ui::FloatingWindows& floatWins_;
    // The multi-fibre set's store of the working record's state into fibre
    // k, which a Delete or Change runs for every fibre.
    FiberStore& fibers_;
    mainwindow::DialogHost& host_;
    mainwindow::TraceDisplay& display_;
    mainwindow::FloatingWindowHost& floating_;
    mainwindow::AnalysisWindowHost& analysis_;
};

}  // namespace dialogs
