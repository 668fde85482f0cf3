// File > Batch: the report wizard and the two batch runs.
#pragma once

namespace mainwindow {

class MenuRoutineTable;
class MenuState;
class ReportWizardWatch;
struct WindowContext;

class BatchCommands {
public:
    BatchCommands(WindowContext& ctx, MenuState& menus, ReportWizardWatch& wizard);

    // Enters the routines of the commands below in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

    // The batch print's options, then its file list (refused in the
    // both-ends mode).
    void Menu_BatchPrint();
    // The report wizard: the window disabled and the default printer
    // remembered while its pages and the report job run.
    void Menu_ReportOutput();
    // The batch text output's file list.
    void Menu_BatchTextOutput();

private:
    WindowContext& ctx_;
    MenuState& menus_;
    ReportWizardWatch& wizard_;
};

}  // namespace mainwindow
