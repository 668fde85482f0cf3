// The report subsystem as the main window sees it: the wizard's link over
// the report state. The wizard owns its steps (the page answer, the page
// shown next, the loaded flags), which the window's page loop reads through
// the link; it gets the window it shows its pages over when it is made and
// the workbook checks once the workbook link is made.
#pragma once

#include <QPointer>

#include "mainwindow/core/links.h"
#include "report/core/report_state.h"
#include "report/output_param_page.h"
#include "report/wizard_pages.h"

namespace report {

// The window the wizard's pages show over: the owner, its look (a plain
// look when null) and the program's printer.
struct WizardWindow {
    QWidget* Owner = nullptr;
    const ui::WindowLook* Look = nullptr;
    QPrinter* Printer = nullptr;
};

class ReportWizard : public mainwindow::ReportLink {
public:
    ReportWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings, WizardWindow window = {});
    ~ReportWizard() override;

    void LoadReportOutputParam() override { State.LoadReportOutputParam(); }

    // The first two pages.
    void SetupOperationDlg() override;
    void SelectFileDlgInit() override;
    void FileSelectDlg() override;
    void UnloadReportPage(int page) override;
    // The output parameters page.
    void InitReportOutputParamDlg() override;
    void ReportOutputParamDlg() override;
    void DeleteOldWorkFolders(bool warn) override { Host.Workbooks->DeleteOldWorkFolders(warn); }

    // The steps.
    int PageAnswer() const override { return Host.Steps.ReturnVal; }
    void SetPageAnswer(int answer) override { Host.Steps.ReturnVal = static_cast<std::int16_t>(answer); }
    int WizardPage() const override { return Host.Steps.Page; }
    void SetWizardPage(int page) override { Host.Steps.Page = static_cast<std::int16_t>(page); }
    bool PageLoaded(int page) const override;

    // Attaches the workbook link's checks, once: the link is made after the
    // wizard (it reads the wizard's report state).
    void AttachWorkbookChecks(WorkbookChecks& checks);

    ReportState State;
    // What the pages share: the steps, the window, the settings and the
    // checks.
    WizardHost Host;
    // The loaded pages. They are children of the owner window, so a page
    // the window took with it reads as null here.
    QPointer<report::SetupOperationDlg> SetupPage;
    QPointer<report::FileSelectDlg> FilePage;
    QPointer<report::ReportOutputParamDlg> OutputPage;
};

}  // namespace report
