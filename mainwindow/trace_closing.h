// Waveform Clear of one of the window's trace slots, and the trace-tab
// popup's Close.
#pragma once

#include "mainwindow/topic_roles.h"

namespace mainwindow {

struct WindowContext;
class TraceRefreshes;
class FloatingRefreshes;

// Closes one of the window's traces after its question: the next current
// trace chosen, the difference waveform given up with one of its pair, the
// floating windows closed with the last trace. In the multi-fibre mode the
// whole fibre set goes instead. It keeps no state of its own between its
// routines.
class TraceClosing : public CloseCommands {
public:
    TraceClosing(WindowContext& ctx, TraceRefreshes& refreshes, FloatingRefreshes& floating)
        : ctx_(ctx), refreshes_(refreshes), floating_(floating) {}

    void CloseWave(int slot) override;
    // Enters Waveform Clear (the current slot) in the menus' table; the
    // trace tabs enter their popup's Close.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

private:
    WindowContext& ctx_;
    TraceRefreshes& refreshes_;
    FloatingRefreshes& floating_;
};

}  // namespace mainwindow
