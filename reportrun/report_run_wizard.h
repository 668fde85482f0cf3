// The report subsystem's link with its job: the wizard's pages and, on
// Execute, the report job in its progress window. The job prints through
// the wizard's printed reports (pages, graphs in the window's view, the
// error list window) and writes workbooks through the workbook reports the
// workbook link attaches. Its print engine reports printer errors over the
// owner window; the printer object of a printer job comes from the printer
// factory it is given.
#pragma once

#include <memory>

#include "platform/widgets/qt_printer.h"
#include "print/core/print_engine.h"
#include "report/report_wizard.h"
#include "reportrun/core/report_job.h"
#include "reportrun/core/report_page.h"
#include "reportrun/default_printer_link.h"
#include "reportrun/job_printed_reports.h"
#include "reportrun/report_graph_place.h"

class QPrinter;

namespace reportrun {

// The job's message boxes over the owner window, the application's colours
// and pending events.
class OwnerWindow : public JobWindow {
public:
    explicit OwnerWindow(QWidget* owner) : owner_(owner) {}
    int MsgBox(const QString& text, JobMsg buttons) override;
    std::uint32_t WindowTextColor() override;
    std::uint32_t WindowBackColor() override;
    void ProcessEvents() override;

private:
    QWidget* owner_;
};

class ReportRunWizard : public report::ReportWizard, private print::PrintHost {
public:
    // Over the window, with the window's view scales the graphs start from
    // (each from a copy); or alone, with a scale state of its own.
    // `printers` makes the printer object of a printer job over the
    // program's printer.
    ReportRunWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings, report::WizardWindow window,
                    ViewScalesSource viewScales, platform::PrinterFactory& printers = platform::QtPrinters());
    explicit ReportRunWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings,
                             platform::PrinterFactory& printers = platform::QtPrinters());
    ~ReportRunWizard() override;

    // Shows the progress window modally; its timer runs the job once. The
    // job's outcome.
    report::JobOutcome ReportPrOutDlg() override;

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

private:
    // The engine's host: the application's pending events, message 8004
    // over the owner window; no window of its own to close.
    void ProcessEvents() override;
    void ShowPrinterError(const platform::PrinterError& e) override;
    void ClosePrintProgress() override {}

    platform::PrinterFactory& printers_;
};

}  // namespace reportrun
