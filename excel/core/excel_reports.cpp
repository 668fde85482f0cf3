/*
 * Turns a report kind into the sheet writer for it and runs that writer for one wave. All writers
 * share the one Context, so they work on the same link, report state and progress.
 */
#include "excel/core/excel_reports.h"

#include "excel/core/both_ends_sheet.h"
#include "excel/core/both_ends_splice_sheet.h"
#include "excel/core/event_table_sheet.h"
#include "excel/core/fiber_acceptance_sheet.h"
#include "excel/core/splice_summary_sheet.h"
#include "excel/core/trace_summary_sheet.h"
#include "report/core/report_state.h"

namespace excel {

ExcelReports::ExcelReports(ExcelLink& link, report::ReportState& state, JobProgress& progress)
    : Context{link, state, progress} {}

std::unique_ptr<SheetWriter> ExcelReports::WriterFor(std::int32_t kind) {
    switch (kind) {
    case report::kKindBothEnds: return std::make_unique<BothEndsSheet>(Context);
    case report::kKindTraceSummary: return std::make_unique<TraceSummarySheet>(Context);
    case report::kKindFiberAcceptance: return std::make_unique<FiberAcceptanceSheet>(Context);
    // Both splice summaries use one class; the flag alone tells the both-ends form from the plain
    // one.
    case report::kKindBothEndsSpliceSummary: return std::make_unique<SpliceSummarySheet>(Context, true);
    case report::kKindSpliceSummary: return std::make_unique<SpliceSummarySheet>(Context, false);
    case report::kKindBothEndsSpliceLoss: return std::make_unique<BothEndsSpliceSheet>(Context);
    case report::kKindEventTable: return std::make_unique<EventTableSheet>(Context);
    default: return nullptr;
    }
}

std::int16_t ExcelReports::ExcelOutReport(std::int16_t n, std::int16_t wave) {
    // The kind is read from the job at each call, and the writer lives only for that call, so
    // nothing kept in it reaches the next wave.
    const std::unique_ptr<SheetWriter> writer = WriterFor(Context.State.Job.ReportKind);
    return writer ? writer->Write(n, wave) : kFalse;
}

}  // namespace excel
