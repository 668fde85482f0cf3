// The mouse on the waveform picture.
#include "mainwindow/wave_mouse.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <cmath>

#include "model/rounding.h"
#include "model/units.h"
#include "model/workspace.h"
#include "view/core/view_mapping.h"
#include "view/trace_view.h"
#include "mainwindow/core/meas_rules.h"
#include "mainwindow/marker_drag.h"
#include "mainwindow/wave_popup.h"
#include "mainwindow/window_context.h"
#include "mainwindow/zero_cursor.h"
#include "platform/widgets/picture_box.h"
#include "platform/strings.h"

namespace mainwindow {

namespace {

// Only Shift, Ctrl and Alt count; Qt's other modifier flags, such as the keypad's, do not block
// the mouse.
bool AnyModifier(Qt::KeyboardModifiers m) {
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

std::int16_t Mode(const WindowContext& f) { return f.Ws.CurMeasState().Mode; }

// The position under the pointer.
double RawPosition(const WindowContext& f, int x) { return f.Trace->Mapping().ToPosition(x); }

// A narrower test than DispersionView: a second mode of 1 satisfies both, so code that must tell
// them apart has to ask for this one.
bool FiberEndView(const model::Workspace& ws) {
    return ws.SelState.DispMode[0] == model::ModeNormal && ws.SelState.DispMode[1] == 1;
}

bool DispersionView(const model::Workspace& ws) {
    return ws.SelState.DispMode[0] == model::ModeNormal && ws.SelState.DispMode[1] != 0;
}

bool MarkerState(std::int16_t mode) { return mode == model::StepMarker || mode == model::StepEditEvents; }

// The picture's mouse actions are off while it shows the default pointer.
bool PointerOff(const WindowContext& f) { return f.Trace->WavePointerIsArrow(); }

// The waveform picture losing the focus ends a drag.
class FocusWatch : public QObject {
public:
    // The parent owns the filter and deletes it. The state is held by reference and must outlive
    // it.
    FocusWatch(WindowState& state, QObject* parent) : QObject(parent), state_(state) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Once the state is 0, a later left release finds no drag and places nothing.
        if (e->type() == QEvent::FocusOut) state_.SetMouseBusy(0);
        // The event is passed on to the base filter, which does not consume it, so the picture
        // still handles its own focus loss.
        return QObject::eventFilter(watched, e);
    }

private:
    WindowState& state_;
};

}  // namespace

void WaveMouse::Wave_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    if (AnyModifier(shift) || ctx_.Ws.SelState.WaveCount == 0 || PointerOff(ctx_)) return;
    const std::int16_t mode = Mode(ctx_);
    // Picking comes before the button test, so a right press also picks, ahead of the release that
    // may place the marker. The fibre-end view counts as a dispersion view here and picks nothing.
    if (!DispersionView(ctx_.Ws)) markers_.PickAt(x, y);
    if (button != Qt::LeftButton) return;
    if (FiberEndView(ctx_.Ws) || mode == model::StepMarker || mode == model::StepEditEvents ||
        mode == model::StepHorizontalOffset) {
        // -1 marks a drag under way: moves drag only while the state is not 0, and a left release
        // acts only then.
        ctx_.State.SetMouseBusy(-1);
    } else if (mode == model::StepEventTable || mode == model::StepMixTable) {
        // Choosing an event leaves the busy state alone, so moving on with the button down drags
        // nothing.
        ctx_.Trace->SelectEventAtPos(SnapPosition(RawPosition(ctx_, x), ctx_.Trace->SnapDistance()), 1);
    }
}

void WaveMouse::Wave_MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int /*y*/) {
    if (AnyModifier(shift) || ctx_.Ws.SelState.WaveCount == 0 || PointerOff(ctx_)) return;
    // Keeps a drag that leaves the picture at its edge: with a width of 800, x = 805 becomes 799
    // and x = -3 becomes 0.
    if (x >= ctx_.Trace->WaveSize().width())
        x = ctx_.Trace->WaveSize().width() - 1;
    else if (x < 0)
        x = 0;
    const model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    const std::int16_t mode = Mode(ctx_);
    const double raw = RawPosition(ctx_, x);

    // The readout: snapped to the display points, then to the trace's points.
    double r = ctx_.Trace->Mapping().SnapToPoint(raw);
    // Rounds to the nearest multiple of the point step: with a step of 4, 9 gives 8 and 10 gives
    // 12. The test also keeps a step of 0 out of the division.
    if (cur.PointStep > 0) r = std::floor(r / cur.PointStep + 0.5) * cur.PointStep;
    // The zero cursor's distance is counted from 0, the others from the zero offset, the same
    // modes WavePopup::Confirm uses, so readout and question agree.
    const int distMode = mode == model::StepHorizontalOffset ? 0 : 2;
    const model::Workspace& ws = ctx_.Ws;
    ctx_.Trace->ShowReadout(
        model::FormatValue(model::PosToDist(ws, distMode, model::RoundToInt32(r)), ws.Units.DistFormat) +
        ws.Units.UnitText);

    // The left button must be down alone. The drag gets the raw position, not the value rounded
    // for the readout.
    if (buttons == Qt::LeftButton && ctx_.State.MouseBusy() != 0) {
        if (MarkerState(mode))
            markers_.DragTo(raw);
        else if (mode == model::StepHorizontalOffset)
            zero_.DragTo(raw);
        ctx_.Trace->MarkStale(view::Stale::Repaint);
    }
    // Ends a drag whose release never arrived, and also one during which a second button went
    // down, because the button set is then no longer just the left.
    if (buttons != Qt::LeftButton && ctx_.State.MouseBusy() == -1) ctx_.State.SetMouseBusy(0);
}

void WaveMouse::Wave_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    const bool outside = x >= ctx_.Trace->WaveSize().width() || x < 0 || y > ctx_.Trace->WaveSize().height() || y < 0;
    if (outside) {
        // A left release outside never places anything at the pointer; the marker drag is told to
        // finish instead. A right release outside is ignored.
        if (button == Qt::LeftButton && !AnyModifier(shift) && ctx_.Ws.SelState.WaveCount != 0)
            markers_.FinishOutside();
        return;
    }
    const std::int16_t mode = Mode(ctx_);
    // Handled before the modifier and trace tests, so neither holds the popup back in Auto Zoom.
    // What is chosen moves nothing on the waveform here.
    if (button == Qt::RightButton && mode == model::StepAutoZoom) {
        popup_.Show();
        return;
    }
    if (AnyModifier(shift) || ctx_.Ws.SelState.WaveCount == 0) return;
    const double snap = ctx_.Trace->SnapDistance();
    const double raw = RawPosition(ctx_, x);

    if (button == Qt::LeftButton) {
        // Nothing was being dragged: the press chose an event, or the drag was already ended by a
        // focus loss or a move without the left button.
        if (ctx_.State.MouseBusy() == 0) return;
        const double snapStep = model::RoundHalfEven(snap);
        if (FiberEndView(ctx_.Ws)) {
            // In each branch the drag is ended before the position is handed on, so code called
            // from there no longer sees a drag.
            ctx_.State.SetMouseBusy(0);
            markers_.SetFiberEndMarker(SnapPosition(raw, snapStep));
        } else if (MarkerState(mode)) {
            ctx_.State.SetMouseBusy(0);
            // The marker drag gets the raw position, while the fibre-end marker and the zero
            // cursor get one already snapped with the rounded step.
            markers_.DropAt(raw);
        } else if (mode == model::StepHorizontalOffset) {
            ctx_.State.SetMouseBusy(0);
            zero_.PlaceAt(SnapPosition(raw, snapStep));
        }
        return;
    }
    if (button != Qt::RightButton || PointerOff(ctx_)) return;

    // A false answer means that the popup was closed, or that Fiber End was chosen and already
    // dealt with, so no question may follow.
    if (!popup_.ChoosePosition(raw)) return;
    // Snapped once, so the question shows the same position that the fibre-end marker, the zero
    // cursor or the event choice then uses. The snap distance is not rounded here, unlike for the
    // left button.
    const std::int32_t p = SnapPosition(raw, snap);
    if (FiberEndView(ctx_.Ws)) {
        if (popup_.Confirm(PositionAsked::Marker, p)) markers_.SetFiberEndMarker(p);
    } else if (MarkerState(mode)) {
        if (popup_.Confirm(PositionAsked::Marker, p)) markers_.PlaceAt(raw);
    } else if (mode == model::StepHorizontalOffset) {
        if (popup_.Confirm(PositionAsked::Zero, p)) zero_.PlaceAt(p);
    } else if (mode == model::StepEventTable || mode == model::StepMixTable) {
        // Choosing an event needs no confirmation. The last argument is 2 here and 1 for the left
        // button's press.
        ctx_.Trace->SelectEventAtPos(p, 2);
    }
}

void WaveMouse::FrmGraph_MouseMove() {
    const int LangOffset = ctx_.Ws.LangOffset;
    ctx_.Trace->ShowReadout(platform::LoadResString(LangOffset + 4326));
}

void WaveMouse::Connect() {
    view::TraceView* tv = ctx_.Trace;
    QObject::connect(
        tv, &view::TraceView::WaveMousePressed, &ctx_.Window,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { Wave_MouseDown(b, m, p.x(), p.y()); });
    QObject::connect(
        tv, &view::TraceView::WaveMouseMoved, &ctx_.Window,
        [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, QPoint p) { Wave_MouseMove(b, m, p.x(), p.y()); });
    QObject::connect(
        tv, &view::TraceView::WaveMouseReleased, &ctx_.Window,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { Wave_MouseUp(b, m, p.x(), p.y()); });
    // Without this watch, a drag interrupted by another window taking the focus would stay armed.
    tv->WatchWaveFocus(new FocusWatch(ctx_.State, &ctx_.Window));
}

}  // namespace mainwindow
