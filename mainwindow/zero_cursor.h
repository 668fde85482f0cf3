// The zero cursor of the Horizontal Offset state as the waveform's pointer
// moves it: dragged with the left button, or set at a position.
#pragma once

#include <cstdint>

namespace mainwindow {

struct WindowContext;
class MarkerResultShows;

// Sets the current trace's zero offset from the pointer, has the marker
// results show the zero position and redraws the overlay.
class ZeroCursor {
public:
    ZeroCursor(WindowContext& ctx, MarkerResultShows& results) : ctx_(ctx), results_(results) {}

    // Dragged to position `raw`: snapped to the view's step, then down to
    // the trace's points, within 0 and the acquisition range.
    void DragTo(double raw);
    // Set to position `p` as it is.
    void PlaceAt(std::int32_t p);

private:
    WindowContext& ctx_;
    MarkerResultShows& results_;
};

}  // namespace mainwindow
