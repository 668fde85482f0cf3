/*
 * Gives the writers of the report kinds their shared steps: open a copy of the template's sheet,
 * fill it through Link.Sheets and hand it to KeepExcelSheetAs under a work file name. The open
 * must come first, since cell calls and template labels need the open workbook, and the save
 * closes it.
 */
#include "excel/core/sheet_writer.h"

#include "model/units.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_numbers.h"

namespace excel {

SheetWriter::SheetWriter(const SheetContext& context, const char* sheet)
    : Link(context.Link), State(context.State), Progress(context.Progress), Sheet(QString::fromLatin1(sheet)) {}

std::int16_t SheetWriter::CheckTemplate() { return Link.Template.CheckTemplateSheet(Sheet); }

std::int16_t SheetWriter::OpenTemplateSheet() {
    return Link.Sheets.OpenExcelSheet(Link.Template.GetTemplatePath(), Sheet);
}

QString SheetWriter::WorkFile(std::int16_t wave, std::int16_t n) {
    return Link.Folder.GetWorkFileName(report::GetFiberNo(wave), n);
}

QString SheetWriter::CountedWorkFile(std::int16_t wave) { return WorkFile(wave, Link.Folder.WorkFileNo); }

std::int16_t SheetWriter::SaveSheetAs(std::int16_t wave, std::int16_t n) {
    return Link.Sheets.KeepExcelSheetAs(Sheet, WorkFile(wave, n));
}

std::int16_t SheetWriter::SaveCountedSheetAs(const QString& file) {
    const std::int16_t saved = Link.Sheets.KeepExcelSheetAs(Sheet, file);
    // The count moves after the save, so a CountedWorkFile name taken before this call is used up
    // and the next one differs.
    ++Link.Folder.WorkFileNo;
    return saved;
}

void SheetWriter::BlankRightOf(const QString& cell, int columns) {
    double row = 0, column = 0;
    Link.Sheets.GetCellPosition(cell, row, column);
    // With cell at B5 and columns 2, D5 gets a single space; 0 would blank the named cell itself.
    Link.Sheets.SetCellsText(row, column + columns, QStringLiteral(" "));
}

report::WarningSetting SheetWriter::Warning(int waveNo) const { return State.Settings.WaveWarning(waveNo); }

QString SheetWriter::DateText(double date) const {
    report::ReportDate parts;
    report::ReportState::SplitReportDate(date, parts);
    return State.FormatReportDate(parts);
}

// The parts come as day, month, year; the fourth is not read.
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

QString SheetWriter::GetFiberNameItemText() const { return Link.Sheets.GetTemplateText(2, State.GetFiberNameKind()); }

}  // namespace excel
