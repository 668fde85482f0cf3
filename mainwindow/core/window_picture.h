// The role of the main window toward the pictures and printed pages made
// of it: the few things of its controls they print, each read when asked.
// The trace view they draw from is handed to them when they are made.
#pragma once

#include <QChar>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "mainwindow/core/overlay_controls.h"

namespace view {
struct Picture;
}  // namespace view

namespace mainwindow {

// The texts of the window's controls by name: what its labels and buttons
// show ("Wavelength", "MarkPosition(1)"), the Tag text a control carries by
// name and ".Tag" ("EventItem.Tag"), and its grids' cells by grid, row and
// column ("EventTbl(3,1)"); a name it does not have reads empty. The
// controls are found by name once, when the captions are taken; each
// caption is read as the control shows it when asked.
class WindowCaptions {
public:
    virtual ~WindowCaptions() = default;
    virtual QString Caption(const QString& name) const = 0;
};

// The controls a graph picture is composed of: the pictures of the position
// bars and the marker strip as the window draws them, their places and
// those of the waveform, the dispersion graph and the graph's top value
// label and unit label, in the window's coordinates.
struct GraphControls {
    const view::Picture* HBarPicture = nullptr;
    const view::Picture* VBarAPicture = nullptr;
    const view::Picture* PosMarkerPicture = nullptr;
    QRect HBar;
    QRect VBarA;
    QRect PosMarker;
    QRect Wave;
    QRect PicGraph;
    QRect CDGraphTopValue;
    QRect CDGraphUnit;
    // Whether the vertical position bar is shown.
    bool VBarAShown = false;
    // The font face of the dispersion graph's vertical caption.
    QString CDGraphCaptionFont;
};

// The line controls over the waveform: MarkerLine(0) to MarkerLine(5) and
// ZeroLine.
struct WaveLines {
    std::array<LineControlState, 6> MarkerLines{};
    LineControlState ZeroLine;
};

class WindowPicture {
public:
    virtual ~WindowPicture() = default;
    // The captions of the window's controls as they are found now.
    virtual std::unique_ptr<WindowCaptions> Captions() = 0;
    // The graph controls as they are now.
    virtual GraphControls Graph() = 0;
    // The line controls as they are now.
    virtual WaveLines Lines() = 0;
    // The event table EventTbl's cells, row by row.
    virtual std::vector<QStringList> EventTable() = 0;
    // MidDot(0): the language's middle dot.
    virtual QChar MidDotChar() = 0;
};

}  // namespace mainwindow
