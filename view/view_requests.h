// What the view's drawing and grid routines ask of the windows around them,
// each step named as the routine it asks for. TraceView answers with its
// signals (and sets the markers itself); a test records the calls. A step
// does nothing unless overridden.
#pragma once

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
};

}  // namespace view
