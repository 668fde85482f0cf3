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
#include "mainwindow/measurement_controller.h"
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
                form_.Meas.EventTbl_KeyPress(13);
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    MainForm& form_;
};

}  // namespace

void MeasurementController::ConnectMeasurementControls() {
    const MarkerResultPanel& r = *form_.MarkerResults;
    QObject::connect(r.CmdExecute, &QPushButton::clicked, &form_, [this] { CmdExecute_Click(); });
    QObject::connect(r.CmdNext, &QPushButton::clicked, &form_, [this] { CmdNext_Click(); });
    QObject::connect(r.CmdPrior, &QPushButton::clicked, &form_, [this] { CmdPrior_Click(); });
    QObject::connect(r.CmdReturn, &QPushButton::clicked, &form_, [this] { CmdReturn_Click(); });
    const view::ScaleShiftPanel& scale = *form_.Trace->ScaleShift;
    const view::EventGridsPanel& grids = *form_.Trace->Grids;
    QObject::connect(scale.CmdHin, &QPushButton::clicked, &form_, [this] { CmdHin_Click(); });
    QObject::connect(scale.CmdHout, &QPushButton::clicked, &form_, [this] { CmdHout_Click(); });
    QObject::connect(scale.CmdVin, &QPushButton::clicked, &form_, [this] { CmdVin_Click(); });
    QObject::connect(scale.CmdVout, &QPushButton::clicked, &form_, [this] { CmdVout_Click(); });
    QObject::connect(scale.CmdFullView, &QPushButton::clicked, &form_, [this] { CmdFullView_Click(); });
    QObject::connect(scale.Cmdrst, &QPushButton::clicked, &form_, [this] { Cmdrst_Click(); });
    QObject::connect(grids.EventTbl, &platform::FlexGrid::MouseUp, &form_,
                     [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { EventTbl_MouseUp(b); });
    QObject::connect(grids.EventZoom, &platform::FlexGrid::MouseUp, &form_,
                     [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { EventZoom_MouseUp(b); });
    grids.EventTbl->installEventFilter(new ControlEvents(form_, &form_));
}

void MeasurementController::CmdHin_Click() {
    if (form_.isEnabled()) view::HZoom(form_.Ws, form_.Trace->View, 1);
}

void MeasurementController::CmdHout_Click() {
    if (form_.isEnabled()) view::HZoom(form_.Ws, form_.Trace->View, -1);
}

void MeasurementController::CmdVin_Click() {
    if (form_.isEnabled()) view::VZoom(form_.Ws, form_.Trace->View, 1);
}

void MeasurementController::CmdVout_Click() {
    if (form_.isEnabled()) view::VZoom(form_.Ws, form_.Trace->View, -1);
}

void MeasurementController::CmdFullView_Click() {
    if (form_.isEnabled()) FullViewCommand();
}

void MeasurementController::FullViewCommand() {
    view::FullView(form_.Ws, form_.Trace->View.Scales);
    view::DrawWave(form_.Ws, form_.Trace->View);
    form_.RefreshWave(0);
}

void MeasurementController::Cmdrst_Click() {
    if (form_.Ws.SelState.WaveCount == 0) return;
    for (int i = 0; i < model::kDisplaySlots; ++i) form_.Ws.MeasState[static_cast<std::size_t>(i)].VOffset = 0;
    view::DrawWave(form_.Ws, form_.Trace->View);
    form_.RefreshWave(0);
    form_.setFocus();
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

void MeasurementController::CmdNext_Click() {
    model::TraceRecord& cur = form_.Ws.CurWaveRec();
    const int e = EventOfRow(form_.Trace->View.Events, ShownNoOfCurrent(cur, form_.Trace->View.Events));
    if (e < 0) return;  // the button is disabled at the last row
    cur.CurEvent = static_cast<std::int16_t>(e + 1);
    Exec_Measurement();
    form_.SetScreenLayout();
}

void MeasurementController::CmdPrior_Click() {
    model::TraceRecord& cur = form_.Ws.CurWaveRec();
    const int e = EventOfRow(form_.Trace->View.Events, ShownNoOfCurrent(cur, form_.Trace->View.Events) - 2);
    if (e < 0) return;  // the button is disabled at the first row
    cur.CurEvent = static_cast<std::int16_t>(e + 1);
    Exec_Measurement();
    form_.SetScreenLayout();
}

void MeasurementController::CmdReturn_Click() {
    form_.SetHelpContextID(0);
    Menu_Return();
}

// A click selects the row, unless the right button pressed it.
void MeasurementController::EventTbl_Click() {
    if (form_.Tag != QLatin1String("2")) form_.SelectEventRow();
    form_.Tag.clear();
}

void MeasurementController::EventTbl_KeyPress(int key) {
    if (key == 13) EventTbl_Click();
}

void MeasurementController::EventTbl_MouseUp(Qt::MouseButton button) {
    if (button != Qt::LeftButton) ShowPopupMenu();
}

void MeasurementController::EventZoom_MouseUp(Qt::MouseButton button) {
    if (button == Qt::RightButton) ShowPopupMenu();
}

void MeasurementController::ShowPopupMenu() {
    if (form_.Links.AutomationMenus->MenusHeld()) return;
    platform::ExecPopupMenu(form_.MenuPopup);
}

void MeasurementController::ShowWavePopupMenu() {
    if (form_.Links.AutomationMenus->MenusHeld()) return;
    form_.Ws.SelState.DlgReturnVal = 1;
    platform::ExecPopupMenu(form_.MenuWavePopup);
    QCoreApplication::processEvents();
}

void MeasurementController::EndEventEdit(int action) {
    model::SelStateBlock& sel = form_.Ws.SelState;
    model::MeasStateEntry& S = form_.Ws.CurMeasState();
    model::TraceRecord& cur = form_.Ws.CurWaveRec();

    if (action != 1) {
        S.Mode = form_.Ws.PrevMeasMode;
        view::RestoreScale(form_.Ws, form_.Trace->View.Scales, form_.Ws.PrevMeasMode);
        form_.Trace->SetMarkerFromEvent();
        view::DrawWave(form_.Ws, form_.Trace->View);
        form_.DispScreen();
        form_.SetCaption();
        return;
    }

    Modal(form_, [this] {
        form_.Links.AnalysisDialogs->ShowSelectEventType(form_.Trace->View.Events.EventDispRange[1], SelEventType);
    });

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
    form_.Trace->MakeEventList();
    S.Mode = model::StepEventTable;
    view::FullView(form_.Ws, form_.Trace->View.Scales);
    if (sel.DispMode[0] == model::ModeMultiFiber) S.Update = model::UpdateMultiFiber;
    sel.BothExecRequest = 1;
    Exec_Measurement();
    form_.DispScreen();
    if (cur.EditOp != 0) form_.Menus.RefreshLandmarkWindow();
    form_.SetCaption();
}

}  // namespace mainwindow
