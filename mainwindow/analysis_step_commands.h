// The commands that switch the analysis shown for the current trace: Clear
// and Execute, the event table, the mix table, auto zoom, editing events,
// the horizontal offset and Full View.
#pragma once

#include <cstdint>

namespace mainwindow {

class MeasurementCommands;
class MenuChecks;
class MenuRoutineTable;
struct WindowContext;

// What the window does after a switch of the analysis step: the caption,
// the screen, the sampling panel, the overlay, the floating windows that
// follow, the help topic and the menu state.
class StepRefreshes {
public:
    virtual ~StepRefreshes() = default;
    virtual void SetCaption() = 0;
    virtual void DispScreen() = 0;
    virtual void DispSampling() = 0;
    virtual void RefreshWave(std::int16_t target) = 0;
    virtual void RefreshEventWindows(int kind) = 0;
    virtual void RefreshLandmarkWindow() = 0;
    virtual void SetHelpContextID(int id) = 0;
    virtual void SetMenuState() = 0;
};

class AnalysisStepCommands {
public:
    AnalysisStepCommands(WindowContext& ctx, MeasurementCommands& meas, StepRefreshes& window,
                         const MenuChecks& checks);

    // Enters the routines of the commands below in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

    void Menu_Clear();
    void Menu_Execute();
    // Each switch is ignored while its item carries the check mark (the step
    // is already shown).
    void Menu_EventTable();
    void Menu_MixEventTable();
    void Menu_AutoZoom();
    void Menu_EditEvents();
    void Menu_HorizontalOffset();
    void Menu_FullView();

private:
    void EventTableCommand(std::int16_t target);

    WindowContext& ctx_;
    MeasurementCommands& meas_;
    StepRefreshes& window_;
    const MenuChecks& checks_;
};

}  // namespace mainwindow
