#include "report/report_wizard.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "platform/widgets/msg_box.h"
#include "ui/modal_dialog.h"

namespace report {

namespace {

// Shows a loaded page modally and gives its answer (Cancel when it closes
// without one); a page that asked to be unloaded goes with its close.
template <class Page>
PageAnswer ShowPage(QPointer<Page>& page) {
    page->Answer = PageAnswer::Cancel;
    page->UnloadRequested = false;
    ui::RunModal(*page);
    const PageAnswer answer = page->Answer;
    if (page->UnloadRequested) delete page.data();
    return answer;
}

}  // namespace

ReportWizard::ReportWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings, WizardWindow window)
    : State(ws, settings) {
    Host.Settings = &settings;
    Host.Owner = window.Owner;
    Host.Look = window.Look;
    printerOf_ = window.Printer;
}

void ReportWizard::AttachWorkbookChecks(WorkbookChecks& checks) {
    Q_ASSERT(Host.Workbooks == &NoWorkbookChecks::Instance());
    Host.Workbooks = &checks;
}

bool ReportWizard::PageLoaded(int page) const {
    return page == 1 ? !SetupPage.isNull() : page == 2 ? !FilePage.isNull() : page == 3 && !OutputPage.isNull();
}

ReportWizard::~ReportWizard() {
    delete SetupPage.data();
    delete FilePage.data();
    delete OutputPage.data();
}

void ReportWizard::Run() {
    if (printerOf_ && !Host.Printer) Host.Printer = printerOf_();
    page_ = 1;
    State.LoadReportOutputParam();
    for (;;) {
        PageAnswer answer = PageAnswer::Cancel;
        if (page_ == 1) {
            answer = SetupOperationDlg();
        } else if (page_ == 2) {
            answer = FileSelectDlg();
        } else if (page_ == 3) {
            answer = ReportOutputParamDlg();
        } else {
            platform::MsgBox(QStringLiteral("DB_ERR"), platform::MsgButtons::OK, platform::MsgIcon::None, QString(),
                             Host.Owner);
            break;
        }
        if (answer == PageAnswer::Cancel) break;
        // Next on the output page runs the job, which ends the wizard unless
        // it stopped early and asks for the output page again. Again shows
        // the same page once more.
        if (answer == PageAnswer::Next && page_ == 3) {
            page_ = 4;
            if (ReportPrOutDlg() != JobOutcome::BackToOutputPage) break;
            page_ = 3;
        } else if (answer == PageAnswer::Next) {
            ++page_;
        } else if (answer == PageAnswer::Back) {
            --page_;
        }
    }
    for (int page = 1; page <= 3; ++page) {
        if (PageLoaded(page)) UnloadReportPage(page);
    }
}

PageAnswer ReportWizard::SetupOperationDlg() {
    if (!SetupPage) SetupPage = new report::SetupOperationDlg(State, Host);
    return ShowPage(SetupPage);
}

void ReportWizard::SelectFileDlgInit() {
    if (!FilePage) FilePage = new report::FileSelectDlg(State, Host);
    report::FileSelectDlg& page = *FilePage;
    // The page is filled while it is hidden and mapped only by its modal
    // showing: a show and hide just before that showing can leave the window
    // unmapped under a window manager, with the owner disabled.
    for (int s = 0; s < 10; ++s) {
        page.LSelectFileA[s]->clear();
        page.LSelectFileA[s]->hide();
        page.SelectLBDmmy[s]->hide();
    }
    page.SelectFileDlgInit();
}

PageAnswer ReportWizard::FileSelectDlg() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SelectFileDlgInit();
    QApplication::restoreOverrideCursor();
    return ShowPage(FilePage);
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

PageAnswer ReportWizard::ReportOutputParamDlg() {
    InitReportOutputParamDlg();
    return ShowPage(OutputPage);
}

}  // namespace report
