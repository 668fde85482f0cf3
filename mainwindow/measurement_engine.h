// The measurement engine of the main window.
#pragma once

#include <cstdint>

#include "mainwindow/topic_roles.h"
#include "mainwindow/event_edit_end.h"
#include "mainwindow/horizontal_offset_end.h"

namespace mainwindow {

struct WindowContext;
class TraceRefreshes;
class PanelRefreshes;
class FloatingRefreshes;

// Runs the measurement states of the current trace: the analysis of the
// state in effect on the working copy (slot 200) and the window's refresh
// after it; Execute finishing or repeating the state, Return and Undo giving
// it up, Next and Prior measuring the neighbouring event. The ends of
// Editing Events and of Horizontal Offset are its own parts.
class MeasurementEngine : public MeasurementRun, public MeasurementButtons {
public:
    MeasurementEngine(WindowContext& context, TraceRefreshes& traces, PanelRefreshes& panels,
                      FloatingRefreshes& floating)
        : ctx_(context),
          traces_(traces),
          panels_(panels),
          floating_(floating),
          eventEdit_(context, *this, traces, floating),
          offset_(context, *this, traces, panels) {}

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
    void KeepZeroOffset(std::int32_t offset) override { offset_.Keep(offset); }
    // Return and Undo: Editing Events or Horizontal Offset given up.
    void Menu_Return();
    void Menu_Undo();
    // Enters Return and Undo in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

    // The ends of Editing Events and of Horizontal Offset.
    EventEditEnd& EventEdit() { return eventEdit_; }
    const HorizontalOffsetEnd& HorizontalOffset() const { return offset_; }

private:
    WindowContext& ctx_;
    TraceRefreshes& traces_;
    PanelRefreshes& panels_;
    FloatingRefreshes& floating_;
    EventEditEnd eventEdit_;
    HorizontalOffsetEnd offset_;
    // Off while a measurement keeps the waveform as drawn.
    bool redrawWave_ = true;
};

}  // namespace mainwindow
