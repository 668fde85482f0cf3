/*
 * Binds the report job's output slots to the link, the reports and the optional assembly, so the
 * job can run them without knowing these classes. The slots hold references or plain pointers to
 * those objects and do their work only when called.
 */
#include "excel/core/excel_job_slots.h"

#include <memory>

#include "excel/core/excel_reports.h"
#include "excel/core/name_map_books.h"
#include "excel/core/report_divide.h"
#include "reportrun/core/report_outputs.h"

namespace excel {

void FillExcelOutputs(reportrun::ReportOutputs& outputs, ExcelReports& reports, ExcelJobHooks hooks) {
    ExcelLink& link = reports.Link;
    // --- Splice loss summaries, Mapping and Error workbooks ---
    reports.SpliceLossSummary = [&reports] { return reports.ExcelOutSpliceLossSummary(); };
    reports.BothEndsMeasSpliceLossSummary = [&reports] { return reports.ExcelOutBothEndsMeasSpliceLossSummary(); };
    if (hooks.Job) {
        auto books = std::make_shared<NameMapBooks>(reports, *hooks.Job, hooks.OutFile);
        outputs.ExcelOutFileNameMatchTable = [books] { return books->ExcelOutFileNameMatchTable(); };
        outputs.ExcelOutErrorFileList = [books] { return books->ExcelOutErrorFileList(); };
    }
    outputs.ExcelOutputStart = [&link] { return link.ExcelOutputStart(); };
    outputs.ExcelOutputEnd = [&link] { link.ExcelOutputEnd(); };
    outputs.ExcelOutReport = [&reports](std::int16_t w) { return reports.ExcelOutReport(w); };
    // The output file hook is moved into this slot, so any other use of hooks.OutFile has to come
    // before this statement.
    outputs.CopyResultFiles = [&link, outFile = std::move(hooks.OutFile)](bool& ownMessage) {
        // The message counter tells whether the copy showed a message of its own: 2 before and 3
        // after sets ownMessage to true, whatever the copy returned.
        const int before = link.MessagesShown;
        const std::int16_t copied = link.CopyResultFiles(outFile ? outFile() : QString());
        ownMessage = link.MessagesShown != before;
        return copied;
    };
    outputs.HasResultFiles = [&link] { return link.HasResultFiles(); };
    // --- Report workbook assembly ---
    if (ReportDivide* divide = hooks.Divide) {
        // The slot's 32-bit kind is narrowed to the 16 bits of the assembly, which is lossless for
        // the kinds 0 to 7.
        outputs.ExecReportDivideExcel = [divide](std::int32_t kind) {
            return divide->ExecReportDivideExcel(static_cast<std::int16_t>(kind));
        };
        outputs.ResetDivideFileNo = [divide] { divide->ResetDivideFileNo(); };
    }
}

}  // namespace excel
