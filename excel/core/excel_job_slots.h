// The report job's workbook slots filled with the link's operations and the
// sheet writers.
#pragma once

#include <QString>
#include <functional>

namespace reportrun {
struct ReportOutputs;
}

namespace excel {

class ExcelReports;
class ReportDivide;

// What the slots read of the running job.
struct ExcelJobHooks {
    // The output workbook the user chose (ReportOutFile).
    std::function<QString()> OutFile;
    // --- Report workbook assembly ---
    // Fills ExecReportDivideExcel and ResetDivideFileNo when set; it must
    // outlive the outputs.
    ReportDivide* Divide = nullptr;
};

// Sets ExcelOutputStart, ExcelOutputEnd, ExcelOutReport and CopyResultFiles
// (and the assembly's slots, see ExcelJobHooks);
// the reports and their link must outlive the outputs.
void FillExcelOutputs(reportrun::ReportOutputs& outputs, ExcelReports& reports, ExcelJobHooks hooks);

}  // namespace excel
