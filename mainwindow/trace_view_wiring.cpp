// The main window's trace view: built once over the window's state, its
// signals bound to the window's routines and signals, and the few view
// routines the subsystems and the result panels ask of the window.
#include <QGroupBox>

#include "model/workspace.h"
#include "view/trace_view.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/modal_steps.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"

namespace mainwindow {

namespace {

// The difference window's redraw request kept by the dialogs' link, reached
// through the link in effect at each call (the program hands the window its
// links after the trace view is built).
class LinkedDiffWaveRequest : public view::DiffWaveRequest {
public:
    explicit LinkedDiffWaveRequest(const MainLinks& links) : links_(links) {}
    bool DiffWaveHeld() override { return links_.AnalysisDialogs->DiffWaveHeld(); }
    void SetDiffWaveRedraw(bool on) override { links_.AnalysisDialogs->SetDiffWaveRedraw(on); }

private:
    const MainLinks& links_;
};

// Message 8003 when a stored level scale is coarser than every step of the
// view: the level scale then stays as it was, and the user is told why.
class ScaleErrorBox : public view::ScaleErrorReport {
public:
    explicit ScaleErrorBox(MainForm& form) : form_(form) {}
    void ScaleError() override {
        Modal(form_, [this] {
            return platform::MsgBox(platform::LoadResString(form_.Ws.LangOffset + 8003), platform::MsgButtons::OK,
                                    platform::MsgIcon::None, QString(), &form_);
        });
    }

private:
    MainForm& form_;
};

}  // namespace

void MainForm::BuildTraceView(QWidget* form) {
    diffWaveRequest_ = std::make_unique<LinkedDiffWaveRequest>(Links);
    const view::TraceViewBindings bindings{
        Ws,   Settings.IniData, Look, Settings.CursorMode, BusyFlag[0], EventSortFlag, *diffWaveRequest_, MenuScaleItem,
        *this};
    Trace = new view::TraceView(bindings, form, this);
    scaleErrors_ = std::make_unique<ScaleErrorBox>(*this);
    Trace->View.Scales.ScaleErrors = scaleErrors_.get();
    ConnectTraceView();
}

void MainForm::ConnectTraceView() {
    using view::TraceView;
    // The floating windows and the fibre-end view follow the window's signals.
    connect(Trace, &TraceView::FullWaveRefresh, this, &MainForm::FullWaveRefresh);
    connect(Trace, &TraceView::DiffWaveRefresh, this, &MainForm::DiffWaveRefresh);
    connect(Trace, &TraceView::FullWaveDispReg, this, &MainForm::FullWaveDispReg);
    connect(Trace, &TraceView::DrawFiberEndMarkers, this, &MainForm::DrawFiberEndMarkers);
    connect(Trace, &TraceView::EventWinRefresh, this, &MainForm::EventWinRefresh);
    connect(Trace, &TraceView::PriorNextStateChanged, this, [this] { SetPriorNextState(); });
    connect(Trace, &TraceView::MarkerPositionChanged, this, [this] { Meas.DispMarkerPosition(); });
    connect(Trace, &TraceView::EventCommentChanged, this, [this] { DispEventComment(); });
    connect(Trace, &TraceView::ButtonTabStopChanged, this, [this] { SetButtonTabStop(); });
}

view::FiberListControls MainForm::FiberList() {
    const EventItemControls item = Links.FileSets->EventListControls();
    return {item.EventItem, item.OptItem2, MarkerResults->MakPos2, MarkerResults->MakPos6};
}

void MainForm::DispEventTable() { Trace->DispEventTable(FiberList()); }

void MainForm::DispEventTable100() { Trace->DispEventTable100(FiberList()); }

void MainForm::SelectEventRow() { Trace->SelectEventRow(); }

void MainForm::RefreshWave(std::int16_t target) { Trace->RefreshWave(target); }

}  // namespace mainwindow
