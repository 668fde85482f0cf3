// The report subsystem as the main window sees it: the wizard's link over
// the report state.
#pragma once

#include <QPointer>

#include "mainwindow/core/links.h"
#include "report/core/report_state.h"
#include "report/output_param_page.h"
#include "report/wizard_pages.h"

namespace report {

class ReportWizard : public mainwindow::ReportLink {
public:
    ReportWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings) : State(ws, settings) {
        Host.Settings = &settings;
    }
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
    void DeleteOldWorkFolders(bool warn) override {
        if (Host.DeleteOldWorkFolders) Host.DeleteOldWorkFolders(warn);
    }

    ReportState State;
    // Set by the program's assembly: the window's answer and loaded flags,
    // the owner and the look.
    WizardHost Host;
    // The loaded pages. They are children of the owner window, so a page
    // the window took with it reads as null here.
    QPointer<report::SetupOperationDlg> SetupPage;
    QPointer<report::FileSelectDlg> FilePage;
    QPointer<report::ReportOutputParamDlg> OutputPage;
};

}  // namespace report
