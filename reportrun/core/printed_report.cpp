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

void PrintReport(ReportPage& page) {
    switch (page.St.Job.ReportKind) {
    case report::kKindEventTable: PrintEventTableReport(page); break;
    case report::kKindTraceSummary: PrintTraceSummaryReport(page); break;
    case report::kKindFiberAcceptance: PrintFiberAcceptanceReport(page); break;
    case report::kKindBothEnds: PrintBothEndsMeasReport(page); break;
    case report::kKindBothEndsSpliceSummary: PrintBothEndsMeasSpliceLossSummaryReport(page); break;
    case report::kKindSpliceSummary: PrintSpliceLossSummaryReport(page); break;
    case report::kKindBothEndsSpliceLoss: PrintBothEndsMeasSpliceLossReport(page); break;
    default: break;
    }
}

}  // namespace reportrun
