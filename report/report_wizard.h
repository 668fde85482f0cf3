// The report subsystem as the main window sees it: the wizard's link over
// the report state. The wizard runs its pages: it keeps the page counter
// and the loaded pages, and each page answers when it closes. It gets the
// window it shows its pages over when it is made and the workbook checks
// once the workbook link is made.
#pragma once

#include <QPointer>

#include "mainwindow/core/links.h"
#include "report/core/report_state.h"
#include "report/output_param_page.h"
#include "report/wizard_pages.h"

namespace report {

// The window the wizard's pages show over: the owner, its look (a plain
// look when null) and the program's printer, asked for when the wizard
// first runs (making it loads the print system).
struct WizardWindow {
    QWidget* Owner = nullptr;
    const ui::WindowLook* Look = nullptr;
    QPrinter* (*Printer)() = nullptr;
};

class ReportWizard : public mainwindow::ReportLink {
public:
    ReportWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings, WizardWindow window = {});
    ~ReportWizard() override;

    // File > Report Output...: loads the report settings and shows the pages
    // from the first, each moving on by its answer, until one is cancelled or
    // the job finishes; then unloads the pages left loaded.
    void Run() override;
    void DeleteOldWorkFolders(bool warn) override { Host.Workbooks->DeleteOldWorkFolders(warn); }

    // The pages, each loaded when needed and shown modally; each returns the
    // answer it closed with. The file page and the output page are prepared
    // before they show.
    virtual PageAnswer SetupOperationDlg();
    virtual PageAnswer FileSelectDlg();
    virtual PageAnswer ReportOutputParamDlg();
    // The report job in its progress window, and how it ended; none here,
    // which ends the wizard as a finished job does.
    virtual JobOutcome ReportPrOutDlg() { return JobOutcome::Done; }

    // Loads the file page if needed and fills its lists.
    void SelectFileDlgInit();
    // Loads the output page, or prepares the loaded one.
    void InitReportOutputParamDlg();
    // Unloads page 1..3; whether it is loaded.
    void UnloadReportPage(int page);
    bool PageLoaded(int page) const;
    // The page shown next (1..3), 4 while the job runs.
    int WizardPage() const { return page_; }

    // Attaches the workbook link's checks, once: the link is made after the
    // wizard (it reads the wizard's report state).
    void AttachWorkbookChecks(WorkbookChecks& checks);

    ReportState State;
    // What the pages share: the window, the settings and the checks.
    WizardHost Host;
    // The loaded pages. They are children of the owner window, so a page
    // the window took with it reads as null here.
    QPointer<report::SetupOperationDlg> SetupPage;
    QPointer<report::FileSelectDlg> FilePage;
    QPointer<report::ReportOutputParamDlg> OutputPage;

private:
    // The page counter.
    std::int16_t page_ = 0;
    QPrinter* (*printerOf_)() = nullptr;
};

}  // namespace report
