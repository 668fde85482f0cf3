// The report subsystem as the main window sees it: the wizard's link over
// the report state.
#pragma once

#include "mainwindow/core/links.h"
#include "report/core/report_state.h"

namespace report {

class ReportWizard : public mainwindow::ReportLink {
public:
    ReportWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings) : State(ws, settings) {}

    void LoadReportOutputParam() override { State.LoadReportOutputParam(); }

    ReportState State;
};

}  // namespace report
