#include "app/assembly.h"

#include "batch/batch_dialogs.h"
#include "dialogs/analysis_dialogs.h"
#include "dispersion/dispersion_panels.h"
#include "excel/excel_output.h"
#include "filesets/file_set_panels.h"
#include "mainwindow/main_form.h"
#include "print/print_output.h"
#include "report/report_wizard.h"

namespace app {

std::unique_ptr<mainwindow::MainForm> MakeMainWindow(model::Workspace& ws, mainwindow::MainSettingsState& settings,
                                                     ui::WindowLook& look, Subsystems& parts) {
    auto form = std::make_unique<mainwindow::MainForm>(ws, settings, look);
    mainwindow::Shell& shell = *form;
    parts.AnalysisDialogs = std::make_shared<dialogs::AnalysisDialogs>(ws, look);
    parts.AnalysisDialogs->Attach(shell);
    parts.FileSets = std::make_shared<filesets::FileSetPanels>(ws, settings, look, shell);
    parts.Dispersion = std::make_shared<dispersion::DispersionPanels>(ws, shell);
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
    parts.Output = std::make_shared<print::PrintOutput>(ws, settings, look, shell);
    form->Links.Output = parts.Output;
    parts.Report = std::make_shared<report::ReportWizard>(ws, settings);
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
