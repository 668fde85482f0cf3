#include "report/report_wizard.h"

#include <QLabel>
#include <QPushButton>

#include "ui/modal_dialog.h"

namespace report {

ReportWizard::ReportWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings, WizardWindow window)
    : State(ws, settings) {
    Host.Settings = &settings;
    Host.Owner = window.Owner;
    Host.Look = window.Look;
    Host.Printer = window.Printer;
}

void ReportWizard::AttachWorkbookChecks(WorkbookChecks& checks) {
    Q_ASSERT(Host.Workbooks == &NoWorkbookChecks::Instance());
    Host.Workbooks = &checks;
}

bool ReportWizard::PageLoaded(int page) const {
    const WizardSteps& s = Host.Steps;
    return (page == 1 ? s.LoadedSetup : page == 2 ? s.LoadedFiles : page == 3 ? s.LoadedOutput : 0) == -1;
}

ReportWizard::~ReportWizard() {
    delete SetupPage.data();
    delete FilePage.data();
    delete OutputPage.data();
}

void ReportWizard::SetupOperationDlg() {
    if (!SetupPage) SetupPage = new report::SetupOperationDlg(State, Host);
    ui::RunModal(*SetupPage);
    if (SetupPage->UnloadRequested) delete SetupPage.data();
}

void ReportWizard::SelectFileDlgInit() {
    if (!FilePage) FilePage = new report::FileSelectDlg(State, Host);
    report::FileSelectDlg& page = *FilePage;
    page.setEnabled(false);
    for (int s = 0; s < 10; ++s) {
        page.LSelectFileA[s]->clear();
        page.LSelectFileA[s]->hide();
        page.SelectLBDmmy[s]->hide();
    }
    page.show();
    page.repaint();
    page.SelectFileDlgInit();
    page.hide();
    page.setEnabled(true);
}

void ReportWizard::FileSelectDlg() {
    if (!FilePage) return;
    ui::RunModal(*FilePage);
    if (FilePage->UnloadRequested) delete FilePage.data();
}

void ReportWizard::UnloadReportPage(int page) {
    WizardSteps& s = Host.Steps;
    if (page == 1) delete SetupPage.data();
    if (page == 2) delete FilePage.data();
    if (page == 3) delete OutputPage.data();
    // Down also when the window had taken the page with it.
    if (page == 1) s.LoadedSetup = 0;
    if (page == 2) s.LoadedFiles = 0;
    if (page == 3) s.LoadedOutput = 0;
}

void ReportWizard::InitReportOutputParamDlg() {
    // Loading the page prepares it too.
    if (!OutputPage) {
        OutputPage = new report::ReportOutputParamDlg(State, Host);
        return;
    }
    OutputPage->InitReportOutputParamDlg();
}

void ReportWizard::ReportOutputParamDlg() {
    if (!OutputPage) return;
    OutputPage->UnloadRequested = false;
    ui::RunModal(*OutputPage);
    if (OutputPage->UnloadRequested) delete OutputPage.data();
}

}  // namespace report
