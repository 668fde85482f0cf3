#include "app/assembly.h"

#include "automation/automation_service.h"
#include "batch/batch_dialogs.h"
#include "dialogs/analysis_dialogs.h"
#include "dispersion/dispersion_panels.h"
#include "excel/excel_output.h"
#include "filesets/file_set_panels.h"
#include "excel/core/excel_job_slots.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "print/print_output.h"
#include "report/report_wizard.h"
#include "reportrun/report_run_wizard.h"
#include "reportrun/default_printer_link.h"

namespace app {

namespace {

// The report wizard's printer choice as the output link keeps it.
class ReportPrinterKeeper : public print::ReportPrinterChoice {
public:
    explicit ReportPrinterKeeper(std::shared_ptr<reportrun::DefaultPrinter> printer) : printer_(std::move(printer)) {}
    void SaveDefaultPrinter() override { printer_->SaveDefaultPrinter(); }
    void RestoreDefaultPrinter() override { printer_->RestoreDefaultPrinter(); }

private:
    std::shared_ptr<reportrun::DefaultPrinter> printer_;
};

}  // namespace

std::unique_ptr<mainwindow::MainForm> MakeMainWindow(model::Workspace& ws, mainwindow::MainSettingsState& settings,
                                                     ui::WindowLook& look, Subsystems& parts) {
    auto form = std::make_unique<mainwindow::MainForm>(ws, settings, look);
    mainwindow::Shell& shell = *form;
    parts.AnalysisDialogs = std::make_shared<dialogs::AnalysisDialogs>(ws, look);
    parts.AnalysisDialogs->Attach(shell);
    parts.FileSets = std::make_shared<filesets::FileSetPanels>(ws, settings, look, shell);
    parts.Dispersion =
        std::make_shared<dispersion::DispersionPanels>(ws, settings.IniData, *form, *form, *form, *form, *form);
    // A Delete or Change of an event reaches every fibre of the set.
    parts.AnalysisDialogs->StoreFiberData = [fileSets = parts.FileSets.get()](int k) { fileSets->StoreFiberData(k); };
    form->Links.AnalysisDialogs = parts.AnalysisDialogs;
    form->Links.FileSets = parts.FileSets;
    form->Links.Dispersion = parts.Dispersion;
    // The options dialog re-searches the fibres through the file sets' link.
    parts.Batch = std::make_shared<batch::BatchDialogs>(ws, look);
    parts.Batch->Attach(shell);
    mainwindow::MainForm* window = form.get();
    parts.Batch->ReSearchAllFiber = [window] { return window->Links.FileSets->ReSearchAllFiber(); };
    form->Links.Batch = parts.Batch;
    // The report wizard's printer choice lasts while the wizard is open.
    auto reportPrinter = std::make_shared<reportrun::DefaultPrinter>();
    reportrun::AttachProgramPrinter(*reportPrinter, mainwindow::MainForm::ProgramPrinter());
    parts.Output =
        std::make_shared<print::PrintOutput>(ws, settings, look, *form, *form, *form, *form, parts.Dispersion.get(),
                                             std::make_shared<ReportPrinterKeeper>(reportPrinter));
    form->Links.Output = parts.Output;
    // The batch file selection asks the output link for the save check and
    // the text options.
    parts.Batch->Output = parts.Output;
    parts.Batch->Printing = parts.Output.get();
    {
        filesets::FileSetPanels* sets = parts.FileSets.get();
        parts.Batch->CurFiber = [sets] { return sets->Fibers().CurFiber; };
        parts.Batch->SetCurrentFiber = [sets](int f) { sets->SetCurrentFiber(f); };
        parts.Batch->StoreFiberData = [sets](int f) { sets->StoreFiberData(f); };
        parts.Batch->EventItem = [sets] { return sets->EventListControls().EventItem; };
    }
    parts.Batch->Settings = &settings;
    parts.Output->AttachFiberSet(parts.FileSets->Fibers(), *form);
    // The wizard with its report job.
    auto wizard = std::make_shared<reportrun::ReportRunWizard>(ws, settings);
    parts.Report = wizard;
    form->Links.Report = parts.Report;
    parts.Report->Host.ReturnVal = &form->ReportOutputDlgReturnVal;
    parts.Report->Host.LoadedSetup = &form->bLoadedSetupOperationDlg;
    parts.Report->Host.LoadedFiles = &form->bLoadedFileSelectDlg;
    parts.Report->Host.Owner = form.get();
    parts.Report->Host.Look = &look;
    parts.Report->Host.LoadedOutput = &form->bLoadedReportOutputParamDlg;
    parts.Report->Host.WizardPage = &form->ReportWizardPage;
    parts.Report->Host.Printer = mainwindow::MainForm::ProgramPrinter();
    // The workbook reports: the wizard's checks and the start-up clean-up.
    parts.Excel = std::make_shared<excel::ExcelOutput>(ws, parts.Report->State);
    excel::ExcelOutput* workbooks = parts.Excel.get();
    parts.Report->Host.IsExcelAvailable = [workbooks] { return workbooks->IsExcelAvailable(); };
    parts.Report->Host.ExistTemplateFile = [workbooks] { return workbooks->ExistTemplateFile(); };
    parts.Report->Host.CheckTemplateFile = [workbooks] { return workbooks->CheckTemplateFile(); };
    parts.Report->Host.DeleteOldWorkFolders = [workbooks](bool warn) { workbooks->DeleteOldWorkFolders(warn); };
    // The job's workbook outputs: the writers stop with the job and show
    // their count in its progress window.
    reportrun::ReportJob* job = &wizard->Job;
    workbooks->Reports.Cancelled = [job] { return job->Cancelled(); };
    workbooks->Reports.ShowProgress = [job](const QString& text) { job->Progress->SetProgressText(text); };
    workbooks->Reports.ShowSpliceProgress = [job](const QString& text) { job->Progress->SetSpliceText(text); };
    report::ReportState* reportState = &wizard->State;
    // The Mapping and Error workbooks list the job's files; the assembly of
    // the report workbooks stops with the job.
    excel::ExcelJobHooks excelHooks{[reportState] { return reportState->Job.ReportOutFile; }};
    excelHooks.Job = job;
    workbooks->Divide.Cancelled = [job] { return job->Cancelled(); };
    excelHooks.Divide = &workbooks->Divide;
    excel::FillExcelOutputs(job->Outputs, workbooks->Reports, std::move(excelHooks));
    // The job's trace graphs: the window's view geometry and the work folder.
    wizard->Graphs.Scales = &form->Trace->View.Scales;
    wizard->Graphs.WorkFolder = [workbooks] { return workbooks->Link.GetWorkFolder(); };
    // ---- Automation interface: the client's object over the window, the
    // report job and its graphs (in the window's view) ----
    parts.Automation = std::make_shared<automation::AutomationService>(ws, shell, *wizard);
    // ---- end of the automation interface ----

    // The floating windows follow the window's refreshes; the subsystems
    // outlive the window.
    dialogs::AnalysisDialogs* floating = parts.AnalysisDialogs.get();
    QObject::connect(form.get(), &mainwindow::MainForm::FullWaveRefresh, form.get(),
                     [floating] { floating->FullWaveRefresh(); });
    QObject::connect(form.get(), &mainwindow::MainForm::EventWinRefresh, form.get(),
                     [floating](int mode) { floating->EventWinRefresh(mode); });
    QObject::connect(form.get(), &mainwindow::MainForm::LMinfoRefresh, form.get(), [floating](int landmarks) {
        std::int32_t count = landmarks;
        floating->LMinfoRefresh(count);
    });
    QObject::connect(form.get(), &mainwindow::MainForm::DiffWaveRefresh, form.get(),
                     [floating] { floating->DiffWaveRefresh(); });
    dispersion::DispersionPanels* dispersionViews = parts.Dispersion.get();
    QObject::connect(form.get(), &mainwindow::MainForm::DrawFiberEndMarkers, form.get(),
                     [dispersionViews] { dispersionViews->DrawFiberEndMarkers(); });
    form->Trace->View.FullWaveDispReg = [floating] { floating->FullWaveDispReg(); };
    return form;
}

}  // namespace app
