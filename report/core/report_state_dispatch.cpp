// The running report kind's own row, clear and header operations, for the
// report job, the printed and workbook reports and the automation interface.
#include <QDateTime>

#include "report/core/report_state.h"

namespace report {

namespace {

// Now as a report date: days since 30 December 1899, the time as the fraction.
double CurrentReportDate() {
    // Date and time come from one reading of the clock, so midnight cannot fall between them. At
    // 18:00 the fraction is 64800000 / 86400000 = 0.75.
    const QDateTime now = QDateTime::currentDateTime();
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(now.date()));
    return days + static_cast<double>(now.time().msecsSinceStartOfDay()) / 86400000.0;
}

}  // namespace

// Fibre acceptance and the two both-ends splice kinds take only slots below 4: slot 5 adds nothing
// for them. The trace summary and the splice summary pass the slot on as given. The both-ends and
// event table kinds have no case and end in default.
std::int16_t ReportState::AddReportRow(std::int16_t& slot) {
    switch (Job.ReportKind) {
    case kKindTraceSummary: AddTraceSummaryRow(slot); break;
    case kKindFiberAcceptance:
        if (slot < 4) AddFiberAcceptanceRow(slot);
        break;
    case kKindBothEndsSpliceSummary:
        if (slot < 4) AddBothEndsMeasSpliceLossSummaryRow(slot);
        break;
    case kKindSpliceSummary: AddSpliceLossSummaryRow(slot); break;
    case kKindBothEndsSpliceLoss:
        if (slot < 4) AddBothEndsMeasSpliceLossRow(slot);
        break;
    default: break;
    }
    return 0;
}

// The cases must match those of AddReportRow: a kind that adds rows there but is absent here would
// keep its old rows through a clear.
std::int16_t ReportState::ClearReportRows() {
    switch (Job.ReportKind) {
    case kKindTraceSummary: ClearTraceSummaryRows(); break;
    case kKindFiberAcceptance: ClearFiberAcceptanceRows(); break;
    case kKindBothEndsSpliceSummary: ClearBothEndsMeasSpliceLossSummaryRows(); break;
    case kKindSpliceSummary: ClearSpliceLossSummaryRows(); break;
    case kKindBothEndsSpliceLoss: ClearBothEndsMeasSpliceLossRows(); break;
    default: break;
    }
    return 0;
}

// Title and date are set before the kind's own part, so a kind without a case still gets the date,
// with an empty title. Clock, when set, replaces the system time.
void ReportState::GetReportHeader(int wave, ReportHeader& header) const {
    header.Title = GetReportTitle();
    header.Date = Clock ? Clock() : CurrentReportDate();
    switch (Job.ReportKind) {
    case kKindBothEnds: GetBothEndsMeasReportHeader(wave, header); break;
    case kKindTraceSummary: GetTraceSummaryReportHeader(header); break;
    case kKindFiberAcceptance: GetFiberAcceptanceReportHeader(wave, header); break;
    case kKindBothEndsSpliceSummary: GetBothEndsMeasSpliceLossSummaryReportHeader(wave, header); break;
    case kKindSpliceSummary: GetSpliceLossSummaryReportHeader(wave, header); break;
    case kKindBothEndsSpliceLoss: GetBothEndsMeasSpliceLossReportHeader(wave, header); break;
    case kKindEventTable: GetEventTableReportHeader(wave, header); break;
    default: break;
    }
}

}  // namespace report
