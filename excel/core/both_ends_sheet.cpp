/*
 * Fills the template sheet for one fibre measured from both ends and saves it as a workbook. The
 * report state supplies the header, the table and the totals, and the sheet link puts them into
 * cells found by name or counted from the table's origin. The template has to be open before any
 * cell is written. The table grows by inserted rows, so the cells of the totals are looked up only
 * after the last row is in. A cancel is looked for before the template is opened and again at each
 * table row.
 */
#include "excel/core/both_ends_sheet.h"

#include "excel/core/template_names.h"
#include "model/units.h"
#include "model/workspace.h"
#include "report/core/report_state.h"

namespace excel {

namespace {

constexpr const char* kSheet = "BothEndsMeasurement";
// One space, not an empty text. It fills cells without a value, and the total return loss is
// compared with it to see whether there is a value at all.
const QString kBlank = QStringLiteral(" ");

// An index outside the vector, negative ones included, gives a shared default row, so callers need
// no bounds check of their own. The result is a reference into the vector and holds only while the
// vector is unchanged.
const report::BothEndsMeasRow& RowAt(const std::vector<report::BothEndsMeasRow>& rows, int i) {
    static const report::BothEndsMeasRow none;
    return i >= 0 && static_cast<std::size_t>(i) < rows.size() ? rows[static_cast<std::size_t>(i)] : none;
}

}  // namespace

BothEndsSheet::BothEndsSheet(const SheetContext& context) : SheetWriter(context, kSheet) {}

// Gives kFalse without saving when cancelled at the start or when the template doesn't open. A
// cancel during the table only ends the table early; the result then is that of SaveSheetAs.
std::int16_t BothEndsSheet::Write(std::int16_t n, std::int16_t wave) {
    if (IsCancelled()) return kFalse;
    if (OpenTemplateSheet() != kTrue) return kFalse;
    WriteBothEndsMeasHeaderCells(wave);
    WriteBothEndsMeasTableCells(wave);
    return SaveSheetAs(wave, n);
}

void BothEndsSheet::WriteBothEndsMeasHeaderCells(std::int16_t wave) {
    report::ReportHeader header;
    State.GetReportHeader(wave, header);
    Link.Sheets.SetCellText(QStringLiteral("RP01.OUTPUTDATE"), DateText(header.Date));
    Link.Sheets.SetCellText(QStringLiteral("RP01.FIBERNAME"),
                            GetFiberNameItemText() + QLatin1Char(':') + State.FiberNameOf(wave));
    BlankRightOf(QStringLiteral("RP01.FIBERNO"), 4);
    Link.Sheets.SetCellPair(QStringLiteral("RP01.CABLE"), header.SiteA, header.SiteB);
    BlankRightOf(QStringLiteral("RP01.CABLE"), 11);
    Link.Sheets.SetCellText(QStringLiteral("RP01.WL"), QString::number(header.Wavelength));

    report::BothEndsMeasFiberInfo info;
    State.GetBothEndsMeasFiberInfo(wave, info);
    // Writes one direction's route, for instance "X->Y" for a trace from X to Y.
    const auto site = [&](const char* name, const QString& from, const QString& to) {
        const QString cell = QString::fromLatin1(name);
        Link.Sheets.SetCellText(cell, from + QStringLiteral("->") + to);
        BlankRightOf(cell, 4);
    };
    Link.Sheets.SetCellText(QStringLiteral("RP01.FILENAME.A_B"), info.FileNameAB);
    site("RP01.SITE.A_B", info.FromAB, info.ToAB);
    Link.Sheets.SetCellText(QStringLiteral("RP01.FILENAME.B_A"), info.FileNameBA);
    site("RP01.SITE.B_A", info.FromBA, info.ToBA);
}

// Heads the five columns of one direction with its units and the name of its return loss column.
// Row 1 decides the kind, because row 0 belongs to the A end and can hold only B->A data.
void BothEndsSheet::WriteBothEndsMeasDirectionHeadings(std::int16_t wave, int direction,
                                                       const report::BothEndsMeasTable& table) {
    const bool ab = direction == 1;
    const QString prefix = ab ? QStringLiteral("RP01.A.") : QStringLiteral("RP01.B.");
    const report::BothEndsMeasRow& first = RowAt(ab ? table.RowsAB : table.RowsBA, 1);
    // An unmatched row carries no kind; the trace's measuring method gives it.
    std::int16_t kind = first.RLKind;
    if (first.DataValid == 0) {
        // The B->A trace lies four slots after the A->B trace of the same wave, so wave 0 uses
        // slots 0 and 4.
        const int slot = wave + (ab ? 0 : 4);
        kind = State.Ws.WaveRec(slot).MeasMethod == 1 ? 2 : 1;
    }
    Link.Sheets.SetCellText(prefix + QStringLiteral("EVTPOS.UNIT"),
                            QLatin1Char('(') + State.GetReportDistUnit() + QLatin1Char(')'));
    Link.Sheets.SetCellText(prefix + QStringLiteral("FIBERLOSS.UNIT"),
                            QStringLiteral("(dB/") + State.GetLossDistUnit() + QLatin1Char(')'));
    const QString item = prefix + QStringLiteral("RETURNLOSS.ITEM");
    // The numbering is crossed: kind 1 takes the second template text, and every other kind takes
    // the first.
    Link.Sheets.SetCellText(item, Link.Sheets.GetTemplateText(1, kind == 1 ? 2 : 1));
    // The row of the heading is fitted again once its text is in, as the template's text may need
    // another height.
    double row = 0, column = 0;
    Link.Sheets.GetCellPosition(item, row, column);
    Link.Sheets.AutoFitRows(row);
}

// Writes columns c to c + 4 and moves c on by five; after a cancel c stays where it was. With the
// origin at c0, A->B covers c0 + 1 to c0 + 5 and B->A c0 + 6 to c0 + 10, leaving c0 + 11 for the
// average.
void BothEndsSheet::WriteBothEndsMeasRowCells(int direction, const report::BothEndsMeasTable& table, int row, double r,
                                              double& c, const report::WarningSetting& w) {
    if (IsCancelled()) return;
    const report::BothEndsMeasRow& e = RowAt(direction == 1 ? table.RowsAB : table.RowsBA, row);
    Link.Sheets.SetCellsText(r, c, Link.Sheets.GetTemplateText(3, e.TypeCode));
    Link.Sheets.SetCellsText(r, c + 1, Dist8(e.Position, false));
    // The helper is given the cell as well as the value and its limit, and returns what is to be
    // written. The position passed to it must therefore match the cell being set.
    Link.Sheets.SetCellsValue(
        r, c + 2, Link.Sheets.SetValueWithWarning(e.SpliceLoss, r, c + 2, w.SpliceLossValue, w.SpliceLossOn, kBlank));
    // Only -1 counts as valid here; any other value leaves a blank in the cell.
    if (e.FiberLossValid == -1)
        Link.Sheets.SetCellsValue(
            r, c + 3, Link.Sheets.SetValueWithWarning(e.FiberLoss, r, c + 3, w.FiberLossValue, w.FiberLossOn, kBlank));
    else
        Link.Sheets.SetCellsText(r, c + 3, kBlank);
    // A reflectance is never marked.
    const std::int16_t rlOn = e.RLKind == 2 ? std::int16_t{0} : w.ReturnLossOn;
    Link.Sheets.SetCellsValue(r, c + 4,
                              Link.Sheets.SetValueWithWarning(e.RLValue, r, c + 4, w.ReturnLossValue, rlOn, kBlank));
    c += 5;
}

void BothEndsSheet::WriteBothEndsMeasTableCells(std::int16_t wave) {
    report::BothEndsMeasTable table;
    State.MakeBothEndsMeasTable(wave, table);
    if (table.Count == 0) {
        // Without events the table rows are cleared, and neither headings nor totals are written.
        Link.Sheets.ClearRows(7, 14);
        return;
    }
    // The limits belong to the wave number the table carries, not to the wave passed in.
    const report::WarningSetting& w = Warning(table.WaveNo);
    WriteBothEndsMeasDirectionHeadings(wave, 1, table);
    WriteBothEndsMeasDirectionHeadings(wave, 2, table);

    double r0 = 0, c0 = 0;
    Link.Sheets.GetCellPosition(QStringLiteral("RP01.A.TABULATE.ORIGIN"), r0, c0);
    // Row 0 is the A end (the B->A trace's last event), row Count the B end
    // (the A->B trace's last event); an end whose trace has no event stays
    // empty.
    for (int b = 0; b <= table.Count; ++b) {
        // Leaves the whole method, so the totals are skipped as well.
        if (IsCancelled()) return;
        // Holds for inserted rows and for the template's own last row alike. With a Count of 3,
        // rows are inserted at r0 + 1 and r0 + 2, which pushes the last row from r0 + 1 down to r0
        // + 3, just where b = 3 looks for it.
        const double r = r0 + b;
        const bool validAB = RowAt(table.RowsAB, b).DataValid != 0;
        const bool validBA = RowAt(table.RowsBA, b).DataValid != 0;
        double c = c0 + 6;
        if (b == 0) {
            if (validBA) WriteBothEndsMeasRowCells(2, table, b, r, c, w);
            continue;
        }
        // The number is read from the A->B row even where only B->A has data.
        const QString number = QString::number(RowAt(table.RowsAB, b).EventNo);
        c = c0 + 1;
        if (b == table.Count) {
            Link.Sheets.SetCellsText(r, c0, number);
            if (validAB) WriteBothEndsMeasRowCells(1, table, b, r, c, w);
            continue;
        }
        // Inserted above the template's last table row, which keeps the B end.
        Link.Sheets.InsertRow(r);
        Link.Sheets.SetCellsText(r, c0, number);
        if (validAB) WriteBothEndsMeasRowCells(1, table, b, r, c, w);
        c = c0 + 6;
        if (validBA) WriteBothEndsMeasRowCells(2, table, b, r, c, w);
        // The averages may be fewer than the table rows; a row beyond them counts as having no
        // value.
        const double ave = static_cast<std::size_t>(b) < table.AveSpliceLoss.size()
                               ? table.AveSpliceLoss[static_cast<std::size_t>(b)]
                               : report::kNoValueD;
        Link.Sheets.SetCellsValue(
            r, c0 + 11, Link.Sheets.SetValueWithWarning(ave, r, c0 + 11, w.SpliceLossValue, w.SpliceLossOn, kBlank));
        Link.Sheets.SetRowLine(r);
    }

    report::BothEndsMeasTotals t;
    State.CalcBothEndsMeasTotals(wave, table, t);
    // The position is asked for at each call, after the inserts, since they move whatever stands
    // below them.
    const auto value = [&](const char* name, double v, double limit, std::int16_t on) {
        double row = 0, column = 0;
        Link.Sheets.GetCellPosition(QString::fromLatin1(name), row, column);
        Link.Sheets.SetCellsValue(row, column, Link.Sheets.SetValueWithWarning(v, row, column, limit, on, kBlank));
    };
    // The total return loss as text with three decimals, "<" before a bound.
    const auto returnLoss = [&](const char* name, double v, std::int16_t flag) {
        double row = 0, column = 0;
        Link.Sheets.GetCellPosition(QString::fromLatin1(name), row, column);
        // Called for the warning and to learn whether there is a value; its text is then replaced
        // by the formatted one. A value of 32.5 with flag 2 becomes "<32.500".
        QString text =
            Link.Sheets.SetValueWithWarning(v, row, column, w.TotalReturnLossValue, w.TotalReturnLossOn, kBlank);
        if (text != kBlank) {
            text = model::FormatPattern(v, QStringLiteral("#0.000"));
            if (flag == 2) text.prepend(QLatin1Char('<'));
        }
        Link.Sheets.SetCellText(QString::fromLatin1(name), text);
    };
    value("RP01.A.CAVG.SPLICE", t.AvgSpliceLossAB, w.SpliceLossValue, w.SpliceLossOn);
    value("RP01.A.CAVG.LOSS", t.AvgFiberLossAB, w.FiberLossValue, w.FiberLossOn);
    value("RP01.A.TOTALLOSS", t.TotalLossAB, w.TotalLossValue, w.TotalLossOn);
    returnLoss("RP01.A.TRL", t.TotalReturnLossAB, t.TRLFlagAB);
    value("RP01.B.CAVG.SPLICE", t.AvgSpliceLossBA, w.SpliceLossValue, w.SpliceLossOn);
    value("RP01.B.CAVG.LOSS", t.AvgFiberLossBA, w.FiberLossValue, w.FiberLossOn);
    value("RP01.B.TOTALLOSS", t.TotalLossBA, w.TotalLossValue, w.TotalLossOn);
    returnLoss("RP01.B.TRL", t.TotalReturnLossBA, t.TRLFlagBA);
    value("RP01.AB.CAVG.SPLICE", t.AvgAveSpliceLoss, w.SpliceLossValue, w.SpliceLossOn);
}

}  // namespace excel
