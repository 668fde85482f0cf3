/*
 * Prints one table per splice with a line per fibre, first in the left half of the page, then in
 * the right. PrintBothEndsMeasSpliceLossReport appends the statistics rows, then prints header,
 * left table and, if rows remain, right table until the splice is done. The row printer returns
 * the first row it did not print, and that number decides whether another half or page follows.
 * Splices are indexed from 0 inside the value columns, fibre rows from 1.
 */
#include "reportrun/core/printed_both_ends_splice.h"

#include <QString>

#include "model/rounding.h"
#include "model/units.h"
#include "model/workspace.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_numbers.h"
#include "reportrun/core/report_page.h"

namespace reportrun {

namespace {

// These texts set the column widths, and the loss samples go to AddCellText again with each value,
// so width and cell alignment depend on the same text.
const QString kNameSample = QStringLiteral("MMMMMMMM.MMM");
const QString kLossSample = QStringLiteral("  -00.000  ");
const QString kAverageSample = QStringLiteral("   -00.000   ");

std::int32_t Round32(double v) { return model::RoundToInt32(v); }

// A splice index outside the array counts as no value, so the cell stays empty instead of reading
// past the end.
double ColumnValue(const report::ColumnValues& values, int s) {
    return s >= 0 && s < report::kMaxSpliceColumns ? values[static_cast<std::size_t>(s)] : report::kNoValueD;
}

}  // namespace

void PrintBothEndsMeasSpliceNo(ReportPage& page, std::int32_t spliceNo) {
    page.SetReportFontSize(10.0f);
    page.PrintText(page.Res(6782) + model::FormatPattern(spliceNo, QStringLiteral(" 00")), page.ReportLeftMargin,
                   false);
}

void PrintBothEndsMeasSpliceDist(ReportPage& page, double distance, int site) {
    page.SetReportFontSize(9.0f);
    const QString text = page.Res(site == 1 ? 6775 : 6776) + QStringLiteral(" ") +
                         FormatReportDist6(page.St.Ws.Units, distance, false) + QStringLiteral(" ") +
                         page.St.GetReportDistUnit();
    page.PrintText(text, site == 1 ? page.ReportLeftMargin : page.ReportPageCentre, false);
}

void PrintBothEndsMeasSpliceLossHeader(ReportPage& page, std::int16_t wave, std::int32_t spliceNo, bool headerOnly,
                                       std::int32_t& tableTop) {
    report::ReportHeader header;
    page.St.GetReportHeader(wave, header);
    page.PrintReportTitle(header.Title);
    PrintBothEndsMeasSpliceNo(page, spliceNo);
    page.PrintWavelength(header.Wavelength, false);
    page.PrintDateAndCable(header);
    if (!headerOnly) {
        page.PrintSite(header.SiteA, 1, true);
        page.PrintSite(header.SiteB, 2, true);
        // The distances of the first fibre stand for every fibre.
        report::BothEndsMeasSpliceLossRow first;
        page.St.GetBothEndsMeasSpliceLossRow(1, first);
        // Splice numbers are printed from 1, the value columns start at 0.
        const int s = spliceNo - 1;
        PrintBothEndsMeasSpliceDist(page, ColumnValue(first.DistanceA, s), 1);
        PrintBothEndsMeasSpliceDist(page, ColumnValue(first.DistanceB, s), 2);
        page.AddPrintLines(2);
    }
    // Taken after the last header line, so that the right half can start at the same height as the
    // left one.
    tableTop = page.ReportCurY;
}

BothEndsMeasSpliceLossColumns InitBothEndsMeasSpliceLossColumns(ReportPage& page, bool leftHalf) {
    BothEndsMeasSpliceLossColumns cols;
    page.SetReportFontSize(9.0f);
    cols.Width[1] = Round32(page.TextWidth(kNameSample));
    cols.Width[3] = Round32(page.TextWidth(kLossSample));
    cols.Width[4] = Round32(page.TextWidth(kLossSample));
    cols.Width[5] = Round32(page.TextWidth(kAverageSample));
    cols.Width[2] = cols.Width[3] + cols.Width[4];
    cols.LineHeight = Round32(page.TextHeight(QStringLiteral("0")));
    // Width[2] is the sum of 3 and 4 and is left out here, or the loss columns would count twice.
    // With a page centre of 300 and w 200, the left table is centred on 150 and runs from 50 to
    // 250.
    const std::int32_t w = cols.Width[1] + cols.Width[3] + cols.Width[4] + cols.Width[5];
    const double centre = leftHalf ? page.ReportPageCentre / 2.0 : 1.5 * page.ReportPageCentre;
    cols.Left = Round32(centre - w / 2.0);
    cols.Right = cols.Left + w;
    return cols;
}

void DrawBothEndsMeasSpliceLossRules(ReportPage& page, const BothEndsMeasSpliceLossColumns& cols, std::int32_t top,
                                     std::int32_t bottom) {
    const std::int32_t group = cols.Left + cols.Width[1];
    for (std::int32_t x : {cols.Left, group, group + cols.Width[2], cols.Right})
        page.DrawReportLine(false, x, top, bottom, 0);
    // The rule between A->B and B->A starts one line lower, because the group heading above spans
    // both columns.
    page.DrawReportLine(false, group + cols.Width[3], top + cols.LineHeight, bottom, 0);
}

std::int32_t PrintBothEndsMeasSpliceLossRows(ReportPage& page, const BothEndsMeasSpliceLossColumns& cols,
                                             std::int32_t first, std::int32_t last, int s) {
    report::ReportState& st = page.St;
    page.SetReportFontSize(9.0f);
    const std::int32_t h = cols.LineHeight;
    const std::int32_t top = page.ReportCurY;
    const std::int32_t group = cols.Left + cols.Width[1];
    const std::int32_t averageX = group + cols.Width[2];
    std::array<QString, 10> hd;
    st.GetBothEndsMeasSpliceLossHeadings(hd);

    page.DrawReportLine(true, cols.Left, top, cols.Right, 0);
    page.AddColumnHeader(&hd[1], 2, cols.Width[1], h, cols.Left);
    page.AddColumnHeader(&hd[5], 1, cols.Width[2], h, group);
    page.AddColumnHeader(&hd[8], 2, cols.Width[5], h, averageX);
    page.AddPrintY(h);
    // Width[3] and Width[4] come from the same sample, so twice Width[3] covers the whole group.
    // The rule leaves out the name and average columns, whose headings take both lines.
    page.DrawReportLine(true, group, top + h, group + 2 * cols.Width[3], 0);
    page.AddColumnHeader(&hd[6], 1, cols.Width[3], h, group);
    page.AddColumnHeader(&hd[7], 1, cols.Width[4], h, group + cols.Width[3]);
    page.AddPrintY(h);
    page.DrawReportLine(true, cols.Left, top + 2 * h, cols.Right, 0);

    // Stays last + 1 when every row fits, which the caller reads as finished.
    std::int32_t next = last + 1;
    for (std::int32_t r = first; r <= last; ++r) {
        page.DoEvents();
        report::BothEndsMeasSpliceLossRow row;
        st.GetBothEndsMeasSpliceLossRow(r, row);
        const report::WarningSetting warning = st.Settings.WaveWarning(row.WaveNo);
        const std::int32_t y = page.ReportCurY;

        QString name = row.FiberName;
        while (!name.isEmpty() && page.TextWidth(name) > cols.Width[1]) name.chop(1);
        page.AddPrintItem(ReportPage::MakePrintItem(cols.Left, y, name));

        auto cell = [&](const report::ColumnValues& values, std::int32_t rightX, const QString& sample) {
            const double v = ColumnValue(values, s);
            // A missing loss leaves the cell blank; the marker must not reach the number format.
            if (v == report::kNoValueD) return;
            page.AddCellText(rightX, model::FormatPattern(v, QStringLiteral("#0.000")), sample, y,
                             report::CheckWarning(v, warning.SpliceLossValue, warning.SpliceLossOn) == 1);
        };
        cell(row.LossAtoB, group + cols.Width[3], kLossSample);
        cell(row.LossBtoA, group + cols.Width[3] + cols.Width[4], kLossSample);
        cell(row.LossAverage, cols.Right, kAverageSample);

        page.AddPrintY(h);
        page.DrawReportLine(true, cols.Left, page.ReportCurY, cols.Right, 0);
        // Tested after a row is printed, so each call prints at least one and the caller's loop
        // moves on. If row 30 of 50 fills the half, 31 is returned.
        if (page.IsPageOver(page.ReportCurY + h)) {
            next = r + 1;
            break;
        }
    }
    // Drawn last, because the bottom of the table is known only once the rows have stopped.
    DrawBothEndsMeasSpliceLossRules(page, cols, top, page.ReportCurY);
    page.FlushPrintItems();
    page.ClearPrintItems();
    return next;
}

std::int16_t PrintBothEndsMeasSpliceLossReport(ReportPage& page, std::int16_t wave) {
    report::ReportState& st = page.St;
    // Has to come before the rows are counted, so that the loops below reach the statistics rows
    // too.
    st.AddBothEndsMeasSpliceLossStatRows();
    // A list without fibres has nothing to print, not even a header.
    if (st.GetBothEndsMeasSpliceLossRowCount() == 0) return 0;
    std::int32_t tableTop = 0;
    const int splices = st.GetBothEndsMeasSpliceLossSpliceCount();
    // Fibres without any splice still get a page header, without sites and distances.
    if (splices <= 0) {
        PrintBothEndsMeasSpliceLossHeader(page, wave, 1, true, tableTop);
        return 0;
    }
    const std::int32_t rows = st.GetBothEndsMeasSpliceLossRowCount();
    for (int s = 0; s < splices; ++s) {
        std::int32_t r = 1;
        while (r <= rows) {
            page.DoEvents();
            if (page.Engine.CancelFlag == 1) return 0;
            PrintBothEndsMeasSpliceLossHeader(page, wave, s + 1, false, tableTop);
            r = PrintBothEndsMeasSpliceLossRows(page, InitBothEndsMeasSpliceLossColumns(page, true), r, rows, s);
            if (r <= rows) {
                const BothEndsMeasSpliceLossColumns right = InitBothEndsMeasSpliceLossColumns(page, false);
                // Moves the cursor back up for the right half. With 70 rows and 30 per half, the
                // left takes 1 to 30, the right 31 to 60, and a new page with its own header
                // starts at 61.
                page.ReportCurY = tableTop;
                r = PrintBothEndsMeasSpliceLossRows(page, right, r, rows, s);
            }
            if (r <= rows) page.ReportNewPage();
        }
        // Splices don't share a page, but after the last one no page is started.
        if (s != splices - 1) page.ReportNewPage();
    }
    return 0;
}

}  // namespace reportrun
