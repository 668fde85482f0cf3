// The trace layer of the waveform view: the dotted grid and every shown
// trace, drawn into the back buffer Wave2 (or the copy picture) and copied
// onto the visible picture Wave in one piece; and the traces of the overview
// and difference pictures.
#pragma once

#include <cstdint>

#include "view/wave_view.h"

namespace model {
class Workspace;
struct TraceSlot;
}  // namespace model

namespace view {

// Full redraw of the trace layer and the scale display; the overlay is
// rebuilt by the caller's next overlay refresh.
void DrawWave(model::Workspace& ws, WaveView& v);

// Clears Wave2 (target 0) or the copy picture and draws the grid: 10 x 4
// divisions of 50 units on a 501 x 201 user scale, one dot every 10 units
// along each grid line.
void ClearGraph(model::Workspace& ws, WaveView& v, std::int16_t target);

// Every shown trace of the measurement mode into Wave2 or the copy picture.
void DrawWaveAll(model::Workspace& ws, WaveView& v, std::int16_t target);

// Multi-fibre mode: every fibre in yellow, then the current one.
void DrawWave100(model::Workspace& ws, WaveView& v, std::int16_t target);

// Multi-fibre mode after the current fibre changed from fibre k: repaints
// fibre k and the current trace over the back buffer when the view window is
// the one last drawn, else redraws everything. The caller copies the back
// buffer onto Wave.
void DrawWave100Current(model::Workspace& ws, WaveView& v, int k);

// One trace into WaveTargetPic with its fore colour, over the current
// drawing window.
void DrawWaveOne(WaveView& v, const model::TraceSlot& trace, std::int16_t reversed, std::int16_t overview);

// The whole current trace into the overview picture FullWave.
void DrawFullWave(model::Workspace& ws, WaveView& v);

// The difference trace (slot 202) into DiffWave over levels top .. top + span.
void DrawDiffWave(model::Workspace& ws, WaveView& v, std::int32_t top, std::int32_t span);

// While it lasts, the fibres' samples stay as they are (a print run over the
// set), so DrawWave100 draws its layer of every fibre once per picture and
// copies it again while the picture before it, the drawing window, the
// colour and each fibre's place, samples buffer and sampling table are the
// same. The kept layers go when it ends.
class FixedFibers {
public:
    explicit FixedFibers(WaveView& v);
    ~FixedFibers();
    FixedFibers(const FixedFibers&) = delete;
    FixedFibers& operator=(const FixedFibers&) = delete;

private:
    WaveView& v_;
    bool was_;
};

// Copies the back buffer onto the visible picture.
void CopyBackBuffer(WaveView& v);

// Zoom commands with their redraw and the overlay refresh.
void HZoom(model::Workspace& ws, WaveView& v, int step);
void VZoom(model::Workspace& ws, WaveView& v, int step);

}  // namespace view
