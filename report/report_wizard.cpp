#include "report/report_wizard.h"

#include <QLabel>
#include <QPushButton>

#include "ui/modal_dialog.h"

namespace report {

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
    if (page == 1) delete SetupPage.data();
    if (page == 2) delete FilePage.data();
    if (page == 3) delete OutputPage.data();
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
