#include "view/wave_roles.h"

#include <utility>

#include "model/workspace.h"
#include "view/core/markers.h"
#include "view/wave_draw.h"
#include "view/wave_overlay.h"

namespace view {

namespace {

// Puts the drawing target, the event-mark colour and the nesting of the
// waveform's pixel scale (which clearing the grid resets) back on every way
// out.
class KeptDrawingState {
public:
    KeptDrawingState(model::Workspace& ws, WaveView& v)
        : ws_(ws),
          v_(v),
          target_(v.WaveTargetPic),
          eventMark_(ws.Colors.EventMarkColor),
          scaleDepth_(v.WaveScaleDepth) {}
    ~KeptDrawingState() {
        v_.WaveTargetPic = target_;
        ws_.Colors.EventMarkColor = eventMark_;
        v_.WaveScaleDepth = scaleDepth_;
    }
    KeptDrawingState(const KeptDrawingState&) = delete;
    KeptDrawingState& operator=(const KeptDrawingState&) = delete;

private:
    model::Workspace& ws_;
    WaveView& v_;
    Picture* target_;
    std::uint32_t eventMark_;
    std::int16_t scaleDepth_;
};

}  // namespace

WaveRoles::WaveRoles(model::Workspace& ws, WaveView& v, const TraceGeometry& geometry, std::function<void()> moved,
                     std::function<void()> settle, std::function<void()> copyOverlay)
    : ws_(ws),
      v_(v),
      geometry_(geometry),
      moved_(std::move(moved)),
      settle_(std::move(settle)),
      copyOverlay_(std::move(copyOverlay)) {}

// The grid and traces in the 501 x 201 user scale; the picture is then
// addressed in pixels again.
void WaveRoles::DrawTraces(const QColor& back, bool colour) {
    Settle();
    KeptDrawingState keep(ws_, v_);
    Picture& p = v_.ClipPic();
    v_.WaveTargetPic = &p;
    p.Image = QImage(v_.Wave2.Size(), QImage::Format_RGB32);
    p.BackColor = back;
    ClearGraph(ws_, v_, TargetCopyBlack);
    DrawWaveAll(ws_, v_, colour ? TargetCopyColour : TargetCopyBlack);
    p.UserScale = QSizeF();
}

void WaveRoles::DrawEventSymbols(bool colour, const std::function<void()>& overlay) {
    Settle();
    KeptDrawingState keep(ws_, v_);
    if (!colour) ws_.Colors.EventMarkColor = 0;
    v_.WaveTargetPic = &v_.ClipPic();
    if (ws_.SelState.DispMode[1] == 1)
        FiberEndSymbols();
    else if (overlay)
        overlay();
}

std::unique_ptr<FixedFibers> WaveRoles::FixFibers() { return std::make_unique<FixedFibers>(v_); }

void WaveRoles::FiberEndSymbols() {
    const WaveGeometry g{v_.Wave2.Width(), v_.Wave2.Height(), v_.Wave2.Width()};
    for (int slot = 0; slot < 4; ++slot) {
        if (ws_.WaveRec(slot).DispOn != 1) continue;
        std::int32_t x = 0, y = 0;
        if (PosToWavePointOf(ws_, v_.Scales.ScaleState, g, ws_.WaveRec(slot).Markers[0], x, y, slot) != WavePointInside)
            continue;
        if (slot == ws_.SelState.CurWave[0])
            DrawStarMark(ws_, v_, x, y);
        else
            DrawEventMark(ws_, v_, x, y);
    }
}

void WaveRoles::DrawOverview() {
    Settle();
    DrawFullWave(ws_, v_);
}

void WaveRoles::DrawDifference(std::int32_t top, std::int32_t span) {
    Settle();
    DrawDiffWave(ws_, v_, top, span);
}

bool WaveRoles::MoveView(const std::function<bool(ViewScales&)>& change) {
    Settle();
    const bool moved = change(v_.Scales);
    if (moved && moved_) moved_();
    return moved;
}

}  // namespace view
