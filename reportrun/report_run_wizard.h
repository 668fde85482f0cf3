// The report subsystem's link with its job: the wizard's pages and, on
// Execute, the report job in its progress window. The job prints through
// the wizard's printed reports (pages, graphs in the window's view, the
// error list window) and writes workbooks through the workbook reports the
// workbook link attaches.
#pragma once

#include <functional>
#include <memory>

#include "print/core/print_engine.h"
#include "report/report_wizard.h"
#include "reportrun/core/report_job.h"
#include "reportrun/core/report_page.h"
#include "reportrun/default_printer_link.h"
#include "reportrun/job_printed_reports.h"
#include "reportrun/report_graph_place.h"

class QPrinter;

namespace reportrun {

// The job's message boxes over the owner window, the application's colours.
class OwnerWindow : public JobWindow {
public:
    explicit OwnerWindow(QWidget* owner) : owner_(owner) {}
    int MsgBox(const QString& text, JobMsg buttons) override;
    std::uint32_t WindowTextColor() override;
    std::uint32_t WindowBackColor() override;

private:
    QWidget* owner_;
};

class ReportRunWizard : public report::ReportWizard {
public:
    // Over the window, with the window's view geometry the graphs are drawn
    // in; or alone, with a scale state of its own.
    ReportRunWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings, report::WizardWindow window,
                    view::ViewScales& scales);
    ReportRunWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings);
    ~ReportRunWizard() override;

    // Shows the progress window modally; its timer runs the job once.
    void ReportPrOutDlg() override;

    // Attaches the workbook link, once: its checks to the pages and its
    // reports to the job.
    void AttachWorkbooks(report::WorkbookChecks& checks, WorkbookReports& reports);

    print::PrintEngine Engine;
    // The printed report pages the job's printed outputs run.
    ReportPage Page;
    // The trace graphs of the job: printed cells and picture files.
    ReportGraphs Graphs;
    JobPrintedReports Printed;
    OwnerWindow JobOwner;
    ReportJob Job;
    // The program's printer, remembered when the wizard opens and put back
    // when it closes.
    ProgramPrinterAccess PrinterAccess;
    DefaultPrinter ProgramPrinter;
    // The printer object of a printer job, over the program's printer by
    // default; a test may put its own in place.
    std::function<std::unique_ptr<platform::Printer>(QPrinter*)> MakePrinter;

private:
    ReportRunWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings, report::WizardWindow window,
                    view::ViewScales* scales);
};

}  // namespace reportrun
