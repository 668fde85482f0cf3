#include "excel/excel_output.h"

#include "mainwindow/core/settings.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "platform/widgets/msg_box.h"
#include "platform/workbook/template_generator.h"

namespace excel {

int ShowExcelMessage(const QString& text, BoxButtons buttons, BoxIcon icon) {
    return platform::MsgBox(text,
                            buttons == BoxButtons::OK ? platform::MsgButtons::OK : platform::MsgButtons::RetryCancel,
                            icon == BoxIcon::Warning ? platform::MsgIcon::Warning : platform::MsgIcon::None);
}

namespace {

ExcelServices ProgramServices(const model::Workspace& ws) {
    ExcelServices s;
    s.SettingsPath = mainwindow::SettingsFilePath();
    s.TemplatesFolder = workbook::TemplatesFolder();
    s.LangOffset = [&ws] { return static_cast<int>(ws.LangOffset); };
    s.Message = ShowExcelMessage;
    return s;
}

}  // namespace

ExcelOutput::ExcelOutput(const model::Workspace& ws, report::ReportState& state)
    : Link(ProgramServices(ws)), Reports(Link, state), Divide(Link, state) {
    Link.Services.CurrentFiberNo = [&state] { return state.GetCurrentFiberNo(); };
}

}  // namespace excel
