#include "report/report_wizard.h"

#include <QLabel>
#include <QPushButton>

#include "ui/modal_dialog.h"

namespace report {

ReportWizard::~ReportWizard() = default;

void ReportWizard::SetupOperationDlg() {
    if (!SetupPage) SetupPage = std::make_unique<report::SetupOperationDlg>(State, Host);
    ui::RunModal(*SetupPage);
    if (SetupPage->UnloadRequested) SetupPage.reset();
}

void ReportWizard::SelectFileDlgInit() {
    if (!FilePage) FilePage = std::make_unique<report::FileSelectDlg>(State, Host);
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
    if (FilePage->UnloadRequested) FilePage.reset();
}

void ReportWizard::UnloadReportPage(int page) {
    if (page == 1) SetupPage.reset();
    if (page == 2) FilePage.reset();
}

}  // namespace report
