// The design of the main window: every control at its designed place, in
// twips before the size scaling. The upper half holds the parameter frame,
// the automatic results and the trace tabs over the waveform; the lower half
// holds the result panels stacked at their places, of which the display state
// shows one set at a time. The parameter, automatic-result, marker-spin and
// marker-result panels build their own controls, and the trace view its own
// (the waveform with its bars, the scale and shift frame and the grids under
// the waveform).
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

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
    Parameters = new ParameterPanel(form, this);
    AutoResults = new AutoResultPanel(form, this);
    BuildTraceTabs(form);
    // The marker move frame stands under the right end of the event table,
    // which is built with the view after it and covers it.
    MarkerMoves = new MarkerMovePanel(form, this);
    BuildTraceView(form);
    MarkerResults = new MarkerResultPanel(form, this);
    BuildMultiFiberPanels(form);
    BuildDispersionPanels(form);
}

void MainForm::BuildTraceTabs(QWidget* form) {
    FrmTab = Make<QFrame>(form, N("FrmTab"), 300, 1065, 7515, 285);
    for (int i = 0; i < 8; ++i) {
        SSTabWave[i] = Make<platform::Panel3D>(FrmTab, ArrayName("SSTabWave", i), 939 * i, 0, 930, 285);
        SSTabWave[i]->SetCaption(QString::number(i + 1));
    }
}

// The multi-fibre panels are the file sets' own: the window reserves their
// places, the set's loss results, the current fibre's results and the event
// item, where the panels of the other modes stand.
void MainForm::BuildMultiFiberPanels(QWidget* form) {
    MultiFiberHost.LossResult = MakePanelHost(form, N("MultiFiberLossHost"), 120, 4740, 5175, 1770);
    MultiFiberHost.Results = MakePanelHost(form, N("MultiFiberResultHost"), 5520, 4800, 2415, 1695);
    MultiFiberHost.EventItem = MakePanelHost(form, N("MultiFiberItemHost"), 7920, 4800, 1545, 1695);
}

// The dispersion views are the dispersion link's own: the window reserves
// their places, where the panels of the OTDR views stand. The graph
// commands stand right of the marker frame, which the fibre-end view places
// at the results frame's corner.
void MainForm::BuildDispersionPanels(QWidget* form) {
    DispersionHost.FiberEnd = MakePanelHost(form, N("FiberEndHost"), 0, 4800, 5400, 1740);
    DispersionHost.GraphCommands = MakePanelHost(form, N("CDCommandHost"), 7740, 4860, 1500, 1215);
    DispersionHost.Back = MakePanelHost(form, N("CDBackHost"), 5520, 6120, 1500, 375);
    DispersionHost.FileName = MakePanelHost(form, N("CDFileNameHost"), 6180, 120, 5130, 450);
    DispersionHost.Selectors = MakePanelHost(form, N("CDSelectorHost"), 120, 105, 3960, 735);
    DispersionHost.Graph = MakePanelHost(form, N("CDGraphHost"), 300, 1065, 7515, 3675);
    DispersionHost.Result = MakePanelHost(form, N("CDResultHost"), 0, 4800, 5400, 1740);
    DispersionHost.ScaleUnit = MakePanelHost(form, N("CDScaleHost"), 7890, 1065, 3420, 1890);
}

}  // namespace mainwindow
