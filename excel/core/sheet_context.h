// What a sheet writer and the Mapping and Error workbooks work on: the link
// whose template copy they fill, the report state they read and the job's
// cancel test and progress window. The owner of the three makes it.
#pragma once

#include "excel/core/excel_link.h"
#include "excel/core/job_progress.h"

namespace report {
class ReportState;
}  // namespace report

namespace excel {

struct SheetContext {
    ExcelLink& Link;
    report::ReportState& State;
    JobProgress& Progress;
};

}  // namespace excel
