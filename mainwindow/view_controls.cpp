// The main window's view and event-table controls: the zoom, full-view and
// "RST" buttons, Next, Prior and Return, the event table's mouse and keys,
// the two popup menus, and the end of the Editing Events state.
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include "model/workspace.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "libs/analysis/analysis.h"
#include "mainwindow/core/meas_rules.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/main_form.h"
#include "mainwindow/modal_steps.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/popup_menu.h"

namespace mainwindow {

namespace {

// Enter in the event table acts as a click.
class ControlEvents : public QObject {
public:
    ControlEvents(MainForm& form, QObject* parent) : QObject(parent), form_(form) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && watched == form_.Trace->Grids->EventTbl) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                form_.EventTbl_KeyPress(13);
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    MainForm& form_;
};

}  // namespace

void MainForm::ConnectMeasurementControls() {
    const MarkerResultPanel& r = *MarkerResults;
    connect(r.CmdExecute, &QPushButton::clicked, this, [this] { CmdExecute_Click(); });
    connect(r.CmdNext, &QPushButton::clicked, this, [this] { CmdNext_Click(); });
    connect(r.CmdPrior, &QPushButton::clicked, this, [this] { CmdPrior_Click(); });
    connect(r.CmdReturn, &QPushButton::clicked, this, [this] { CmdReturn_Click(); });
    const view::ScaleShiftPanel& scale = *Trace->ScaleShift;
    const view::EventGridsPanel& grids = *Trace->Grids;
    connect(scale.CmdHin, &QPushButton::clicked, this, [this] { CmdHin_Click(); });
    connect(scale.CmdHout, &QPushButton::clicked, this, [this] { CmdHout_Click(); });
    connect(scale.CmdVin, &QPushButton::clicked, this, [this] { CmdVin_Click(); });
    connect(scale.CmdVout, &QPushButton::clicked, this, [this] { CmdVout_Click(); });
    connect(scale.CmdFullView, &QPushButton::clicked, this, [this] { CmdFullView_Click(); });
    connect(scale.Cmdrst, &QPushButton::clicked, this, [this] { Cmdrst_Click(); });
    connect(grids.EventTbl, &platform::FlexGrid::MouseUp, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { EventTbl_MouseUp(b); });
    connect(grids.EventZoom, &platform::FlexGrid::MouseUp, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { EventZoom_MouseUp(b); });
    grids.EventTbl->installEventFilter(new ControlEvents(*this, this));
}

void MainForm::CmdHin_Click() {
    if (isEnabled()) view::HZoom(Ws, Trace->View, 1);
}

void MainForm::CmdHout_Click() {
    if (isEnabled()) view::HZoom(Ws, Trace->View, -1);
}

void MainForm::CmdVin_Click() {
    if (isEnabled()) view::VZoom(Ws, Trace->View, 1);
}

void MainForm::CmdVout_Click() {
    if (isEnabled()) view::VZoom(Ws, Trace->View, -1);
}

void MainForm::CmdFullView_Click() {
    if (isEnabled()) FullViewCommand();
}

void MainForm::FullViewCommand() {
    view::FullView(Ws, Trace->View.Scales);
    view::DrawWave(Ws, Trace->View);
    RefreshWave(0);
}

void MainForm::Cmdrst_Click() {
    if (Ws.SelState.WaveCount == 0) return;
    for (int i = 0; i < model::kDisplaySlots; ++i) Ws.MeasState[static_cast<std::size_t>(i)].VOffset = 0;
    view::DrawWave(Ws, Trace->View);
    RefreshWave(0);
    setFocus();
}

namespace {

// The event of the shown row `row` (0-based); -1 when there is none.
int EventOfRow(const view::EventOrderState& ev, int row) {
    if (row < 0 || row >= ev.EventDispRange[1] || row >= static_cast<int>(ev.EventDispOrder.size())) return -1;
    return ev.EventDispOrder[static_cast<std::size_t>(row)];
}

// The shown number (1-based) of the current event; 0 when it has none.
int ShownNoOfCurrent(const model::TraceRecord& cur, const view::EventOrderState& ev) {
    if (cur.CurEvent < 1 || cur.CurEvent > static_cast<int>(ev.EventDispNo.size())) return 0;
    return ev.EventDispNo[static_cast<std::size_t>(cur.CurEvent - 1)];
}

}  // namespace

void MainForm::CmdNext_Click() {
    model::TraceRecord& cur = Ws.CurWaveRec();
    const int e = EventOfRow(Trace->View.Events, ShownNoOfCurrent(cur, Trace->View.Events));
    if (e < 0) return;  // the button is disabled at the last row
    cur.CurEvent = static_cast<std::int16_t>(e + 1);
    Exec_Measurement();
    SetScreenLayout();
}

void MainForm::CmdPrior_Click() {
    model::TraceRecord& cur = Ws.CurWaveRec();
    const int e = EventOfRow(Trace->View.Events, ShownNoOfCurrent(cur, Trace->View.Events) - 2);
    if (e < 0) return;  // the button is disabled at the first row
    cur.CurEvent = static_cast<std::int16_t>(e + 1);
    Exec_Measurement();
    SetScreenLayout();
}

void MainForm::CmdReturn_Click() {
    SetHelpContextID(0);
    Menu_Return();
}

// A click selects the row, unless the right button pressed it.
void MainForm::EventTbl_Click() {
    if (Tag != QLatin1String("2")) SelectEventRow();
    Tag.clear();
}

void MainForm::EventTbl_KeyPress(int key) {
    if (key == 13) EventTbl_Click();
}

void MainForm::EventTbl_MouseUp(Qt::MouseButton button) {
    if (button != Qt::LeftButton) ShowPopupMenu();
}

void MainForm::EventZoom_MouseUp(Qt::MouseButton button) {
    if (button == Qt::RightButton) ShowPopupMenu();
}

void MainForm::ShowPopupMenu() {
    if (Links.AutomationMenus->MenusHeld()) return;
    platform::ExecPopupMenu(MenuPopup);
}

void MainForm::ShowWavePopupMenu() {
    if (Links.AutomationMenus->MenusHeld()) return;
    Ws.SelState.DlgReturnVal = 1;
    platform::ExecPopupMenu(MenuWavePopup);
    QCoreApplication::processEvents();
}

void MainForm::EndEventEdit(int action) {
    model::SelStateBlock& sel = Ws.SelState;
    model::MeasStateEntry& S = Ws.CurMeasState();
    model::TraceRecord& cur = Ws.CurWaveRec();

    if (action != 1) {
        S.Mode = Ws.PrevMeasMode;
        view::RestoreScale(Ws, Trace->View.Scales, Ws.PrevMeasMode);
        Trace->SetMarkerFromEvent();
        view::DrawWave(Ws, Trace->View);
        DispScreen();
        SetCaption();
        return;
    }

    Modal(*this,
          [this] { Links.AnalysisDialogs->ShowSelectEventType(Trace->View.Events.EventDispRange[1], SelEventType); });

    const analysis::EditTargetRec target{1, model::kSlotCur, {}};
    analysis::EditEventRec event{};
    event.Slot = model::kSlotCur;
    event.EventNo = cur.CurEvent;
    event.EventCode = EventCodeOfType(SelEventType);
    for (int i = 0; i < 6; ++i) event.Markers[i] = cur.Markers[i];
    analysis::a_Edit(target, event, cur.EditOp);

    if (cur.CurEvent >= 1 && cur.CurEvent <= model::kMaxEvents) {
        model::EventEntry& e = cur.Events[cur.CurEvent - 1];
        if (SelEventType == 4) {
            e.GroupFlag = 0;
            e.GhostFlag = 1;
        } else {
            e.GhostFlag = 0;
        }
        if (sel.DispMode[0] == model::ModeBothEnds && sel.CurWave[1] == 4) {
            e.ReturnLoss = model::kNoValue;
            e.AuxValue1 = model::kNoValue;
            e.AuxValue2 = model::kNoValue;
        }
    }
    Trace->MakeEventList();
    S.Mode = model::StepEventTable;
    view::FullView(Ws, Trace->View.Scales);
    if (sel.DispMode[0] == model::ModeMultiFiber) S.Update = model::UpdateMultiFiber;
    sel.BothExecRequest = 1;
    Exec_Measurement();
    DispScreen();
    if (cur.EditOp != 0) RefreshLandmarkWindow();
    SetCaption();
}

}  // namespace mainwindow
