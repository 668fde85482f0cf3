// What the view's drawing and grid routines ask of the windows around them,
// each step named as the routine it asks for. TraceView answers with its
// signals (and sets the markers itself); a test records the calls. A step
// does nothing unless overridden.
#pragma once

#include <cstdint>

namespace view {

class ViewRequests {
public:
    virtual ~ViewRequests() = default;

    // The overlay refresh: the fibre-end view draws its own markers; the
    // overview and difference windows redraw.
    virtual void DrawFiberEndMarkers() {}
    virtual void FullWaveRefresh() {}
    virtual void DiffWaveRefresh() {}

    // After a new current event, in this order: the Prior/Next buttons, the
    // markers from the event, the marker positions and the event window
    // (kind 4).
    virtual void SetPriorNextState() {}
    virtual void SetMarkerFromEvent() {}
    virtual void DispMarkerPosition() {}
    virtual void EventWinRefresh(int /*kind*/) {}

    // After the auto-zoom grids: the current event's comment under them.
    virtual void DispEventComment() {}

    // Steps of the full redraw (view::DrawWave) that belong to the window:
    // the scale buttons and labels with the position bars, showing the new
    // Wave picture, the view rectangle of the overview window, and the
    // overlay refresh (RefreshWave(0)) that follows a redraw of the zoom
    // commands.
    virtual void ScaleDisplay() {}
    virtual void WaveRefresh() {}
    virtual void FullWaveDispReg() {}
    virtual void OverlayRefresh(std::int16_t /*target*/) {}
};

// The difference window's redraw request, which the window showing it keeps:
// the overlay refresh sets it before it asks the floating windows to redraw,
// and clears it instead while the difference window holds redraws off (as
// it sets its own size or state) or a mouse button is held on the waveform.
class DiffWaveRequest {
public:
    virtual ~DiffWaveRequest() = default;
    virtual bool DiffWaveHeld() = 0;
    virtual void SetDiffWaveRedraw(bool on) = 0;
};

}  // namespace view
