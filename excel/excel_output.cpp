/*
 * Ties the workbook component to the running program: one object is handed to the link as its host
 * and to the writers and the assembly as their progress view, and its overrides pass each call on
 * to the workspace, the message box or the job.
 */
#include "excel/excel_output.h"

#include "mainwindow/core/settings.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"
#include "platform/widgets/msg_box.h"
#include "platform/workbook/template_generator.h"

namespace excel {

// Anything but OK becomes Retry/Cancel, and anything but Warning shows no icon; the box's own code
// comes back unconverted, for comparison with values such as platform::MsgRetry.
int ShowExcelMessage(const QString& text, BoxButtons buttons, BoxIcon icon) {
    return platform::MsgBox(text,
                            buttons == BoxButtons::OK ? platform::MsgButtons::OK : platform::MsgButtons::RetryCancel,
                            icon == BoxIcon::Warning ? platform::MsgIcon::Warning : platform::MsgIcon::None);
}

namespace {

ExcelServices ProgramServices(ExcelHost& host) {
    ExcelServices s;
    s.SettingsPath = mainwindow::SettingsFilePath();
    s.TemplatesFolder = workbook::TemplatesFolder();
    s.Host = &host;
    s.WorkBooksInMemory = true;
    return s;
}

}  // namespace

// Members are built in declaration order, ws_ and job_ last, so the constructors given *this must
// not call back into the overrides that read them.
ExcelOutput::ExcelOutput(const model::Workspace& ws, report::ReportState& state, reportrun::ReportJob& job)
    : Link(ProgramServices(*this)),
      Reports(Link, state, *this),
      Divide(Link, state, *this),
      Workbooks(Reports, Divide, job),
      ws_(ws),
      job_(job) {}

// Read on every call, so a changed language offset applies without rebuilding the link.
int ExcelOutput::LangOffset() { return ws_.LangOffset; }

int ExcelOutput::Message(const QString& text, BoxButtons buttons, BoxIcon icon) {
    return ShowExcelMessage(text, buttons, icon);
}

bool ExcelOutput::Cancelled() { return job_.Cancelled(); }

// The job's Progress must be set before a writer reports its count.
void ExcelOutput::ShowProgress(const QString& text) { job_.Progress->SetProgressText(text); }

void ExcelOutput::ShowSpliceProgress(const QString& text) { job_.Progress->SetSpliceText(text); }

}  // namespace excel
