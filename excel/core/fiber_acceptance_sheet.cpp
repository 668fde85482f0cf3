/*
 * Writes the fibre acceptance sheet of one wave: heading, one row per fibre, then a block of three
 * statistics rows. The rows come from the report state, which counts them from 1, and each is
 * turned into nine values whose position decides format and warning limit. The statistics are
 * placed after the fibre rows have been inserted, and the state's rows are cleared once the sheet
 * has been saved.
 */
#include "excel/core/fiber_acceptance_sheet.h"

#include "excel/core/template_names.h"
#include "model/units.h"
#include "model/workspace.h"
#include "report/core/report_state.h"

namespace excel {

namespace {

constexpr const char* kSheet = "FiberAcceptance";
const QString kBlank = QStringLiteral(" ");

// Pads to four digits for the progress text: 7 gives "0007", while 12345 keeps all its digits.
QString Count4(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// The values of a row in the order of the columns after the fibre name.
std::array<double, 9> Values(const report::FiberAcceptanceRow& row) {
    // The position is what counts later: 0 to 2 are tested against the total loss limit, 3 has no
    // test, 4 is the length, 5 uses the fibre loss limit and 6 to 8 the splice loss limit.
    return {row.LossAvg, row.LossAtoB,  row.LossBtoA,    row.LossAvsDiff, row.AvgLength,
            row.AvgLoss, row.LossBiAvg, row.LossAvgAtoB, row.LossAvgBtoA};
}

}  // namespace

FiberAcceptanceSheet::FiberAcceptanceSheet(const SheetContext& context) : SheetWriter(context, kSheet) {}

std::int16_t FiberAcceptanceSheet::Write(std::int16_t, std::int16_t wave) {
    if (IsCancelled()) return kFalse;
    if (OpenTemplateSheet() != kTrue) return kFalse;
    WriteFiberAcceptanceHeader(wave);
    WriteFiberAcceptanceTable(wave, 1, State.GetFiberAcceptanceRowCount());
    const std::int16_t saved = SaveCountedSheetAs(CountedWorkFile(wave));
    // The rows are dropped whether or not the save succeeded, so they do not carry over into the
    // next sheet.
    State.ClearFiberAcceptanceRows();
    return saved;
}

void FiberAcceptanceSheet::WriteFiberAcceptanceHeader(std::int16_t wave) {
    report::ReportHeader header;
    State.GetReportHeader(wave, header);
    Link.Sheets.SetCellText(QStringLiteral("RP03.OUTPUTDATE"), DateText(header.Date));
    Link.Sheets.SetCellText(QStringLiteral("RP03.WL"), QString::number(header.Wavelength));
    Link.Sheets.SetCellPair(QStringLiteral("RP03.CABLE"), header.SiteA, header.SiteB);
    BlankRightOf(QStringLiteral("RP03.CABLE"), 9);
    Link.Sheets.SetCellText(QStringLiteral("RP03.SITE.A"), header.ForwardFrom);
    BlankRightOf(QStringLiteral("RP03.SITE.A"), 9);
    Link.Sheets.SetCellText(QStringLiteral("RP03.SITE.B"), header.BackwardFrom);
    BlankRightOf(QStringLiteral("RP03.SITE.B"), 9);
}

// The two unit cells get their brackets here, so callers pass the bare unit: "km" becomes "(km)"
// for the length and "(dB/km)" for the loss. Other names take the text unchanged.
void FiberAcceptanceSheet::SetFiberAcceptanceHeadingCell(const QString& name, const QString& text) {
    if (name == QLatin1String("RP03.AVGLEN.UNIT"))
        Link.Sheets.SetCellText(name, QLatin1Char('(') + text + QLatin1Char(')'));
    else if (name == QLatin1String("RP03.AVGLOSS.UNIT"))
        Link.Sheets.SetCellText(name, QStringLiteral("(dB/") + text + QLatin1Char(')'));
    else
        Link.Sheets.SetCellText(name, text);
}

QString FiberAcceptanceSheet::FormatFiberAcceptanceLength(double value) const {
    return value == report::kNoValueD ? QString() : Dist8(value, false);
}

std::array<std::array<QString, 9>, 3> FiberAcceptanceSheet::BuildFiberAcceptanceStatTexts(
    const report::FiberAcceptanceStatRows& rows) const {
    std::array<std::array<QString, 9>, 3> texts;
    // The list gives Max, Min, Average; the sheet wants Average, Min, Max.
    for (std::size_t i = 0; i < 3; ++i) {
        // Reverses the list: i = 0 reads row 2 (Average), i = 1 row 1 (Min) and i = 2 row 0 (Max).
        // The value loop in WriteFiberAcceptanceTable uses the same 2 - i, and the two must stay
        // in step.
        const std::array<double, 9> v = Values(rows[2 - i]);
        for (std::size_t j = 0; j < 9; ++j)
            texts[i][j] = j == 4 ? FormatFiberAcceptanceLength(v[j]) : model::GeneralNumberText(v[j]);
    }
    return texts;
}

// Gives last when done, also when there were no rows, and 0 when cancelled.
std::int16_t FiberAcceptanceSheet::WriteFiberAcceptanceTable(std::int16_t wave, std::int16_t first, std::int16_t last) {
    SetFiberAcceptanceHeadingCell(QStringLiteral("RP03.FIBERNAME"), GetFiberNameItemText());
    SetFiberAcceptanceHeadingCell(QStringLiteral("RP03.AVGLEN.UNIT"), State.GetReportDistUnit());
    SetFiberAcceptanceHeadingCell(QStringLiteral("RP03.AVGLOSS.UNIT"), State.GetLossDistUnit());
    double r0 = 0, c0 = 0;
    Link.Sheets.GetCellPosition(QStringLiteral("RP03.1.TABULATE.ORIGIN"), r0, c0);
    const report::WarningSetting& w = Warning(report::GetFiberNo(wave));
    // One value cell by its column (0 the first value column): its warning,
    // or the empty text for the difference and the length text.
    const auto cell = [&](double r, double c, int j, double value, const QString& text) {
        switch (j) {
        case 3: Link.Sheets.SetCellsValue(r, c, SheetOps::ValueOrBlank(text, QString())); return;
        case 4: Link.Sheets.SetCellsText(r, c, text); return;
        default: break;
        }
        // The splice loss limit is the starting choice and stays for columns 6 to 8; the others
        // replace limit and switch together.
        double limit = w.SpliceLossValue;
        std::int16_t on = w.SpliceLossOn;
        if (j <= 2) {
            limit = w.TotalLossValue;
            on = w.TotalLossOn;
        } else if (j == 5) {
            limit = w.FiberLossValue;
            on = w.FiberLossOn;
        }
        Link.Sheets.SetCellsValue(r, c, Link.Sheets.SetValueWithWarning(value, r, c, limit, on, kBlank));
    };

    for (int d = first; d <= last; ++d) {
        Progress.ShowProgress(QLatin1Char('(') + Count4(d) + QLatin1Char('/') + Count4(last - first + 1) +
                              QLatin1Char(')'));
        if (IsCancelled()) return 0;
        // Row numbers start from 1, so d = 1 lands on the origin itself: with r0 = 12 the third
        // fibre goes to row 14.
        const double r = r0 + d - 1;
        report::FiberAcceptanceRow row;
        State.GetFiberAcceptanceRow(d, row);
        Link.Sheets.SetCellsText(r, c0, row.FiberName);
        const std::array<double, 9> v = Values(row);
        for (int j = 0; j < 9; ++j) {
            const double value = v[static_cast<std::size_t>(j)];
            cell(r, c0 + 1 + j, j, value,
                 j == 4 ? FormatFiberAcceptanceLength(value) : model::GeneralNumberText(value));
        }
        // The last row gets the closing border and no new row after it. Every earlier one inserts
        // the row that the next pass fills, so n fibres add n - 1 rows to the template.
        if (d == last) {
            Link.Sheets.SetRowBorder(3, r);
        } else {
            if (d != first) Link.Sheets.SetRowBorder(2, r);
            Link.Sheets.InsertRow(r + 1);
        }
    }
    // Without rows there are no statistics; the block stays as the template has it.
    if (last < first) return last;

    report::FiberAcceptanceStatRows stats;
    State.AddFiberAcceptanceStatRows(stats);
    const std::array<std::array<QString, 9>, 3> texts = BuildFiberAcceptanceStatTexts(stats);
    // Looked up only now, because the rows inserted above can move this block; a position taken
    // before the loop could be out of date. It also replaces r0 and c0.
    Link.Sheets.GetCellPosition(QStringLiteral("RP03.2.TABULATE.ORIGIN"), r0, c0);
    for (int i = 0; i < 3; ++i) {
        const std::array<double, 9> v = Values(stats[static_cast<std::size_t>(2 - i)]);
        for (int j = 0; j < 9; ++j) {
            if (IsCancelled()) return 0;
            // This block has no fibre name column at its origin, so value 0 goes to c0 itself and
            // not to c0 + 1 as in the fibre rows.
            cell(r0 + i, c0 + j, j, v[static_cast<std::size_t>(j)],
                 texts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
        }
    }
    return last;
}

}  // namespace excel
