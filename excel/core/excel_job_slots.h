// The report job's workbook slots filled with the link's operations and the
// sheet writers.
#pragma once

#include <QString>
#include <functional>

namespace reportrun {
class ReportJob;
struct ReportOutputs;
}  // namespace reportrun

namespace excel {

class ExcelReports;
class ReportDivide;

// What the slots read of the running job.
struct ExcelJobHooks {
    // The output workbook the user chose (ReportOutFile).
    std::function<QString()> OutFile;
    // --- Splice loss summaries, Mapping and Error workbooks ---
    // The job whose file lists and failed files the Mapping and Error
    // workbooks list; unset, those two slots stay unset.
    const reportrun::ReportJob* Job = nullptr;
    // --- Report workbook assembly ---
    // Fills ExecReportDivideExcel and ResetDivideFileNo when set; it must
    // outlive the outputs.
    ReportDivide* Divide = nullptr;
};

// Sets ExcelOutputStart, ExcelOutputEnd, ExcelOutReport, CopyResultFiles,
// the splice-summary writers of the reports, with a job the Mapping and
// Error workbooks and with an assembly its slots;
// the reports and their link must outlive the outputs.
void FillExcelOutputs(reportrun::ReportOutputs& outputs, ExcelReports& reports, ExcelJobHooks hooks);

}  // namespace excel
