#include "excel/core/excel_job_slots.h"

#include "excel/core/excel_reports.h"
#include "excel/core/report_divide.h"
#include "reportrun/core/report_outputs.h"

namespace excel {

void FillExcelOutputs(reportrun::ReportOutputs& outputs, ExcelReports& reports, ExcelJobHooks hooks) {
    ExcelLink& link = reports.Link;
    outputs.ExcelOutputStart = [&link] { return link.ExcelOutputStart(); };
    outputs.ExcelOutputEnd = [&link] { link.ExcelOutputEnd(); };
    outputs.ExcelOutReport = [&reports](std::int16_t w) { return reports.ExcelOutReport(w); };
    outputs.CopyResultFiles = [&link, outFile = std::move(hooks.OutFile)](bool& ownMessage) {
        const int before = link.MessagesShown;
        const std::int16_t copied = link.CopyResultFiles(outFile ? outFile() : QString());
        ownMessage = link.MessagesShown != before;
        return copied;
    };
    // --- Report workbook assembly ---
    if (ReportDivide* divide = hooks.Divide) {
        outputs.ExecReportDivideExcel = [divide](std::int32_t kind) {
            return divide->ExecReportDivideExcel(static_cast<std::int16_t>(kind));
        };
        outputs.ResetDivideFileNo = [divide] { divide->ResetDivideFileNo(); };
    }
}

}  // namespace excel
