// The position bars' thumbs and the spin buttons of the main window: the
// horizontal and vertical shift of the view, the overlay offset of the
// current trace, the marker steps and the fibre-end marker's steps.
#pragma once

#include <QPoint>
#include <cstdint>

#include "mainwindow/topic_roles.h"

namespace mainwindow {

struct WindowContext;
class MarkerMovePanel;

// Drives the thumbs and spins of the context's trace view and the marker
// spins of the panel it is given; connects them when built (the window
// builds the controls first). It keeps where the left button grabbed a
// thumb.
class PositionBars {
public:
    PositionBars(WindowContext& ctx, MeasurementRun& run, MarkerMovePanel& markerMoves);

    // The marker spins' panel it drives, for the window's layout and
    // captions and for lookups by tests and the pictures.
    MarkerMovePanel* MarkerMoves() const { return &markerMoves_; }
    // The marker frame shown or hidden as the menu state shows its panel
    // (other panels change nothing), and moved to `topLeft`.
    void ShowMenuPanel(int panel, bool shown);
    void PlaceMarkerFrame(QPoint topLeft);

    // A thumb let go: the view starts at `position` (snapped to the scale's
    // step), or its top level is `top`.
    void HThumbReleased(std::int32_t position);
    void VThumbReleased(double top);
    // The spins: -1 decrement, +1 increment.
    void HSpin_Step(int direction);
    void VSpinA_Step(int direction);
    void VSpinOff_Step(int direction);
    // Marker spin `index` (0 coarse back, 1 coarse forward, 2 fine).
    void MarkerMove_Step(int index, int direction);
    void FiberEndMarkerDown(int index);
    void FiberEndMarkerUp(int index);

private:
    void Connect();
    void Redraw();
    void StoreFiberEnd(std::int32_t p);

    WindowContext& ctx_;
    MeasurementRun& run_;
    MarkerMovePanel& markerMoves_;
};

}  // namespace mainwindow
