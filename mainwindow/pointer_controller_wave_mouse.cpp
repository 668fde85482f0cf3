// The mouse on the waveform picture: the cursor readout, picking a marker by
// its line, dragging a marker, the zero cursor or the fibre-end marker,
// choosing an event in the event-table states, and the right-button popup
// with its position questions.
#include <QMainWindow>
#include <QFrame>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/rounding.h"
#include "model/units.h"
#include "model/workspace.h"
#include "view/core/view_mapping.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/pointer_controller.h"
#include "mainwindow/modal_steps.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

namespace {

// Shift, Ctrl and Alt switch off the mouse actions of the picture. Other flags, such as the keypad
// one, do not count.
bool AnyModifier(Qt::KeyboardModifiers m) {
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

// Snapped to a grid of step s: Int((p + s / 2) / s) * s, rounded.
std::int32_t Snap(double p, double s) {
    // Written as a negated test so that a NaN step is caught along with zero and negative ones.
    // Without a usable step the position is just rounded.
    if (!(s > 0.0)) return model::RoundToInt32(p);
    // Adding half a step before the floor gives the nearest multiple, with halves going up: for a
    // step of 5, 13 becomes 15 and 12 becomes 10.
    return model::RoundToInt32(std::floor((p + s / 2.0) / s) * s);
}

std::int16_t Mode(const WindowParts& f) { return f.Ws.CurMeasState().Mode; }

// The position under the pointer.
double RawPosition(const WindowParts& f, int x) { return f.Trace->Mapping().ToPosition(x); }

bool FiberEndView(const model::Workspace& ws) {
    return ws.SelState.DispMode[0] == model::ModeNormal && ws.SelState.DispMode[1] == 1;
}

// Includes the fibre-end view, whose mode 1 also differs from zero, so code that treats the two
// differently must test FiberEndView itself.
bool DispersionView(const model::Workspace& ws) {
    return ws.SelState.DispMode[0] == model::ModeNormal && ws.SelState.DispMode[1] != 0;
}

bool MarkerState(std::int16_t mode) { return mode == model::StepMarker || mode == model::StepEditEvents; }

// The picture's mouse actions are off while it shows the default pointer.
bool PointerOff(const WindowParts& f) { return f.Trace->Wave->cursor().shape() == Qt::ArrowCursor; }

// The mode selects how PosToDist converts. The handlers here pass 0 for the zero offset and 2 for
// marker and cursor positions.
QString Distance(const model::Workspace& ws, int mode, std::int32_t p) {
    return model::FormatValue(model::PosToDist(ws, mode, p), ws.Units.DistFormat) + ws.Units.UnitText;
}

bool AskPositionAt(PointerController& c, const model::Workspace& ws, const QString& head, const QString& tail, int mode,
                   std::int32_t p) {
    return c.AskPosition(head + Distance(ws, mode, p) + tail);
}

// Writes both copies of marker 0, the working one and that of the displayed slot, as the spin
// buttons do.
void SetFiberEndMarker(WindowParts& f, std::int32_t p) {
    f.Ws.CurWaveRec().Markers[0] = p;
    const int slot = f.Ws.SelState.CurWave[0];
    if (model::IsDisplaySlot(slot)) f.Ws.WaveRec(slot).Markers[0] = p;
    f.Links.Dispersion->DispFiberEnd(0);
}

// Measures with the draw flag at 0 and restores it to -1. The pending mark is taken by reference
// because it is cleared here; otherwise the next pause in a drag would measure again.
void RunDragMeasurement(WindowParts& f, MeasurementCommands& meas, std::int16_t& mustMeas) {
    f.State.SetMustDraw(0);
    meas.Exec_Measurement();
    mustMeas = 0;
    f.State.SetMustDraw(-1);
}

void SetZeroOffset(WindowParts& f, WindowDisplay& w, std::int32_t p) {
    f.Ws.CurWaveRec().ZeroOffset = p;
    w.DispZeroPosition();
    w.RefreshWave(0);
}

}  // namespace

bool PointerController::AskPosition(const QString& text) {
    const int answer = Modal(parts_, [&] {
        return platform::MsgBox(text, platform::MsgButtons::OKCancel, platform::MsgIcon::Information, QString(),
                                &parts_.Window);
    });
    // Only OK counts as consent; any other way of closing the box leaves the position as it was.
    return answer == platform::MsgOK;
}

// Reached from the marker lines and from the position labels. It works only in the marker and
// event-editing states, and picking the current marker again costs no redraw.
void PointerController::SelectMarker(int index, int count) {
    const std::int16_t mode = Mode(parts_);
    if (!MarkerState(mode) || count <= 0) return;
    // Folds the index into the rows in use: with two markers, index 3 selects marker 1. The count
    // was checked above, so this cannot divide by zero.
    const int m = index % count;
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    if (m == cur.CurMarker) return;
    cur.CurMarker = static_cast<std::int16_t>(m);
    meas_.DispMarkerPosition();
}

void PointerController::Wave_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    if (AnyModifier(shift) || parts_.Ws.SelState.WaveCount == 0 || PointerOff(parts_)) return;
    const std::int16_t mode = Mode(parts_);
    // The dispersion views have their own use for the markers, so no line is picked there.
    if (!DispersionView(parts_.Ws)) {
        const int n = parts_.Ws.CurWaveRec().MarkerMode == 1 || mode == model::StepEditEvents ? 6 : 2;
        // Every line within reach is picked in turn: the highest index wins.
        for (int i = 0; i < 6; ++i) {
            const QFrame* line = parts_.Trace->MarkerLine[i];
            if (!line || line->isHidden()) continue;
            // A line is caught up to two pixels to either side: one at x 100 answers from 98 to
            // 102. The pointer must also lie within its height.
            if (std::abs(x - line->x()) < 3 && line->y() <= y && y <= line->y() + line->height() - 1)
                SelectMarker(i, n);
        }
    }
    if (button != Qt::LeftButton) return;
    if (FiberEndView(parts_.Ws) || mode == model::StepMarker || mode == model::StepEditEvents ||
        mode == model::StepHorizontalOffset) {
        // Starts the drag. Wave_MouseMove moves something only while this flag is set, and
        // Wave_MouseUp ignores a left release without it, so a release whose press went elsewhere
        // changes nothing.
        parts_.State.SetBusyFlag(0, -1);
    } else if (mode == model::StepEventTable || mode == model::StepMixTable) {
        parts_.Trace->SelectEventAtPos(Snap(RawPosition(parts_, x), parts_.Trace->View.Scales.ScaleState.SnapDist), 1);
    }
}

void PointerController::Wave_MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int /*y*/) {
    if (AnyModifier(shift) || parts_.Ws.SelState.WaveCount == 0 || PointerOff(parts_)) return;
    // During a drag the picture keeps receiving moves from beyond its edges, so x is held to the
    // valid columns. In a picture 500 wide, 620 becomes 499.
    if (x >= parts_.Trace->Wave->width())
        x = parts_.Trace->Wave->width() - 1;
    else if (x < 0)
        x = 0;
    const view::ScaleStateBlock& s = parts_.Trace->View.Scales.ScaleState;
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const std::int16_t mode = Mode(parts_);
    const double raw = RawPosition(parts_, x);

    // The readout: snapped to the display points, then to the trace's points.
    double r = parts_.Trace->Mapping().SnapToPoint(raw);
    // Goes to the nearest multiple of the trace's own point distance: with a PointStep of 4, 23
    // becomes 24. This affects the text only; the drag below works from the raw position.
    if (cur.PointStep > 0) r = std::floor(r / cur.PointStep + 0.5) * cur.PointStep;
    parts_.Trace->NowPos->setText(
        Distance(parts_.Ws, mode == model::StepHorizontalOffset ? 0 : 2, model::RoundToInt32(r)));

    if (buttons == Qt::LeftButton && parts_.State.BusyFlag(0) != 0) {
        if (MarkerState(mode)) {
            // While the marker keeps moving, only its position is shown and a measurement is noted
            // as pending, because measuring at every move would make the drag lag. The first move
            // event that leaves the marker in place runs the measurement once.
            if (parts_.Trace->MoveMarker(raw)) {
                MustMeas = -1;
                meas_.DispMarkerPosition();
                meas_.DispManualResultMask();
            } else if (MustMeas == -1) {
                // The pointer rests or the marker reached a limit.
                RunDragMeasurement(parts_, meas_, MustMeas);
            }
        } else if (mode == model::StepHorizontalOffset) {
            double p = Snap(raw, s.SnapDist);
            if (cur.PointStep > 0) {
                // After the snap to the display step the offset is brought to the nearest trace
                // point. With a PointStep of 10, 24 becomes 29 and then 20, while 26 becomes 31
                // and then 30.
                const std::int32_t q = model::RoundToInt32(p + cur.PointStep / 2.0);
                p = std::floor(static_cast<double>(q) / cur.PointStep) * cur.PointStep;
            }
            // The clamp comes after both snaps, since either could push the value past the end of
            // the range. The max keeps the bounds in order if AcqRange is negative.
            p = std::clamp(p, 0.0, static_cast<double>(std::max(cur.AcqRange, 0)));
            SetZeroOffset(parts_, window_, model::RoundToInt32(p));
        }
        parts_.Trace->Wave->update();
        parts_.Trace->PosMarker->update();
    }
    // A move without the left button alone means the drag is over, even if its release never
    // reached the picture.
    if (buttons != Qt::LeftButton && parts_.State.BusyFlag(0) == -1) parts_.State.SetBusyFlag(0, 0);
}

void PointerController::Wave_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    const bool outside = x >= parts_.Trace->Wave->width() || x < 0 || y > parts_.Trace->Wave->height() || y < 0;
    if (outside) {
        // A drag measurement still pending is completed; the marker stays
        // where the last move put it.
        if (button == Qt::LeftButton && MustMeas != 0 && !AnyModifier(shift) && parts_.Ws.SelState.WaveCount != 0) {
            // With no measurement pending this branch is not taken, and the drag flag is left for
            // a later move or the loss of focus to clear.
            parts_.State.SetBusyFlag(0, 0);
            RunDragMeasurement(parts_, meas_, MustMeas);
        }
        return;
    }
    const std::int16_t mode = Mode(parts_);
    // Comes before the tests for modifiers and trace count, so in the auto-zoom state the popup
    // opens regardless of them.
    if (button == Qt::RightButton && mode == model::StepAutoZoom) {
        meas_.ShowWavePopupMenu();
        return;
    }
    if (AnyModifier(shift) || parts_.Ws.SelState.WaveCount == 0) return;
    const view::ScaleStateBlock& s = parts_.Trace->View.Scales.ScaleState;
    const double raw = RawPosition(parts_, x);
    // The releases below snap to a step rounded to a whole number, while the popup branch uses
    // SnapDist as it is. A step that rounds to 0 makes Snap keep the plain position.
    const double snapStep = model::RoundHalfEven(s.SnapDist);

    if (button == Qt::LeftButton) {
        if (parts_.State.BusyFlag(0) == 0) return;
        if (FiberEndView(parts_.Ws)) {
            parts_.State.SetBusyFlag(0, 0);
            SetFiberEndMarker(parts_, Snap(raw, snapStep));
        } else if (MarkerState(mode)) {
            parts_.State.SetBusyFlag(0, 0);
            // MoveMarker must stand first: it takes the marker to the release point, and the other
            // way round a pending measurement would skip that last move. If neither holds, the
            // picture is merely refreshed.
            if (parts_.Trace->MoveMarker(raw) || MustMeas == -1)
                RunDragMeasurement(parts_, meas_, MustMeas);
            else
                window_.RefreshWave(0);
        } else if (mode == model::StepHorizontalOffset) {
            parts_.State.SetBusyFlag(0, 0);
            SetZeroOffset(parts_, window_, Snap(raw, snapStep));
        }
        return;
    }
    if (button != Qt::RightButton || PointerOff(parts_)) return;

    model::SelStateBlock& sel = parts_.Ws.SelState;
    // The popup reports its outcome through this field, so it is reset before the popup opens and
    // read once the call returns.
    sel.DlgReturnVal = model::DlgPopupNone;
    meas_.ShowWavePopupMenu();
    if (sel.DlgReturnVal == model::DlgChanged || sel.DlgReturnVal == model::DlgCancelled) return;
    if (sel.DlgReturnVal == 7) {
        // In the both-ends mode the clicked position becomes the end of the combined trace,
        // rounded but not snapped to the display step.
        if (sel.DispMode[0] == model::ModeBothEnds) {
            const std::int32_t p = model::RoundToInt32(raw);
            if (sel.CurWave[1] == 2 || sel.CurWave[1] == 3) {
                parts_.Ws.BothWaveRec().EndPos = p;
            } else if (sel.CurWave[1] == 4) {
                parts_.Ws.BothWaveRec().EndPos = p;
                // On tab 4 the working record is a copy of the combined one. Both need the new
                // end, or saving the working record at the next tab switch would put the old end
                // back.
                parts_.Ws.CurWaveRec().EndPos = p;
            }
        }
        // The flag is raised only around the fibre-end command and must be lowered again after it.
        parts_.State.SetAutoFlag(1);
        menus_.Menu_FiberEnd();
        parts_.State.SetAutoFlag(0);
        return;
    }
    sel.DlgReturnVal = model::DlgCancelled;
    // The snapped position appears in the question and is then used as the result, so the user
    // confirms the value that is stored. The marker case is the exception: it hands the raw
    // position to MoveMarker.
    const std::int32_t p = Snap(raw, s.SnapDist);
    const int LangOffset = parts_.Ws.LangOffset;
    const QString markerHead = platform::LoadResString(LangOffset + 8010);
    const QString markerTail = platform::LoadResString(LangOffset + 8011);
    if (FiberEndView(parts_.Ws)) {
        if (AskPositionAt(*this, parts_.Ws, markerHead, markerTail, 2, p)) SetFiberEndMarker(parts_, p);
    } else if (MarkerState(mode)) {
        if (AskPositionAt(*this, parts_.Ws, markerHead, markerTail, 2, p)) {
            parts_.Trace->MoveMarker(raw);
            meas_.Exec_Measurement();
        }
    } else if (mode == model::StepHorizontalOffset) {
        if (AskPositionAt(*this, parts_.Ws, platform::LoadResString(LangOffset + 8012),
                          platform::LoadResString(LangOffset + 8013), 0, p))
            SetZeroOffset(parts_, window_, p);
    } else if (mode == model::StepEventTable || mode == model::StepMixTable) {
        // Passes 2 where a plain left press passes 1, and asks no question first.
        parts_.Trace->SelectEventAtPos(p, 2);
    }
}

// Ends a drag without measuring. MustMeas is not touched, so a pending measurement stays pending.
void PointerController::Wave_LostFocus() { parts_.State.SetBusyFlag(0, 0); }

// Replaces the position readout with a text from the resources, so no old position is left
// standing once the pointer is over the frame.
void PointerController::FrmGraph_MouseMove() {
    const int LangOffset = parts_.Ws.LangOffset;
    parts_.Trace->NowPos->setText(platform::LoadResString(LangOffset + 4326));
}

}  // namespace mainwindow
