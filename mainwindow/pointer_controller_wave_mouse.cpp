// The mouse on the waveform picture: the cursor readout, picking a marker by
// its line, dragging a marker, the zero cursor or the fibre-end marker,
// choosing an event in the event-table states, and the right-button popup
// with its position questions.
#include <QFrame>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/rounding.h"
#include "model/units.h"
#include "model/workspace.h"
#include "view/core/view_mapping.h"
#include "mainwindow/main_form.h"
#include "mainwindow/pointer_controller.h"
#include "mainwindow/modal_steps.h"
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

std::int16_t Mode(const MainForm& f) { return f.Ws.CurMeasState().Mode; }

// The position under the pointer.
double RawPosition(const MainForm& f, int x) { return f.Trace->Mapping().ToPosition(x); }

bool FiberEndView(const model::Workspace& ws) {
    return ws.SelState.DispMode[0] == model::ModeNormal && ws.SelState.DispMode[1] == 1;
}

bool DispersionView(const model::Workspace& ws) {
    return ws.SelState.DispMode[0] == model::ModeNormal && ws.SelState.DispMode[1] != 0;
}

bool MarkerState(std::int16_t mode) { return mode == model::StepMarker || mode == model::StepEditEvents; }

// The picture's mouse actions are off while it shows the default pointer.
bool PointerOff(const MainForm& f) { return f.Trace->Wave->cursor().shape() == Qt::ArrowCursor; }

QString Distance(const model::Workspace& ws, int mode, std::int32_t p) {
    return model::FormatValue(model::PosToDist(ws, mode, p), ws.Units.DistFormat) + ws.Units.UnitText;
}

bool AskPositionAt(PointerController& c, const model::Workspace& ws, const QString& head, const QString& tail, int mode,
                   std::int32_t p) {
    return c.AskPosition(head + Distance(ws, mode, p) + tail);
}

void SetFiberEndMarker(MainForm& f, std::int32_t p) {
    f.Ws.CurWaveRec().Markers[0] = p;
    const int slot = f.Ws.SelState.CurWave[0];
    if (model::IsDisplaySlot(slot)) f.Ws.WaveRec(slot).Markers[0] = p;
    f.Links.Dispersion->DispFiberEnd(0);
}

void RunDragMeasurement(MainForm& f, std::int16_t& mustMeas) {
    f.MustDraw = 0;
    f.Exec_Measurement();
    mustMeas = 0;
    f.MustDraw = -1;
}

void SetZeroOffset(MainForm& f, std::int32_t p) {
    f.Ws.CurWaveRec().ZeroOffset = p;
    f.DispZeroPosition();
    f.RefreshWave(0);
}

}  // namespace

bool PointerController::AskPosition(const QString& text) {
    const int answer = Modal(form_, [&] {
        return platform::MsgBox(text, platform::MsgButtons::OKCancel, platform::MsgIcon::Information, QString(),
                                &form_);
    });
    return answer == platform::MsgOK;
}

void PointerController::SelectMarker(int index, int count) {
    const std::int16_t mode = Mode(form_);
    if (!MarkerState(mode) || count <= 0) return;
    const int m = index % count;
    model::TraceRecord& cur = form_.Ws.CurWaveRec();
    if (m == cur.CurMarker) return;
    cur.CurMarker = static_cast<std::int16_t>(m);
    form_.Meas.DispMarkerPosition();
}

void PointerController::Wave_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    if (AnyModifier(shift) || form_.Ws.SelState.WaveCount == 0 || PointerOff(form_)) return;
    const std::int16_t mode = Mode(form_);
    if (!DispersionView(form_.Ws)) {
        const int n = form_.Ws.CurWaveRec().MarkerMode == 1 || mode == model::StepEditEvents ? 6 : 2;
        // Every line within reach is picked in turn: the highest index wins.
        for (int i = 0; i < 6; ++i) {
            const QFrame* line = form_.Trace->MarkerLine[i];
            if (!line || line->isHidden()) continue;
            if (std::abs(x - line->x()) < 3 && line->y() <= y && y <= line->y() + line->height() - 1)
                SelectMarker(i, n);
        }
    }
    if (button != Qt::LeftButton) return;
    if (FiberEndView(form_.Ws) || mode == model::StepMarker || mode == model::StepEditEvents ||
        mode == model::StepHorizontalOffset) {
        form_.BusyFlag[0] = -1;
    } else if (mode == model::StepEventTable || mode == model::StepMixTable) {
        form_.Trace->SelectEventAtPos(Snap(RawPosition(form_, x), form_.Trace->View.Scales.ScaleState.SnapDist), 1);
    }
}

void PointerController::Wave_MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int /*y*/) {
    if (AnyModifier(shift) || form_.Ws.SelState.WaveCount == 0 || PointerOff(form_)) return;
    if (x >= form_.Trace->Wave->width())
        x = form_.Trace->Wave->width() - 1;
    else if (x < 0)
        x = 0;
    const view::ScaleStateBlock& s = form_.Trace->View.Scales.ScaleState;
    model::TraceRecord& cur = form_.Ws.CurWaveRec();
    const std::int16_t mode = Mode(form_);
    const double raw = RawPosition(form_, x);

    // The readout: snapped to the display points, then to the trace's points.
    double r = form_.Trace->Mapping().SnapToPoint(raw);
    if (cur.PointStep > 0) r = std::floor(r / cur.PointStep + 0.5) * cur.PointStep;
    form_.Trace->NowPos->setText(
        Distance(form_.Ws, mode == model::StepHorizontalOffset ? 0 : 2, model::RoundToInt32(r)));

    if (buttons == Qt::LeftButton && form_.BusyFlag[0] != 0) {
        if (MarkerState(mode)) {
            if (form_.Trace->MoveMarker(raw)) {
                MustMeas = -1;
                form_.Meas.DispMarkerPosition();
                form_.Meas.DispManualResultMask();
            } else if (MustMeas == -1) {
                // The pointer rests or the marker reached a limit.
                RunDragMeasurement(form_, MustMeas);
            }
        } else if (mode == model::StepHorizontalOffset) {
            double p = Snap(raw, s.SnapDist);
            if (cur.PointStep > 0) {
                const std::int32_t q = model::RoundToInt32(p + cur.PointStep / 2.0);
                p = std::floor(static_cast<double>(q) / cur.PointStep) * cur.PointStep;
            }
            p = std::clamp(p, 0.0, static_cast<double>(std::max(cur.AcqRange, 0)));
            SetZeroOffset(form_, model::RoundToInt32(p));
        }
        form_.Trace->Wave->update();
        form_.Trace->PosMarker->update();
    }
    if (buttons != Qt::LeftButton && form_.BusyFlag[0] == -1) form_.BusyFlag[0] = 0;
}

void PointerController::Wave_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    const bool outside = x >= form_.Trace->Wave->width() || x < 0 || y > form_.Trace->Wave->height() || y < 0;
    if (outside) {
        // A drag measurement still pending is completed; the marker stays
        // where the last move put it.
        if (button == Qt::LeftButton && MustMeas != 0 && !AnyModifier(shift) && form_.Ws.SelState.WaveCount != 0) {
            form_.BusyFlag[0] = 0;
            RunDragMeasurement(form_, MustMeas);
        }
        return;
    }
    const std::int16_t mode = Mode(form_);
    if (button == Qt::RightButton && mode == model::StepAutoZoom) {
        form_.ShowWavePopupMenu();
        return;
    }
    if (AnyModifier(shift) || form_.Ws.SelState.WaveCount == 0) return;
    const view::ScaleStateBlock& s = form_.Trace->View.Scales.ScaleState;
    const double raw = RawPosition(form_, x);
    const double snapStep = model::RoundHalfEven(s.SnapDist);

    if (button == Qt::LeftButton) {
        if (form_.BusyFlag[0] == 0) return;
        if (FiberEndView(form_.Ws)) {
            form_.BusyFlag[0] = 0;
            SetFiberEndMarker(form_, Snap(raw, snapStep));
        } else if (MarkerState(mode)) {
            form_.BusyFlag[0] = 0;
            if (form_.Trace->MoveMarker(raw) || MustMeas == -1)
                RunDragMeasurement(form_, MustMeas);
            else
                form_.RefreshWave(0);
        } else if (mode == model::StepHorizontalOffset) {
            form_.BusyFlag[0] = 0;
            SetZeroOffset(form_, Snap(raw, snapStep));
        }
        return;
    }
    if (button != Qt::RightButton || PointerOff(form_)) return;

    model::SelStateBlock& sel = form_.Ws.SelState;
    sel.DlgReturnVal = model::DlgPopupNone;
    form_.ShowWavePopupMenu();
    if (sel.DlgReturnVal == model::DlgChanged || sel.DlgReturnVal == model::DlgCancelled) return;
    if (sel.DlgReturnVal == 7) {
        if (sel.DispMode[0] == model::ModeBothEnds) {
            const std::int32_t p = model::RoundToInt32(raw);
            if (sel.CurWave[1] == 2 || sel.CurWave[1] == 3) {
                form_.Ws.BothWaveRec().EndPos = p;
            } else if (sel.CurWave[1] == 4) {
                form_.Ws.BothWaveRec().EndPos = p;
                form_.Ws.CurWaveRec().EndPos = p;
            }
        }
        form_.AutoFlag = 1;
        form_.Menus.Menu_FiberEnd();
        form_.AutoFlag = 0;
        return;
    }
    sel.DlgReturnVal = model::DlgCancelled;
    const std::int32_t p = Snap(raw, s.SnapDist);
    const int LangOffset = form_.Ws.LangOffset;
    const QString markerHead = platform::LoadResString(LangOffset + 8010);
    const QString markerTail = platform::LoadResString(LangOffset + 8011);
    if (FiberEndView(form_.Ws)) {
        if (AskPositionAt(*this, form_.Ws, markerHead, markerTail, 2, p)) SetFiberEndMarker(form_, p);
    } else if (MarkerState(mode)) {
        if (AskPositionAt(*this, form_.Ws, markerHead, markerTail, 2, p)) {
            form_.Trace->MoveMarker(raw);
            form_.Exec_Measurement();
        }
    } else if (mode == model::StepHorizontalOffset) {
        if (AskPositionAt(*this, form_.Ws, platform::LoadResString(LangOffset + 8012),
                          platform::LoadResString(LangOffset + 8013), 0, p))
            SetZeroOffset(form_, p);
    } else if (mode == model::StepEventTable || mode == model::StepMixTable) {
        form_.Trace->SelectEventAtPos(p, 2);
    }
}

void PointerController::Wave_LostFocus() { form_.BusyFlag[0] = 0; }

void PointerController::FrmGraph_MouseMove() {
    const int LangOffset = form_.Ws.LangOffset;
    form_.Trace->NowPos->setText(platform::LoadResString(LangOffset + 4326));
}

}  // namespace mainwindow
