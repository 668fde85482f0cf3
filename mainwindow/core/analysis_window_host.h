// The role of the main window toward the analysis dialogs and the event and
// landmark windows: what they read of the view's scales and the display
// settings, the readouts they set, and the event table they follow.
#pragma once

#include <QString>
#include <cstdint>

namespace view {
struct ViewScales;
}  // namespace view

namespace mainwindow {

class AnalysisWindowHost {
public:
    virtual ~AnalysisWindowHost() = default;
    // The view's scales of the current trace (its cursor grid and shift
    // ranges). The event order and the cursor's position are in
    // MultiFiberView and FloatingWindowHost.
    virtual const view::ViewScales& TraceScales() = 0;
    // The working display settings kept beside the workspace's units.
    virtual std::int16_t CursorModeSetting() = 0;
    virtual std::int16_t DateFormatSetting() = 0;
    // The position readout under the waveform.
    virtual void SetNowPos(const QString& text) = 0;
    // ---- What the event and landmark information windows use ----
    // Text of a cell of the main window's event table EventTbl.
    virtual QString EventTblText(int row, int col) = 0;
    // Makes `row` (1-based; outside the table's rows nothing) the current row
    // of EventTbl, as a click there would.
    virtual void SetEventTblRow(int row) = 0;
    // Shows the main window and makes it the active one.
    virtual void ActivateMainWindow() = 0;
};

}  // namespace mainwindow
