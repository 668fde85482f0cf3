// The role of the main window that shows the current traces: the refreshes
// a subsystem asks for after it changed what is loaded, measured or chosen.
#pragma once

#include <cstdint>

namespace mainwindow {

class TraceDisplay {
public:
    virtual ~TraceDisplay() = default;
    // The full refresh after traces were loaded or another one selected, and
    // the screen refresh it ends with.
    virtual void WaveDisplay() = 0;
    virtual void DispScreen() = 0;
    virtual void SetMenuState() = 0;
    virtual void SetCaption() = 0;
    // The analysis of the state in effect on the current trace, with its refresh.
    virtual void Exec_Measurement() = 0;
    virtual void SelectEventRow() = 0;
    // Fills the event table with the multi-fibre event list of the item chosen.
    virtual void DispEventTable100() = 0;
    virtual void AllWaveClear(std::int16_t flg) = 0;
    // The waveform's overlay changed: the view redraws it with its next redraw.
    virtual void MarkOverlayStale() = 0;
    // The overlay's glyphs onto the view's copy picture, for a picture of it.
    virtual void DrawOverlayOnCopy() = 0;
    // The event table's popup menu at the mouse.
    virtual void ShowPopupMenu() = 0;
};

}  // namespace mainwindow
