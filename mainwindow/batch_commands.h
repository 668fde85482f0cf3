// File > Batch: the report wizard and the two batch runs.
#pragma once

namespace mainwindow {

class MenuRoutineTable;
class MenuState;
class ReportWizardWatch;
struct WindowContext;

// Whether a batch text output is being prepared: set when the text output
// is chosen, cleared when its run ends or is given up.
class BatchTextChoice {
public:
    virtual ~BatchTextChoice() = default;
    virtual bool BatchTextChosen() const = 0;
    virtual void SetBatchTextChosen(bool on) = 0;
};

class BatchCommands : public BatchTextChoice {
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

    bool BatchTextChosen() const override { return batchText_; }
    void SetBatchTextChosen(bool on) override { batchText_ = on; }

private:
    WindowContext& ctx_;
    MenuState& menus_;
    ReportWizardWatch& wizard_;
    bool batchText_ = false;
};

}  // namespace mainwindow
