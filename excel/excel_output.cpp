#include "excel/excel_output.h"

#include "mainwindow/core/settings.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"
#include "platform/widgets/msg_box.h"
#include "platform/workbook/template_generator.h"

namespace excel {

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
    return s;
}

}  // namespace

ExcelOutput::ExcelOutput(const model::Workspace& ws, report::ReportState& state, reportrun::ReportJob& job)
    : Link(ProgramServices(*this)),
      Reports(Link, state),
      Divide(Link, state),
      Workbooks(Reports, Divide, job),
      ws_(ws),
      state_(state) {
    Reports.Cancelled = [&job] { return job.Cancelled(); };
    Reports.ShowProgress = [&job](const QString& text) { job.Progress->SetProgressText(text); };
    Reports.ShowSpliceProgress = [&job](const QString& text) { job.Progress->SetSpliceText(text); };
    Divide.Cancelled = [&job] { return job.Cancelled(); };
}

int ExcelOutput::LangOffset() { return ws_.LangOffset; }

int ExcelOutput::Message(const QString& text, BoxButtons buttons, BoxIcon icon) {
    return ShowExcelMessage(text, buttons, icon);
}

std::int16_t ExcelOutput::CurrentFiberNo() { return state_.GetCurrentFiberNo(); }

}  // namespace excel
