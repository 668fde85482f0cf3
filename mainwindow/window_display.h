// The window's own refreshes, as its controllers and role parts ask for
// them: what is shown after traces were loaded, measured or chosen, the
// panels and tabs, the captions and the floating windows that follow; and
// the window's routines its role parts call.
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>

namespace mainwindow {

class WindowDisplay {
public:
    virtual ~WindowDisplay() = default;
    // The full refresh after traces were loaded or another one selected, the
    // screen refresh it ends with, and the state with no trace loaded.
    virtual void WaveDisplay() = 0;
    virtual void DispScreen() = 0;
    // The refresh of a batch-printed trace shown in the current display.
    virtual void ScreenDisplay() = 0;
    virtual void AllWaveClear(std::int16_t flg) = 0;
    virtual void SetScreenLayout() = 0;
    virtual void InitGridLayout() = 0;
    virtual void SetCaption() = 0;
    // Redraws the waveform's overlay (0: all of it).
    virtual void RefreshWave(std::int16_t target) = 0;
    // The panels: parameters, sampling, results, event table and comments,
    // the zero position; the current event from the event table's row.
    virtual void DispParameter() = 0;
    virtual void DispSampling() = 0;
    virtual void DispResult() = 0;
    virtual void DispEventTable() = 0;
    virtual void DispEventComment() = 0;
    virtual void DispZeroPosition() = 0;
    virtual void SelectEventRow() = 0;
    // The trace tabs and the Prior/Next buttons.
    virtual void SSTabWave_State(int index, int value) = 0;
    virtual void SetPriorNextState() = 0;
    // The floating windows: all closed, and the refreshes they follow (the
    // event information with its kind, the landmark information with the
    // landmark count, the difference waveform).
    virtual void ChildWinUnloadAll() = 0;
    virtual void RefreshEventWindows(int kind) = 0;
    virtual void RefreshLandmarkWindows(int landmarks) = 0;
    virtual void RefreshDiffWindows() = 0;
    // Help > About, and the help topic the window stands on.
    virtual void ShowAboutBox() = 0;
    virtual void SetHelpContextID(int id) = 0;
};

// The window's own routines its role parts call beyond the refreshes: the
// activation handler, the quit question and the shut-down, and its controls
// by name (every panel built, also those that wait for their first use).
class WindowRoutines {
public:
    virtual ~WindowRoutines() = default;
    virtual void Activate() = 0;
    // False: the window stays.
    virtual bool QueryUnload() = 0;
    virtual void Unload() = 0;
    virtual void BuildLatePanels() = 0;
    // A control's rectangle in the window's coordinates (null without it).
    virtual QRect ControlRect(const QString& name) = 0;
};

}  // namespace mainwindow
