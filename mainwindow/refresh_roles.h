// The window's refreshes, as its topics ask for them, each a small role of
// its own: what the traces show, the panels (and their layout as the trace
// refreshes drive it), the trace tabs, the marker results as the panels show
// them, the floating windows that follow, and the window's own routines.
#pragma once

#include <QString>
#include <cstdint>

namespace view {
struct FiberListControls;
}

namespace mainwindow {

struct LayoutModel;
struct PriorNextModel;

// What the traces show: the full refresh after traces were loaded or another
// one selected, the screen refresh it ends with, the state with no trace
// loaded and the caption.
class TraceRefreshes {
public:
    virtual ~TraceRefreshes() = default;
    virtual void WaveDisplay() = 0;
    virtual void DispScreen() = 0;
    // The refresh of a batch-printed trace shown in the current display.
    virtual void ScreenDisplay() = 0;
    virtual void AllWaveClear(std::int16_t flg) = 0;
    virtual void SetCaption() = 0;
};

// The panels: parameters, sampling, results, event table and comments, the
// Prior/Next buttons and the screen layout. The results are refreshed after
// the display-conditions dialog with what it changed (its change mask).
class PanelRefreshes {
public:
    virtual ~PanelRefreshes() = default;
    virtual void DispParameter() = 0;
    virtual void DispSampling() = 0;
    virtual void DispResult(std::int16_t displayChanged) = 0;
    virtual void DispEventTable() = 0;
    virtual void DispEventComment() = 0;
    virtual void SetPriorNextState() = 0;
    virtual void SetScreenLayout() = 0;
};

// The panels as the trace refreshes drive them: the parameters, the result
// panel of the measurement state, which panels the display state shows, and
// the grids' columns and headings.
class PanelLayout {
public:
    virtual ~PanelLayout() = default;
    virtual void DispParameter() = 0;
    virtual void DispResult() = 0;
    virtual void SetScreenLayout() = 0;
    virtual void InitGridLayout() = 0;
};

// The trace tabs: tab `index` shown in state `value` (0 the current trace,
// 1 shown, 2 hidden, 3 no trace) and the state it shows, its caption, its
// tool tip (the trace's whole file name, of which the caption shows the
// start), and whether it takes a click.
class TraceTabStates {
public:
    virtual ~TraceTabStates() = default;
    virtual void SSTabWave_State(int index, int value) = 0;
    virtual int TabState(int index) const = 0;
    virtual void SetTabCaption(int index, const QString& caption) = 0;
    virtual void SetTabToolTip(int index, const QString& text) = 0;
    virtual void SetTabEnabled(int index, bool on) = 0;
};

// The marker results as the panels show them: the marker positions, the
// manual results (masked while a marker stands outside the trace; the
// multi-fibre ones, with what the display-conditions dialog changed just
// before, 0 for any other refresh), the zero position, the result panel's part of a screen
// layout and of the Prior/Next state, its buttons' tab order, and its marker
// frames in the multi-fibre list.
class MarkerResultShows {
public:
    virtual ~MarkerResultShows() = default;
    virtual void DispMarkerPosition() = 0;
    virtual void DispManualResult(bool masked) = 0;
    virtual void DispManualResult100(std::int16_t displayChanged) = 0;
    // The current trace's zero offset as the zero position.
    virtual void DispZeroPosition() = 0;
    virtual void ShowLayout(const LayoutModel& layout) = 0;
    virtual void ShowPriorNext(const PriorNextModel& state) = 0;
    virtual void SetButtonTabStops() = 0;
    virtual void FillFiberList(view::FiberListControls& list) = 0;
};

// The floating windows: all closed, and the refreshes they follow (the
// event information with its kind, the landmark information with the
// landmark count, the difference waveform).
class FloatingRefreshes {
public:
    virtual ~FloatingRefreshes() = default;
    virtual void ChildWinUnloadAll() = 0;
    virtual void RefreshEventWindows(int kind) = 0;
    virtual void RefreshLandmarkWindows(int landmarks) = 0;
    virtual void RefreshDiffWindows() = 0;
};

// The window's own routines: the activation handler, the quit question and
// the shut-down, Help > About and the help topic the window stands on.
class WindowRoutines {
public:
    virtual ~WindowRoutines() = default;
    virtual void Activate() = 0;
    // False: the window stays.
    virtual bool QueryUnload() = 0;
    virtual void Unload() = 0;
    virtual void ShowAboutBox() = 0;
    virtual void SetHelpContextID(int id) = 0;
};

}  // namespace mainwindow
