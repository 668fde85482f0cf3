// The analysis steps done afterwards on the waveform: editing the events
// (added and moved there, deleted and changed by the dialog) and the
// horizontal offset.
#pragma once

#include <QObject>

namespace mainwindow {

class MeasurementRun;
class MenuSwitches;
class MenuRoutineTable;
class TraceRefreshes;
struct WindowContext;

class WaveEditSteps : public QObject {
    Q_OBJECT
public:
    WaveEditSteps(WindowContext& ctx, MeasurementRun& run, TraceRefreshes& traces, MenuSwitches& menus);

    // Enters the routines of the commands below in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

    // Each is ignored while its item carries the check mark (the step is
    // already shown).
    void Menu_EditEvents();
    void Menu_HorizontalOffset();

signals:
    // The dialog applied a delete or a change of kind: the event window and
    // the landmark window follow the new events.
    void EventsEdited();
    // The horizontal offset step began: the sampling panel shows it.
    void HorizontalOffsetEntered();

private:
    WindowContext& ctx_;
    MeasurementRun& run_;
    TraceRefreshes& traces_;
    MenuSwitches& menus_;
};

}  // namespace mainwindow
