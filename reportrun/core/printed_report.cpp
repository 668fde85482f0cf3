/*
 * Runs the printed layout that matches the job's report kind on the given page and for the given
 * wave.
 */
#include "reportrun/core/printed_report.h"

#include "report/core/report_state.h"
#include "reportrun/core/printed_both_ends.h"
#include "reportrun/core/printed_both_ends_splice.h"
#include "reportrun/core/printed_event_table.h"
#include "reportrun/core/printed_fiber_acceptance.h"
#include "reportrun/core/printed_splice_summary.h"
#include "reportrun/core/printed_trace_summary.h"
#include "reportrun/core/report_page.h"

namespace reportrun {

// Whatever a layout returns is dropped, so the caller cannot tell an empty print from a full one.
// A kind without a case leaves the page untouched, and a new layout prints only once it has a case
// here.
void PrintReport(ReportPage& page, std::int16_t wave) {
    switch (page.St.Job.ReportKind) {
    case report::kKindEventTable: PrintEventTableReport(page, wave); break;
    case report::kKindTraceSummary: PrintTraceSummaryReport(page, wave); break;
    case report::kKindFiberAcceptance: PrintFiberAcceptanceReport(page, wave); break;
    case report::kKindBothEnds: PrintBothEndsMeasReport(page, wave); break;
    case report::kKindBothEndsSpliceSummary: PrintBothEndsMeasSpliceLossSummaryReport(page, wave); break;
    case report::kKindSpliceSummary: PrintSpliceLossSummaryReport(page, wave); break;
    case report::kKindBothEndsSpliceLoss: PrintBothEndsMeasSpliceLossReport(page, wave); break;
    default: break;
    }
}

}  // namespace reportrun
