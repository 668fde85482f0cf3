// The markers under the waveform's pointer and on the marker-position labels.
#include "mainwindow/marker_drag.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <cstdlib>

#include "model/workspace.h"
#include "view/trace_view.h"
#include "mainwindow/topic_roles.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/window_context.h"

namespace mainwindow {

namespace {

// Selecting a marker is allowed in these two modes only.
bool MarkerState(std::int16_t mode) { return mode == model::StepMarker || mode == model::StepEditEvents; }

// A click (left press and release) on a marker-position label selects its
// marker; the release that ends a double click is no click of its own.
class MarkerLabelClick : public QObject {
public:
    MarkerLabelClick(MarkerDrag& markers, int index, int count, QObject* parent)
        : QObject(parent), markers_(markers), index_(index), count_(count) {}
    // Qt sends a double click as press, release, double click, release: the first release selects,
    // the double click sets the flag, and the last release only clears it.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            if (afterDouble_)
                afterDouble_ = false;
            else
                markers_.SelectMarker(index_, count_);
        } else if (e->type() == QEvent::MouseButtonDblClick &&
                   static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            afterDouble_ = true;
        }
        // The base filter returns false, so the label still receives the event.
        return QObject::eventFilter(watched, e);
    }

private:
    MarkerDrag& markers_;
    int index_;
    int count_;
    bool afterDouble_ = false;
};

}  // namespace

// The flag is cleared after the run, so MeasurementPending() stays true while the measurement
// executes.
void MarkerDrag::RunDragMeasurement() {
    run_.ExecMeasurementKeepingWave();
    mustMeas_ = 0;
}

// The index wraps by count, so index 3 of 2 selects marker 1; testing count first also prevents a
// division by zero. Reselecting the current marker refreshes nothing.
void MarkerDrag::SelectMarker(int index, int count) {
    const std::int16_t mode = ctx_.Ws.CurMeasState().Mode;
    if (!MarkerState(mode) || count <= 0) return;
    const int m = index % count;
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    if (m == cur.CurMarker) return;
    cur.CurMarker = static_cast<std::int16_t>(m);
    readouts_.DispMarkerPosition();
}

void MarkerDrag::PickAt(int x, int y) {
    const int n = ctx_.Ws.CurWaveRec().MarkerMode == 1 || ctx_.Ws.CurMeasState().Mode == model::StepEditEvents ? 6 : 2;
    // Every line within reach is picked in turn: the highest index wins.
    for (int i = 0; i < 6; ++i) {
        const view::WaveLineState shown = ctx_.Trace->Shown().MarkerLine(i);
        if (!shown.Visible) continue;
        const QRect& line = shown.Geometry;
        // A line at x 100, top 10 and height 50 is hit from x 98 to 102 and y 10 to 59.
        if (std::abs(x - line.x()) < 3 && line.y() <= y && y <= line.y() + line.height() - 1) SelectMarker(i, n);
    }
}

// Each move sets the flag again and masks the results; the first call without a move measures
// once, and further such calls do nothing.
void MarkerDrag::DragTo(double raw) {
    if (ctx_.Trace->MoveMarker(raw)) {
        mustMeas_ = -1;
        readouts_.DispMarkerPosition();
        readouts_.DispManualResultMask();
    } else if (mustMeas_ == -1) {
        // The pointer rests or the marker reached a limit.
        RunDragMeasurement();
    }
}

void MarkerDrag::DropAt(double raw) {
    // MoveMarker stands first so that it runs even when a measurement is already pending.
    if (ctx_.Trace->MoveMarker(raw) || mustMeas_ == -1)
        RunDragMeasurement();
    else
        ctx_.Trace->MarkStale(view::Stale::Overlay);
}

void MarkerDrag::FinishOutside() {
    // With nothing pending, the mouse-busy state is left as it is.
    if (mustMeas_ == 0) return;
    ctx_.State.SetMouseBusy(0);
    RunDragMeasurement();
}

// Measures even when MoveMarker reports no move.
void MarkerDrag::PlaceAt(double raw) {
    ctx_.Trace->MoveMarker(raw);
    run_.Exec_Measurement();
}

void MarkerDrag::SetFiberEndMarker(std::int32_t p) {
    ctx_.Ws.CurWaveRec().Markers[0] = p;
    const int slot = ctx_.Ws.SelState.CurWave[0];
    // The slot number is checked before it indexes a record; the display slot's record then holds
    // the same position as the current one.
    if (model::IsDisplaySlot(slot)) ctx_.Ws.WaveRec(slot).Markers[0] = p;
    ctx_.Links.Dispersion->DispFiberEnd(0);
}

void MarkerDrag::ConnectLabels(MarkerResultPanel& results) {
    for (int count : {6, 2}) {
        const MarkerResultPanel::PositionRows rows = results.Rows(count);
        // The filters belong to the window and hold a reference to this object, which must outlive
        // their use.
        for (std::size_t i = 0; i < rows.Titles.size(); ++i)
            rows.Titles[i]->installEventFilter(new MarkerLabelClick(*this, static_cast<int>(i), count, &ctx_.Window));
        // Units is indexed by the size of Values, so it needs at least as many entries.
        for (std::size_t i = 0; i < rows.Values.size(); ++i) {
            rows.Units[i]->installEventFilter(new MarkerLabelClick(*this, static_cast<int>(i), count, &ctx_.Window));
            rows.Values[i]->installEventFilter(new MarkerLabelClick(*this, static_cast<int>(i), count, &ctx_.Window));
        }
    }
}

}  // namespace mainwindow
