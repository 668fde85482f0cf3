// What the analysis windows work on, handed to each of them by the hub that
// composes them (AnalysisDialogs): the windows' flags, the trace view, the
// settings file's block, the floating windows' registry, the main window's
// roles they use, and the few requests that reach another window of this
// subsystem. A window sees nothing else of the hub nor of the main window.
#pragma once

#include <cstdint>

#include "model/dialog_answer.h"
#include "model/model_fwd.h"
#include "ui/ui_fwd.h"

namespace mainwindow {
class AnalysisWindowHost;
class DialogHost;
class FloatingWindowHost;
class TraceDisplay;
enum class DiffOutcome;
}  // namespace mainwindow
namespace view {
class WaveWindows;
}

namespace dialogs {

// The flags of the windows this subsystem shows.
struct AnalysisWindowFlags {
    std::int16_t DiffWaveOpen = 0;    // 1 while the difference window is open
    std::int16_t DiffWaveRedraw = 0;  // its redraw request; -1 while it sets its own size or state
    // 1 while the overview redraws the whole trace at its next refresh; also
    // up while it sizes itself or draws, which holds off its resize handling.
    std::int16_t FullWaveRedraw = 0;
    std::int16_t SelWaveOpen = 0;  // 1 while the pair choice is open
    // What the pair choice chooses: 0 the difference pair, 1 waveforms A and
    // B of the both-ends mode.
    std::int16_t SelWavePurpose = 0;
    // 1 while a row chosen in the event window waits for the main window's
    // activation to select its event.
    std::int16_t EventWinClick = 0;
};

// What a window asks that another window of the subsystem does; the hub
// answers, as it holds the windows.
class AnalysisWindowRequests {
public:
    // Creates floating window `which` (ui::FloatingWindowIndex), loads it and
    // enters it in the registry.
    virtual void LoadFloatWindow(int which) = 0;
    // The pair choice for the purpose in the flags (modal for purpose 1,
    // answering DlgChanged once a pair is taken), and its close.
    virtual model::DlgResult ShowSelWave() = 0;
    virtual void UnloadSelWave() = 0;
    // Rebuilds the open landmark window's rows for `count` landmarks (see
    // AnalysisDialogs::LMinfoRefresh).
    virtual void LMinfoRefresh(std::int32_t& count) = 0;
    // The landmark table was stored with `countBefore` landmarks before it:
    // the open landmark window takes its rows down and rebuilds them.
    virtual void LandmarksStored(std::int32_t countBefore) = 0;
    // The difference of slots a and b into the difference slot, through the
    // main window's link.
    virtual mainwindow::DiffOutcome MakeDifference(int a, int b) = 0;

protected:
    ~AnalysisWindowRequests() = default;
};

// The context itself: references into the hub and the main window, which
// outlive every window.
struct AnalysisWindowContext {
    AnalysisWindowFlags& Flags;
    // The trace view's pictures for the floating windows, its geometry and
    // the moves of the view they ask for.
    view::WaveWindows& Trace;
    // The settings file's block: the windows' stored places and sizes.
    model::SettingsBlock& Ini;
    ui::FloatingWindows& FloatWins;
    // The main window's roles: the dialogs' parent, the redraws, what the
    // floating windows and the event window ask of it.
    mainwindow::DialogHost& Host;
    mainwindow::TraceDisplay& Display;
    mainwindow::FloatingWindowHost& Floating;
    mainwindow::AnalysisWindowHost& Analysis;
    AnalysisWindowRequests& Requests;
};

}  // namespace dialogs
