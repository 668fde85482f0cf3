/*
 * Writes the splice losses of all reported fibres as one workbook per splice. Each splice starts
 * from a freshly opened template, gets its header and then one row per fibre, followed by the
 * statistics, and is saved under its own number. The report state holds the rows, and each row
 * carries the values of all splices, so the splice index picks the column. The statistics rows
 * must be added to the state before its rows are counted.
 */
#include "excel/core/both_ends_splice_sheet.h"

#include "excel/core/template_names.h"
#include "model/units.h"
#include "model/workspace.h"
#include "report/core/report_state.h"

namespace excel {

namespace {

constexpr const char* kSheet = "B-SpliceLossReport";
const QString kBlank = QStringLiteral(" ");

// Pads with zeros to four digits, so 7 becomes "0007"; longer numbers keep all their digits.
QString Count4(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// A splice index outside the columns reads as a missing value.
double ColumnValue(const report::ColumnValues& values, int s) {
    return s >= 0 && s < report::kMaxSpliceColumns ? values[static_cast<std::size_t>(s)] : report::kNoValueD;
}

}  // namespace

BothEndsSpliceSheet::BothEndsSpliceSheet(const SheetContext& context) : SheetWriter(context, kSheet) {}

// The workbook number passed in isn't used: the splices are saved as 1, 2 and so on, and the sheet
// without splices as 1. A cancel or a failed save stops the run, while workbooks saved before it
// remain.
std::int16_t BothEndsSpliceSheet::Write(std::int16_t, std::int16_t wave) {
    // Must come first, because the count below includes the statistics rows: 10 fibres give 13
    // rows.
    State.AddBothEndsMeasSpliceLossStatRows();
    const int rows = State.GetBothEndsMeasSpliceLossRowCount();
    // Without a fibre row (every fibre passed over) there are no distances
    // to head a splice with: the sheet is the one without splices.
    const int splices = rows > 0 ? State.GetBothEndsMeasSpliceLossSpliceCount() : 0;
    if (splices <= 0) {
        if (IsCancelled()) return kFalse;
        if (OpenTemplateSheet() != kTrue) return kFalse;
        WriteBothEndsMeasSpliceLossHeaderCells(wave, 0);
        DeleteBothEndsMeasSpliceLossTable();
        return SaveSheetAs(wave, 1);
    }
    for (int s = 0; s < splices; ++s) {
        Progress.ShowSpliceProgress(QStringLiteral("No. %1 /  %2        ")
                                        .arg(s + 1, 2, 10, QLatin1Char('0'))
                                        .arg(splices, 2, 10, QLatin1Char('0')));
        if (IsCancelled()) return kFalse;
        if (OpenTemplateSheet() != kTrue) return kFalse;
        WriteBothEndsMeasSpliceLossHeaderCells(wave, s);
        WriteBothEndsMeasSpliceLossTableCells(1, rows, s);
        if (SaveSheetAs(wave, static_cast<std::int16_t>(s + 1)) != kTrue) return kFalse;
    }
    return kTrue;
}

// The splice counts from 0 and is shown from 1. The sheet without splices passes 0 and so shows 1
// as well.
void BothEndsSpliceSheet::WriteBothEndsMeasSpliceLossHeaderCells(std::int16_t wave, int splice) {
    report::ReportHeader header;
    State.GetReportHeader(wave, header);
    Link.Sheets.SetCellText(QStringLiteral("RP06.SPLICENO"), QString::number(splice + 1));
    Link.Sheets.SetCellText(QStringLiteral("RP06.WL"), QString::number(header.Wavelength));
    Link.Sheets.SetCellText(QStringLiteral("RP06.OUTPUTDATE"), DateText(header.Date));
    // Text and a blank eight columns to its right.
    const auto withBlank = [this](const char* name, const QString& text) {
        const QString cell = QString::fromLatin1(name);
        Link.Sheets.SetCellText(cell, text);
        BlankRightOf(cell, 8);
    };
    withBlank("RP06.CABLE", header.SiteA + QLatin1Char('-') + header.SiteB);
    Link.Sheets.SetCellText(QStringLiteral("RP06.SITE.A"), header.SiteA);
    Link.Sheets.SetCellText(QStringLiteral("RP06.SITE.B"), header.SiteB);
    // The first fibre's distances stand for every fibre; a distance that is
    // missing (no fibre end of the both-ends trace) is left empty.
    report::BothEndsMeasSpliceLossRow first;
    State.GetBothEndsMeasSpliceLossRow(1, first);
    const auto distance = [&](const report::ColumnValues& values) {
        const double d = ColumnValue(values, splice);
        return d == report::kNoValueD ? QString() : Dist8(d, false) + QLatin1Char(' ') + State.GetReportDistUnit();
    };
    withBlank("RP06.SPLICE_AITEA", distance(first.DistanceA));
    withBlank("RP06.SPLICE_SITEB", distance(first.DistanceB));
}

// Rows first to last cover the fibres and, at the end, the three statistics. Only the column
// belonging to `splice` is written from each.
void BothEndsSpliceSheet::WriteBothEndsMeasSpliceLossTableCells(int first, int last, int splice) {
    Link.Sheets.SetCellText(QStringLiteral("RP06.A.FIBERNAME"), GetFiberNameItemText());
    double r0 = 0, c0 = 0;
    Link.Sheets.GetCellPosition(QStringLiteral("RP06.A.TABULATE.ORIGIN"), r0, c0);
    report::BothEndsMeasSpliceLossRow head;
    State.GetBothEndsMeasSpliceLossRow(first, head);
    // The limits of the first row's wave serve for the whole table.
    const report::WarningSetting& w = Warning(head.WaveNo);
    double r = r0;
    // The last three rows are Average, Min and Max.
    for (int k = first; k <= last; ++k) {
        if (IsCancelled()) return;
        report::BothEndsMeasSpliceLossRow row;
        State.GetBothEndsMeasSpliceLossRow(k, row);
        // With rows 1 to 13, k from 1 to 10 are fibres and 11 to 13 the statistics. The total in
        // the progress text is 13 - 1 - 2 = 10. Only fibre rows copy a model row and write a name.
        if (k <= last - 3) {
            Progress.ShowProgress(QLatin1Char('(') + Count4(k) + QLatin1Char('/') + Count4(last - first - 2) +
                                  QLatin1Char(')'));
            // The model row two (three for the last fibre) rows below.
            Link.Sheets.CopyTemplateRow(k == last - 3 ? 3 : 2, r, c0);
            Link.Sheets.SetCellsText(r, c0, row.FiberName);
        }
        if (k == last - 2) r += 1;  // an empty row before the statistics
        // In the order of the sheet's columns c0 + 1 to c0 + 3.
        const report::ColumnValues* values[] = {&row.LossAtoB, &row.LossBtoA, &row.LossAverage};
        for (int j = 0; j < 3; ++j) {
            const double c = c0 + 1 + j;
            Link.Sheets.SetCellsValue(r, c,
                                      Link.Sheets.SetValueWithWarning(ColumnValue(*values[j], splice), r, c,
                                                                      w.SpliceLossValue, w.SpliceLossOn, kBlank));
        }
        r += 1;
        // Makes room for the next fibre at the new r. Each insert pushes the model rows down by
        // one just as r has moved by one, so they stay at the same distance. After the last fibre
        // nothing is inserted.
        if (k < last - 3) Link.Sheets.InsertRow(r);
    }
}

// Takes out fixed rows of the template, so the range must follow any change to the template's
// layout.
void BothEndsSpliceSheet::DeleteBothEndsMeasSpliceLossTable() { Link.Sheets.DeleteRows(QStringLiteral("4:16")); }

}  // namespace excel
