// The mouse on the waveform picture: the cursor readout, and by the
// measurement state what the buttons move: picking and dragging a marker,
// the zero cursor or the fibre-end marker, choosing an event in the
// event-table states, and the right-button popup with its position
// questions.
#pragma once

#include <Qt>

namespace mainwindow {

struct WindowContext;
class MarkerDrag;
class WavePopup;
class ZeroCursor;

// Runs the waveform picture's mouse over the context's trace view: it
// hands the markers' moves to the marker drag, the zero cursor's to the
// zero cursor and the right button's questions to the popup.
class WaveMouse {
public:
    WaveMouse(WindowContext& ctx, MarkerDrag& markers, ZeroCursor& zero, WavePopup& popup)
        : ctx_(ctx), markers_(markers), zero_(zero), popup_(popup) {}

    // Buttons and modifiers as Qt reports them.
    void Wave_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Wave_MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void Wave_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // The readout while the pointer is over the graph's frame.
    void FrmGraph_MouseMove();

    // Connects the waveform picture; run once, after the window built it.
    void Connect();

private:
    WindowContext& ctx_;
    MarkerDrag& markers_;
    ZeroCursor& zero_;
    WavePopup& popup_;
};

}  // namespace mainwindow
