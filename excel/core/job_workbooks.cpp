/*
 * Passes the report job's workbook calls on to the link, the sheet writers, the assembly and the
 * Mapping and Error books, each result going back unchanged. The link is the one the sheet writers
 * hold.
 */
#include "excel/core/job_workbooks.h"

#include "excel/core/excel_reports.h"
#include "excel/core/report_divide.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"

namespace excel {

JobWorkbooks::JobWorkbooks(ExcelReports& reports, ReportDivide& divide, const reportrun::ReportJob& job)
    : reports_(reports), link_(reports.Link), divide_(divide), job_(job), books_(reports, job) {}

std::int16_t JobWorkbooks::ExcelOutputStart() { return link_.ExcelOutputStart(); }

void JobWorkbooks::ExcelOutputEnd() { link_.ExcelOutputEnd(); }

std::int16_t JobWorkbooks::ExcelOutReport(std::int16_t w, std::int16_t) { return reports_.ExcelOutReport(w); }

std::int16_t JobWorkbooks::ExecReportDivideExcel(std::int32_t kind) {
    return divide_.ExecReportDivideExcel(static_cast<std::int16_t>(kind));
}

void JobWorkbooks::ResetDivideFileNo() { divide_.ResetDivideFileNo(); }

std::int16_t JobWorkbooks::CopyResultFiles(bool& ownMessage) {
    // The link counts the message boxes it shows, so comparing the count before and after tells
    // whether the copy has already spoken to the user. A count going from 2 to 3 sets ownMessage,
    // whatever the copy's result.
    const int before = link_.MessagesShown;
    const std::int16_t copied = link_.CopyResultFiles(job_.St.Job.ReportOutFile);
    ownMessage = link_.MessagesShown != before;
    return copied;
}

bool JobWorkbooks::HasResultFiles() { return link_.HasResultFiles(); }

std::int16_t JobWorkbooks::ExcelOutErrorFileList() { return books_.ExcelOutErrorFileList(); }

std::int16_t JobWorkbooks::ExcelOutFileNameMatchTable() { return books_.ExcelOutFileNameMatchTable(); }

QString JobWorkbooks::GetWorkFolder() { return link_.GetWorkFolder(); }

}  // namespace excel
