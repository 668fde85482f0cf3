// Parts of the main window that its roles hand out by value: a line
// control's state and the controls the fibre-end markers are drawn with.
#pragma once

#include <QLine>
#include <array>
#include <cstdint>

class QWidget;

namespace view {
struct Picture;
struct WaveView;
}  // namespace view

namespace mainwindow {

// A line control over the waveform as the pictures of it read it: shown or
// not, its end points in waveform pixels and its colour (0x00BBGGRR).
struct LineControlState {
    bool Visible = false;
    QLine Line;
    std::uint32_t Colour = 0;
};

// The parts of the trace view the fibre-end markers are drawn with, and the
// cursor mode they are planned by.
struct FiberEndOverlay {
    view::WaveView* View = nullptr;
    view::Picture* PosMarkerPic = nullptr;
    QWidget* Wave = nullptr;
    QWidget* PosMarker = nullptr;
    std::array<QWidget*, 6> MarkerLine{};
    std::int16_t CursorMode = 0;
};

}  // namespace mainwindow
