/*
 * Fills a workbook's trace summary table from the rows held in the report state, one sheet row a
 * trace, and saves it under a counted work file name. Write opens the template sheet, has the
 * header cells and then the rows written, and saves last. Cells are found by the template's names,
 * the table growing down from its named origin. The job's cancel is looked at before the sheet is
 * opened and again before each row.
 */
#include "excel/core/trace_summary_sheet.h"

#include "excel/core/template_names.h"
#include "model/units.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_numbers.h"

namespace excel {

namespace {

constexpr const char* kSheet = "TraceSummary";

QString Count4(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

}  // namespace

TraceSummarySheet::TraceSummarySheet(const SheetContext& context) : SheetWriter(context, kSheet) {}

// Leaving early, on a cancel or a template that does not open, keeps the state's rows.
std::int16_t TraceSummarySheet::Write(std::int16_t, std::int16_t wave) {
    if (IsCancelled()) return kFalse;
    if (OpenTemplateSheet() != kTrue) return kFalse;
    WriteTraceSummaryRows(wave, 1, State.GetTraceSummaryRowCount());
    const std::int16_t saved = SaveCountedSheetAs(CountedWorkFile(wave));
    // Needed although the row writer clears too: a cancel makes that one return before its own
    // clear.
    State.ClearTraceSummaryRows();
    return saved;
}

std::int16_t TraceSummarySheet::WriteTraceSummaryHeaderCells(std::int16_t wave) {
    report::ReportHeader header;
    State.GetReportHeader(wave, header);
    Link.Sheets.SetCellText(QStringLiteral("RP02.OUTPUTDATE"), DateText(header.Date));
    Link.Sheets.SetCellPair(QStringLiteral("RP02.CABLE"), header.SiteA, header.SiteB);
    BlankRightOf(QStringLiteral("RP02.CABLE"), 9);
    const QString unit = QLatin1Char('(') + State.GetReportDistUnit() + QLatin1Char(')');
    Link.Sheets.SetCellText(QStringLiteral("RP02.RANGE.UNIT"), unit);
    Link.Sheets.SetCellText(QStringLiteral("RP02.FIBERLEN.UNIT"), unit);
    return kTrue;
}

// Returns the index after the last row, or -1 on a cancel, which leaves the rows already written
// on the sheet. With no rows the header cells are still written.
std::int16_t TraceSummarySheet::WriteTraceSummaryRows(std::int16_t wave, std::int16_t first, std::int16_t last) {
    if (IsCancelled()) return -1;
    WriteTraceSummaryHeaderCells(wave);
    double r0 = 0, c = 0;
    Link.Sheets.GetCellPosition(QStringLiteral("RP02.TABULATE.ORIGIN"), r0, c);
    const model::UnitFormatState& units = State.Ws.Units;
    const QString blank = QStringLiteral(" ");
    for (int i = first; i <= last; ++i) {
        Progress.ShowProgress(QLatin1Char('(') + Count4(i) + QLatin1Char('/') + Count4(last - first + 1) +
                              QLatin1Char(')'));
        if (IsCancelled()) return -1;
        report::TraceSummaryRow row;
        State.GetTraceSummaryRow(i, row);
        // The limits are those of the row's own wavelength number, not of the wave passed in.
        const report::WarningSetting& w = Warning(row.WaveNo);
        // With the origin at row 10 and first 1, the third trace goes to row 12.
        const double r = r0 + i - first;
        Link.Sheets.SetCellsText(r, c, row.FileName);
        Link.Sheets.SetCellsText(r, c + 1, QString::number(row.Wavelength));
        // The acquisition range, not the shown range, picks the number of decimals.
        Link.Sheets.SetCellsText(r, c + 2,
                                 model::FormatPattern(row.Range, model::DistFormatForRange(units, row.AcqRange)));
        Link.Sheets.SetCellsText(r, c + 3, QString::number(row.PulseWidth));
        Link.Sheets.SetCellsText(r, c + 4,
                                 reportrun::PadLeft(model::FormatPattern(row.IOR, QStringLiteral("#0.000000")), 9));
        // 1024 averages over 15 seconds read "1024(15s)".
        Link.Sheets.SetCellsText(r, c + 5,
                                 model::FormatPattern(row.Averages, QStringLiteral("#0")) + QLatin1Char('(') +
                                     model::FormatPattern(row.AverageTime, QStringLiteral("#0")) +
                                     QStringLiteral("s)"));
        Link.Sheets.SetCellsText(r, c + 6, ReportDateText(row.Date));
        Link.Sheets.SetCellsText(r, c + 7,
                                 row.FiberLength == report::kNoValueD ? QString() : Dist8(row.FiberLength, false));
        if (row.TotalLoss == report::kNoValueD)
            Link.Sheets.SetCellsText(r, c + 8, QString());
        else
            Link.Sheets.SetCellsValue(
                r, c + 8,
                Link.Sheets.SetValueWithWarning(row.TotalLoss, r, c + 8, w.TotalLossValue, w.TotalLossOn, blank));
        if (row.TotalReturnLoss == report::kNoValueD) {
            Link.Sheets.SetCellsText(r, c + 9, QString());
        } else {
            // The text returned only tells whether there is a value to show; unless blank it is
            // replaced below, so 32.5 with flag 2 becomes "<32.500".
            QString t = Link.Sheets.SetValueWithWarning(row.TotalReturnLoss, r, c + 9, w.TotalReturnLossValue,
                                                        w.TotalReturnLossOn, blank);
            // Three decimals, as printed: a loss of 0 reads "0.000", not "0".
            if (t != blank) {
                t = model::FormatPattern(row.TotalReturnLoss, QStringLiteral("#0.000"));
                if (row.TORLFlag == 2) t.prepend(QLatin1Char('<'));
            }
            Link.Sheets.SetCellsText(r, c + 9, t);
        }
        // Three rows take styles 1, 2 and 3; a single row is both first and last and takes 1.
        const std::int16_t style = i == first ? 1 : i == last ? 3 : 2;
        Link.Sheets.SetRowBorder(style, r);
        Link.Sheets.InsertRow(r + 1);
    }
    State.ClearTraceSummaryRows();
    return static_cast<std::int16_t>(last + 1);
}

}  // namespace excel
