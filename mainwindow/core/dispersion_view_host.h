// The role of the main window toward the dispersion views (the fibre-end
// view and the graph view): the window's flags, the open command, the
// pointer, the overlay parts and the popup and question they raise.
#pragma once

#include <QString>
#include <cstdint>

#include "mainwindow/core/window_parts.h"

namespace mainwindow {

class DispersionViewHost {
public:
    virtual ~DispersionViewHost() = default;
    // AutoFlag, set while code sets the dispersion controls; BusyFlag(1), -1
    // while the window loads or File > Open refreshes.
    virtual std::int16_t& AutoFlagWord() = 0;
    virtual std::int16_t BusyFlag1() = 0;
    // File > Open, as the file name labels run it.
    virtual void Menu_Open() = 0;
    // The waveform picture's pointer: the up arrow.
    virtual void SetWavePointerUpArrow() = 0;
    // What the fibre-end markers are drawn with: the waveform view (Wave, its
    // back buffer, the scales), the marker strip's picture and control, the
    // six marker lines over Wave and the cursor position.
    virtual FiberEndOverlay FiberEndOverlayParts() = 0;
    // CDScaleFlag: -1 while the graph's scale routine sets the scroll bar.
    virtual std::int16_t& CDScaleBusyWord() = 0;
    // The window's own caption, set to a text.
    virtual void SetFormCaption(const QString& text) = 0;
    // The waveform's popup menu (DlgReturnVal 5 after "Position").
    virtual void ShowWavePopupMenu() = 0;
    // The marker-move question (information icon, OK and Cancel) between the
    // topmost steps; true for OK.
    virtual bool AskPosition(const QString& text) = 0;
};

}  // namespace mainwindow
