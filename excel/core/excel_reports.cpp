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
    : Link(link), State(state), Progress(progress) {}

std::unique_ptr<SheetWriter> ExcelReports::WriterFor(std::int32_t kind) {
    switch (kind) {
    case report::kKindBothEnds: return std::make_unique<BothEndsSheet>(*this);
    case report::kKindTraceSummary: return std::make_unique<TraceSummarySheet>(*this);
    case report::kKindFiberAcceptance: return std::make_unique<FiberAcceptanceSheet>(*this);
    case report::kKindBothEndsSpliceSummary: return std::make_unique<SpliceSummarySheet>(*this, true);
    case report::kKindSpliceSummary: return std::make_unique<SpliceSummarySheet>(*this, false);
    case report::kKindBothEndsSpliceLoss: return std::make_unique<BothEndsSpliceSheet>(*this);
    case report::kKindEventTable: return std::make_unique<EventTableSheet>(*this);
    default: return nullptr;
    }
}

std::int16_t ExcelReports::ExcelOutReport(std::int16_t n) {
    const std::unique_ptr<SheetWriter> writer = WriterFor(State.Job.ReportKind);
    return writer ? writer->Write(n) : kFalse;
}

}  // namespace excel
