/*
 * Lays out and prints a table of ten columns, one row per trace, a page at a time.
 * PrintTraceSummaryReport loops over pages: it prints the page header, lets PrintTraceSummaryRows
 * fill the rest of the page, and continues after the row number it gets back. The column edges
 * come from sample texts measured in a font fitted to the page, so the font must be fitted before
 * anything is measured. Items are collected on the page object and flushed once per page, and
 * ReportCurY carries the vertical position between the steps.
 */
#include "reportrun/core/printed_trace_summary.h"

#include <array>

#include "model/rounding.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "report/core/report_values.h"
#include "reportrun/core/report_numbers.h"
#include "reportrun/core/report_page.h"

namespace reportrun {

namespace {

constexpr int kColumns = 10;
const QString kNoValueText = QStringLiteral("-----");

// The texts that size the columns, in column order.
const std::array<QString, kColumns>& ColumnSamples() {
    static const std::array<QString, kColumns> samples = {
        QStringLiteral("MMMMMMMMMM.MMMMMMMMMM"),
        QStringLiteral("    0000"),
        QStringLiteral(" 0000.0000"),
        QStringLiteral("   00000"),
        QStringLiteral(" 1.000000"),
        QStringLiteral("00000(00000s)"),
        QStringLiteral("00-MMM-0000"),
        QStringLiteral(" 0000.0000"),
        QStringLiteral(" -00.000"),
        QStringLiteral("   <00.000"),
    };
    return samples;
}

std::int32_t Round32(double v) { return model::RoundToInt32(v); }

// The no-value mark is ruled out first, so a missing loss is not compared with the limit and its
// dashes stay in normal type.
bool IsWarning(double value, double limit, std::int16_t on) {
    return value != report::kNoValueD && report::CheckWarning(value, limit, on) == 1;
}

}  // namespace

void PrintTraceSummaryHeader(ReportPage& page, std::int16_t wave) {
    report::ReportHeader header;
    page.St.GetReportHeader(wave, header);
    page.PrintReportTitle(header.Title);
    page.PrintDateAndCable(header);
}

std::int32_t PrintTraceSummaryRows(ReportPage& page, std::int32_t first, std::int32_t last) {
    report::ReportState& st = page.St;
    const model::UnitFormatState& units = st.Ws.Units;
    const auto& samples = ColumnSamples();
    // The extra "0" makes the fitted row one digit wider than the ten samples together, which
    // leaves a little room at the right edge.
    QString sampleRow = QStringLiteral("0");
    for (const QString& s : samples) sampleRow += s;
    page.FitReportFontSize(sampleRow, page.ReportRightEdge - page.ReportLeftMargin);

    // c[k] is the right end of column k + 1.
    std::array<std::int32_t, kColumns> w{}, c{};
    // Widths are rounded before they are added, so neighbouring columns share exact whole-number
    // edges. With a left margin of 100 and widths of 300 and 120, c[0] is 400 and c[1] is 520.
    for (int k = 0; k < kColumns; ++k) {
        w[k] = Round32(page.TextWidth(samples[k]));
        c[k] = (k == 0 ? page.ReportLeftMargin : c[k - 1]) + w[k];
    }
    const std::int32_t h = Round32(page.TextHeight(QStringLiteral("0")));
    const std::int32_t left = page.ReportLeftMargin;
    // Both helpers draw when called: rule reads ReportCurY at that moment, so AddPrintY must come
    // before the rule that closes a block.
    auto rule = [&] { page.DrawReportLine(true, left, page.ReportCurY, c[9], 0); };
    auto column = [&](std::int32_t x, std::int32_t y, std::int32_t height) {
        page.DrawReportLine(false, x, y, y + height, 0);
    };

    // Headings: three lines per column; heading k lines at 3k + 1 .. 3k + 3.
    rule();
    // Ten columns of three lines use entries 1..30, and entry 0 is not read. The last column, k =
    // 9, takes 28, 29 and 30.
    std::array<QString, 31> headings;
    st.GetTraceSummaryHeadings(headings);
    auto lines = [&](int k) {
        return std::array<QString, 3>{headings[3 * k + 1], headings[3 * k + 2], headings[3 * k + 3]};
    };
    const std::array<QString, 3> first3 = lines(0);
    for (int i = 0; i < 3; ++i)
        if (!first3[i].isEmpty())
            page.AddPrintItem(ReportPage::MakePrintItem(left, page.ReportCurY + i * h, first3[i]));
    column(c[0], page.ReportCurY, 3 * h);
    for (int k = 1; k < kColumns; ++k) {
        std::array<QString, 3> texts = lines(k);
        if (k == kColumns - 1) {
            // Total return loss: "Total" and "Return" share line 1 when they fit together.
            const QString joined = texts[0] + texts[1];
            if (page.TextWidth(joined) <= w[k]) {
                texts = {joined, texts[2], QStringLiteral("(dB)")};
            } else {
                // When the joined words are too wide all three lines are already taken, so the
                // unit goes behind the third one.
                texts[2] += QStringLiteral("(dB)");
            }
        }
        page.AddColumnHeader3(texts, w[k], h, c[k - 1]);
        column(c[k - 1], page.ReportCurY, 3 * h);
    }
    page.AddPrintY(3 * h);
    rule();

    std::int32_t result = last + 1;
    for (std::int32_t i = first; i <= last; ++i) {
        page.DoEvents();
        report::TraceSummaryRow row;
        // A row that cannot be fetched takes no space on the page but still counts as handled.
        if (!st.GetTraceSummaryRow(i, row)) continue;
        // The limits are looked up for each row, because rows may belong to different wavelengths.
        const report::WarningSetting warning = st.Settings.WaveWarning(row.WaveNo);
        const std::int32_t y = page.ReportCurY;
        // Places a text so that it ends at the given column edge. The width is measured with the
        // same bold setting the item is printed in, otherwise a bold warning value would miss the
        // edge.
        auto rightAt = [&](std::int32_t end, const QString& text, bool bold) {
            PrintItem item = ReportPage::MakePrintItem(end - page.GetPrintTextWidth(text, bold), y, text);
            item.Bold = bold;
            page.AddPrintItem(item);
        };

        // Characters are cut from the end until the name fits the first column; the test for empty
        // ends the loop even in a very narrow column.
        QString name = row.FileName;
        while (!name.isEmpty() && page.TextWidth(name) > w[0]) name.chop(1);
        page.AddPrintItem(ReportPage::MakePrintItem(left, y, name));
        rightAt(c[1], PadLeft(QString::number(row.Wavelength), 7), false);
        rightAt(c[2], model::FormatValue(row.Range, model::DistFormatForRange(units, row.AcqRange)), false);
        rightAt(c[3], PadLeft(QString::number(row.PulseWidth), 8), false);
        rightAt(c[4], PadLeft(model::FormatValue(row.IOR, QStringLiteral("#0.000000")), 9), false);
        // The count is padded before the time is attached: 64 averages in 30 s give "  64(30s)",
        // which is then padded to 14 characters.
        const QString averages = PadLeft(model::FormatValue(row.Averages, QStringLiteral("#0")), 4) +
                                 QStringLiteral("(") + model::FormatValue(row.AverageTime, QStringLiteral("#0")) +
                                 QStringLiteral("s)");
        rightAt(c[5], PadLeft(averages, 14), false);
        report::ReportDate date;
        date.Day = row.Date[0];
        date.Month = row.Date[1];
        date.Year = row.Date[2];
        rightAt(c[6], st.FormatReportDate(date), false);
        rightAt(c[7],
                row.FiberLength == report::kNoValueD ? kNoValueText
                                                     : PadLeft(FormatReportDist8(units, row.FiberLength, false), 10),
                false);

        QString loss = kNoValueText;
        if (row.TotalLoss != report::kNoValueD) loss = model::FormatValue(row.TotalLoss, QStringLiteral("#0.000"));
        rightAt(c[8], PadLeft(loss, 7), IsWarning(row.TotalLoss, warning.TotalLossValue, warning.TotalLossOn));

        QString torl = kNoValueText;
        if (row.TotalReturnLoss != report::kNoValueD) {
            torl = model::FormatValue(row.TotalReturnLoss, QStringLiteral("#0.000"));
            // The sign is added before the padding, so it stands directly before the number: 32.5
            // with flag 2 becomes "<32.500", then " <32.500".
            if (row.TORLFlag == 2) torl = QStringLiteral("<") + torl;
        }
        rightAt(c[9], PadLeft(torl, 8),
                IsWarning(row.TotalReturnLoss, warning.TotalReturnLossValue, warning.TotalReturnLossOn));

        for (int k = 0; k < kColumns - 1; ++k) column(c[k], y, h);
        page.AddPrintY(h);
        rule();
        // Tests whether one more row would still fit. As the test follows the printing, a page
        // whose first row can be fetched takes at least that row, and the caller's loop moves on.
        if (page.IsPageOver(page.ReportCurY + h)) {
            result = i;
            break;
        }
    }
    // Reached both after a full page and after the last row, so the collected items go out either
    // way and the next page starts with none.
    page.FlushPrintItems();
    page.ClearPrintItems();
    return result;
}

std::int16_t PrintTraceSummaryReport(ReportPage& page, std::int16_t wave) {
    report::ReportState& st = page.St;
    const std::int32_t n = st.GetTraceSummaryRowCount();
    if (n == 0) return 0;
    std::int32_t i = 1;
    while (i <= n) {
        page.DoEvents();
        // The flag is tested between pages only, so a page that has been started is completed.
        if (page.Engine.CancelFlag == 1) return 0;
        PrintTraceSummaryHeader(page, wave);
        const std::int32_t r = PrintTraceSummaryRows(page, i, n);
        // With 30 rows and room for 12, the calls return 12, 24 and 31, and a new page follows the
        // first two. If row 30 just fills its page the result is 30, so no empty page is started.
        if (r < n) page.ReportNewPage();
        i = r + 1;
    }
    st.ClearTraceSummaryRows();
    return 0;
}

}  // namespace reportrun
