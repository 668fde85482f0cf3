// The report sheet writers of a job: the link, the report state and the
// job's progress they share, and the writer chosen by the report kind.
#pragma once

#include <cstdint>
#include <memory>

#include "excel/core/excel_link.h"
#include "excel/core/job_progress.h"

namespace report {
class ReportState;
}  // namespace report

namespace excel {

class SheetWriter;

class ExcelReports {
public:
    // The job's cancel test and progress window (none by default) outlive
    // the writers.
    ExcelReports(ExcelLink& link, report::ReportState& state, JobProgress& progress = NoJobProgress::Instance());

    ExcelLink& Link;
    report::ReportState& State;
    JobProgress& Progress;

    // The writer of a report kind; none for a kind without a sheet.
    std::unique_ptr<SheetWriter> WriterFor(std::int32_t kind);
    // The work workbook of the current report kind; kinds 1 and 7 number
    // theirs with n. 0 for another kind or a failed writer.
    std::int16_t ExcelOutReport(std::int16_t n);
};

}  // namespace excel
