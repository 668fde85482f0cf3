// The workbook reports as the program assembles them: the link to the
// workbook component over the program's settings file, templates folder,
// language and message boxes.
#pragma once

#include <memory>

#include "excel/core/excel_link.h"
#include "excel/core/excel_reports.h"
#include "excel/core/report_divide.h"

namespace model {
class Workspace;
}
namespace report {
class ReportState;
}

namespace excel {

class ExcelOutput {
public:
    // The work workbooks are named after the report state's wavelength.
    ExcelOutput(const model::Workspace& ws, report::ReportState& state);

    ExcelLink Link;
    // The sheet writers; the report job sets their cancel test and progress
    // text and reaches them through FillExcelOutputs (excel_job_slots.h).
    ExcelReports Reports;
    // The assembly of the report workbooks from the work workbooks and
    // graphs; reached the same way.
    ReportDivide Divide;

    // The wizard's checks before a workbook report, true for -1.
    bool IsExcelAvailable() { return Link.IsExcelAvailable() == kTrue; }
    bool ExistTemplateFile() { return Link.ExistTemplateFile() == kTrue; }
    bool CheckTemplateFile() { return Link.CheckTemplateFile() == kTrue; }
    // The start-up's removal of the work folders earlier runs left.
    void DeleteOldWorkFolders(bool warn) { Link.DeleteOldWorkFolders(warn); }
};

// Message boxes of the link shown by platform::MsgBox.
int ShowExcelMessage(const QString& text, BoxButtons buttons, BoxIcon icon);

}  // namespace excel
