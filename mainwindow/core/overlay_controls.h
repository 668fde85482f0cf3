// Parts of the main window that its roles hand out by value: a line
// control's state and what the fibre-end markers are drawn through.
#pragma once

#include <QLine>
#include <cstdint>

namespace view {
class FiberEndCanvas;
}  // namespace view

namespace mainwindow {

// A line control over the waveform as the pictures of it read it: shown or
// not, its end points in waveform pixels and its colour (0x00BBGGRR).
struct LineControlState {
    bool Visible = false;
    QLine Line;
    std::uint32_t Colour = 0;
};

// The trace view's role the fibre-end markers are drawn through, and the
// cursor mode they are planned by.
struct FiberEndOverlay {
    view::FiberEndCanvas* Canvas = nullptr;
    std::int16_t CursorMode = 0;
};

}  // namespace mainwindow
