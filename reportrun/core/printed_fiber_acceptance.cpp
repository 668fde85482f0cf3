/*
 * Prints the fibre acceptance table: one row per fibre with loss, length and splice values, closed
 * by three statistics rows. PrintFiberAcceptanceReport first fixes the font, column widths and
 * edges in SetupFiberAcceptanceColumns, on which the other methods rely, then repeats header,
 * headings and rows page by page. QueueRow builds fibre rows and statistics rows alike, so both
 * share layout and bold rules. Cells are queued, and the queue is flushed and cleared at the end
 * of each group of rows.
 */
#include "reportrun/core/printed_fiber_acceptance.h"

#include "model/rounding.h"
#include "model/units.h"
#include "model/workspace.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "report/core/report_values.h"
#include "reportrun/core/report_numbers.h"
#include "reportrun/core/report_page.h"

namespace reportrun {

namespace {

const QString kNoValueText = QStringLiteral("------");

std::int32_t Round32(double v) { return model::RoundToInt32(v); }

}  // namespace

// The samples serve twice: they set the column widths in the setup, and QueueRow hands the same
// text to AddCellText to place the value. A longer sample widens its column and makes the fitted
// font smaller.
const std::array<QString, PrintFiberAcceptance::kColumns>& PrintFiberAcceptance::ColumnSamples() {
    static const std::array<QString, kColumns> samples = {
        QStringLiteral("MMMMMMMMMMMMMMMMMMMM"),
        QStringLiteral(" -00.000"),
        QStringLiteral(" -00.000"),
        QStringLiteral(" -00.000"),
        QStringLiteral("   000.000"),
        QStringLiteral(" 0000.0000"),
        QStringLiteral("   -00.000"),
        QStringLiteral("     -00.000"),
        QStringLiteral("     -00.000"),
        QStringLiteral("     -00.000"),
    };
    return samples;
}

// Columns count from 1, so ColumnLeft(1) is LeftEdge itself. With widths of 200 and 80 for the
// first two columns, column 3 starts 280 right of LeftEdge.
std::int32_t PrintFiberAcceptance::ColumnLeft(int k) const {
    std::int32_t x = LeftEdge;
    for (int j = 1; j < k; ++j) x += ColumnWidth(j);
    return x;
}

void PrintFiberAcceptance::SetupFiberAcceptanceColumns() {
    const auto& samples = ColumnSamples();
    QString sampleRow = QStringLiteral("0");
    for (const QString& s : samples) sampleRow += s;
    // The size is kept because the widths below are valid only for it; the headings, the rows and
    // the statistics each set it again before they print.
    FontSize = page_.FitReportFontSize(sampleRow, page_.ReportRightEdge - page_.ReportLeftMargin);
    std::int32_t total = 0;
    for (int k = 1; k <= kColumns; ++k) {
        // Widths 0 to 2 belong to the column groups, so column k is stored at 2 + k: column 1 at 3
        // and column 10 at 12.
        Widths[static_cast<std::size_t>(2 + k)] = Round32(page_.TextWidth(samples[static_cast<std::size_t>(k - 1)]));
        total += ColumnWidth(k);
    }
    // The groups span columns 2 to 5, 6 to 7 and 8 to 10. They are sums of the rounded column
    // widths, so the group rules meet the column rules below them exactly.
    Widths[0] = ColumnWidth(2) + ColumnWidth(3) + ColumnWidth(4) + ColumnWidth(5);
    Widths[1] = ColumnWidth(6) + ColumnWidth(7);
    Widths[2] = ColumnWidth(8) + ColumnWidth(9) + ColumnWidth(10);
    LineHeight = Round32(page_.TextHeight(QStringLiteral("0")));
    // The table is centred on the page by the sum of the rounded widths, which makes RightEdge the
    // exact end of the last column.
    LeftEdge = Round32(page_.ReportPageCentre - total / 2.0);
    RightEdge = LeftEdge + total;
}

void PrintFiberAcceptance::PrintFiberAcceptanceHeader() {
    report::ReportHeader header;
    page_.St.GetReportHeader(wave_, header);
    page_.PrintReportTitle(header.Title);
    page_.PrintWavelength(header.Wavelength, false);
    page_.PrintDateAndCable(header);
    page_.PrintSite(header.ForwardFrom, 1, true);
    page_.PrintSite(header.BackwardFrom, 2, true);
}

void PrintFiberAcceptance::FullRule() { page_.DrawReportLine(true, LeftEdge, page_.ReportCurY, RightEdge, 0); }

// Only the first and third groups get a text. The middle one is just passed over by its width, and
// column 1 has no group at all, which is why the row starts at column 2.
void PrintFiberAcceptance::PrintFiberAcceptanceGroupHeadings() {
    std::array<QString, 35> headings;
    page_.St.GetFiberAcceptanceHeadings(headings);
    const std::int32_t x = ColumnLeft(2);
    const std::int32_t h = Round32(page_.TextHeight(QStringLiteral("0")));
    page_.AddColumnHeader(&headings[31], 1, Widths[0], h, x);
    page_.AddColumnHeader(&headings[34], 1, Widths[2], h, x + Widths[0] + Widths[1]);
    const std::int32_t y = page_.ReportCurY;
    for (const std::int32_t at : {x, x + Widths[0], x + Widths[0] + Widths[1]})
        page_.DrawReportLine(false, at, y, y + h, 0);
    page_.AddPrintY(h);
}

void PrintFiberAcceptance::PrintFiberAcceptanceHeadings() {
    page_.SetReportFontSize(FontSize);
    std::array<QString, 35> headings;
    page_.St.GetFiberAcceptanceHeadings(headings);
    page_.DrawReportLine(true, ColumnLeft(2), page_.ReportCurY, RightEdge, 0);
    PrintFiberAcceptanceGroupHeadings();
    FullRule();
    const std::int32_t y0 = page_.ReportCurY;
    // Each column takes three consecutive heading lines from index 3k - 2: column 1 uses 1 to 3
    // and column 10 uses 28 to 30. The cursor then moves down by the same three lines.
    for (int k = 1; k <= kColumns; ++k)
        page_.AddColumnHeader(&headings[static_cast<std::size_t>(3 * k - 2)], 3, ColumnWidth(k), LineHeight,
                              ColumnLeft(k));
    page_.AddPrintY(3 * LineHeight);
    FullRule();
    DrawFiberAcceptanceColumnLines(y0, page_.ReportCurY);
}

// Queues one row at the current height without moving the cursor; the caller advances it and draws
// the rule below.
void PrintFiberAcceptance::QueueRow(const report::FiberAcceptanceRow& row, const report::WarningSetting& warning) {
    const auto& samples = ColumnSamples();
    const std::int32_t y = page_.ReportCurY;
    QString name = row.FiberName;
    while (!name.isEmpty() && page_.TextWidth(name) > ColumnWidth(1)) name.chop(1);
    page_.AddPrintItem(ReportPage::MakePrintItem(LeftEdge, y, name));

    struct Cell {
        double value;
        double limit;
        std::int16_t on;  // 0: never bold
        bool distance;
    };
    // In column order from column 2, so column k reads entry k - 2. The three loss columns share
    // the total loss limit and the last three the splice loss limit.
    const Cell cells[kColumns - 1] = {
        {row.LossAvg, warning.TotalLossValue, warning.TotalLossOn, false},
        {row.LossAtoB, warning.TotalLossValue, warning.TotalLossOn, false},
        {row.LossBtoA, warning.TotalLossValue, warning.TotalLossOn, false},
        {row.LossAvsDiff, 0.0, 0, false},
        {row.AvgLength, 0.0, 0, true},
        {row.AvgLoss, warning.FiberLossValue, warning.FiberLossOn, false},
        {row.LossBiAvg, warning.SpliceLossValue, warning.SpliceLossOn, false},
        {row.LossAvgAtoB, warning.SpliceLossValue, warning.SpliceLossOn, false},
        {row.LossAvgBtoA, warning.SpliceLossValue, warning.SpliceLossOn, false},
    };
    for (int k = 2; k <= kColumns; ++k) {
        const Cell& cell = cells[k - 2];
        QString text = kNoValueText;
        bool bold = false;
        // A missing value keeps the dashes and normal weight, and is never compared with a limit.
        if (cell.value != report::kNoValueD) {
            text = cell.distance ? FormatReportDist8(page_.St.Ws.Units, cell.value, false)
                                 : model::FormatValue(cell.value, QStringLiteral("#0.000"));
            bold = report::CheckWarning(cell.value, cell.limit, cell.on) == 1;
        }
        page_.AddCellText(ColumnLeft(k) + ColumnWidth(k), text, samples[static_cast<std::size_t>(k - 1)], y, bold);
    }
}

// Returns the index of the last row printed when the page is full, and last + 1 when the rows ran
// out. Rows that GetFiberAcceptanceRow refuses take no space.
std::int32_t PrintFiberAcceptance::PrintFiberAcceptanceRows(std::int32_t first, std::int32_t last) {
    report::ReportState& st = page_.St;
    page_.SetReportFontSize(FontSize);
    const std::int32_t top = page_.ReportCurY;
    std::int32_t result = last + 1;
    for (std::int32_t i = first; i <= last; ++i) {
        page_.DoEvents();
        report::FiberAcceptanceRow row;
        if (!st.GetFiberAcceptanceRow(i, row)) continue;
        QueueRow(row, st.Settings.WaveWarning(row.WaveNo));
        page_.AddPrintY(LineHeight);
        FullRule();
        if (page_.IsPageOver(page_.ReportCurY + LineHeight)) {
            result = i;
            break;
        }
    }
    DrawFiberAcceptanceColumnLines(top, page_.ReportCurY);
    page_.FlushPrintItems();
    page_.ClearPrintItems();
    return result;
}

// Besides testing, it moves the cursor down one line, the gap between the fibre rows and the
// statistics. Calling it twice would double that gap.
bool PrintFiberAcceptance::HasRoomForFiberAcceptanceStats() {
    page_.AddPrintY(LineHeight);
    return !page_.IsPageOver(page_.ReportCurY + 3 * LineHeight);
}

void PrintFiberAcceptance::PrintFiberAcceptanceStatRows() {
    report::ReportState& st = page_.St;
    page_.SetReportFontSize(FontSize);
    const std::int32_t top = page_.ReportCurY;
    FullRule();
    report::FiberAcceptanceStatRows rows;  // Max, Min, Average
    st.AddFiberAcceptanceStatRows(rows);
    // The statistics rows use the limits of the report's own wave, whereas each fibre row uses
    // those of its WaveNo.
    const report::WarningSetting warning = st.Settings.WaveWarning(report::GetFiberNo(wave_));
    // The rows are stored as maximum, minimum and average but printed in reverse, with the average
    // first.
    for (const int r : {2, 1, 0}) {
        QueueRow(rows[static_cast<std::size_t>(r)], warning);
        page_.AddPrintY(LineHeight);
        FullRule();
        page_.DrawReportDashLine(true, LeftEdge, page_.ReportCurY, RightEdge);
    }
    DrawFiberAcceptanceColumnLines(top, page_.ReportCurY);
    page_.FlushPrintItems();
    page_.ClearPrintItems();
}

void PrintFiberAcceptance::DrawFiberAcceptanceColumnLines(std::int32_t y1, std::int32_t y2) {
    for (int k = 2; k <= kColumns; ++k) page_.DrawReportLine(false, ColumnLeft(k), y1, y2, 0);
}

std::int16_t PrintFiberAcceptance::PrintFiberAcceptanceReport() {
    report::ReportState& st = page_.St;
    SetupFiberAcceptanceColumns();
    const std::int32_t n = st.GetFiberAcceptanceRowCount();
    if (n == 0) return 0;
    std::int32_t i = 1;
    while (i <= n) {
        page_.DoEvents();
        if (page_.Engine.CancelFlag == 1) return 0;
        PrintFiberAcceptanceHeader();
        PrintFiberAcceptanceHeadings();
        const std::int32_t r = PrintFiberAcceptanceRows(i, n);
        // With 30 rows and a page full after row 20, r is 20 and the next page starts at 21. If
        // row 30 itself fills the page, r is 30, so no page is started here and the room test
        // moves the statistics to a new one.
        if (r < n) {
            page_.ReportNewPage();
        } else {
            if (!HasRoomForFiberAcceptanceStats()) {
                page_.ReportNewPage();
                PrintFiberAcceptanceHeader();
                PrintFiberAcceptanceHeadings();
            }
            PrintFiberAcceptanceStatRows();
        }
        // After the last rows r is n or n + 1, so i passes n and the loop ends with the statistics
        // printed once.
        i = r + 1;
    }
    st.ClearFiberAcceptanceRows();
    return 0;
}

std::int16_t PrintFiberAcceptanceReport(ReportPage& page, std::int16_t wave) {
    return PrintFiberAcceptance(page, wave).PrintFiberAcceptanceReport();
}

}  // namespace reportrun
