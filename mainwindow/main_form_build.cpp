// The design of the main window: every control at its designed place, in
// twips before the size scaling. The upper half holds the parameter frame,
// the automatic results and the trace tabs over the waveform; the lower half
// holds the result panels stacked at their places, of which the display state
// shows one set at a time. The parameter, automatic-result, marker-spin and
// marker-result panels build their own controls, and the trace view its own
// (the waveform with its bars, the scale and shift frame and the grids under
// the waveform).
//
// Also the fonts every control gets at start-up; the trace view, built once
// over the window's state, its signals bound to the window's topics and
// signals.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "mainwindow/auto_result_panel.h"
#include "ui/form_design.h"
#include "mainwindow/main_form.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/panel_host.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/spin_button.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "ui/window_look.h"
#include "mainwindow/core/settings.h"
#include "platform/font_faces.h"
#include "platform/strings.h"
#include "view/trace_view.h"
#include "mainwindow/modal_steps.h"
#include "platform/widgets/msg_box.h"

namespace mainwindow {

using ui::design::ArrayName;
using ui::design::Button;
using ui::design::Frame;
using ui::design::Label;
using ui::design::Make;
using ui::design::Spin;
using ui::design::VLine;

using ui::design::N;

namespace {

// One row of title, colon, value and unit labels.
struct RowColumns {
    int Title, TitleWidth, Colon, Value, ValueWidth, Unit, UnitWidth;
};

}  // namespace

// The panels are made in the order that stacks them as designed: one made
// later stands over one made before.
void MainForm::BuildControls() {
    QWidget* form = form_;
    panels_.Build(form);
    BuildTraceTabs(form);
    // The marker move frame stands under the right end of the event table,
    // which is built with the view after it and covers it; the position
    // bars drive it with the view's bars.
    MarkerMovePanel* markerMoves = new MarkerMovePanel(form, this);
    BuildTraceView(form);
    bars_ = std::make_unique<PositionBars>(ctx_, measEngine_, *markerMoves);
    markerResults_.BuildPanel(form, this);
    BuildMultiFiberPanels(form);
    BuildDispersionPanels(form);
}

// The trace tabs drive the tab frame and its tabs from here on.
void MainForm::BuildTraceTabs(QWidget* form) {
    TraceTabWidgets widgets;
    widgets.Frame = Make<QFrame>(form, N("FrmTab"), 300, 1065, 7515, 285);
    for (int i = 0; i < 8; ++i) {
        widgets.Tabs[i] = Make<platform::Panel3D>(widgets.Frame, ArrayName("SSTabWave", i), 939 * i, 0, 930, 285);
        widgets.Tabs[i]->SetCaption(QString::number(i + 1));
    }
    tabs_.Attach(widgets);
}

// The multi-fibre panels are the file sets' own: the window reserves their
// places, the set's loss results, the current fibre's results and the event
// item, where the panels of the other modes stand.
void MainForm::BuildMultiFiberPanels(QWidget* form) {
    multiFiberHost_.LossResult = MakePanelHost(form, N("MultiFiberLossHost"), 120, 4740, 5175, 1770);
    multiFiberHost_.Results = MakePanelHost(form, N("MultiFiberResultHost"), 5520, 4800, 2415, 1695);
    multiFiberHost_.EventItem = MakePanelHost(form, N("MultiFiberItemHost"), 7920, 4800, 1545, 1695);
    for (QWidget* h : {multiFiberHost_.LossResult, multiFiberHost_.Results, multiFiberHost_.EventItem})
        late_.KeepDesign(h);
}

// The dispersion views are the dispersion link's own: the window reserves
// their places, where the panels of the OTDR views stand. The graph
// commands stand right of the marker frame, which the fibre-end view places
// at the results frame's corner.
void MainForm::BuildDispersionPanels(QWidget* form) {
    dispersionHost_.FiberEnd = MakePanelHost(form, N("FiberEndHost"), 0, 4800, 5400, 1740);
    dispersionHost_.GraphCommands = MakePanelHost(form, N("CDCommandHost"), 7740, 4860, 1500, 1215);
    dispersionHost_.Back = MakePanelHost(form, N("CDBackHost"), 5520, 6120, 2100, 375);
    dispersionHost_.FileName = MakePanelHost(form, N("CDFileNameHost"), 6180, 120, 5130, 450);
    dispersionHost_.Selectors = MakePanelHost(form, N("CDSelectorHost"), 120, 105, 3960, 765);
    dispersionHost_.Graph = MakePanelHost(form, N("CDGraphHost"), 300, 1065, 7515, 3675);
    dispersionHost_.Result = MakePanelHost(form, N("CDResultHost"), 0, 4800, 5400, 1740);
    dispersionHost_.ScaleUnit = MakePanelHost(form, N("CDScaleHost"), 7890, 1065, 3420, 1890);
    for (QWidget* h :
         {dispersionHost_.FiberEnd, dispersionHost_.GraphCommands, dispersionHost_.Back, dispersionHost_.FileName,
          dispersionHost_.Selectors, dispersionHost_.Graph, dispersionHost_.Result, dispersionHost_.ScaleUnit})
        late_.KeepDesign(h);
}

// Every control takes the shared dialog font, except the marker and warning
// labels, the "RST" button and the dispersion graph's captions, which keep
// fonts of their own; a few text areas and the window take the list font.
// The subsystems' panels set their own exceptions.
void MainForm::SetControlFonts() {
    const MarkerResultPanel& r = *markerResults_.Panel();
    std::vector<QWidget*> keep = ctx_.Trace->OwnFontControls();
    keep.insert(keep.end(), {r.MakPosTitle[0], r.MakPosTitle2[0], r.TRLResultTitle[1], r.LossResultTitle[2],
                             r.LossResultTitle[6], r.LossResultTitle[10], r.SpliceResultTitle[2]});
    std::vector<QFont> kept;
    for (QWidget* w : keep) kept.push_back(w->font());

    // Each control before the one it stands in (the list has every control
    // before its children): a control whose font is set passes it on to its
    // children, which then took a font change twice, and had their text
    // measured again, once from their parent and once of their own.
    const QList<QWidget*> controls = form_->findChildren<QWidget*>();
    for (auto w = controls.crbegin(); w != controls.crend(); ++w) (*w)->setFont(ctx_.Look.DlgFont);
    late_.ControlFontsSet();

    for (std::size_t i = 0; i < keep.size(); ++i) keep[i]->setFont(kept[i]);
    ctx_.Links.Dispersion->SetControlFonts(ctx_.Look);

    // The menu bar takes the language's face; it and the menus keep the
    // system's menu size at Small and grow with the window size.
    QFont menuFont = ctx_.Look.GrownForWindowSize(QApplication::font(menuBar()));
    menuFont.setFamily(ctx_.Look.DlgFont.family());
    menuBar()->setFont(menuFont);
    for (QMenu* menu : findChildren<QMenu*>()) menu->setFont(ctx_.Look.GrownForWindowSize(QApplication::font(menu)));

    panels_.Parameters()->TitleLabel->setFont(ctx_.Look.ListFont);
    ctx_.Trace->SetOwnFonts(ctx_.Look.ListFont);
    ctx_.Links.FileSets->SetControlFonts(ctx_.Look);
    setFont(ctx_.Look.ListFont);
}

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
    explicit ScaleErrorBox(WindowContext& ctx) : ctx_(ctx) {}
    void ScaleError() override {
        Modal(ctx_, [this] {
            return platform::MsgBox(platform::LoadResString(ctx_.Ws.LangOffset + 8003), platform::MsgButtons::OK,
                                    platform::MsgIcon::None, QString(), &ctx_.Window);
        });
    }

private:
    WindowContext& ctx_;
};

}  // namespace

void MainForm::BuildTraceView(QWidget* form) {
    diffWaveRequest_ = std::make_unique<LinkedDiffWaveRequest>(ctx_.Links);
    const view::TraceViewBindings bindings{ctx_.Ws,        ctx_.Settings.IniData, ctx_.Look, ctx_.Settings.CursorMode,
                                           eventSortFlag_, *diffWaveRequest_,     menus_,    *this};
    ctx_.SetTraceView(new view::TraceView(bindings, form, this));
    scaleErrors_ = std::make_unique<ScaleErrorBox>(ctx_);
    ctx_.Trace->SetScaleErrors(scaleErrors_.get());
    ConnectTraceView();
}

void MainForm::ConnectTraceView() {
    using view::TraceView;
    // The floating windows and the fibre-end view follow the window's signals.
    connect(ctx_.Trace, &TraceView::FullWaveRefresh, this, &MainForm::FullWaveRefresh);
    connect(ctx_.Trace, &TraceView::DiffWaveRefresh, this, &MainForm::DiffWaveRefresh);
    connect(ctx_.Trace, &TraceView::FullWaveDispReg, this, &MainForm::FullWaveDispReg);
    connect(ctx_.Trace, &TraceView::DrawFiberEndMarkers, this, &MainForm::DrawFiberEndMarkers);
    connect(ctx_.Trace, &TraceView::EventWinRefresh, this, &MainForm::EventWinRefresh);
    connect(ctx_.Trace, &TraceView::PriorNextStateChanged, this, [this] { panels_.SetPriorNextState(); });
    connect(ctx_.Trace, &TraceView::MarkerPositionChanged, this, [this] { markerResults_.DispMarkerPosition(); });
    connect(ctx_.Trace, &TraceView::EventCommentChanged, this, [this] { panels_.DispEventComment(); });
    connect(ctx_.Trace, &TraceView::ButtonTabStopChanged, this, [this] { panels_.SetButtonTabStop(); });
}

}  // namespace mainwindow
