// The commands that switch the analysis shown for the current trace: Clear
// and Execute, the event table, the mix table and auto zoom.
#pragma once

#include <cstdint>

namespace mainwindow {

class MeasurementRun;
class MenuSwitches;
class MenuRoutineTable;
class TraceRefreshes;
struct WindowContext;

class AnalysisStepCommands {
public:
    AnalysisStepCommands(WindowContext& ctx, MeasurementRun& run, TraceRefreshes& traces, const MenuSwitches& checks);

    // Enters the routines of the commands below in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

    void Menu_Clear();
    void Menu_Execute();
    // Each switch is ignored while its item carries the check mark (the step
    // is already shown).
    void Menu_EventTable();
    void Menu_MixEventTable();
    void Menu_AutoZoom();

private:
    void EventTableCommand(std::int16_t target);

    WindowContext& ctx_;
    MeasurementRun& run_;
    TraceRefreshes& traces_;
    const MenuSwitches& checks_;
};

}  // namespace mainwindow
