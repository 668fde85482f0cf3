// The event table's mouse and keys in the main window, and the menus' next
// and prior event or marker.
#include <QKeyEvent>
#include <QMainWindow>

#include "model/workspace.h"
#include "view/core/view_scale.h"
#include "mainwindow/core/meas_rules.h"
#include "mainwindow/event_table_controls.h"
#include "mainwindow/window_context.h"
#include "view/trace_view.h"
#include "platform/widgets/flex_grid.h"

namespace mainwindow {

namespace {

// Enter in the event table acts as a click.
class ControlEvents : public QObject {
public:
    // The parent owns the filter, while the table is only referenced and must outlive it.
    ControlEvents(EventTableControls& table, QObject* parent) : QObject(parent), table_(table) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                table_.EventTbl_KeyPress(13);
                // Returning true ends the key here, so the grid doesn't also handle Enter.
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    EventTableControls& table_;
};

}  // namespace

// A second call would connect the signals again, and one click would then run EventTbl_Click
// twice. The window is the context object, so the connections end with it.
void EventTableControls::ConnectControls() {
    ctx_.Trace->WatchEventTableKeys(new ControlEvents(*this, &ctx_.Window));
    QObject::connect(ctx_.Trace, &view::TraceView::EventTableClicked, &ctx_.Window, [this] { EventTbl_Click(); });
    QObject::connect(ctx_.Trace, &view::TraceView::EventTableMouseDown, &ctx_.Window, [this](Qt::MouseButton b) {
        // Left is stored as 1, right as 2 and any other button as 4; EventTbl_Click tests only for
        // 2.
        tag_ = QString::number(b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : 4);
    });
}

// A click selects the row, unless the right button pressed it.
void EventTableControls::EventTbl_Click() {
    if (tag_ != QLatin1String("2")) ctx_.Trace->SelectEventRow();
    // Cleared after each click, so a right press can't suppress a later Enter, which arrives
    // without a mouse press.
    tag_.clear();
}

void EventTableControls::EventTbl_KeyPress(int key) {
    if (key == 13) EventTbl_Click();
}

void EventTableControls::StepEventOrMarker(int d) {
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    const view::EventOrderState& ev = ctx_.Trace->Events();
    switch (ctx_.Ws.CurMeasState().Mode) {
    case model::StepEventTable: {
        // CurEvent counts from 1 and EventDispNo from 0, so an event outside the list leaves
        // before the lookup. With CurEvent 3, EventDispNo[2] equal to 5 and d = 1, row 6 is
        // clicked.
        if (cur.CurEvent < 1 || cur.CurEvent > static_cast<int>(ev.EventDispNo.size())) return;
        // A "2" left by an earlier right press would make the click handler skip the selection.
        tag_.clear();
        ctx_.Trace->ClickEventRow(ev.EventDispNo[static_cast<std::size_t>(cur.CurEvent - 1)] + d);
        break;
    }
    case model::StepMixTable:
        tag_.clear();
        // The step is taken on the event number, then turned into a row of the mixed table and
        // counted from the first displayed one: mix row 12 with MixDispStart 10 clicks row 2.
        ctx_.Trace->ClickEventRow(view::GetMixRow(ctx_.Ws, ev, cur.CurEvent + d) - ev.MixDispStart);
        break;
    case model::StepAutoZoom:
        if (d > 0)
            buttons_.CmdNext_Click();
        else
            buttons_.CmdPrior_Click();
        break;
    default:
        // In this mode the marker alternates between 0 and 1 in either direction. From 0, forward
        // gives (0 + 1) % 2 = 1 and back gives (0 + 5) % 2 = 1; adding 5 keeps the operand from
        // going negative.
        if (cur.MarkerMode == 2)
            cur.CurMarker = static_cast<std::int16_t>((cur.CurMarker + (d > 0 ? 1 : 5)) % 2);
        else
            cur.CurMarker = d > 0 ? NextMarker(cur.CurMarker) : PriorMarker(cur.CurMarker);
        // The branches above change only the stored marker number, so the readout has to be
        // brought up to date here.
        markers_.DispMarkerPosition();
        break;
    }
}

void EventTableControls::Menu_NextEventMarker() { StepEventOrMarker(1); }

void EventTableControls::Menu_PriorEventMarker() { StepEventOrMarker(-1); }

void EventTableControls::RegisterMenuRoutines(MenuRoutineTable& menus) {
    menus.RegisterMenuRoutine(QStringLiteral("Menu_NextEventMarker"), [this] { Menu_NextEventMarker(); });
    menus.RegisterMenuRoutine(QStringLiteral("Menu_PriorEventMarker"), [this] { Menu_PriorEventMarker(); });
}

}  // namespace mainwindow
