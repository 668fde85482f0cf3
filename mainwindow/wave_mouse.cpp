// The mouse on the waveform picture and on the marker-position labels.
#include "mainwindow/wave_mouse.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/rounding.h"
#include "model/units.h"
#include "model/workspace.h"
#include "view/core/view_mapping.h"
#include "view/trace_view.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

namespace {

bool AnyModifier(Qt::KeyboardModifiers m) {
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

// Snapped to a grid of step s: Int((p + s / 2) / s) * s, rounded.
std::int32_t Snap(double p, double s) {
    if (!(s > 0.0)) return model::RoundToInt32(p);
    return model::RoundToInt32(std::floor((p + s / 2.0) / s) * s);
}

std::int16_t Mode(const WindowContext& f) { return f.Ws.CurMeasState().Mode; }

// The position under the pointer.
double RawPosition(const WindowContext& f, int x) { return f.Trace->Mapping().ToPosition(x); }

bool FiberEndView(const model::Workspace& ws) {
    return ws.SelState.DispMode[0] == model::ModeNormal && ws.SelState.DispMode[1] == 1;
}

bool DispersionView(const model::Workspace& ws) {
    return ws.SelState.DispMode[0] == model::ModeNormal && ws.SelState.DispMode[1] != 0;
}

bool MarkerState(std::int16_t mode) { return mode == model::StepMarker || mode == model::StepEditEvents; }

// The picture's mouse actions are off while it shows the default pointer.
bool PointerOff(const WindowContext& f) { return f.Trace->Wave->cursor().shape() == Qt::ArrowCursor; }

QString Distance(const model::Workspace& ws, int mode, std::int32_t p) {
    return model::FormatValue(model::PosToDist(ws, mode, p), ws.Units.DistFormat) + ws.Units.UnitText;
}

void SetFiberEndMarker(WindowContext& f, std::int32_t p) {
    f.Ws.CurWaveRec().Markers[0] = p;
    const int slot = f.Ws.SelState.CurWave[0];
    if (model::IsDisplaySlot(slot)) f.Ws.WaveRec(slot).Markers[0] = p;
    f.Links.Dispersion->DispFiberEnd(0);
}

// The waveform picture losing the focus ends a drag.
class FocusWatch : public QObject {
public:
    FocusWatch(WaveMouse& mouse, QObject* parent) : QObject(parent), mouse_(mouse) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) mouse_.Wave_LostFocus();
        return QObject::eventFilter(watched, e);
    }

private:
    WaveMouse& mouse_;
};

// A click (left press and release) on a marker-position label selects its
// marker; the release that ends a double click is no click of its own.
class MarkerLabelClick : public QObject {
public:
    MarkerLabelClick(WaveMouse& mouse, int index, int count, QObject* parent)
        : QObject(parent), mouse_(mouse), index_(index), count_(count) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            if (afterDouble_)
                afterDouble_ = false;
            else
                mouse_.SelectMarker(index_, count_);
        } else if (e->type() == QEvent::MouseButtonDblClick &&
                   static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            afterDouble_ = true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    WaveMouse& mouse_;
    int index_;
    int count_;
    bool afterDouble_ = false;
};

}  // namespace

WaveMouse::WaveMouse(WindowContext& ctx, MeasurementRun& run, MarkerReadouts& readouts, WaveMouseRequests& requests)
    : ctx_(ctx), run_(run), readouts_(readouts), requests_(requests) {}

void WaveMouse::RunDragMeasurement() {
    run_.ExecMeasurementKeepingWave();
    mustMeas_ = 0;
}

void WaveMouse::SetZeroOffset(std::int32_t p) {
    ctx_.Ws.CurWaveRec().ZeroOffset = p;
    requests_.DispZeroPosition();
    ctx_.Trace->RefreshWave(0);
}

bool WaveMouse::AskPositionAt(const QString& head, const QString& tail, int mode, std::int32_t p) {
    return AskPosition(head + Distance(ctx_.Ws, mode, p) + tail);
}

bool WaveMouse::AskPosition(const QString& text) {
    const int answer = Modal(ctx_, [&] {
        return platform::MsgBox(text, platform::MsgButtons::OKCancel, platform::MsgIcon::Information, QString(),
                                &ctx_.Window);
    });
    return answer == platform::MsgOK;
}

void WaveMouse::SelectMarker(int index, int count) {
    const std::int16_t mode = Mode(ctx_);
    if (!MarkerState(mode) || count <= 0) return;
    const int m = index % count;
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    if (m == cur.CurMarker) return;
    cur.CurMarker = static_cast<std::int16_t>(m);
    readouts_.DispMarkerPosition();
}

void WaveMouse::Wave_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    if (AnyModifier(shift) || ctx_.Ws.SelState.WaveCount == 0 || PointerOff(ctx_)) return;
    const std::int16_t mode = Mode(ctx_);
    if (!DispersionView(ctx_.Ws)) {
        const int n = ctx_.Ws.CurWaveRec().MarkerMode == 1 || mode == model::StepEditEvents ? 6 : 2;
        // Every line within reach is picked in turn: the highest index wins.
        for (int i = 0; i < 6; ++i) {
            const QFrame* line = ctx_.Trace->MarkerLine[i];
            if (!line || line->isHidden()) continue;
            if (std::abs(x - line->x()) < 3 && line->y() <= y && y <= line->y() + line->height() - 1)
                SelectMarker(i, n);
        }
    }
    if (button != Qt::LeftButton) return;
    if (FiberEndView(ctx_.Ws) || mode == model::StepMarker || mode == model::StepEditEvents ||
        mode == model::StepHorizontalOffset) {
        ctx_.State.SetBusyFlag(0, -1);
    } else if (mode == model::StepEventTable || mode == model::StepMixTable) {
        ctx_.Trace->SelectEventAtPos(Snap(RawPosition(ctx_, x), ctx_.Trace->View.Scales.ScaleState.SnapDist), 1);
    }
}

void WaveMouse::Wave_MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int /*y*/) {
    if (AnyModifier(shift) || ctx_.Ws.SelState.WaveCount == 0 || PointerOff(ctx_)) return;
    if (x >= ctx_.Trace->Wave->width())
        x = ctx_.Trace->Wave->width() - 1;
    else if (x < 0)
        x = 0;
    const view::ScaleStateBlock& s = ctx_.Trace->View.Scales.ScaleState;
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    const std::int16_t mode = Mode(ctx_);
    const double raw = RawPosition(ctx_, x);

    // The readout: snapped to the display points, then to the trace's points.
    double r = ctx_.Trace->Mapping().SnapToPoint(raw);
    if (cur.PointStep > 0) r = std::floor(r / cur.PointStep + 0.5) * cur.PointStep;
    ctx_.Trace->NowPos->setText(Distance(ctx_.Ws, mode == model::StepHorizontalOffset ? 0 : 2, model::RoundToInt32(r)));

    if (buttons == Qt::LeftButton && ctx_.State.BusyFlag(0) != 0) {
        if (MarkerState(mode)) {
            if (ctx_.Trace->MoveMarker(raw)) {
                mustMeas_ = -1;
                readouts_.DispMarkerPosition();
                readouts_.DispManualResultMask();
            } else if (mustMeas_ == -1) {
                // The pointer rests or the marker reached a limit.
                RunDragMeasurement();
            }
        } else if (mode == model::StepHorizontalOffset) {
            double p = Snap(raw, s.SnapDist);
            if (cur.PointStep > 0) {
                const std::int32_t q = model::RoundToInt32(p + cur.PointStep / 2.0);
                p = std::floor(static_cast<double>(q) / cur.PointStep) * cur.PointStep;
            }
            p = std::clamp(p, 0.0, static_cast<double>(std::max(cur.AcqRange, 0)));
            SetZeroOffset(model::RoundToInt32(p));
        }
        ctx_.Trace->Wave->update();
        ctx_.Trace->PosMarker->update();
    }
    if (buttons != Qt::LeftButton && ctx_.State.BusyFlag(0) == -1) ctx_.State.SetBusyFlag(0, 0);
}

void WaveMouse::Wave_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    const bool outside = x >= ctx_.Trace->Wave->width() || x < 0 || y > ctx_.Trace->Wave->height() || y < 0;
    if (outside) {
        // A drag measurement still pending is completed; the marker stays
        // where the last move put it.
        if (button == Qt::LeftButton && mustMeas_ != 0 && !AnyModifier(shift) && ctx_.Ws.SelState.WaveCount != 0) {
            ctx_.State.SetBusyFlag(0, 0);
            RunDragMeasurement();
        }
        return;
    }
    const std::int16_t mode = Mode(ctx_);
    if (button == Qt::RightButton && mode == model::StepAutoZoom) {
        requests_.ShowWavePopupMenu();
        return;
    }
    if (AnyModifier(shift) || ctx_.Ws.SelState.WaveCount == 0) return;
    const view::ScaleStateBlock& s = ctx_.Trace->View.Scales.ScaleState;
    const double raw = RawPosition(ctx_, x);
    const double snapStep = model::RoundHalfEven(s.SnapDist);

    if (button == Qt::LeftButton) {
        if (ctx_.State.BusyFlag(0) == 0) return;
        if (FiberEndView(ctx_.Ws)) {
            ctx_.State.SetBusyFlag(0, 0);
            SetFiberEndMarker(ctx_, Snap(raw, snapStep));
        } else if (MarkerState(mode)) {
            ctx_.State.SetBusyFlag(0, 0);
            if (ctx_.Trace->MoveMarker(raw) || mustMeas_ == -1)
                RunDragMeasurement();
            else
                ctx_.Trace->RefreshWave(0);
        } else if (mode == model::StepHorizontalOffset) {
            ctx_.State.SetBusyFlag(0, 0);
            SetZeroOffset(Snap(raw, snapStep));
        }
        return;
    }
    if (button != Qt::RightButton || PointerOff(ctx_)) return;

    const model::SelStateBlock& sel = ctx_.Ws.SelState;
    const model::DlgResult chosen = requests_.ShowWavePopupMenu();
    if (chosen == model::DlgChanged || chosen == model::DlgCancelled) return;
    if (chosen == model::DlgPopupFiberEnd) {
        if (sel.DispMode[0] == model::ModeBothEnds) {
            const std::int32_t p = model::RoundToInt32(raw);
            if (sel.CurWave[1] == 2 || sel.CurWave[1] == 3) {
                ctx_.Ws.BothWaveRec().EndPos = p;
            } else if (sel.CurWave[1] == 4) {
                ctx_.Ws.BothWaveRec().EndPos = p;
                ctx_.Ws.CurWaveRec().EndPos = p;
            }
        }
        requests_.ApplyFiberEnd();
        return;
    }
    const std::int32_t p = Snap(raw, s.SnapDist);
    const int LangOffset = ctx_.Ws.LangOffset;
    const QString markerHead = platform::LoadResString(LangOffset + 8010);
    const QString markerTail = platform::LoadResString(LangOffset + 8011);
    if (FiberEndView(ctx_.Ws)) {
        if (AskPositionAt(markerHead, markerTail, 2, p)) SetFiberEndMarker(ctx_, p);
    } else if (MarkerState(mode)) {
        if (AskPositionAt(markerHead, markerTail, 2, p)) {
            ctx_.Trace->MoveMarker(raw);
            run_.Exec_Measurement();
        }
    } else if (mode == model::StepHorizontalOffset) {
        if (AskPositionAt(platform::LoadResString(LangOffset + 8012), platform::LoadResString(LangOffset + 8013), 0, p))
            SetZeroOffset(p);
    } else if (mode == model::StepEventTable || mode == model::StepMixTable) {
        ctx_.Trace->SelectEventAtPos(p, 2);
    }
}

void WaveMouse::Wave_LostFocus() { ctx_.State.SetBusyFlag(0, 0); }

void WaveMouse::FrmGraph_MouseMove() {
    const int LangOffset = ctx_.Ws.LangOffset;
    ctx_.Trace->NowPos->setText(platform::LoadResString(LangOffset + 4326));
}

void WaveMouse::Connect(MarkerResultPanel& results) {
    // The lines on the waveform let the mouse through to the picture.
    const view::TraceView& tv = *ctx_.Trace;
    platform::PictureBox* const Wave = tv.Wave;
    Wave->setMouseTracking(true);
    Wave->setFocusPolicy(Qt::ClickFocus);
    for (QFrame* line : tv.MarkerLine) line->setAttribute(Qt::WA_TransparentForMouseEvents);
    tv.ZeroLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    tv.HoriOffLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QObject::connect(
        Wave, &platform::PictureBox::MouseDown, &ctx_.Window,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { Wave_MouseDown(b, m, p.x(), p.y()); });
    QObject::connect(
        Wave, &platform::PictureBox::MouseMove, &ctx_.Window,
        [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, QPoint p) { Wave_MouseMove(b, m, p.x(), p.y()); });
    QObject::connect(
        Wave, &platform::PictureBox::MouseUp, &ctx_.Window,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { Wave_MouseUp(b, m, p.x(), p.y()); });
    Wave->installEventFilter(new FocusWatch(*this, &ctx_.Window));

    for (int count : {6, 2}) {
        const MarkerResultPanel::PositionRows rows = results.Rows(count);
        for (std::size_t i = 0; i < rows.Titles.size(); ++i)
            rows.Titles[i]->installEventFilter(new MarkerLabelClick(*this, static_cast<int>(i), count, &ctx_.Window));
        for (std::size_t i = 0; i < rows.Values.size(); ++i) {
            rows.Units[i]->installEventFilter(new MarkerLabelClick(*this, static_cast<int>(i), count, &ctx_.Window));
            rows.Values[i]->installEventFilter(new MarkerLabelClick(*this, static_cast<int>(i), count, &ctx_.Window));
        }
    }
}

}  // namespace mainwindow
