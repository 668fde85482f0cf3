// The position bars' thumbs and the spin buttons of the main window: the
// horizontal and vertical shift of the view, the overlay offset of the
// current trace, and the marker steps.
#include <QMainWindow>
#include <QApplication>
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "model/rounding.h"
#include "model/workspace.h"
#include "view/core/view_mapping.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/pointer_controller.h"
#include "platform/widgets/picture_box.h"

namespace mainwindow {

namespace {

// Bounds the overlay offset in both directions, from -65000 to 65000.
constexpr std::int32_t kOverlayOffsetLimit = 65000;

// The step shared by the handlers that change the view: the traces are drawn from the stored
// values, then the picture is refreshed. Callers that move the view range must store the new value
// and call SetHRange or SetVRange first, or the old range is drawn.
void Redraw(WindowParts& f, WindowDisplay& w) {
    view::DrawWave(f.Ws, f.Trace->View);
    w.RefreshWave(0);
}

}  // namespace

void PointerController::HBarMove_MouseDown(int x) {
    // Remembers where on the thumb the press landed, so the thumb does not jump to the pointer.
    // The vertical bar uses the same field, which works because only one thumb is dragged at a
    // time.
    BarGrabPos = x;
    parts_.Trace->DrawHBar(1);
}

// Moves just the thumb; the trace stays as it is until the release.
void PointerController::HBarMove_MouseMove(int x) {
    const platform::PictureBox& bar = *parts_.Trace->HBar;
    platform::PictureBox& thumb = *parts_.Trace->HBarMove;
    // The pointer position is relative to the thumb, so its distance from the grab point is how
    // far the thumb still has to go. Grabbed at 4 with the thumb at 20, a pointer at 10 gives 10 -
    // 4 + 20 = 26. Once the thumb has moved, the pointer is back over the grab point and the
    // difference is zero.
    int left = static_cast<int>(std::lround(x - BarGrabPos)) + thumb.x();
    if (left < 0) left = 0;
    if (thumb.width() + left > bar.width()) left = bar.width() - thumb.width();
    thumb.move(left, thumb.y());
}

// Turns the final place of the thumb into a new view start. The thumb itself is the only record of
// the drag, so this must read it before the bar is drawn again.
void PointerController::HBarMove_MouseUp() {
    const view::ScaleStateBlock& s = parts_.Trace->View.Scales.ScaleState;
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const std::int32_t p = model::RoundToInt32(
        view::BarColumnToPosition(s.DistFullScale, parts_.Trace->HBar->width(), parts_.Trace->HBarMove->x()));
    // Counts whole snap steps from the start of the trace, so the view start lies on a grid that
    // begins at StartPos and not at zero. With StartPos 100, SnapDist 8 and p 130, 30 / 8 = 3.75
    // gives 4 steps and a start of 132. Without a usable step the view goes to StartPos.
    const std::int32_t k = s.SnapDist > 0.0 ? model::RoundToInt32((p - cur.StartPos) / s.SnapDist) : 0;
    const std::int32_t start = cur.StartPos + model::RoundToInt32(k * s.SnapDist);
    // A drag too short to reach another grid step changes nothing, so the costly redraw is skipped
    // and only the bar is drawn again, with 0 in place of the 1 used at the press.
    if (start == cur.ViewStart) {
        parts_.Trace->DrawHBar(0);
        return;
    }
    cur.ViewStart = start;
    view::SetHRange(parts_.Ws, parts_.Trace->View.Scales);
    Redraw(parts_, window_);
}

void PointerController::VBarMove_MouseDown(int y) {
    BarGrabPos = y;
    parts_.Trace->DrawVBar(1);
}

void PointerController::VBarMove_MouseMove(int y) {
    const platform::PictureBox& bar = *parts_.Trace->VBarA;
    platform::PictureBox& thumb = *parts_.Trace->VBarMove;
    const int top = static_cast<int>(std::lround(y - BarGrabPos)) + thumb.y();
    // The inner max keeps the upper bound from going below zero, since std::clamp requires ordered
    // bounds. A thumb of 120 in a bar of 100 stays at 0.
    thumb.move(thumb.x(), std::clamp(top, 0, std::max(bar.height() - thumb.height(), 0)));
}

void PointerController::VBarMove_MouseUp() {
    const view::ScaleStateBlock& s = parts_.Trace->View.Scales.ScaleState;
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    // The thumb's top is the top level of the view.
    const double top = view::BarRowToLevel(s.LevelRange, parts_.Trace->VBarA->height(), parts_.Trace->VBarMove->y());
    // The stored offset lies four vertical scale units below the top of the view. A top level of
    // 9000 with VScale 1000 gives 5000.
    std::int32_t v = model::RoundToInt32(top - 4.0 * cur.VScale);
    // Rounds down to a level step, unlike the horizontal bar, which goes to the nearest. With
    // LevelSnap 50, 5030 becomes 5000. The limit to zero follows, so a low thumb cannot give a
    // negative offset.
    if (s.LevelSnap > 0.0) v = model::RoundToInt32(std::floor(v / s.LevelSnap) * s.LevelSnap);
    if (v < 0) v = 0;
    if (v == cur.VOffset) {
        parts_.Trace->DrawVBar(0);
        return;
    }
    view::StoreVShift(parts_.Ws, v);
    view::SetVRange(parts_.Ws, parts_.Trace->View.Scales);
    Redraw(parts_, window_);
}

void PointerController::HSpin_Step(int direction) {
    const view::ScaleStateBlock& s = parts_.Trace->View.Scales.ScaleState;
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    // When one snap step is exactly four dots, the view moves three snap steps, or twelve dots,
    // and so stays on the snap grid. Otherwise it moves ten dots. DotDist 2 and SnapDist 8 give
    // 24; DotDist 2 and SnapDist 2 give 20. The test for DotDist above zero comes first to keep
    // the division valid.
    const double shift = s.DotDist > 0.0 && s.SnapDist / s.DotDist == 4.0 ? 3.0 * s.SnapDist : 10.0 * s.DotDist;
    const std::int32_t step = model::RoundToInt32(shift);
    if (direction < 0) {
        if (cur.ViewStart == s.MinDistStart) {
            QApplication::beep();
            return;
        }
        // The last step is cut short to land exactly on the limit. From 15 with a step of 20 and a
        // limit of 0 the view goes to 0, and the next step meets the equality test above and
        // beeps.
        cur.ViewStart = std::max(cur.ViewStart - step, s.MinDistStart);
    } else {
        if (cur.ViewStart == s.MaxDistStart) {
            QApplication::beep();
            return;
        }
        cur.ViewStart = std::min(cur.ViewStart + step, s.MaxDistStart);
    }
    view::SetHRange(parts_.Ws, parts_.Trace->View.Scales);
    Redraw(parts_, window_);
}

// Shifts the current trace by one level step, with the same pattern of limit, beep and clamp as
// HSpin_Step. The value is rounded before it is clamped, so rounding cannot carry it past the
// limit.
void PointerController::VSpinA_Step(int direction) {
    const view::ScaleStateBlock& s = parts_.Trace->View.Scales.ScaleState;
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    if (direction < 0) {
        if (cur.VOffset == s.MinLevelOffset) {
            QApplication::beep();
            return;
        }
        cur.VOffset = std::max(model::RoundToInt32(cur.VOffset - s.LevelSnap), s.MinLevelOffset);
    } else {
        if (cur.VOffset == s.MaxLevelOffset) {
            QApplication::beep();
            return;
        }
        cur.VOffset = std::min(model::RoundToInt32(cur.VOffset + s.LevelSnap), s.MaxLevelOffset);
    }
    view::SetVRange(parts_.Ws, parts_.Trace->View.Scales);
    Redraw(parts_, window_);
    // repaint draws at once, where update would wait for the event loop, so the number keeps pace
    // with the spinning.
    parts_.Trace->ScaleShift->ScaleLabel[3]->repaint();
}

void PointerController::VSpinOff_Step(int direction) {
    const int slot = parts_.Ws.SelState.CurWave[0];
    // The slot indexes MeasState below, so a value outside the display slots must end here.
    if (slot < 0 || slot >= model::kDisplaySlots) return;
    // This offset lives in the measurement state of the slot and is separate from the VOffset of
    // the trace record that VSpinA_Step changes. The range of the view is therefore left alone and
    // only a redraw follows.
    std::int32_t& offset = parts_.Ws.MeasState[static_cast<std::size_t>(slot)].VOffset;
    const double snap = parts_.Trace->View.Scales.ScaleState.LevelSnap;
    if (direction < 0) {
        if (offset <= -kOverlayOffsetLimit) {
            QApplication::beep();
            return;
        }
        offset = std::max(model::RoundToInt32(offset - snap), -kOverlayOffsetLimit);
    } else {
        if (offset >= kOverlayOffsetLimit) {
            QApplication::beep();
            return;
        }
        offset = std::min(model::RoundToInt32(offset + snap), kOverlayOffsetLimit);
    }
    Redraw(parts_, window_);
    parts_.Trace->ScaleShift->ScaleLabel[4]->repaint();
}

// One set of spin buttons serves three displays. The fibre-end view moves its single marker,
// display modes 2 to 4 hand the step to the dispersion code, and the rest move the zero offset or
// the current marker and then measure again.
void PointerController::MarkerMove_Step(int index, int direction) {
    const model::SelStateBlock& sel = parts_.Ws.SelState;
    if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] == 1) {
        direction < 0 ? FiberEndMarkerDown(index) : FiberEndMarkerUp(index);
        return;
    }
    if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] >= 2 && sel.DispMode[1] <= 4) {
        if (direction < 0)
            parts_.Links.Dispersion->CDMarkerWaveDown(index);
        else
            parts_.Links.Dispersion->CDMarkerWaveUp(index);
        return;
    }
    const double snap = parts_.Trace->View.Scales.ScaleState.SnapDist;
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const bool offsetState = parts_.Ws.CurMeasState().Mode == model::StepHorizontalOffset;
    // While the horizontal offset is being set, the zero offset is what moves. Otherwise it is the
    // current marker, and an index outside 0 to 5 starts from 0 so that the marker array is not
    // read out of bounds.
    const double base = offsetState                                ? cur.ZeroOffset
                        : cur.CurMarker >= 0 && cur.CurMarker <= 5 ? cur.Markers[cur.CurMarker]
                                                                   : 0.0;
    double b;
    if (direction < 0) {
        // Button 0 goes down five steps at a time and button 1 goes up five at a time; the other
        // combinations move a single step. With a snap of 2 and a base of 100, button 0 gives 90
        // downwards and 102 upwards.
        b = base - (index == 0 ? 5.0 * snap : snap);
        if (b < cur.StartPos) b = cur.StartPos;
    } else {
        b = base + (index == 1 ? 5.0 * snap : snap);
        if (b > cur.EndPos) b = cur.EndPos;
    }
    bool changed;
    if (offsetState) {
        cur.ZeroOffset = model::RoundToInt32(b);
        window_.RefreshWave(0);
        changed = true;
    } else {
        // MoveMarker says whether the marker really moved. At a limit it may not have, and then
        // the measurement is not repeated.
        changed = parts_.Trace->MoveMarker(b);
    }
    if (changed) {
        // The measurement runs with the draw flag at 0, and the flag must go back to -1
        // afterwards, so do not add a return between these lines.
        parts_.State.SetMustDraw(0);
        meas_.Exec_Measurement();
        parts_.State.SetMustDraw(-1);
    }
    parts_.Trace->Wave->update();
    parts_.Trace->PosMarker->update();
}

namespace {

// Writes marker 0 to the working record and also to the record of the displayed slot, so the two
// agree without waiting for the next trace switch to copy one over the other. The dispersion
// display is brought up to date after both are written.
void StoreFiberEnd(WindowParts& f, std::int32_t p) {
    f.Ws.CurWaveRec().Markers[0] = p;
    const int slot = f.Ws.SelState.CurWave[0];
    if (model::IsDisplaySlot(slot)) f.Ws.WaveRec(slot).Markers[0] = p;
    f.Links.Dispersion->DispFiberEnd(0);
    f.Trace->Wave->update();
    f.Trace->PosMarker->update();
}

}  // namespace

// Uses the same button rule as MarkerMove_Step, but always moves marker 0 and stops at SmpStart,
// not at StartPos.
void PointerController::FiberEndMarkerDown(int index) {
    const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const double snap = parts_.Trace->View.Scales.ScaleState.SnapDist;
    std::int32_t p = model::RoundToInt32(cur.Markers[0] - (index == 0 ? 5.0 * snap : snap));
    if (p < cur.SmpStart) p = cur.SmpStart;
    StoreFiberEnd(parts_, p);
}

// The mirror of FiberEndMarkerDown: button 1 has the fivefold step and SmpEnd is the limit.
void PointerController::FiberEndMarkerUp(int index) {
    const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const double snap = parts_.Trace->View.Scales.ScaleState.SnapDist;
    std::int32_t p = model::RoundToInt32(cur.Markers[0] + (index == 1 ? 5.0 * snap : snap));
    if (p > cur.SmpEnd) p = cur.SmpEnd;
    StoreFiberEnd(parts_, p);
}

}  // namespace mainwindow
