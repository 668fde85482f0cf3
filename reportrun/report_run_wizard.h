// The report subsystem's link with its job: the wizard's pages and, on
// Execute, the report job in its progress window.
#pragma once

#include <functional>
#include <memory>

#include "print/core/print_engine.h"
#include "report/report_wizard.h"
#include "reportrun/core/report_job.h"
#include "reportrun/core/report_page.h"
#include "reportrun/report_graph_place.h"

class QPrinter;

namespace reportrun {

class ReportRunWizard : public report::ReportWizard {
public:
    ReportRunWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings);
    ~ReportRunWizard() override;

    // Shows the progress window modally; its timer runs the job once.
    void ReportPrOutDlg() override;

    print::PrintEngine Engine;
    ReportJob Job;
    // The printed report pages the job's printed outputs run.
    ReportPage Page;
    // The trace graphs of the job: printed cells and picture files.
    ReportGraphs Graphs;
    // The printer object of a printer job, over the program's printer by
    // default.
    std::function<std::unique_ptr<platform::Printer>(QPrinter*)> MakePrinter;
};

}  // namespace reportrun
