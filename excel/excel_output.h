// The workbook reports as the program assembles them: the link to the
// workbook component over the program's settings file, templates folder,
// language and message boxes; the report job's workbook reports, which stop
// with the job and show their count in its progress window; the wizard's
// checks before a workbook report.
#pragma once

#include <memory>

#include "excel/core/excel_link.h"
#include "excel/core/excel_reports.h"
#include "excel/core/job_progress.h"
#include "excel/core/job_workbooks.h"
#include "excel/core/report_divide.h"
#include "report/core/workbook_checks.h"

namespace model {
class Workspace;
}
namespace report {
class ReportState;
}
namespace reportrun {
class ReportJob;
}

namespace excel {

class ExcelOutput : public report::WorkbookChecks, public ExcelHost, public JobProgress {
public:
    // The writers and the assembly stop with the job and show their count in
    // its progress window.
    ExcelOutput(const model::Workspace& ws, report::ReportState& state, reportrun::ReportJob& job);

    ExcelLink Link;
    // The sheet writers.
    ExcelReports Reports;
    // The assembly of the report workbooks from the work workbooks and
    // graphs.
    ReportDivide Divide;
    // What the report job writes through.
    JobWorkbooks Workbooks;

    // The wizard's checks before a workbook report, true for -1.
    bool IsExcelAvailable() override { return Link.IsExcelAvailable() == kTrue; }
    bool ExistTemplateFile() override { return Link.Template.ExistTemplateFile() == kTrue; }
    bool CheckTemplateFile() override { return Link.Template.CheckTemplateFile() == kTrue; }
    // The start-up's removal of the work folders earlier runs left.
    void DeleteOldWorkFolders(bool warn) override { Link.Folder.DeleteOldWorkFolders(warn); }

    // The link's host: the program's language and message boxes.
    int LangOffset() override;
    int Message(const QString& text, BoxButtons buttons, BoxIcon icon) override;

    // The writers' and the assembly's view of the job: its Cancel and its
    // progress window.
    bool Cancelled() override;
    void ShowProgress(const QString& text) override;
    void ShowSpliceProgress(const QString& text) override;

private:
    const model::Workspace& ws_;
    reportrun::ReportJob& job_;
};

// Message boxes of the link shown by platform::MsgBox.
int ShowExcelMessage(const QString& text, BoxButtons buttons, BoxIcon icon);

}  // namespace excel
