// The dialogs that change the current trace as the window shows it: its
// title, the view's shift and the fibre end.
#pragma once

#include "mainwindow/topic_roles.h"

namespace mainwindow {

class TitleLine;
class TraceRefreshes;
struct WindowContext;

class TraceDialogCommands : public WindowMenuCommands {
public:
    TraceDialogCommands(WindowContext& ctx, TraceRefreshes& traces, MeasurementRun& run, TitleLine& title);

    // Enters the routines of the commands below in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

    // The title line shows the new title.
    void Menu_Title() override;
    // The waveform redrawn at the new shift.
    void Menu_Shift();
    // The dialog, and after an OK the new fibre end applied: the overview
    // redrawn, and in the both-ends mode the combined trace built and
    // measured again at the new end.
    void Menu_FiberEnd() override;
    void ApplyFiberEnd() override;

private:
    WindowContext& ctx_;
    TraceRefreshes& traces_;
    MeasurementRun& run_;
    TitleLine& title_;
};

}  // namespace mainwindow
