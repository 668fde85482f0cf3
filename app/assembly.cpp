#include "app/assembly.h"

#include "app/batch_fiber_set.h"

#include "automation/automation_service.h"
#include "batch/batch_dialogs.h"
#include "dialogs/analysis_dialogs.h"
#include "dispersion/dispersion_panels.h"
#include "excel/excel_output.h"
#include "filesets/file_set_panels.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/link_menu_routines.h"
#include "mainwindow/main_form.h"
#include "print/print_output.h"
#include "report/report_wizard.h"
#include "reportrun/report_run_wizard.h"

namespace app {

namespace {

// The file set's store of the working record into a fibre, which the
// analysis dialogs' event edits run for every fibre of the set.
class FileSetFiberStore : public dialogs::FiberStore {
public:
    explicit FileSetFiberStore(filesets::FileSetPanels& sets) : sets_(sets) {}
    void StoreFiberData(int k) override { sets_.StoreFiberData(k); }

private:
    filesets::FileSetPanels& sets_;
};

// The report wizard's printer choice as the output link keeps it.
class ReportPrinterKeeper : public print::ReportPrinterChoice {
public:
    explicit ReportPrinterKeeper(std::shared_ptr<reportrun::ReportRunWizard> wizard) : wizard_(std::move(wizard)) {}
    void SaveDefaultPrinter() override { wizard_->ProgramPrinter.SaveDefaultPrinter(); }
    void RestoreDefaultPrinter() override { wizard_->ProgramPrinter.RestoreDefaultPrinter(); }

private:
    std::shared_ptr<reportrun::ReportRunWizard> wizard_;
};

}  // namespace

std::unique_ptr<mainwindow::MainForm> MakeMainWindow(model::Workspace& ws, mainwindow::MainSettingsState& settings,
                                                     ui::WindowLook& look, Subsystems& parts) {
    auto form = std::make_unique<mainwindow::MainForm>(ws, settings, look);
    parts.FileSets = std::make_shared<filesets::FileSetPanels>(ws, settings, look, form->Display(), form->Dialogs(),
                                                               form->FiberView());
    // A Delete or Change of an event reaches every fibre of the set.
    parts.FiberStore = std::make_shared<FileSetFiberStore>(*parts.FileSets);
    // The analysis dialogs draw the floating windows' pictures from the
    // window's trace view, move it, and enter their floating windows in the
    // window's registry.
    parts.AnalysisDialogs = std::make_shared<dialogs::AnalysisDialogs>(
        ws, settings, look, form->Context().Trace->Windows(), form->Context().FloatWins, *parts.FiberStore,
        form->Dialogs(), form->Display(), form->Floating(), form->Analysis());
    parts.Dispersion = std::make_shared<dispersion::DispersionPanels>(ws, settings.IniData, form->Display(),
                                                                      form->Dialogs(), form->DispersionLayout(),
                                                                      form->DispersionView(), form->Picture());
    form->Context().Links.AnalysisDialogs = parts.AnalysisDialogs;
    // The multi-fibre panels are built with the first trace, not at start-up.
    parts.FileSets->BuildAtFirstUse(form->Late());
    form->Context().Links.FileSets = parts.FileSets;
    // The dispersion views' panels are built when first shown, not at start-up.
    parts.Dispersion->BuildAtFirstUse(form->Late());
    form->Context().Links.Dispersion = parts.Dispersion;
    // The wizard with its report job, over the window; each of the job's
    // graphs starts from a copy of the window's view scales.
    const view::TraceView& trace = *form->Context().Trace;
    auto wizard = std::make_shared<reportrun::ReportRunWizard>(
        ws, settings, report::WizardWindow{form.get(), &look, &mainwindow::PrintCommands::ProgramPrinter},
        [&trace] { return trace.Scales(); });
    parts.Report = wizard;
    form->Context().Links.Report = parts.Report;
    // The output side composes its pictures and pages on the window's trace
    // view's copy picture; the page's Result block prints the multi-fibre set.
    parts.Output = std::make_shared<print::PrintOutput>(
        ws, settings, look, form->Context().Trace->Copy(), form->Picture(), form->Dialogs(), form->Display(),
        form->TraceOutput(), parts.Dispersion.get(), &parts.FileSets->Fibers(),
        std::make_shared<ReportPrinterKeeper>(wizard));
    form->Context().Links.Output = parts.Output;
    // The options and batch runs: the window's roles, the multi-fibre set
    // (the options dialog re-searches it, the fibre print run walks it) and
    // the output side (the save check, the text options, the printing).
    parts.BatchFibers = std::make_shared<BatchFiberSet>(*parts.FileSets);
    parts.Batch = std::make_shared<batch::BatchDialogs>(
        ws, settings, look,
        batch::BatchWindow{form->Display(), form->Dialogs(), form->FiberView(), form->TraceOutput(), form->Analysis(),
                           form->Picture()},
        *parts.BatchFibers, *parts.Output, parts.Output.get());
    form->Context().Links.Batch = parts.Batch;
    // The workbook reports over the wizard's report state and job: the
    // wizard's checks and start-up clean-up, the job's workbook outputs.
    parts.Excel = std::make_shared<excel::ExcelOutput>(ws, wizard->State, wizard->Job);
    wizard->AttachWorkbooks(*parts.Excel, parts.Excel->Workbooks);
    // ---- Automation interface: the client's object over the window, the
    // report job and its graphs (in the window's view) ----
    parts.Automation = std::make_shared<automation::AutomationService>(ws, form->Automation(), *wizard);
    // The window reads the client's hold on the top menus through its link.
    form->Context().Links.AutomationMenus =
        std::shared_ptr<mainwindow::MenuHold>(parts.Automation, &parts.Automation->Class());
    // ---- end of the automation interface ----

    // The menus' routines that run a subsystem's command through its link.
    mainwindow::RegisterLinkRoutines(form->Menus(), form->Context());

    // The floating windows follow the window's refreshes; the subsystems
    // outlive the window.
    dialogs::AnalysisDialogs* floating = parts.AnalysisDialogs.get();
    QObject::connect(form.get(), &mainwindow::MainForm::FullWaveRefresh, form.get(),
                     [floating] { floating->FullWaveRefresh(); });
    QObject::connect(form.get(), &mainwindow::MainForm::FullWaveRedrawRequested, form.get(),
                     [floating] { floating->RequestFullWaveRedraw(); });
    QObject::connect(form.get(), &mainwindow::MainForm::EventWinRefresh, form.get(),
                     [floating](int mode) { floating->EventWinRefresh(mode); });
    QObject::connect(form.get(), &mainwindow::MainForm::LMinfoRefresh, form.get(), [floating](int landmarks) {
        std::int32_t count = landmarks;
        floating->LMinfoRefresh(count);
    });
    QObject::connect(form.get(), &mainwindow::MainForm::DiffWaveRefresh, form.get(),
                     [floating] { floating->DiffWaveRefresh(); });
    QObject::connect(form.get(), &mainwindow::MainForm::FullWaveDispReg, form.get(),
                     [floating] { floating->FullWaveDispReg(); });
    dispersion::DispersionPanels* dispersionViews = parts.Dispersion.get();
    QObject::connect(form.get(), &mainwindow::MainForm::DrawFiberEndMarkers, form.get(),
                     [dispersionViews] { dispersionViews->DrawFiberEndMarkers(); });
    return form;
}

}  // namespace app
