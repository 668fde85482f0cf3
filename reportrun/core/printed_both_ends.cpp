/*
 * Lays out one slot's two-direction event table over as many pages as it needs.
 * PrintBothEndsMeasReport measures the columns and builds the table once, then loops: a pass
 * prints the fibre block, the headings and as many rows as fit, and the row index carries over to
 * the next pass. ReportCurY is the shared cursor; cells are queued at positions worked out from it
 * and flushed after every row. The totals follow the last row, on a new page with repeated
 * headings if too little room is left.
 */
#include "reportrun/core/printed_both_ends.h"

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

// An event of this type without a splice loss gets a blank cell instead of dashes.
constexpr int kEndEventType = 4;
const QString kNoValueText = QStringLiteral("-----");
// The printed widths of these texts become Width[1] to Width[7]; entry 0 is a filler that keeps
// the indexes equal to the column numbers. Entry 3 also sets the length to which positions are
// padded, so a change there affects both.
const std::array<QString, 8> kSamples = {QString(),
                                         QStringLiteral("MMMMM"),
                                         QStringLiteral("  Connect"),
                                         QStringLiteral("  0000.0000"),
                                         QStringLiteral("   -00.000"),
                                         QStringLiteral("   -00.000"),
                                         QStringLiteral("   000.000"),
                                         QStringLiteral("MMMMMMMMMM")};

std::int32_t Round32(double v) { return model::RoundToInt32(v); }

bool IsWarning(double value, double limit, std::int16_t on) { return report::CheckWarning(value, limit, on) == 1; }

QString Number(double v) { return model::FormatPattern(v, QStringLiteral("#0.000")); }

// An index outside the list gives one shared default-built row instead of a read past the end, so
// the two directions' lists may differ in length.
const report::BothEndsMeasRow& RowOf(const std::vector<report::BothEndsMeasRow>& rows, std::int32_t r) {
    static const report::BothEndsMeasRow kEmpty;
    return r >= 0 && static_cast<std::size_t>(r) < rows.size() ? rows[static_cast<std::size_t>(r)] : kEmpty;
}

// Queues the text so that it ends at rightX (less one blank when asked).
void RightText(ReportPage& page, std::int32_t rightX, std::int32_t y, const QString& text, bool bold, bool blankAfter) {
    if (text.isEmpty()) return;
    // The blank is only measured, never queued: it moves the text left by its own width and so
    // keeps it off the rule at rightX.
    const QString measured = blankAfter ? text + QStringLiteral(" ") : text;
    PrintItem item = ReportPage::MakePrintItem(rightX - page.GetPrintTextWidth(measured, bold), y, text);
    item.Bold = bold;
    page.AddPrintItem(item);
}

// "-----" for the no-value, else the number, bold by the warning.
void ValueCell(ReportPage& page, std::int32_t rightX, std::int32_t y, double value, double limit, std::int16_t on,
               bool blankAfter = false, const QString& prefix = QString()) {
    // The marker is compared exactly, so a value has to arrive here unrounded and unconverted.
    // Dashes are never bold and take no prefix.
    if (value == report::kNoValueD)
        RightText(page, rightX, y, kNoValueText, false, blankAfter);
    else
        RightText(page, rightX, y, prefix + Number(value), IsWarning(value, limit, on), blankAfter);
}

// The five cells of one direction's event.
void GroupCells(ReportPage& page, const BothEndsMeasColumns& cols, int group, const report::BothEndsMeasRow& row,
                const report::WarningSetting& warning, std::int32_t y) {
    page.AddPrintItem(ReportPage::MakePrintItem(cols.GroupX(group), y, QStringLiteral(" ") + row.TypeName));

    // The text is padded to the length of sample 3, 11 characters, and placed by its padded width,
    // so it still ends at the right edge of column 3.
    const QString pos = PadLeft(FormatReportDist8(page.St.Ws.Units, row.Position, false), kSamples[3].size());
    page.AddPrintItem(ReportPage::MakePrintItem(cols.ColumnEnd(group, 3) - Round32(page.TextWidth(pos)), y, pos));

    // Only here can a missing value leave the cell empty: the end event has no dashes, other
    // events do. ValueCell below therefore receives a real number.
    if (row.SpliceLoss == report::kNoValueD) {
        if (row.EventType != kEndEventType) RightText(page, cols.ColumnEnd(group, 4), y, kNoValueText, false, false);
    } else {
        ValueCell(page, cols.ColumnEnd(group, 4), y, row.SpliceLoss, warning.SpliceLossValue, warning.SpliceLossOn);
    }

    // Any flag other than -1 leaves the cell blank, whereas a flagged row without a value shows
    // dashes.
    if (row.FiberLossValid == -1)
        ValueCell(page, cols.ColumnEnd(group, 5), y, row.FiberLoss, warning.FiberLossValue, warning.FiberLossOn);

    // Only a return loss (not a reflectance) is marked by the warning.
    ValueCell(page, cols.ColumnEnd(group, 6), y, row.RLValue, warning.ReturnLossValue,
              row.RLKind == 1 ? warning.ReturnLossOn : std::int16_t{0}, true);
}

}  // namespace

// With Left 100, Width[1] 30 and columns 2 to 6 adding up to 290, group 0 starts at 130 and group
// 1 at 420.
std::int32_t BothEndsMeasColumns::GroupX(int group) const {
    std::int32_t x = Left + Width[1];
    if (group == 1) x += Width[2] + Width[3] + Width[4] + Width[5] + Width[6];
    return x;
}

// Adds the widths from column 2 up to the given one. If group 0 starts at 130 and columns 2 and 3
// are 50 and 60 wide, column 3 ends at 240. ColumnEnd(0, 6) equals GroupX(1), so one rule there
// separates the two directions.
std::int32_t BothEndsMeasColumns::ColumnEnd(int group, int column) const {
    std::int32_t x = GroupX(group);
    for (int k = 2; k <= column; ++k) x += Width[static_cast<std::size_t>(k)];
    return x;
}

// The font is set before anything is measured, because the widths hold for 9 pt only; whoever
// prints with these columns must select that size again.
BothEndsMeasColumns InitBothEndsMeasColumns(ReportPage& page) {
    BothEndsMeasColumns cols;
    page.SetReportFontSize(9.0f);
    for (std::size_t k = 1; k < kSamples.size(); ++k) cols.Width[k] = Round32(page.TextWidth(kSamples[k]));
    cols.LineHeight = Round32(page.TextHeight(QStringLiteral("0")));
    // Columns 2 to 6 count twice, once per direction. The sum uses the widths already rounded, so
    // Right matches the end of column 7 exactly.
    const std::int32_t w = cols.Width[1] +
                           2 * (cols.Width[2] + cols.Width[3] + cols.Width[4] + cols.Width[5] + cols.Width[6]) +
                           cols.Width[7];
    cols.Left = Round32(page.ReportPageCentre - w / 2.0);
    cols.Right = cols.Left + w;
    return cols;
}

// Adds up a page header, the line after the wavelength, two 10 pt lines (file names and
// directions), two heading lines and one row. With the cursor at 700, a header of 100, h 12 and a
// 10 pt line of 14, the block ends at 700 + 100 + 12 + 28 + 36 = 876. GetHeaderHeight has to be
// called before TextHeight, which measures in the font it leaves.
bool IsBothEndsMeasBlockOver(ReportPage& page, const BothEndsMeasColumns& cols) {
    const std::int32_t h = cols.LineHeight;
    double y = page.ReportCurY + page.GetHeaderHeight() + h;
    y += 2 * page.TextHeight(QStringLiteral("M")) + 3 * h;  // 10 pt, as GetHeaderHeight leaves it
    return page.IsPageOver(Round32(y));
}

void PrintBothEndsMeasFiberName(ReportPage& page, std::int16_t slot) {
    page.SetReportFontSize(10.0f);
    const QString heading = page.St.GetFiberNameHeading() + QStringLiteral(":");
    page.PrintText(heading, page.ReportLeftMargin, false);
    page.PrintText(page.St.FiberNameOf(slot).left(32), page.ReportLeftMargin + Round32(page.TextWidth(heading)), true);
}

void PrintBothEndsMeasPageHeader(ReportPage& page, std::int16_t slot) {
    report::ReportHeader header;
    page.St.GetReportHeader(slot, header);
    page.PrintReportTitle(header.Title);
    PrintBothEndsMeasFiberName(page, slot);
    page.PrintDateAndCable(header);
    page.GetHeaderOffset();
}

void PrintBothEndsMeasFileNames(ReportPage& page, std::int16_t slot) {
    report::BothEndsMeasFiberInfo info;
    page.St.GetBothEndsMeasFiberInfo(slot, info);
    page.SetReportFontSize(10.0f);
    const double m = page.TextWidth(QStringLiteral("M"));
    // Cuts characters off the end until the text fits its half, then centres it. From 50 to 290
    // the width is 240, so a text 100 wide starts at 50 + 70 = 120.
    auto half = [&](QString text, double start, double end) {
        const double width = end - start;
        while (!text.isEmpty() && page.TextWidth(text) > width) text.chop(1);
        if (text.isEmpty()) return;
        page.PrintText(text, Round32(start + (width - page.TextWidth(text)) / 2), false);
    };
    half(info.FileNameAB, page.ReportLeftMargin, page.ReportPageCentre - m);
    half(info.FileNameBA, page.ReportPageCentre, page.ReportRightEdge - m);
    // The line is advanced even when both names are empty, which keeps the block as high as
    // IsBothEndsMeasBlockOver assumes.
    page.AddPrintY(Round32(page.TextHeight(QStringLiteral("0"))));
}

void PrintBothEndsMeasDirections(ReportPage& page, std::int16_t slot) {
    report::BothEndsMeasFiberInfo info;
    page.St.GetBothEndsMeasFiberInfo(slot, info);
    page.SetReportFontSize(10.0f);
    const QString arrow = QStringLiteral(" -> ");
    auto centred = [&](const QString& text, double centre) {
        page.PrintText(text, Round32(centre - page.TextWidth(text) / 2), false);
    };
    // The centres lie at a quarter and three quarters of the page: 150 and 450 for a page centre
    // of 300. Cutting each name to 16 characters limits a text to 36 with the arrow.
    centred(info.FromAB.left(16) + arrow + info.ToAB.left(16), page.ReportPageCentre / 2.0);
    centred(info.FromBA.left(16) + arrow + info.ToBA.left(16), 1.5 * page.ReportPageCentre);
    page.AddPrintY(Round32(page.TextHeight(QStringLiteral("0"))));
}

// Ends with the 10 pt font selected, so the 9 pt columns can't be used until the headings have
// switched back.
void PrintBothEndsMeasFiberBlock(ReportPage& page, std::int16_t slot, const BothEndsMeasColumns& cols) {
    page.PrintWavelength(page.St.Ws.WaveRec(slot).Wavelength, false);
    page.AddPrintY(cols.LineHeight);
    PrintBothEndsMeasFileNames(page, slot);
    PrintBothEndsMeasDirections(page, slot);
}

void PrintBothEndsMeasHeadings(ReportPage& page, std::int16_t slot, const BothEndsMeasColumns& cols) {
    // The rows rely on this size too: PrintBothEndsMeasRow measures its texts without setting a
    // font.
    page.SetReportFontSize(9.0f);
    const std::int32_t y = page.ReportCurY;
    const std::int32_t h = cols.LineHeight;
    report::BothEndsMeasHeadings hd;
    page.St.GetBothEndsMeasHeadings(slot, hd);

    page.DrawReportLine(true, cols.Left, y, cols.Right, 0);
    page.AddColumnText(hd[1].data(), 2, h, cols.Left);
    page.DrawReportLine(false, cols.Left + cols.Width[1], y, y + 2 * h, 0);
    // Type, Position, Splice Loss, Fiber Loss, then the direction's own
    // return-loss heading (entry 6 stands over the A->B cells, 5 over B->A).
    for (int group = 0; group < 2; ++group) {
        const std::array<const std::array<QString, 3>*, 5> texts = {&hd[3], &hd[2], &hd[4], &hd[7],
                                                                    group == 0 ? &hd[6] : &hd[5]};
        for (int k = 0; k < 5; ++k) {
            // The texts start at column 2, so k = 2 puts hd[4] over column 4. ColumnEnd less the
            // width is the left edge the heading starts from.
            const int column = k + 2;
            const std::int32_t width = cols.Width[static_cast<std::size_t>(column)];
            page.AddColumnHeader(texts[static_cast<std::size_t>(k)]->data(), 2, width, h,
                                 cols.ColumnEnd(group, column) - width);
        }
        page.DrawReportLine(false, cols.ColumnEnd(group, 6), y, y + 2 * h, 0);
    }
    page.AddColumnHeader(hd[8].data(), 2, cols.Width[7], h, cols.Right - cols.Width[7]);
    page.DrawReportLine(true, cols.Left, y + 2 * h, cols.Right, 0);
}

// Rows run from 0 to Count, and the two ends are one-sided: row 0 has only B->A cells, row Count
// only A->B cells. With Count 3, rows 1 and 2 show both directions and the average. Either side
// stays blank when its DataValid is 0.
bool PrintBothEndsMeasRow(ReportPage& page, const report::BothEndsMeasTable& table, std::int32_t r,
                          const BothEndsMeasColumns& cols) {
    const std::int32_t h = cols.LineHeight;
    // A row stands one line below the cursor. With headings from 200 and h 12, the cursor is at
    // 212 for row 0, which prints at 224, right under the two heading lines.
    const std::int32_t y = page.ReportCurY + h;
    const report::WarningSetting warning = page.St.Settings.WaveWarning(table.WaveNo);

    if (r > 0) {
        const report::BothEndsMeasRow& ab = RowOf(table.RowsAB, r);
        // The event number is printed even if the A->B cells of the row are left out.
        RightText(page, cols.Left + cols.Width[1], y, model::FormatPattern(ab.EventNo, QStringLiteral("00")), false,
                  true);
        if (ab.DataValid != 0) GroupCells(page, cols, 0, ab, warning, y);
    }
    const report::BothEndsMeasRow& ba = RowOf(table.RowsBA, r);
    if (r != table.Count && ba.DataValid != 0) GroupCells(page, cols, 1, ba, warning, y);

    if (r > 0 && r < table.Count) {
        // An average list shorter than the table counts as no value, so dashes appear.
        const double ave = static_cast<std::size_t>(r) < table.AveSpliceLoss.size()
                               ? table.AveSpliceLoss[static_cast<std::size_t>(r)]
                               : report::kNoValueD;
        ValueCell(page, cols.Right, y, ave, warning.SpliceLossValue, warning.SpliceLossOn);
    }

    // Each row draws its own piece of the vertical rules, one line high, so the pieces join into
    // unbroken lines however many rows the page takes.
    page.DrawReportLine(false, cols.Left + cols.Width[1], y, y + h, 0);
    page.DrawReportLine(false, cols.ColumnEnd(0, 6), y, y + h, 0);
    page.DrawReportLine(false, cols.ColumnEnd(1, 6), y, y + h, 0);
    page.FlushPrintItems();
    page.ClearPrintItems();
    // The printed row ends at the cursor plus 2h, so 3h is where the next row would end.
    return page.IsPageOver(page.ReportCurY + 3 * h);
}

void PrintBothEndsMeasRows(ReportPage& page, std::int16_t slot, std::int32_t& row,
                           const report::BothEndsMeasTable& table, const BothEndsMeasColumns& cols) {
    PrintBothEndsMeasHeadings(page, slot, cols);
    const std::int32_t h = cols.LineHeight;
    while (row <= table.Count) {
        page.DoEvents();
        page.AddPrintY(h);
        if (row == 0) page.DrawReportLine(true, cols.Left, page.ReportCurY + h, cols.Right, 0);
        const bool full = PrintBothEndsMeasRow(page, table, row, cols);
        // Counted before the page test, so a last row that also fills the page still gives Count +
        // 1 and the caller sees the rows as finished.
        ++row;
        if (full) break;
    }
    page.FlushPrintItems();
    page.ClearPrintItems();
}

void PrintBothEndsMeasTotals(ReportPage& page, std::int16_t slot, const report::BothEndsMeasTable& table,
                             const BothEndsMeasColumns& cols) {
    report::BothEndsMeasTotals t;
    page.St.CalcBothEndsMeasTotals(slot, table, t);
    report::BothEndsMeasTotalLabels labels;
    page.St.GetBothEndsMeasTotalLabels(labels);
    const report::WarningSetting w = page.St.Settings.WaveWarning(table.WaveNo);
    const std::int32_t h = cols.LineHeight;
    page.SetReportFontSize(9.0f);

    // After rows as well as after bare headings, the printed part ends two lines below the cursor.
    // One step down therefore puts the closing rule exactly at that end in both cases.
    page.AddPrintY(h);
    page.DrawReportLine(true, cols.Left, page.ReportCurY + h, cols.Right, 0);

    // Queues the label and returns the line's y without moving the cursor; the AddPrintY after
    // each line's cells does that.
    auto line = [&](int n) {
        const std::int32_t y = page.ReportCurY + h;
        page.AddPrintItem(ReportPage::MakePrintItem(cols.Left, y, labels[static_cast<std::size_t>(n)][0]));
        return y;
    };
    std::int32_t y = line(0);
    ValueCell(page, cols.ColumnEnd(0, 4), y, t.AvgSpliceLossAB, w.SpliceLossValue, w.SpliceLossOn);
    ValueCell(page, cols.ColumnEnd(0, 5), y, t.AvgFiberLossAB, w.FiberLossValue, w.FiberLossOn);
    ValueCell(page, cols.ColumnEnd(1, 4), y, t.AvgSpliceLossBA, w.SpliceLossValue, w.SpliceLossOn);
    ValueCell(page, cols.ColumnEnd(1, 5), y, t.AvgFiberLossBA, w.FiberLossValue, w.FiberLossOn);
    ValueCell(page, cols.Right, y, t.AvgAveSpliceLoss, w.SpliceLossValue, w.SpliceLossOn);
    page.AddPrintY(h);

    y = line(1);
    // Total loss has no column of its own and stands under splice loss.
    ValueCell(page, cols.ColumnEnd(0, 4), y, t.TotalLossAB, w.TotalLossValue, w.TotalLossOn);
    ValueCell(page, cols.ColumnEnd(1, 4), y, t.TotalLossBA, w.TotalLossValue, w.TotalLossOn);
    page.AddPrintY(h);

    y = line(2);
    const QString bound = QStringLiteral("<");
    // Flag 2 puts "<" before the number, as in "<30.500"; the warning is still tested on the plain
    // value.
    ValueCell(page, cols.ColumnEnd(0, 6), y, t.TotalReturnLossAB, w.TotalReturnLossValue, w.TotalReturnLossOn, true,
              t.TRLFlagAB == 2 ? bound : QString());
    ValueCell(page, cols.ColumnEnd(1, 6), y, t.TotalReturnLossBA, w.TotalReturnLossValue, w.TotalReturnLossOn, true,
              t.TRLFlagBA == 2 ? bound : QString());
    page.AddPrintY(h);

    // Makes up for lines being printed one below the cursor: the first step reaches the top of the
    // last totals line, this one its bottom.
    page.AddPrintY(h);
    page.FlushPrintItems();
    page.ClearPrintItems();
}

std::int16_t PrintBothEndsMeasReport(ReportPage& page, std::int16_t slot) {
    report::ReportState& st = page.St;
    const BothEndsMeasColumns cols = InitBothEndsMeasColumns(page);
    report::BothEndsMeasTable table;
    st.MakeBothEndsMeasTable(slot, table);
    const std::int32_t h = cols.LineHeight;

    std::int32_t r = 0;
    for (;;) {
        page.DoEvents();
        // A cancel also returns 0, so the result doesn't tell it from a finished report. The flag
        // is read once per pass, not between rows.
        if (page.Engine.CancelFlag == 1) return 0;
        if (IsBothEndsMeasBlockOver(page, cols)) page.ReportNewPage();
        if (page.GetNewPageFlag()) PrintBothEndsMeasPageHeader(page, slot);
        PrintBothEndsMeasFiberBlock(page, slot, cols);
        // Without events only the fibre block is printed, with no headings or totals.
        if (table.Count == 0) break;
        PrintBothEndsMeasRows(page, slot, r, table, cols);
        // r outlives the pass: with Count 40 and rows 0 to 24 printed it is 25, and the next page
        // goes on there. Only 41 means that all rows are done.
        if (r <= table.Count) {
            page.ReportNewPage();
            continue;
        }
        if (page.IsPageOver(page.ReportCurY + 3 * h)) {
            page.ReportNewPage();
            // This path doesn't go back to the top of the loop, so it prints the page header and
            // block itself, and repeats the headings so that the totals stand under their columns.
            PrintBothEndsMeasPageHeader(page, slot);
            PrintBothEndsMeasFiberBlock(page, slot, cols);
            PrintBothEndsMeasHeadings(page, slot, cols);
        }
        PrintBothEndsMeasTotals(page, slot, table, cols);
        break;
    }

    page.SetReportFontSize(10.0f);
    // Leaves up to two blank lines below the report, but stops before the cursor would run off the
    // page.
    for (int k = 0; k < 2; ++k) {
        const std::int32_t blank = Round32(page.TextHeight(QStringLiteral("0")));
        if (page.IsPageOver(page.ReportCurY + blank)) break;
        page.AddPrintY(blank);
    }
    return 0;
}

}  // namespace reportrun
