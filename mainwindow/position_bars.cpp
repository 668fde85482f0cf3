// The position bars' thumbs and the spin buttons of the main window.
#include "mainwindow/position_bars.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <algorithm>
#include <cmath>

#include "model/rounding.h"
#include "model/workspace.h"
#include "view/core/view_mapping.h"
#include "view/core/view_scale.h"
#include "view/trace_view.h"
#include "view/wave_draw.h"
#include "mainwindow/core/display_rules.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/window_context.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/spin_button.h"

namespace mainwindow {

namespace {

// VSpinOff_Step keeps the overlay offset of a trace between minus and plus this value. An offset
// already at or past a limit is left alone with a beep.
constexpr std::int32_t kOverlayOffsetLimit = 65000;

}  // namespace

PositionBars::PositionBars(WindowContext& ctx, MeasurementRun& run, MarkerMovePanel& markerMoves)
    : ctx_(ctx), run_(run), markerMoves_(markerMoves) {
    Connect();
}

// The lambdas hold this object by pointer while the window is only the connection's context, so
// this object has to live as long as those signals can arrive. The trace view and the three marker
// spins must exist before the constructor runs, as they are read here at once.
void PositionBars::Connect() {
    view::TraceView* tv = ctx_.Trace;
    QObject::connect(tv, &view::TraceView::HThumbReleased, &ctx_.Window, [this](std::int32_t p) { HThumbReleased(p); });
    QObject::connect(tv, &view::TraceView::VThumbReleased, &ctx_.Window, [this](double top) { VThumbReleased(top); });
    QObject::connect(tv, &view::TraceView::ShiftStepped, &ctx_.Window, [this](view::ShiftSpin spin, int direction) {
        switch (spin) {
        case view::ShiftSpin::Horizontal: HSpin_Step(direction); break;
        case view::ShiftSpin::Level: VSpinA_Step(direction); break;
        case view::ShiftSpin::Offset: VSpinOff_Step(direction); break;
        }
    });
    for (int i = 0; i < 3; ++i) {
        platform::SpinButton* spin = markerMoves_.MarkerMove[i];
        QObject::connect(spin, &platform::SpinButton::SpinDown, &ctx_.Window, [this, i] { MarkerMove_Step(i, -1); });
        QObject::connect(spin, &platform::SpinButton::SpinUp, &ctx_.Window, [this, i] { MarkerMove_Step(i, 1); });
    }
}

void PositionBars::Redraw() { ctx_.Trace->MarkStale(view::Stale::Traces | view::Stale::Overlay); }

// Markers[0] is written twice, to the current record and to the record of the current slot, so
// that the two agree on the fibre end. The slot is tested first because it indexes the records.
// The dispersion display is told only after both hold the new position.
void PositionBars::StoreFiberEnd(std::int32_t p) {
    ctx_.Ws.CurWaveRec().Markers[0] = p;
    const int slot = ctx_.Ws.SelState.CurWave[0];
    if (model::IsDisplaySlot(slot)) ctx_.Ws.WaveRec(slot).Markers[0] = p;
    ctx_.Links.Dispersion->DispFiberEnd(0);
    ctx_.Trace->MarkStale(view::Stale::Repaint);
}

void PositionBars::HThumbReleased(std::int32_t p) {
    const double snap = ctx_.Trace->SnapDistance();
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    // Counts whole snap steps from StartPos, not from zero, and a snap of 0 puts the view at
    // StartPos. With StartPos 100, snap 2.4 and p 110, 10 / 2.4 rounds to 4 steps, and 4 * 2.4 =
    // 9.6 rounds to 10, so the view starts at 110. Rounding after the multiplication keeps a
    // fractional snap from adding up errors.
    const std::int32_t k = snap > 0.0 ? model::RoundToInt32((p - cur.StartPos) / snap) : 0;
    const std::int32_t start = cur.StartPos + model::RoundToInt32(k * snap);
    // The thumb may have been let go between two steps, so the bars are marked even though the
    // view itself has not moved.
    if (start == cur.ViewStart) {
        ctx_.Trace->MarkStale(view::Stale::Bars);
        return;
    }
    cur.ViewStart = start;
    ctx_.Trace->SetHRange();
    Redraw();
}

void PositionBars::VThumbReleased(double top) {
    const double snap = ctx_.Trace->LevelSnap();
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    // The thumb's top is the top level of the view.
    std::int32_t v = model::RoundToInt32(top - 4.0 * cur.VScale);
    // Rounds down to a whole snap, where the horizontal thumb goes to the nearest one. The offset
    // lies four VScale units below the top: top 1000 with VScale 50 gives 800, and a snap of 150
    // takes that down to 750. A negative result becomes 0 afterwards.
    if (snap > 0.0) v = model::RoundToInt32(std::floor(v / snap) * snap);
    if (v < 0) v = 0;
    if (v == cur.VOffset) {
        ctx_.Trace->MarkStale(view::Stale::Bars);
        return;
    }
    view::StoreVShift(ctx_.Ws, v);
    ctx_.Trace->SetVRange();
    Redraw();
}

void PositionBars::HSpin_Step(int direction) {
    const view::ScaleStateBlock& s = ctx_.Trace->ScaleState();
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    // A press moves three snaps when a snap is exactly four dots, otherwise ten dots. DotDist 2
    // with SnapDist 8 gives 24, DotDist 2 with SnapDist 2 gives 20. Testing DotDist first avoids a
    // division by zero, and the step is then 0.
    const double shift = s.DotDist > 0.0 && s.SnapDist / s.DotDist == 4.0 ? 3.0 * s.SnapDist : 10.0 * s.DotDist;
    const std::int32_t step = model::RoundToInt32(shift);
    if (direction < 0) {
        if (cur.ViewStart == s.MinDistStart) {
            QApplication::beep();
            return;
        }
        // The last step is cut short at the limit, which is what lets the equality test above
        // work: from 15 with step 24 and limit 0 the view goes to 0, and the next press beeps.
        cur.ViewStart = std::max(cur.ViewStart - step, s.MinDistStart);
    } else {
        if (cur.ViewStart == s.MaxDistStart) {
            QApplication::beep();
            return;
        }
        cur.ViewStart = std::min(cur.ViewStart + step, s.MaxDistStart);
    }
    ctx_.Trace->SetHRange();
    Redraw();
}

// Moves the current record's level offset by one LevelSnap, rounded before it is held to the
// scale's limits, so a partial last step lands exactly on the limit and the press after it beeps.
void PositionBars::VSpinA_Step(int direction) {
    const view::ScaleStateBlock& s = ctx_.Trace->ScaleState();
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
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
    ctx_.Trace->SetVRange();
    Redraw();
}

void PositionBars::VSpinOff_Step(int direction) {
    const int slot = ctx_.Ws.SelState.CurWave[0];
    // The slot indexes MeasState below, so without a display slot the press is ignored, without a
    // beep.
    if (slot < 0 || slot >= model::kDisplaySlots) return;
    std::int32_t& offset = ctx_.Ws.MeasState[static_cast<std::size_t>(slot)].VOffset;
    const double snap = ctx_.Trace->LevelSnap();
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
        // From 64990 a snap of 50 would give 65040, so the offset stops at 65000. This offset
        // belongs to the slot's measurement state, not to the trace record, and no range call
        // follows it as in the other spins.
        offset = std::min(model::RoundToInt32(offset + snap), kOverlayOffsetLimit);
    }
    Redraw();
}

// The display mode decides what a press moves: the fibre-end marker, a dispersion marker, or else
// the zero offset or the current marker. The first two return early and do not run the measurement
// again.
void PositionBars::MarkerMove_Step(int index, int direction) {
    const model::SelStateBlock& sel = ctx_.Ws.SelState;
    if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] == 1) {
        direction < 0 ? FiberEndMarkerDown(index) : FiberEndMarkerUp(index);
        return;
    }
    if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] >= 2 && sel.DispMode[1] <= 4) {
        if (direction < 0)
            ctx_.Links.Dispersion->CDMarkerWaveDown(index);
        else
            ctx_.Links.Dispersion->CDMarkerWaveUp(index);
        return;
    }
    const double snap = ctx_.Trace->SnapDistance();
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    const bool offsetState = ctx_.Ws.CurMeasState().Mode == model::StepHorizontalOffset;
    // A CurMarker outside 0 to 5 must not index Markers, so the step then starts from 0 and is
    // held to the trace's range like any other.
    const double base = offsetState                                ? cur.ZeroOffset
                        : cur.CurMarker >= 0 && cur.CurMarker <= 5 ? cur.Markers[cur.CurMarker]
                                                                   : 0.0;
    double b;
    if (direction < 0) {
        // Spin 0 is coarse only downwards and spin 1 only upwards; their other direction is a fine
        // step. From 1000 with snap 4, spin 0 gives 980 or 1004, spin 1 gives 996 or 1020, and
        // spin 2 gives 996 or 1004.
        b = base - (index == 0 ? 5.0 * snap : snap);
        if (b < cur.StartPos) b = cur.StartPos;
    } else {
        b = base + (index == 1 ? 5.0 * snap : snap);
        if (b > cur.EndPos) b = cur.EndPos;
    }
    bool changed;
    if (offsetState) {
        cur.ZeroOffset = model::RoundToInt32(b);
        ctx_.Trace->MarkStale(view::Stale::Overlay);
        // A zero offset counts as changed even when the step was held at the trace's end, while a
        // marker counts only if MoveMarker says so. The measurement runs again only on a change.
        changed = true;
    } else {
        changed = ctx_.Trace->MoveMarker(b);
    }
    if (changed) {
        run_.ExecMeasurementKeepingWave();
    }
    ctx_.Trace->MarkStale(view::Stale::Repaint);
}

void PositionBars::FiberEndMarkerDown(int index) {
    const model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    const double snap = ctx_.Trace->SnapDistance();
    std::int32_t p = model::RoundToInt32(cur.Markers[0] - (index == 0 ? 5.0 * snap : snap));
    // The fibre end is held to the sampled range, SmpStart to SmpEnd, and not to StartPos and
    // EndPos as the other markers are.
    if (p < cur.SmpStart) p = cur.SmpStart;
    StoreFiberEnd(p);
}

void PositionBars::FiberEndMarkerUp(int index) {
    const model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    const double snap = ctx_.Trace->SnapDistance();
    std::int32_t p = model::RoundToInt32(cur.Markers[0] + (index == 1 ? 5.0 * snap : snap));
    if (p > cur.SmpEnd) p = cur.SmpEnd;
    StoreFiberEnd(p);
}

void PositionBars::ShowMenuPanel(int panel, bool shown) {
    if (panel == PnlFrmMarker) markerMoves_.FrmMarker->setVisible(shown);
}

void PositionBars::PlaceMarkerFrame(QPoint topLeft) { markerMoves_.FrmMarker->move(topLeft); }

}  // namespace mainwindow
