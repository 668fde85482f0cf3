// The role of the main window toward the dispersion views (the fibre-end
// view and the graph view): the window's flags they read and set, the open
// command, the pointer, the overlay parts, the cursor and the popup and
// question they raise.
#pragma once

#include <QString>
#include <cstdint>

#include "mainwindow/core/overlay_controls.h"
#include "model/dialog_answer.h"

namespace mainwindow {

class DispersionViewHost {
public:
    virtual ~DispersionViewHost() = default;
    // The views' automatic setting: on while code sets the views' controls,
    // whose handlers then do nothing; read, and set or cleared.
    virtual bool IsAutoSetting() = 0;
    virtual void SetAutoSetting(bool on) = 0;
    // True while the window loads or File > Open refreshes.
    virtual bool WindowBusy() = 0;
    // A click (doubleClick false) or double click on a file name label: File
    // > Open when the settings' shortcut action opens a label's dialog so.
    virtual void OpenFromFileNameLabel(bool doubleClick) = 0;
    // The waveform picture's pointer: the up arrow.
    virtual void SetWavePointerUpArrow() = 0;
    // What the fibre-end markers are drawn through: the trace view's
    // fibre-end role, and the cursor mode.
    virtual FiberEndOverlay FiberEndOverlayParts() = 0;
    // The position of the window's cursor (the fibre end it follows).
    virtual void SetCursorPosition(std::int32_t position) = 0;
    // The window's own caption, set to a text.
    virtual void SetFormCaption(const QString& text) = 0;
    // The position readout under the waveform, as the graph's cursor sets it.
    virtual void ShowPositionReadout(const QString& text) = 0;
    // The waveform's popup menu; DlgPopupPosition after "Position".
    virtual model::DlgResult ShowWavePopupMenu() = 0;
    // The marker-move question (information icon, OK and Cancel) between the
    // topmost steps; true for OK.
    virtual bool AskPosition(const QString& text) = 0;
};

}  // namespace mainwindow
