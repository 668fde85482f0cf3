// The workbook writer factory of a job: the sheet writer chosen by the report
// kind, made over the link, the report state and the job's progress.
#pragma once

#include <cstdint>
#include <memory>

#include "excel/core/sheet_context.h"

namespace excel {

class SheetWriter;

class ExcelReports {
public:
    // The job's cancel test and progress window (none by default) outlive
    // the writers.
    ExcelReports(ExcelLink& link, report::ReportState& state, JobProgress& progress = NoJobProgress::Instance());

    // What every writer it makes works on.
    const SheetContext Context;

    // The writer of a report kind; none for a kind without a sheet.
    std::unique_ptr<SheetWriter> WriterFor(std::int32_t kind);
    // The work workbook of the job's report kind for the report wave (slot
    // 0..3); kinds 1 and 7 number theirs with n. 0 for another kind or a
    // failed writer.
    std::int16_t ExcelOutReport(std::int16_t n, std::int16_t wave);
};

}  // namespace excel
