// The report job's workbook reports: the link's start, end and delivery,
// the sheet writers, the assembly of the report workbooks, and the Mapping
// and Error workbooks of the job's files.
#pragma once

#include "excel/core/name_map_books.h"
#include "reportrun/core/report_outputs.h"

namespace reportrun {
class ReportJob;
}  // namespace reportrun

namespace excel {

class ExcelLink;
class ExcelReports;
class ReportDivide;

class JobWorkbooks : public reportrun::WorkbookReports {
public:
    // The writers, the assembly and the job must outlive the reports; the
    // result workbooks go beside the job's ReportOutFile.
    JobWorkbooks(ExcelReports& reports, ReportDivide& divide, const reportrun::ReportJob& job);

    std::int16_t ExcelOutputStart() override;
    void ExcelOutputEnd() override;
    std::int16_t ExcelOutReport(std::int16_t w, std::int16_t wave) override;
    std::int16_t ExecReportDivideExcel(std::int32_t kind) override;
    void ResetDivideFileNo() override;
    std::int16_t CopyResultFiles(bool& ownMessage) override;
    bool HasResultFiles() override;
    std::int16_t ExcelOutErrorFileList() override;
    std::int16_t ExcelOutFileNameMatchTable() override;
    QString GetWorkFolder() override;

private:
    ExcelReports& reports_;
    ExcelLink& link_;
    ReportDivide& divide_;
    const reportrun::ReportJob& job_;
    NameMapBooks books_;
};

}  // namespace excel
