// The main window's view and event-table controls: the zoom, full-view and
// "RST" buttons, Next, Prior and Return, the event table's mouse and keys,
// the two popup menus, and the end of the Editing Events state.
#include <QMainWindow>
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
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/measurement_controller.h"
#include "mainwindow/modal_steps.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/popup_menu.h"

namespace mainwindow {

namespace {

// Enter in the event table acts as a click.
class ControlEvents : public QObject {
public:
    // The filter stores a reference and a pointer and owns neither, so the controller and the
    // table must live as long as it does; `parent` deletes the filter.
    ControlEvents(MeasurementController& meas, const platform::FlexGrid* table, QObject* parent)
        : QObject(parent), meas_(meas), table_(table) {}
    // Returning true stops the key press here, so the grid gets no Enter of its own. Everything
    // else goes to the base class, which returns false and lets the watched object handle the
    // event as usual.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && watched == table_) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter,
            // so both are tested.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // 13 is the carriage return code that EventTbl_KeyPress compares with.
                meas_.EventTbl_KeyPress(13);
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    MeasurementController& meas_;
    const platform::FlexGrid* table_;
};

}  // namespace

// Wires each button and grid signal to its handler. The main window is the context object, so Qt
// drops the connections when it is destroyed. Call it once, after the panels exist: lambda
// connections are not checked for duplicates, and a second call would make one click zoom or step
// twice.
void MeasurementController::ConnectMeasurementControls() {
    const MarkerResultPanel& r = *parts_.MarkerResults;
    QObject::connect(r.CmdExecute, &QPushButton::clicked, &parts_.Window, [this] { CmdExecute_Click(); });
    QObject::connect(r.CmdNext, &QPushButton::clicked, &parts_.Window, [this] { CmdNext_Click(); });
    QObject::connect(r.CmdPrior, &QPushButton::clicked, &parts_.Window, [this] { CmdPrior_Click(); });
    QObject::connect(r.CmdReturn, &QPushButton::clicked, &parts_.Window, [this] { CmdReturn_Click(); });
    const view::ScaleShiftPanel& scale = *parts_.Trace->ScaleShift;
    const view::EventGridsPanel& grids = *parts_.Trace->Grids;
    QObject::connect(scale.CmdHin, &QPushButton::clicked, &parts_.Window, [this] { CmdHin_Click(); });
    QObject::connect(scale.CmdHout, &QPushButton::clicked, &parts_.Window, [this] { CmdHout_Click(); });
    QObject::connect(scale.CmdVin, &QPushButton::clicked, &parts_.Window, [this] { CmdVin_Click(); });
    QObject::connect(scale.CmdVout, &QPushButton::clicked, &parts_.Window, [this] { CmdVout_Click(); });
    QObject::connect(scale.CmdFullView, &QPushButton::clicked, &parts_.Window, [this] { CmdFullView_Click(); });
    QObject::connect(scale.Cmdrst, &QPushButton::clicked, &parts_.Window, [this] { Cmdrst_Click(); });
    QObject::connect(grids.EventTbl, &platform::FlexGrid::MouseUp, &parts_.Window,
                     [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { EventTbl_MouseUp(b); });
    QObject::connect(grids.EventZoom, &platform::FlexGrid::MouseUp, &parts_.Window,
                     [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { EventZoom_MouseUp(b); });
    // The window becomes the filter's parent and deletes it. The table is passed as well because
    // the filter compares it with the watched object.
    grids.EventTbl->installEventFilter(new ControlEvents(*this, grids.EventTbl, &parts_.Window));
    QObject::connect(grids.EventTbl, &platform::FlexGrid::Click, &parts_.Window, [this] { EventTbl_Click(); });
    QObject::connect(grids.EventTbl, &platform::FlexGrid::MouseDown, &parts_.Window,
                     [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
                         // Click carries no button, so the press leaves it in Tag for
                         // EventTbl_Click: "1" for left, "2" for right, "4" for another one. A
                         // right press followed by Click therefore finds "2" and selects no row.
                         Tag = QString::number(b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : 4);
                     });
}

// The four zoom handlers differ in axis and sign: 1 for the "in" buttons, -1 for the "out" ones. A
// click that arrives while the window is disabled is dropped.
void MeasurementController::CmdHin_Click() {
    if (parts_.Window.isEnabled()) view::HZoom(parts_.Ws, parts_.Trace->View, 1);
}

void MeasurementController::CmdHout_Click() {
    if (parts_.Window.isEnabled()) view::HZoom(parts_.Ws, parts_.Trace->View, -1);
}

void MeasurementController::CmdVin_Click() {
    if (parts_.Window.isEnabled()) view::VZoom(parts_.Ws, parts_.Trace->View, 1);
}

void MeasurementController::CmdVout_Click() {
    if (parts_.Window.isEnabled()) view::VZoom(parts_.Ws, parts_.Trace->View, -1);
}

void MeasurementController::CmdFullView_Click() {
    if (parts_.Window.isEnabled()) FullViewCommand();
}

// Has no test of the window's enabled state, unlike CmdFullView_Click, so a direct call also works
// while the window is disabled. The scales are reset first because DrawWave is given the view that
// holds them; the picture is refreshed last.
void MeasurementController::FullViewCommand() {
    view::FullView(parts_.Ws, parts_.Trace->View.Scales);
    view::DrawWave(parts_.Ws, parts_.Trace->View);
    window_.RefreshWave(0);
}

// Sets the vertical offset of every display slot to zero, not just that of the current trace, then
// draws and refreshes once for all of them. With no trace loaded it returns before touching the
// offsets or the focus.
void MeasurementController::Cmdrst_Click() {
    if (parts_.Ws.SelState.WaveCount == 0) return;
    for (int i = 0; i < model::kDisplaySlots; ++i) parts_.Ws.MeasState[static_cast<std::size_t>(i)].VOffset = 0;
    view::DrawWave(parts_.Ws, parts_.Trace->View);
    window_.RefreshWave(0);
    // Takes the keyboard focus off the clicked button and gives it to the window.
    parts_.Window.setFocus();
}

namespace {

// The event of the shown row `row` (0-based); -1 when there is none.
int EventOfRow(const view::EventOrderState& ev, int row) {
    // The row must lie within both the shown count and the list's real size, and the test for a
    // negative row keeps the cast below valid. With 5 rows shown, rows 0 to 4 can give an event
    // and row 5 gives -1.
    if (row < 0 || row >= ev.EventDispRange[1] || row >= static_cast<int>(ev.EventDispOrder.size())) return -1;
    return ev.EventDispOrder[static_cast<std::size_t>(row)];
}

// The shown number (1-based) of the current event; 0 when it has none.
int ShownNoOfCurrent(const model::TraceRecord& cur, const view::EventOrderState& ev) {
    // CurEvent counts from 1 while the list is indexed from 0, so event 1 reads element 0. A
    // CurEvent of 0 or one past the list returns 0 instead of reading outside it.
    if (cur.CurEvent < 1 || cur.CurEvent > static_cast<int>(ev.EventDispNo.size())) return 0;
    return ev.EventDispNo[static_cast<std::size_t>(cur.CurEvent - 1)];
}

}  // namespace

void MeasurementController::CmdNext_Click() {
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    // A shown number counts from 1 and a row from 0, so the current number is already the row
    // after it: shown number 3 stands in row 2, and row 3 is the next one. A current event without
    // a number gives 0, which leads to the first row.
    const int e = EventOfRow(parts_.Trace->View.Events, ShownNoOfCurrent(cur, parts_.Trace->View.Events));
    if (e < 0) return;  // the button is disabled at the last row
    // The order list holds events counted from 0, CurEvent counts from 1: entry 6 makes event 7
    // current.
    cur.CurEvent = static_cast<std::int16_t>(e + 1);
    Exec_Measurement();
    window_.SetScreenLayout();
}

void MeasurementController::CmdPrior_Click() {
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    // Taking off 2 turns the number into a 0-based row and steps one back: shown number 3 gives
    // row 1, the second row. Numbers 1 and 0 give -1 and -2, which EventOfRow answers with -1, so
    // nothing changes.
    const int e = EventOfRow(parts_.Trace->View.Events, ShownNoOfCurrent(cur, parts_.Trace->View.Events) - 2);
    if (e < 0) return;  // the button is disabled at the first row
    cur.CurEvent = static_cast<std::int16_t>(e + 1);
    Exec_Measurement();
    window_.SetScreenLayout();
}

void MeasurementController::CmdReturn_Click() {
    window_.SetHelpContextID(0);
    Menu_Return();
}

// A click selects the row, unless the right button pressed it.
void MeasurementController::EventTbl_Click() {
    // Tag is compared before it is cleared. Clearing it keeps a handled right press from blocking
    // a later Enter, which arrives here without setting a button.
    if (Tag != QLatin1String("2")) window_.SelectEventRow();
    Tag.clear();
}

void MeasurementController::EventTbl_KeyPress(int key) {
    if (key == 13) EventTbl_Click();
}

// Every button but the left one opens the menu here, the middle one included, while the zoom grid
// answers to the right button alone.
void MeasurementController::EventTbl_MouseUp(Qt::MouseButton button) {
    if (button != Qt::LeftButton) ShowPopupMenu();
}

void MeasurementController::EventZoom_MouseUp(Qt::MouseButton button) {
    if (button == Qt::RightButton) ShowPopupMenu();
}

void MeasurementController::ShowPopupMenu() {
    // No popup opens while the automation side reports the menus as held; ShowWavePopupMenu keeps
    // the same rule.
    if (parts_.Links.AutomationMenus->MenusHeld()) return;
    platform::ExecPopupMenu(parts_.MenuItems.MenuPopup);
}

void MeasurementController::ShowWavePopupMenu() {
    if (parts_.Links.AutomationMenus->MenusHeld()) return;
    // Set before the menu opens, so that a value written by a menu command is not overwritten
    // afterwards.
    parts_.Ws.SelState.DlgReturnVal = 1;
    platform::ExecPopupMenu(parts_.MenuItems.MenuWavePopup);
    // Delivers the events still queued after the menu before control goes back to the caller.
    QCoreApplication::processEvents();
}

// Action 1 carries the edit out; any other value gives it up. Both ways leave the editing state by
// writing S.Mode, then refresh the screen and end with the caption.
void MeasurementController::EndEventEdit(int action) {
    model::SelStateBlock& sel = parts_.Ws.SelState;
    model::MeasStateEntry& S = parts_.Ws.CurMeasState();
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();

    if (action != 1) {
        // The earlier mode and its scale come back first, then the markers are set from the event,
        // and the waveform is drawn after both so that it shows the restored state.
        S.Mode = parts_.Ws.PrevMeasMode;
        view::RestoreScale(parts_.Ws, parts_.Trace->View.Scales, parts_.Ws.PrevMeasMode);
        parts_.Trace->SetMarkerFromEvent();
        view::DrawWave(parts_.Ws, parts_.Trace->View);
        window_.DispScreen();
        window_.SetCaption();
        return;
    }

    Modal(parts_, [this] {
        parts_.Links.AnalysisDialogs->ShowSelectEventType(parts_.Trace->View.Events.EventDispRange[1], SelEventType);
    });

    // Target and event both name the working copy, so the edit does not go straight to the trace's
    // display slot.
    const analysis::EditTargetRec target{1, model::kSlotCur, {}};
    analysis::EditEventRec event{};
    event.Slot = model::kSlotCur;
    event.EventNo = cur.CurEvent;
    event.EventCode = EventCodeOfType(SelEventType);
    // All six markers go with the request, as they were placed during editing.
    for (int i = 0; i < 6; ++i) event.Markers[i] = cur.Markers[i];
    analysis::a_Edit(target, event, cur.EditOp);

    // CurEvent is tested after the edit because it indexes a fixed array: event 1 is Events[0],
    // and 0 or a number above kMaxEvents skips the changes to the flags and values.
    if (cur.CurEvent >= 1 && cur.CurEvent <= model::kMaxEvents) {
        model::EventEntry& e = cur.Events[cur.CurEvent - 1];
        // Type 4 marks the event as a ghost and takes it out of its group. Other types clear the
        // ghost mark and leave the group flag alone.
        if (SelEventType == 4) {
            e.GroupFlag = 0;
            e.GhostFlag = 1;
        } else {
            e.GhostFlag = 0;
        }
        // With value 4 shown in both-ends mode, the edited event loses its return loss and both
        // auxiliary values; they are set to the "no value" mark, not to zero.
        if (sel.DispMode[0] == model::ModeBothEnds && sel.CurWave[1] == 4) {
            e.ReturnLoss = model::kNoValue;
            e.AuxValue1 = model::kNoValue;
            e.AuxValue2 = model::kNoValue;
        }
    }
    // The list is rebuilt after the flags above are written, so that it is made from the changed
    // event.
    parts_.Trace->MakeEventList();
    S.Mode = model::StepEventTable;
    view::FullView(parts_.Ws, parts_.Trace->View.Scales);
    if (sel.DispMode[0] == model::ModeMultiFiber) S.Update = model::UpdateMultiFiber;
    // MeasurementEngine::Exec_Measurement takes 1 as the weaker request: it recombines both ends
    // unless CurWave[1] is 4, where the edit was made in the combined trace itself.
    sel.BothExecRequest = 1;
    Exec_Measurement();
    window_.DispScreen();
    if (cur.EditOp != 0) menus_.RefreshLandmarkWindow();
    window_.SetCaption();
}

}  // namespace mainwindow
