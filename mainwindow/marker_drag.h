// The markers under the waveform's pointer: a marker picked by its line or
// its position label, dragged with the left button and measured when the
// pointer rests or the button is released, placed at a position the user
// confirmed, and the fibre-end marker of the fibre-end view.
#pragma once

#include <cstdint>

namespace mainwindow {

struct WindowContext;
class MarkerReadouts;
class MarkerResultPanel;
class MeasurementRun;

// Moves the markers of the current trace in the marker states. It keeps a
// drag's pending measurement: a marker moved by a drag is measured when the
// pointer rests or the button is released.
class MarkerDrag {
public:
    MarkerDrag(WindowContext& ctx, MeasurementRun& run, MarkerReadouts& readouts)
        : ctx_(ctx), run_(run), readouts_(readouts) {}

    // Makes marker `index` of `count` (6 or 2) current, in the marker states.
    void SelectMarker(int index, int count);
    // Picks the marker whose line is within two pixels of picture point
    // (x, y); of several lines within reach the highest index wins.
    void PickAt(int x, int y);
    // The current marker dragged to position `raw` with the left button:
    // the results are masked until the pointer rests or a limit is reached.
    void DragTo(double raw);
    // The left button released at `raw` on the picture: the marker moves
    // there and is measured; without a move only the overlay is redrawn.
    void DropAt(double raw);
    // The left button released outside the picture: a measurement still
    // pending runs, the marker staying where the last move put it.
    void FinishOutside();
    // The current marker placed at `raw` and measured.
    void PlaceAt(double raw);
    // The fibre-end marker of the fibre-end view set to position `p`.
    void SetFiberEndMarker(std::int32_t p);

    // True while a drag has moved a marker and the measurement has not run
    // since; the window's load step drops it.
    bool MeasurementPending() const { return mustMeas_ != 0; }
    void DropPendingMeasurement() { mustMeas_ = 0; }

    // A click on a marker-position label of the result panel selects its
    // marker; run once, after the window built the panel.
    void ConnectLabels(MarkerResultPanel& results);

private:
    void RunDragMeasurement();

    WindowContext& ctx_;
    MeasurementRun& run_;
    MarkerReadouts& readouts_;
    // -1 while a drag's measurement is pending.
    std::int16_t mustMeas_ = 0;
};

}  // namespace mainwindow
