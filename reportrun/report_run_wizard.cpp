/*
 * Joins the report wizard to its print engine, printed pages, graphs and job, and runs that job in
 * a modal progress window. The constructor builds a chain in which later members take references
 * to earlier ones. For each run, ReportPrOutDlg lends the engine a printer and the job a progress
 * window, takes both back, and returns the job's outcome.
 */
#include "reportrun/report_run_wizard.h"

#include <QApplication>
#include <QPalette>
#include <utility>

#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/qt_printer.h"
#include "reportrun/report_progress_window.h"
#include "ui/modal_dialog.h"
#include "ui/print_messages.h"
#include "ui/window_look.h"

namespace reportrun {

namespace {

// The fallback is static, so the returned reference stays valid for an object that keeps it.
const ui::WindowLook& LookOf(const report::WizardWindow& window) {
    static const ui::WindowLook kPlainLook;
    return window.Look ? *window.Look : kPlainLook;
}

}  // namespace

ReportRunWizard::ReportRunWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings,
                                 platform::PrinterFactory& printers)
    : ReportRunWizard(ws, settings, {}, {}, printers) {}

// Members are built in the order of their declaration in the class, so Engine, Page and Graphs
// must stay declared before Printed and Job, which refer to them. The cast compiles here because
// PrintHost is a private base, reachable only from inside the class.
ReportRunWizard::ReportRunWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings,
                                 report::WizardWindow window, ViewScalesSource viewScales,
                                 platform::PrinterFactory& printers)
    : report::ReportWizard(ws, settings, window),
      Engine(static_cast<print::PrintHost&>(*this)),
      Page(Engine, State),
      Graphs(State, Page, settings, std::move(viewScales)),
      Printed(Page, Graphs, LookOf(window), window.Owner),
      JobOwner(window.Owner),
      Job(ws, State, Engine, Printed, JobOwner),
      PrinterAccess(window.Printer),
      ProgramPrinter(PrinterAccess),
      printers_(printers) {}

void ReportRunWizard::ProcessEvents() { QCoreApplication::processEvents(); }

void ReportRunWizard::ShowPrinterError(const platform::PrinterError& e) {
    // With no printer lent to the engine, the message gets an empty target.
    ui::PrinterErrorMsg(e, Engine.Prn ? Engine.Prn->Target() : platform::PrinterTarget{}, State.Ws.LangOffset,
                        Host.Owner);
}

ReportRunWizard::~ReportRunWizard() = default;

int OwnerWindow::MsgBox(const QString& text, JobMsg buttons) {
    return platform::MsgBox(
        text, buttons == JobMsg::AbortRetryIgnore ? platform::MsgButtons::AbortRetryIgnore : platform::MsgButtons::OK,
        platform::MsgIcon::Warning, QString(), owner_);
}

std::uint32_t OwnerWindow::WindowTextColor() {
    return platform::BgrFromColor(QApplication::palette().color(QPalette::WindowText));
}

std::uint32_t OwnerWindow::WindowBackColor() {
    return platform::BgrFromColor(QApplication::palette().color(QPalette::Window));
}

void OwnerWindow::ProcessEvents() { QCoreApplication::processEvents(); }

void ReportRunWizard::AttachWorkbooks(report::WorkbookChecks& checks, WorkbookReports& reports) {
    AttachWorkbookChecks(checks);
    Job.AttachWorkbooks(reports);
}

report::JobOutcome ReportRunWizard::ReportPrOutDlg() {
    Engine.LangOffset = State.Ws.LangOffset;
    std::unique_ptr<platform::Printer> printer;
    // Any other device leaves the printer null, and Engine.Prn with it.
    if (State.ReportOutputParam.ReportDevice == 0) printer = printers_.MakePrinter(Host.Printer);
    Engine.Prn = printer.get();
    static const ui::WindowLook kPlainLook;
    {
        reportrun::ReportPrOutDlg dlg(Job, Host.Look ? *Host.Look : kPlainLook, Host.Owner);
        Job.Progress = &dlg;
        ui::RunModal(dlg);
        // Done while dlg still exists, so Job.Progress never points at a destroyed window.
        Job.UseSilentProgress();
    }
    // Cleared before the local printer object is destroyed on return.
    Engine.Prn = nullptr;
    return Job.Outcome();
}

}  // namespace reportrun
