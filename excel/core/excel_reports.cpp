#include "excel/core/excel_reports.h"

#include "model/units.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_numbers.h"

namespace excel {

ExcelReports::ExcelReports(ExcelLink& link, report::ReportState& state, JobProgress& progress)
    : Link(link), State(state), Progress(progress) {}

std::int16_t ExcelReports::ExcelOutReport(std::int16_t n) {
    switch (State.Job.ReportKind) {
    case report::kKindBothEnds: return ExcelOutBothEndsMeasurement(n);
    case report::kKindTraceSummary: return ExcelOutTraceSummary();
    case report::kKindFiberAcceptance: return ExcelOutFiberAcceptance();
    case report::kKindBothEndsSpliceSummary: return ExcelOutBothEndsMeasSpliceLossSummary();
    case report::kKindSpliceSummary: return ExcelOutSpliceLossSummary();
    case report::kKindBothEndsSpliceLoss: return ExcelOutBothEndsMeasSpliceLoss();
    case report::kKindEventTable: return ExcelOutEventTable(n);
    default: return kFalse;
    }
}

// The warning limits of a report wavelength 1..3; none for another number.
const report::WarningSetting& ExcelReports::Warning(int waveNo) const {
    static const report::WarningSetting none{};
    if (waveNo < 1 || waveNo > 3) return none;
    return State.ReportWaveSetting(waveNo).Warning;
}

QString ExcelReports::DateText(double date) const {
    report::ReportDate parts;
    report::ReportState::SplitReportDate(date, parts);
    return State.FormatReportDate(parts);
}

QString ExcelReports::ReportDateText(const std::array<std::int16_t, 4>& parts) const {
    report::ReportDate d;
    d.Day = parts[0];
    d.Month = parts[1];
    d.Year = parts[2];
    return State.FormatReportDate(d);
}

QString ExcelReports::Dist8(double distance, bool withUnit) const {
    return reportrun::FormatReportDist8(State.Ws.Units, distance, withUnit);
}

}  // namespace excel
