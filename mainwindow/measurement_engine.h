// The measurement engine of the main window.
#pragma once

#include <cstdint>

#include "mainwindow/controller_roles.h"

namespace mainwindow {

struct WindowContext;
class TraceRefreshes;
class PanelRefreshes;
class FloatingRefreshes;

// Runs the measurement states of the current trace: the analysis of the
// state in effect on the working copy (slot 200) and the window's refresh
// after it; Execute finishing or repeating the state, Return and Undo giving
// it up, Next and Prior measuring the neighbouring event. It keeps the
// event-type choice of Editing Events and the zero offset Horizontal Offset
// was entered with.
class MeasurementEngine : public MeasurementRun, public MeasurementButtons {
public:
    MeasurementEngine(WindowContext& context, TraceRefreshes& traces, PanelRefreshes& panels,
                      FloatingRefreshes& floating)
        : ctx_(context), traces_(traces), panels_(panels), floating_(floating) {}

    // Runs the analysis of the state in effect on the current trace (slot
    // 200) and refreshes the window.
    void Exec_Measurement() override;
    void ExecMeasurementKeepingWave() override;
    // Whether the next measurement redraws the waveform first.
    bool RedrawsWaveFirst() const { return redrawWave_; }
    // Finishes or repeats the state in effect.
    void CmdExecute_Click() override;
    // Return with the help topic put back.
    void CmdReturn_Click() override;
    // The event after or before the current one in the shown order.
    void CmdNext_Click() override;
    void CmdPrior_Click() override;
    void KeepZeroOffset(std::int32_t offset) override { savedZeroOffset_ = offset; }
    // Ends Editing Events: 1 applies the prepared edit, any other value
    // gives it up.
    void EndEventEdit(int action);
    // Return and Undo: Editing Events or Horizontal Offset given up.
    void Menu_Return();
    void Menu_Undo();
    // Enters Return and Undo in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

    // The choice of the event-type dialog (0 Reflect, 1 Non Reflect,
    // 2 Fiber End, 3 Group Event, 4 Ghost); kept between showings.
    std::int16_t EventTypeChoice() const { return selEventType_; }
    std::int32_t SavedZeroOffset() const { return savedZeroOffset_; }

private:
    // The landmark window follows the current trace; with no landmark left
    // it closes.
    void RefreshLandmarkWindow();

    WindowContext& ctx_;
    TraceRefreshes& traces_;
    PanelRefreshes& panels_;
    FloatingRefreshes& floating_;
    // Off while a measurement keeps the waveform as drawn.
    bool redrawWave_ = true;
    std::int16_t selEventType_ = 0;
    std::int32_t savedZeroOffset_ = 0;
};

}  // namespace mainwindow
