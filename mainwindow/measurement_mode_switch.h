// The measurement mode switch of the main window.
#pragma once

#include "mainwindow/topic_roles.h"

namespace mainwindow {

struct WindowContext;
class TraceDisplay;
class PanelLayout;
class TraceTabStates;

// Measurement Mode: the dialog and the move between the normal, both-ends
// and multi-fibre modes: the traces, slots and states each mode works on,
// the layout and the trace tabs.
class MeasurementModeSwitch {
public:
    MeasurementModeSwitch(WindowContext& context, TraceDisplay& display, PanelLayout& panels, TraceTabStates& tabs)
        : ctx_(context), display_(display), panels_(panels), tabs_(tabs) {}

    void Menu_MeasMode();
    // Enters Measurement Mode in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

private:
    WindowContext& ctx_;
    TraceDisplay& display_;
    PanelLayout& panels_;
    TraceTabStates& tabs_;
};

}  // namespace mainwindow
