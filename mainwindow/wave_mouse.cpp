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

bool AskPositionAt(MainForm& f, const QString& head, const QString& tail, int mode, std::int32_t p) {
    return f.AskPosition(head + Distance(f.Ws, mode, p) + tail);
}

void SetFiberEndMarker(MainForm& f, std::int32_t p) {
    f.Ws.CurWaveRec().Markers[0] = p;
    const int slot = f.Ws.SelState.CurWave[0];
    if (model::IsDisplaySlot(slot)) f.Ws.WaveRec(slot).Markers[0] = p;
    f.Links.Dispersion->DispFiberEnd(0);
}

void RunDragMeasurement(MainForm& f) {
    f.MustDraw = 0;
    f.Exec_Measurement();
    f.MustMeas = 0;
    f.MustDraw = -1;
}

void SetZeroOffset(MainForm& f, std::int32_t p) {
    f.Ws.CurWaveRec().ZeroOffset = p;
    f.DispZeroPosition();
    f.RefreshWave(0);
}

}  // namespace

bool MainForm::AskPosition(const QString& text) {
    const int answer = Modal(*this, [&] {
        return platform::MsgBox(text, platform::MsgButtons::OKCancel, platform::MsgIcon::Information, QString(), this);
    });
    return answer == platform::MsgOK;
}

void MainForm::SelectMarker(int index, int count) {
    const std::int16_t mode = Mode(*this);
    if (!MarkerState(mode) || count <= 0) return;
    const int m = index % count;
    model::TraceRecord& cur = Ws.CurWaveRec();
    if (m == cur.CurMarker) return;
    cur.CurMarker = static_cast<std::int16_t>(m);
    DispMarkerPosition();
}

void MainForm::Wave_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    if (AnyModifier(shift) || Ws.SelState.WaveCount == 0 || PointerOff(*this)) return;
    const std::int16_t mode = Mode(*this);
    if (!DispersionView(Ws)) {
        const int n = Ws.CurWaveRec().MarkerMode == 1 || mode == model::StepEditEvents ? 6 : 2;
        // Every line within reach is picked in turn: the highest index wins.
        for (int i = 0; i < 6; ++i) {
            const QFrame* line = Trace->MarkerLine[i];
            if (!line || line->isHidden()) continue;
            if (std::abs(x - line->x()) < 3 && line->y() <= y && y <= line->y() + line->height() - 1)
                SelectMarker(i, n);
        }
    }
    if (button != Qt::LeftButton) return;
    if (FiberEndView(Ws) || mode == model::StepMarker || mode == model::StepEditEvents ||
        mode == model::StepHorizontalOffset) {
        BusyFlag[0] = -1;
    } else if (mode == model::StepEventTable || mode == model::StepMixTable) {
        Trace->SelectEventAtPos(Snap(RawPosition(*this, x), Trace->View.Scales.ScaleState.SnapDist), 1);
    }
}

void MainForm::Wave_MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int /*y*/) {
    if (AnyModifier(shift) || Ws.SelState.WaveCount == 0 || PointerOff(*this)) return;
    if (x >= Trace->Wave->width())
        x = Trace->Wave->width() - 1;
    else if (x < 0)
        x = 0;
    const view::ScaleStateBlock& s = Trace->View.Scales.ScaleState;
    model::TraceRecord& cur = Ws.CurWaveRec();
    const std::int16_t mode = Mode(*this);
    const double raw = RawPosition(*this, x);

    // The readout: snapped to the display points, then to the trace's points.
    double r = Trace->Mapping().SnapToPoint(raw);
    if (cur.PointStep > 0) r = std::floor(r / cur.PointStep + 0.5) * cur.PointStep;
    Trace->NowPos->setText(Distance(Ws, mode == model::StepHorizontalOffset ? 0 : 2, model::RoundToInt32(r)));

    if (buttons == Qt::LeftButton && BusyFlag[0] != 0) {
        if (MarkerState(mode)) {
            if (Trace->MoveMarker(raw)) {
                MustMeas = -1;
                DispMarkerPosition();
                DispManualResultMask();
            } else if (MustMeas == -1) {
                // The pointer rests or the marker reached a limit.
                RunDragMeasurement(*this);
            }
        } else if (mode == model::StepHorizontalOffset) {
            double p = Snap(raw, s.SnapDist);
            if (cur.PointStep > 0) {
                const std::int32_t q = model::RoundToInt32(p + cur.PointStep / 2.0);
                p = std::floor(static_cast<double>(q) / cur.PointStep) * cur.PointStep;
            }
            p = std::clamp(p, 0.0, static_cast<double>(std::max(cur.AcqRange, 0)));
            SetZeroOffset(*this, model::RoundToInt32(p));
        }
        Trace->Wave->update();
        Trace->PosMarker->update();
    }
    if (buttons != Qt::LeftButton && BusyFlag[0] == -1) BusyFlag[0] = 0;
}

void MainForm::Wave_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    const bool outside = x >= Trace->Wave->width() || x < 0 || y > Trace->Wave->height() || y < 0;
    if (outside) {
        // A drag measurement still pending is completed; the marker stays
        // where the last move put it.
        if (button == Qt::LeftButton && MustMeas != 0 && !AnyModifier(shift) && Ws.SelState.WaveCount != 0) {
            BusyFlag[0] = 0;
            RunDragMeasurement(*this);
        }
        return;
    }
    const std::int16_t mode = Mode(*this);
    if (button == Qt::RightButton && mode == model::StepAutoZoom) {
        ShowWavePopupMenu();
        return;
    }
    if (AnyModifier(shift) || Ws.SelState.WaveCount == 0) return;
    const view::ScaleStateBlock& s = Trace->View.Scales.ScaleState;
    const double raw = RawPosition(*this, x);
    const double snapStep = model::RoundHalfEven(s.SnapDist);

    if (button == Qt::LeftButton) {
        if (BusyFlag[0] == 0) return;
        if (FiberEndView(Ws)) {
            BusyFlag[0] = 0;
            SetFiberEndMarker(*this, Snap(raw, snapStep));
        } else if (MarkerState(mode)) {
            BusyFlag[0] = 0;
            if (Trace->MoveMarker(raw) || MustMeas == -1)
                RunDragMeasurement(*this);
            else
                RefreshWave(0);
        } else if (mode == model::StepHorizontalOffset) {
            BusyFlag[0] = 0;
            SetZeroOffset(*this, Snap(raw, snapStep));
        }
        return;
    }
    if (button != Qt::RightButton || PointerOff(*this)) return;

    model::SelStateBlock& sel = Ws.SelState;
    sel.DlgReturnVal = model::DlgPopupNone;
    ShowWavePopupMenu();
    if (sel.DlgReturnVal == model::DlgChanged || sel.DlgReturnVal == model::DlgCancelled) return;
    if (sel.DlgReturnVal == 7) {
        if (sel.DispMode[0] == model::ModeBothEnds) {
            const std::int32_t p = model::RoundToInt32(raw);
            if (sel.CurWave[1] == 2 || sel.CurWave[1] == 3) {
                Ws.BothWaveRec().EndPos = p;
            } else if (sel.CurWave[1] == 4) {
                Ws.BothWaveRec().EndPos = p;
                Ws.CurWaveRec().EndPos = p;
            }
        }
        AutoFlag = 1;
        Menu_FiberEnd();
        AutoFlag = 0;
        return;
    }
    sel.DlgReturnVal = model::DlgCancelled;
    const std::int32_t p = Snap(raw, s.SnapDist);
    const int LangOffset = Ws.LangOffset;
    const QString markerHead = platform::LoadResString(LangOffset + 8010);
    const QString markerTail = platform::LoadResString(LangOffset + 8011);
    if (FiberEndView(Ws)) {
        if (AskPositionAt(*this, markerHead, markerTail, 2, p)) SetFiberEndMarker(*this, p);
    } else if (MarkerState(mode)) {
        if (AskPositionAt(*this, markerHead, markerTail, 2, p)) {
            Trace->MoveMarker(raw);
            Exec_Measurement();
        }
    } else if (mode == model::StepHorizontalOffset) {
        if (AskPositionAt(*this, platform::LoadResString(LangOffset + 8012), platform::LoadResString(LangOffset + 8013),
                          0, p))
            SetZeroOffset(*this, p);
    } else if (mode == model::StepEventTable || mode == model::StepMixTable) {
        Trace->SelectEventAtPos(p, 2);
    }
}

void MainForm::Wave_LostFocus() { BusyFlag[0] = 0; }

void MainForm::FrmGraph_MouseMove() {
    const int LangOffset = Ws.LangOffset;
    Trace->NowPos->setText(platform::LoadResString(LangOffset + 4326));
}

}  // namespace mainwindow
