// The role of the main window toward the pictures and printed pages made
// of it: what its controls show, as one snapshot. The trace view they draw
// from is handed to them when they are made.
#pragma once

#include <QChar>
#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "mainwindow/core/window_parts.h"

namespace view {
struct Picture;
}  // namespace view

namespace mainwindow {

// What the pictures and printed pages read of the window's controls at one
// moment.
struct WindowSnapshot {
    // The texts the window's labels and buttons show by object name
    // ("Wavelength", "MarkPosition(1)"), the Tag texts its controls carry by
    // name and ".Tag" ("EventItem.Tag"), and its grids' cells by grid, row
    // and column ("EventTbl(3,1)"); a name it does not have reads empty.
    QHash<QString, QString> Captions;
    // The event table EventTbl's cells, row by row.
    std::vector<QStringList> EventTable;
    // The line controls over the waveform: MarkerLine(0) to MarkerLine(5)
    // and ZeroLine.
    std::array<LineControlState, 6> MarkerLines{};
    LineControlState ZeroLine;
    // The pictures of the position bars and the marker strip as the window
    // draws them.
    const view::Picture* HBarPicture = nullptr;
    const view::Picture* VBarAPicture = nullptr;
    const view::Picture* PosMarkerPicture = nullptr;
    // The rectangles in the window's coordinates of the position bars, the
    // marker strip, the waveform, the dispersion graph and the graph's top
    // value label and unit label.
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

class WindowPicture {
public:
    virtual ~WindowPicture() = default;
    // The window's controls as they are now.
    virtual WindowSnapshot Snapshot() = 0;
    // MidDot(0): the language's middle dot.
    virtual QChar MidDotChar() = 0;
};

}  // namespace mainwindow
