/*
 * Fills one template sheet with splice losses, a row per fibre and a column per splice, and saves
 * it as a work workbook. Write hands the layout picked at construction to ExcelOutSpliceSummary,
 * which opens the sheet, writes the header, fills the table or deletes its rows, and saves under a
 * counted name. The table grows by inserting rows and columns into the template, so each origin is
 * looked up by cell name only when its part is due. Cancelling is tested between steps and inside
 * the loops.
 */
#include "excel/core/splice_summary_sheet.h"

#include <algorithm>

#include "excel/core/template_names.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "reportrun/core/printed_splice_summary.h"
#include "reportrun/core/report_numbers.h"

namespace excel {

// Holds what differs between the two kinds. Prefix ends in a dot and is joined with a suffix at
// run time, so "RP05." and "WL" address the cell RP05.WL. BothEnds also picks the State calls and
// the B distances in the headings.
struct SpliceSummarySheet::Layout {
    const char* Sheet;
    const char* Prefix;  // of the sheet's cell names
    bool BothEnds;
};

namespace {

using Row = reportrun::SpliceSummaryRow;

const QString kBlank = QStringLiteral(" ");

// Pads with zeros to at least four digits: 7 gives "0007", while 12345 keeps its five digits.
QString Count4(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// Fibre 3 of 12 gives "(0003/0012)".
QString ProgressText(int i, int n) {
    return QLatin1Char('(') + Count4(i) + QLatin1Char('/') + Count4(n) + QLatin1Char(')');
}

// An index outside the fixed column array yields the no-value mark instead of reading past the
// end.
double At(const report::ColumnValues& values, int k) {
    return k >= 0 && k < report::kMaxSpliceColumns ? values[static_cast<std::size_t>(k)] : report::kNoValueD;
}

// An index, not a count: 2 means three columns. It is capped to the array's last element, and a
// negative value passes through, so loops up to and including it do not run.
int LastColumnOf(const Row& row) { return std::min<int>(row.LastColumn, report::kMaxSpliceColumns - 1); }

}  // namespace

// The static local lives until the program ends, which lets layout_ keep a plain reference to it.
const SpliceSummarySheet::Layout& SpliceSummarySheet::SpliceLossSummarySheet() {
    static const Layout sheet{"SpliceLossSummary", "RP05.", false};
    return sheet;
}

const SpliceSummarySheet::Layout& SpliceSummarySheet::BothEndsMeasSpliceLossSummarySheet() {
    static const Layout sheet{"B-SpliceLossSummary", "RP04.", true};
    return sheet;
}

// The base class is built before layout_, so the sheet name has to come from a choice of its own
// and cannot be read through the member.
SpliceSummarySheet::SpliceSummarySheet(const SheetContext& context, bool bothEnds)
    : SheetWriter(context, (bothEnds ? BothEndsMeasSpliceLossSummarySheet() : SpliceLossSummarySheet()).Sheet),
      layout_(bothEnds ? BothEndsMeasSpliceLossSummarySheet() : SpliceLossSummarySheet()) {}

std::int16_t SpliceSummarySheet::Write(std::int16_t, std::int16_t wave) { return ExcelOutSpliceSummary(layout_, wave); }

std::int16_t SpliceSummarySheet::ExcelOutSpliceSummary(const Layout& sheet, std::int16_t wave) {
    if (IsCancelled()) return kFalse;
    if (OpenTemplateSheet() != kTrue) return kFalse;
    // The both-ends sheet is dropped unsaved on a cancel after its header,
    // after its table and once its work workbook is named.
    const auto dropped = [&] {
        // For the A->B sheet this answers false whatever the cancel state; only the both-ends
        // sheet is closed here.
        if (!sheet.BothEnds || !IsCancelled()) return false;
        Link.Sheets.CloseWorkbook();
        return true;
    };
    const std::int16_t n =
        sheet.BothEnds ? State.GetBothEndsMeasSpliceLossSummaryRowCount() : State.GetSpliceLossSummaryRowCount();
    const std::int16_t splices =
        sheet.BothEnds ? State.GetBothEndsMeasSpliceLossSummarySpliceCount() : State.GetSpliceLossSummarySpliceCount();
    WriteSpliceLossSummaryHeaderCells(sheet, wave);
    if (dropped()) return kFalse;
    // Without splice columns, or without a fibre row to read them from, the
    // sheet is the header alone.
    if (splices > 0 && n > 0)
        WriteSpliceLossSummaryTable(sheet, wave, n);
    else
        Link.Sheets.DeleteRows(QStringLiteral("4:15"));
    if (dropped()) return kFalse;
    const QString file = CountedWorkFile(wave);
    if (dropped()) return kFalse;
    return SaveCountedSheetAs(file);
}

// Needs the template sheet open and current, since the cells are addressed by their defined names.
// The header is written for both kinds, also when no table follows.
void SpliceSummarySheet::WriteSpliceLossSummaryHeaderCells(const Layout& sheet, std::int16_t wave) {
    const QString p = QString::fromLatin1(sheet.Prefix);
    report::ReportHeader header;
    State.GetReportHeader(wave, header);
    Link.Sheets.SetCellText(p + QStringLiteral("WL"), QString::number(header.Wavelength));
    Link.Sheets.SetCellText(p + QStringLiteral("OUTPUTDATE"), DateText(header.Date));
    Link.Sheets.SetCellPair(p + QStringLiteral("CABLE"), header.SiteA, header.SiteB);
    BlankRightOf(p + QStringLiteral("CABLE"), 9);

    const QString unit = QLatin1Char('(') + State.GetReportDistUnit() + QLatin1Char(')');
    // With the unit km, the ends A and B give "A->B(km)"; the both-ends sheet appends the second
    // direction after a slash, as in "A->B(km)/B->A(km)".
    QString site = header.ForwardFrom + QStringLiteral("->") + header.BackwardFrom + unit;
    if (sheet.BothEnds) site += QLatin1Char('/') + header.ForwardTo + QStringLiteral("->") + header.BackwardTo + unit;
    Link.Sheets.SetCellText(p + QStringLiteral("SITE.A_B"), site);
    BlankRightOf(p + QStringLiteral("SITE.A_B"), 9);
}

// Needs n of at least 1, because fibre row 1 supplies the splice headings. A cancel returns false
// with the cells written so far still in the open sheet; closing the workbook is left to the
// caller.
bool SpliceSummarySheet::WriteSpliceLossSummaryTable(const Layout& sheet, std::int16_t wave, std::int16_t n) {
    const QString p = QString::fromLatin1(sheet.Prefix);
    const auto rowOf = [&](int i) {
        if (sheet.BothEnds) {
            report::BothEndsMeasSpliceLossSummaryRow r;
            State.GetBothEndsMeasSpliceLossSummaryRow(i, r);
            return reportrun::ToSpliceSummaryRow(r);
        }
        report::SpliceLossSummaryRow r;
        State.GetSpliceLossSummaryRow(i, r);
        return reportrun::ToSpliceSummaryRow(r);
    };
    const auto progress = [&](int i) { Progress.ShowProgress(ProgressText(i, n)); };
    // The warning call runs first and its result is what gets written, so the limit is applied to
    // the same cell that receives the value.
    const auto value = [&](double r, double c, double v, double limit, std::int16_t on) {
        Link.Sheets.SetCellsValue(r, c, Link.Sheets.SetValueWithWarning(v, r, c, limit, on, kBlank));
    };

    // Fibre names, a row inserted below each but the last.
    Link.Sheets.SetCellText(p + QStringLiteral("FIBERNAME"), GetFiberNameItemText());
    double r0 = 0, c0 = 0;
    Link.Sheets.GetCellPosition(p + QStringLiteral("VERT.TABULATE.ORIGIN"), r0, c0);
    // The template brings the first row itself. With r0 = 10 and n = 3, names go to rows 10, 11
    // and 12, and rows are inserted at 11 and 12 only.
    for (int i = 1; i <= n; ++i) {
        // The A->B sheet reports progress here and again in the loop over the values, so its count
        // runs through twice; the both-ends sheet counts only there.
        if (!sheet.BothEnds) progress(i);
        if (IsCancelled()) return false;
        Link.Sheets.SetCellsText(r0 + i - 1, c0, rowOf(i).FiberName);
        if (i < n) Link.Sheets.InsertRow(r0 + i);
    }

    // Splice headings from fibre row 1, a column range inserted to the right
    // of each but the last, as high as the headings, rows, blank row and
    // statistic rows.
    const Row first = rowOf(1);
    const int last = LastColumnOf(first);
    const model::UnitFormatState& units = State.Ws.Units;
    const auto distance = [&](double d) {
        return d == report::kNoValueD ? QString() : reportrun::FormatReportDist6(units, d, false);
    };
    // Looked up after the fibre rows are in, so the position is that of the grown sheet.
    double h0 = 0, c = 0;
    Link.Sheets.GetCellPosition(p + QStringLiteral("HORI.TABULATE.ORIGIN"), h0, c);
    for (int k = 0; k <= last; ++k) {
        if (IsCancelled()) return false;
        Link.Sheets.SetCellsText(h0, c, QString::number(first.SpliceNo[static_cast<std::size_t>(k)]));
        Link.Sheets.SetCellsText(h0 + 1, c, distance(At(first.DistanceA, k)));
        Link.Sheets.SetCellsText(h0 + 2, c, sheet.BothEnds ? distance(At(first.DistanceB, k)) : kBlank);
        // The column moves on before the insert, so the next heading lands in the new column and
        // the cells right of it are pushed aside. With last = 2 there are three headings and two
        // inserts.
        if (k < last) {
            c += 1;
            Link.Sheets.InsertCellsRight(h0, c, h0 + n + 7, c);
        }
    }

    // Fibre rows: the splice losses, then AVG, Min, Max and the total loss.
    report::WarningSetting w;
    for (int i = 1; i <= n; ++i) {
        progress(i);
        const Row row = rowOf(i);
        // Limits follow the wave number of the row itself. The variable is declared outside the
        // loop because the statistic rows reuse its final value.
        w = Warning(row.WaveNo);
        const double r = r0 + i - 1;
        double col = c0 + 1;
        for (int k = 0; k <= LastColumnOf(row); ++k) {
            if (IsCancelled()) return false;
            value(r, col, At(row.Loss, k), w.SpliceLossValue, w.SpliceLossOn);
            col += 1;
        }
        value(r, col, row.Average, w.SpliceLossValue, w.SpliceLossOn);
        value(r, col + 1, row.Min, w.SpliceLossValue, w.SpliceLossOn);
        value(r, col + 2, row.Max, w.SpliceLossValue, w.SpliceLossOn);
        value(r, col + 3, row.TotalLoss, w.TotalLossValue, w.TotalLossOn);
    }

    // Statistic rows: every splice column, then the diagonal of AVG, Min and
    // Max and the total loss of all three, with the last fibre's warnings.
    std::array<Row, 3> stats;
    if (sheet.BothEnds) {
        report::BothEndsMeasSpliceLossSummaryStatRows s;
        State.AddBothEndsMeasSpliceLossSummaryStatRows(wave, s);
        for (std::size_t k = 0; k < 3; ++k) stats[k] = reportrun::ToSpliceSummaryRow(s.Rows[k]);
    } else {
        report::SpliceLossSummaryStatRows s;
        State.AddSpliceLossSummaryStatRows(wave, s);
        for (std::size_t k = 0; k < 3; ++k) stats[k] = reportrun::ToSpliceSummaryRow(s.Rows[k]);
    }
    double s0 = 0;
    Link.Sheets.GetCellPosition(p + QStringLiteral("ACC.BOTTOM.ORIGIN"), s0, c);
    // From here c is the column of the statistic origin. With s0 = 20, c = 3 and three splices,
    // the loop ends at c = 6; the average then goes to (20, 6), the minimum to (21, 7), the
    // maximum to (22, 8) and the total losses to column 9 of rows 20 to 22.
    for (int k = 0; k <= LastColumnOf(stats[0]); ++k) {
        if (IsCancelled()) return false;
        for (int j = 0; j < 3; ++j)
            value(s0 + j, c, At(stats[static_cast<std::size_t>(j)].Loss, k), w.SpliceLossValue, w.SpliceLossOn);
        c += 1;
    }
    value(s0, c, stats[0].Average, w.SpliceLossValue, w.SpliceLossOn);
    value(s0 + 1, c + 1, stats[1].Min, w.SpliceLossValue, w.SpliceLossOn);
    value(s0 + 2, c + 2, stats[2].Max, w.SpliceLossValue, w.SpliceLossOn);
    for (int j = 0; j < 3; ++j)
        value(s0 + j, c + 3, stats[static_cast<std::size_t>(j)].TotalLoss, w.TotalLossValue, w.TotalLossOn);

    // Frames over the names, the splice values and the AVG to loss columns.
    Link.Sheets.SetTableFrame(r0, c0, r0 + n - 1, c0);
    // Since last is an index, last = 2 frames the three columns c0 + 1 to c0 + 3.
    Link.Sheets.SetTableFrame2(r0, c0 + 1, r0 + n - 1, c0 + 1 + last);
    double a0 = 0, ac = 0;
    // Read after the column inserts, which shift the cells right of the splices; the frame spans
    // the four columns from there.
    Link.Sheets.GetCellPosition(p + QStringLiteral("ACC.RIGHT.ORIGIN"), a0, ac);
    Link.Sheets.SetTableFrame3(a0, ac, a0 + n - 1, ac + 3);
    return true;
}

}  // namespace excel
