// The role of the main window toward the analysis dialogs, the event and
// landmark windows, the difference window and the pair choice: the view's
// scales, the display settings, the event table and their open flags.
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
    // ranges; the shift dialog moves the view through them). The event order
    // and the cursor's position are in MultiFiberView and FloatingWindowHost.
    virtual view::ViewScales& TraceScales() = 0;
    // The working display settings kept beside the workspace's units.
    virtual std::int16_t& CursorModeSetting() = 0;
    virtual std::int16_t& DateFormatSetting() = 0;
    // What the display-conditions dialog changed (1 distance unit, 2 level
    // resolution, 4 cursor mode, 8 date format); the window's command reads it.
    virtual void SetDispChangeMask(std::int16_t mask) = 0;
    // The position readout under the waveform.
    virtual void SetNowPos(const QString& text) = 0;
    // ---- What the event and landmark information windows use ----
    // Text of a cell of the main window's event table EventTbl.
    virtual QString EventTblText(int row, int col) = 0;
    // Makes `row` (1-based; outside the table's rows nothing) the current row
    // of EventTbl, as a click there would.
    virtual void SetEventTblRow(int row) = 0;
    // EventWinClickFlag: 1 while a row chosen in the event window waits for
    // the main window's activation to select its event.
    virtual std::int16_t& EventWinClick() = 0;
    // Shows the main window and makes it the active one.
    virtual void ActivateMainWindow() = 0;
    // ---- The difference window, the pair choice and the mode dialog ----
    // DiffWaveFlag(0): 1 while the difference window is open. DiffWaveFlag(1):
    // its redraw request; -1 while the window sets its own size or state.
    virtual std::int16_t& DiffWaveOpen() = 0;
    virtual std::int16_t& DiffWaveRedraw() = 0;
    // SelWaveMode: what the pair choice chooses, 0 the difference pair,
    // 1 waveforms A and B of the both-ends mode.
    virtual std::int16_t& SelWavePurpose() = 0;
};

}  // namespace mainwindow
