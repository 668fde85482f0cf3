#include "excel/core/sheet_writer.h"

#include "excel/core/excel_reports.h"
#include "model/units.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_numbers.h"

namespace excel {

SheetWriter::SheetWriter(ExcelReports& reports)
    : Link(reports.Link), State(reports.State), Progress(reports.Progress) {}

// The warning limits of a report wavelength 1..3; none for another number.
const report::WarningSetting& SheetWriter::Warning(int waveNo) const {
    static const report::WarningSetting none{};
    if (waveNo < 1 || waveNo > 3) return none;
    return State.ReportWaveSetting(waveNo).Warning;
}

QString SheetWriter::DateText(double date) const {
    report::ReportDate parts;
    report::ReportState::SplitReportDate(date, parts);
    return State.FormatReportDate(parts);
}

QString SheetWriter::ReportDateText(const std::array<std::int16_t, 4>& parts) const {
    report::ReportDate d;
    d.Day = parts[0];
    d.Month = parts[1];
    d.Year = parts[2];
    return State.FormatReportDate(d);
}

QString SheetWriter::Dist8(double distance, bool withUnit) const {
    return reportrun::FormatReportDist8(State.Ws.Units, distance, withUnit);
}

QString SheetWriter::GetFiberNameItemText() const { return Link.GetTemplateText(2, State.GetFiberNameKind()); }

}  // namespace excel
