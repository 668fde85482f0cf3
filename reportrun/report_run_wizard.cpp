#include "reportrun/report_run_wizard.h"

#include <QApplication>
#include <QPalette>

#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/qt_printer.h"
#include "reportrun/core/printed_error_list.h"
#include "reportrun/error_file_list_dlg.h"
#include "reportrun/report_pr_out_dlg.h"
#include "ui/modal_dialog.h"
#include "ui/print_messages.h"
#include "ui/window_look.h"

namespace reportrun {

ReportRunWizard::ReportRunWizard(model::Workspace& ws, mainwindow::MainSettingsState& settings)
    : report::ReportWizard(ws, settings), Job(ws, State, Engine), Page(Engine, State), Graphs(State, Page, settings) {
    FillPrintedOutputs(Job.Outputs, Page);
    FillGraphOutputs(Job.Outputs, Graphs);
    FillPrintedErrorListOutput(Job.Outputs, Page, Job);
    MakePrinter = [](QPrinter* printer) {
        return printer ? platform::MakePrinter(printer) : std::unique_ptr<platform::Printer>();
    };
    Job.ProcessEvents = [] { QCoreApplication::processEvents(); };
    Job.WindowTextColor = [] { return platform::BgrFromColor(QApplication::palette().color(QPalette::WindowText)); };
    Job.WindowBackColor = [] { return platform::BgrFromColor(QApplication::palette().color(QPalette::Window)); };
    Job.MsgBox = [this](const QString& text, JobMsg buttons) {
        return platform::MsgBox(
            text,
            buttons == JobMsg::AbortRetryIgnore ? platform::MsgButtons::AbortRetryIgnore : platform::MsgButtons::OK,
            platform::MsgIcon::Warning, QString(), Host.Owner);
    };
    Engine.ProcessEvents = [] { QCoreApplication::processEvents(); };
    Job.Outputs.ErrorFileListDlg = [this] { ShowErrorFileListDlg(Job, Host.Look, Host.Owner); };
    Engine.ShowPrinterError = [this](const platform::PrinterError& e) {
        ui::PrinterErrorMsg(e, Engine.Prn ? Engine.Prn->Target() : platform::PrinterTarget{}, State.Ws.LangOffset,
                            Host.Owner);
    };
}

ReportRunWizard::~ReportRunWizard() = default;

void ReportRunWizard::ReportPrOutDlg() {
    Engine.LangOffset = State.Ws.LangOffset;
    if (Host.WizardPage) Job.WizardPage = Host.WizardPage;
    std::unique_ptr<platform::Printer> printer;
    if (State.ReportOutputParam.ReportDevice == 0) printer = MakePrinter(Host.Printer);
    Engine.Prn = printer.get();
    static const ui::WindowLook kPlainLook;
    {
        reportrun::ReportPrOutDlg dlg(Job, Host.Look ? *Host.Look : kPlainLook, Host.Owner);
        Job.Progress = &dlg;
        ui::RunModal(dlg);
        Job.UseSilentProgress();
    }
    Engine.Prn = nullptr;
}

}  // namespace reportrun
