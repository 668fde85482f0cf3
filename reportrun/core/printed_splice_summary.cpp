/*
 * Prints a splice-loss table that may be both wider and longer than a page, by cutting it into
 * column groups and row blocks. Print drives the work: SetupColumns, then the header, the
 * headings, the rows and, after the last fibre, the statistic rows. The widths, LineHeight and
 * Left come from SetupColumns, so it must run before anything else is drawn. Row and StatRows
 * bring both summary variants into one row type, which lets the row drawing ignore the variant.
 * All steps share the page's ReportCurY as their vertical position.
 */
#include "reportrun/core/printed_splice_summary.h"

#include <algorithm>

#include "model/rounding.h"
#include "model/units.h"
#include "model/workspace.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_numbers.h"
#include "reportrun/core/report_page.h"

namespace reportrun {

namespace {

constexpr int kGroupColumns = 10;
const QString kNameSample = QStringLiteral("MMMMMMMM.MMM");
const QString kSpliceSample = QStringLiteral("9999999");
const QString kStatSample = QStringLiteral(" -00.00");
const QString kLossSample = QStringLiteral(" -00.000");

std::int32_t Round32(double v) { return model::RoundToInt32(v); }

// The fields both summary rows share.
SpliceSummaryRow CommonFields(const report::SpliceSummaryFields& r) {
    SpliceSummaryRow out;
    // Assigning through the base reference copies just the shared fields; the distances differ
    // between the two row types and are filled by the callers.
    static_cast<report::SpliceSummaryFields&>(out) = r;
    return out;
}

// A column outside the array reads as no value, which QueueRow leaves blank.
double At(const report::ColumnValues& values, int k) {
    return k >= 0 && k < report::kMaxSpliceColumns ? values[static_cast<std::size_t>(k)] : report::kNoValueD;
}

}  // namespace

SpliceSummaryRow ToSpliceSummaryRow(const report::SpliceLossSummaryRow& r) {
    SpliceSummaryRow out = CommonFields(r);
    out.DistanceA = r.Distance;
    return out;
}

SpliceSummaryRow ToSpliceSummaryRow(const report::BothEndsMeasSpliceLossSummaryRow& r) {
    SpliceSummaryRow out = CommonFields(r);
    out.DistanceA = r.DistanceA;
    out.DistanceB = r.DistanceB;
    return out;
}

SpliceSummaryReport::SpliceSummaryReport(ReportPage& page, bool bothEnds, std::int16_t wave)
    : page_(page), bothEnds_(bothEnds), wave_(wave) {}

std::int16_t SpliceSummaryReport::RowCount() const {
    return bothEnds_ ? page_.St.GetBothEndsMeasSpliceLossSummaryRowCount() : page_.St.GetSpliceLossSummaryRowCount();
}

// The cap matches the bound that At checks, so splices beyond it get no column at all.
std::int16_t SpliceSummaryReport::SpliceCount() const {
    const std::int16_t s =
        bothEnds_ ? page_.St.GetBothEndsMeasSpliceLossSummarySpliceCount() : page_.St.GetSpliceLossSummarySpliceCount();
    return std::min<std::int16_t>(s, report::kMaxSpliceColumns);
}

SpliceSummaryRow SpliceSummaryReport::Row(int n) const {
    if (bothEnds_) {
        report::BothEndsMeasSpliceLossSummaryRow r;
        page_.St.GetBothEndsMeasSpliceLossSummaryRow(n, r);
        return ToSpliceSummaryRow(r);
    }
    report::SpliceLossSummaryRow r;
    page_.St.GetSpliceLossSummaryRow(n, r);
    return ToSpliceSummaryRow(r);
}

// waveNo comes from the statistics themselves and selects the warning limits for all three rows.
std::array<SpliceSummaryRow, 3> SpliceSummaryReport::StatRows(std::int16_t& waveNo) const {
    std::array<SpliceSummaryRow, 3> out;
    if (bothEnds_) {
        report::BothEndsMeasSpliceLossSummaryStatRows stats;
        page_.St.AddBothEndsMeasSpliceLossSummaryStatRows(wave_, stats);
        waveNo = stats.WaveNo;
        for (std::size_t k = 0; k < 3; ++k) out[k] = ToSpliceSummaryRow(stats.Rows[k]);
    } else {
        report::SpliceLossSummaryStatRows stats;
        page_.St.AddSpliceLossSummaryStatRows(wave_, stats);
        waveNo = stats.WaveNo;
        for (std::size_t k = 0; k < 3; ++k) out[k] = ToSpliceSummaryRow(stats.Rows[k]);
    }
    return out;
}

// The statistic columns count only in the group that holds the last splice. With 14 splices, the
// group 10..13 ends at Left + W0 + 4 * W1 + 3 * W2 + W3.
std::int32_t SpliceSummaryReport::RightEdge(int first, int last) const {
    std::int32_t r = Left + W0 + (last - first + 1) * W1;
    if (HasStats(last)) r += 3 * W2 + W3;
    return r;
}

// The font is fitted to the widest group possible, ten splices plus the statistic columns, so one
// size serves all groups and narrower ones simply end earlier.
void SpliceSummaryReport::SetupColumns() {
    QString line = QStringLiteral("0") + kNameSample;
    for (int k = 0; k < kGroupColumns; ++k) line += kSpliceSample;
    line += kStatSample + kStatSample + kStatSample + kLossSample;
    FontSize = page_.FitReportFontSize(line, page_.ReportRightEdge - page_.ReportLeftMargin);
    W0 = Round32(page_.TextWidth(kNameSample));
    W1 = Round32(page_.TextWidth(kSpliceSample));
    W2 = Round32(page_.TextWidth(kStatSample));
    W3 = Round32(page_.TextWidth(kLossSample));
    LineHeight = Round32(page_.TextHeight(QStringLiteral("0")));
    Left = page_.ReportLeftMargin;
}

void SpliceSummaryReport::PrintLabel(const report::ReportHeader& header) {
    const QString suffix = QStringLiteral(" (") + page_.St.GetReportDistUnit() + QStringLiteral(")");
    QString label =
        page_.Res(6782) + QStringLiteral("/ ") + header.ForwardFrom + QStringLiteral(" -> ") + header.BackwardFrom;
    if (bothEnds_)
        label += suffix + QStringLiteral(" / ") + header.ForwardTo + QStringLiteral(" - ") + header.BackwardTo;
    const double free = page_.ReportRightEdge - (page_.ReportLeftMargin + W0);
    QString text;
    // Cuts the label from its end, one character at a time, until it fits beside the name column
    // together with the unit. The unit is added after the cut and so is never shortened.
    for (qsizetype k = label.size(); k >= 1; --k) {
        text = label.left(k) + suffix;
        if (page_.TextWidth(text) <= free) break;
    }
    if (text.isEmpty()) text = suffix;
    page_.PrintText(text, page_.GetPrintX(0, 0) + W0, false);
    page_.AddPrintY(Round32(page_.TextHeight(text)));
}

void SpliceSummaryReport::PrintHeader(bool withLabel) {
    report::ReportHeader header;
    page_.St.GetReportHeader(wave_, header);
    page_.PrintReportTitle(header.Title);
    page_.PrintWavelength(header.Wavelength, false);
    page_.PrintDateAndCable(header);
    if (withLabel) PrintLabel(header);
    page_.AddPrintLines(1);
}

// Rules stand to the right of the name, of each splice and of AVG, Min and Max; the loss column
// gets none on its right. A full group of ten has 11 rules, or 14 with statistics.
void SpliceSummaryReport::DrawColumnLines(std::int32_t top, std::int32_t bottom, int first, int last) {
    std::int32_t x = Left + W0;
    page_.DrawReportLine(false, x, top, bottom, 0);
    for (int k = first; k <= last; ++k) {
        x += W1;
        page_.DrawReportLine(false, x, top, bottom, 0);
    }
    if (!HasStats(last)) return;
    for (int k = 0; k < 3; ++k) {
        x += W2;
        page_.DrawReportLine(false, x, top, bottom, 0);
    }
}

void SpliceSummaryReport::PrintHeadings(int first, int last) {
    page_.SetReportFontSize(FontSize);
    const std::int32_t y0 = page_.ReportCurY;
    const std::int32_t right = RightEdge(first, last);
    std::array<QString, 19> hd;
    if (bothEnds_)
        page_.St.GetBothEndsMeasSpliceLossSummaryHeadings(hd);
    else
        page_.St.GetSpliceLossSummaryHeadings(hd);
    // Splice numbers and distances are read from the first fibre's row, so at least one row must
    // exist; Print returns early when there is none.
    const SpliceSummaryRow row1 = Row(1);
    const model::UnitFormatState& units = page_.St.Ws.Units;
    // Cells are placed by their right edge, counted from the group's first column: in a group
    // starting at 10, column 12 ends at Left + W0 + 3 * W1.
    auto columnRight = [&](int k) { return Left + W0 + (k - first + 1) * W1; };

    for (int k = first; k <= last; ++k)
        page_.AddCellText(columnRight(k),
                          model::FormatPattern(row1.SpliceNo[static_cast<std::size_t>(k)], QStringLiteral("00")),
                          kSpliceSample, page_.ReportCurY, false);
    page_.AddPrintY(LineHeight);
    page_.DrawReportLine(true, Left, page_.ReportCurY, right, 0);
    page_.AddColumnHeader(&hd[1], 2, W0, LineHeight, Left);
    for (int k = first; k <= last; ++k) {
        page_.AddCellText(columnRight(k), FormatReportDist6(units, At(row1.DistanceA, k), false), kSpliceSample,
                          page_.ReportCurY, false);
        if (bothEnds_)
            page_.AddCellText(columnRight(k), FormatReportDist6(units, At(row1.DistanceB, k), false), kSpliceSample,
                              page_.ReportCurY + LineHeight, false);
    }
    if (HasStats(last)) {
        std::int32_t x = columnRight(last);
        // These are the first indexes of the heading pairs for AVG, Min and Max; the pair for the
        // loss column starts at a different index in each variant.
        for (std::size_t n : {5u, 7u, 9u}) {
            page_.AddColumnHeader(&hd[n], 2, W2, LineHeight, x);
            x += W2;
        }
        page_.AddColumnHeader(&hd[bothEnds_ ? 17 : 11], 2, W3, LineHeight, x);
    }
    // The band moves down two lines in both variants, even though only the both-ends one fills the
    // second with distances. With the splice numbers above, that makes the three lines
    // NextGroupHeight counts.
    page_.AddPrintY(2 * LineHeight);
    page_.DrawReportLine(true, Left, page_.ReportCurY, right, 0);
    // The vertical rules come last because their lower end is known only now.
    DrawColumnLines(y0, page_.ReportCurY, first, last);
    page_.FlushPrintItems();
    page_.ClearPrintItems();
}

void SpliceSummaryReport::QueueRow(const SpliceSummaryRow& row, int stat, std::int16_t waveNo, int first, int last) {
    const report::WarningSetting w = page_.St.Settings.WaveWarning(waveNo);
    const std::int32_t y = page_.ReportCurY;
    QString name = row.FiberName;
    while (!name.isEmpty() && page_.TextWidth(name) > W0) name.chop(1);
    page_.AddPrintItem(ReportPage::MakePrintItem(Left, y, name));

    // A missing value leaves its cell empty, and a value for which CheckWarning answers 1 prints
    // bold.
    auto cell = [&](std::int32_t rightX, double v, const QString& sample, double limit, std::int16_t on) {
        if (v == report::kNoValueD) return;
        page_.AddCellText(rightX, model::FormatPattern(v, QStringLiteral("#0.00")), sample, y,
                          report::CheckWarning(v, limit, on) == 1);
    };
    std::int32_t x = Left + W0;
    for (int k = first; k <= last; ++k) {
        x += W1;
        cell(x, At(row.Loss, k), kSpliceSample, w.SpliceLossValue, w.SpliceLossOn);
    }
    if (!HasStats(last)) return;
    // A statistic row fills only its own one of AVG, Min and Max.
    const std::array<double, 3> stats = {row.Average, row.Min, row.Max};
    for (int k = 0; k < 3; ++k) {
        // x advances even when the cell is skipped, which keeps the later columns in place.
        x += W2;
        if (stat < 0 || stat == k)
            cell(x, stats[static_cast<std::size_t>(k)], kStatSample, w.SpliceLossValue, w.SpliceLossOn);
    }
    cell(x + W3, row.TotalLoss, kLossSample, w.TotalLossValue, w.TotalLossOn);
}

// The page is tested after each row, so a call with rows to print always prints one, even near the
// bottom edge. For rows 1..40 with the page full after row 25 it returns 26; when all rows fit it
// returns 41.
std::int32_t SpliceSummaryReport::PrintRows(int first, int last, std::int32_t firstRow, std::int32_t lastRow) {
    page_.SetReportFontSize(FontSize);
    const std::int32_t top = page_.ReportCurY;
    const std::int32_t right = RightEdge(first, last);
    std::int32_t next = lastRow + 1;
    for (std::int32_t i = firstRow; i <= lastRow; ++i) {
        page_.DoEvents();
        const SpliceSummaryRow row = Row(i);
        QueueRow(row, -1, row.WaveNo, first, last);
        // The extra unit leaves space for the rule under the row; NextGroupHeight counts the same
        // row height.
        page_.AddPrintY(LineHeight + 1);
        page_.DrawReportLine(true, Left, page_.ReportCurY, right, 0);
        if (page_.IsPageOver(page_.ReportCurY + LineHeight)) {
            next = i + 1;
            break;
        }
    }
    DrawColumnLines(top, page_.ReportCurY, first, last);
    page_.FlushPrintItems();
    page_.ClearPrintItems();
    return next;
}

bool SpliceSummaryReport::HasRoomForStats() const {
    return !page_.IsPageOver(page_.ReportCurY + (bothEnds_ ? 3 : 4) * LineHeight);
}

void SpliceSummaryReport::PrintStatRows(int first, int last) {
    page_.SetReportFontSize(FontSize);
    const std::int32_t top = page_.ReportCurY;
    const std::int32_t right = RightEdge(first, last);
    page_.DrawReportLine(true, Left, top, right, 0);
    std::int16_t waveNo = 0;
    const std::array<SpliceSummaryRow, 3> stats = StatRows(waveNo);
    for (int k = 0; k < 3; ++k) {
        page_.DoEvents();
        // k serves both as the row and as the statistic column it may fill, so the order Average,
        // Min, Max from StatRows must match the column order in QueueRow.
        QueueRow(stats[static_cast<std::size_t>(k)], k, waveNo, first, last);
        page_.AddPrintY(LineHeight + 1);
        page_.DrawReportLine(true, Left, page_.ReportCurY, right, 0);
    }
    DrawColumnLines(top, page_.ReportCurY, first, last);
    page_.FlushPrintItems();
    page_.ClearPrintItems();
}

// With a line height of 20 and 5 rows this is 20 + 60 + 5 * 21 + 20 + 3 * 21 = 268. It must follow
// any change to the heights used in PrintHeadings, PrintRows or PrintStatRows.
std::int32_t SpliceSummaryReport::NextGroupHeight(std::int32_t rows) const {
    // A text line, the three-line heading band, the rows, one line and the
    // three statistic rows.
    return LineHeight + 3 * LineHeight + rows * (LineHeight + 1) + LineHeight + 3 * (LineHeight + 1);
}

std::int16_t SpliceSummaryReport::Print() {
    const std::int32_t n = RowCount();
    const int last = SpliceCount() - 1;
    if (n <= 0) return 0;
    // Fibres without any splice column still get a page header, but no label and no table.
    if (last < 0) {
        SetupColumns();
        PrintHeader(false);
        return 0;
    }
    // With 23 splices last is 22, and the groups are 0..9, 10..19 and 20..22.
    auto groupEnd = [last](int c) { return std::min(last, c + kGroupColumns - 1); };

    std::int32_t first = 1;
    // True while the current page still lacks its header and headings. They are printed only when
    // rows are about to follow.
    bool newPage = true;
    while (first <= n) {
        // A row block is as many rows as the first group's page holds; every
        // group prints the same rows, over more pages should its page hold
        // fewer.
        std::int32_t blockEnd = n;
        bool blockKnown = false;
        int c = 0;
        while (c <= last) {
            const int end = groupEnd(c);
            std::int32_t row = first;
            for (;;) {
                if (newPage) {
                    page_.DoEvents();
                    // The one place in this class that tests the cancel flag, so rows already
                    // being printed are finished first.
                    if (page_.Engine.CancelFlag == 1) return 0;
                    SetupColumns();
                    PrintHeader(true);
                    PrintHeadings(c, end);
                    newPage = false;
                }
                const std::int32_t next = PrintRows(c, end, row, blockEnd);
                // Only the first group's first call sets the block. With 60 fibres and 25 rows to
                // a page, every group prints rows 1..25 before any group goes on to row 26.
                if (!blockKnown) {
                    blockEnd = next - 1;
                    blockKnown = true;
                }
                if (next > blockEnd) break;
                page_.ReportNewPage();
                newPage = true;
                row = next;
            }

            const int c2 = end + 1;
            if (blockEnd >= n) {
                // The header and headings are printed directly here instead of through newPage,
                // since the group's rows are already done and only its statistic rows follow.
                if (!HasRoomForStats()) {
                    page_.ReportNewPage();
                    PrintHeader(true);
                    PrintHeadings(c, end);
                }
                page_.AddPrintY(LineHeight);
                PrintStatRows(c, end);
                // The next group shares the page only when its headings, the
                // block's rows and its statistic rows all fit below.
                if (c2 <= last) {
                    // This branch runs only in the final block, so n - first + 1 is its number of
                    // rows. When the group fits, its headings are printed here and newPage stays
                    // false, so the row loop starts straight below them.
                    if (page_.IsPageOver(page_.ReportCurY + 5 * LineHeight) ||
                        page_.IsPageOver(page_.ReportCurY + NextGroupHeight(n - first + 1))) {
                        page_.ReportNewPage();
                        newPage = true;
                    } else {
                        page_.AddPrintLines(1);
                        PrintHeadings(c2, groupEnd(c2));
                    }
                }
            } else {
                // Each group of an unfinished block has a page of its own.
                page_.ReportNewPage();
                newPage = true;
            }
            c = c2;
            if (c > last) page_.AddPrintY(LineHeight);
            // The newPage test keeps a page that was just started from being followed by another
            // one.
            if (!newPage && page_.IsPageOver(page_.ReportCurY + LineHeight)) {
                page_.ReportNewPage();
                newPage = true;
            }
        }
        // PrintRows prints at least one row per call, so blockEnd is never below first and the
        // outer loop comes to an end.
        first = blockEnd + 1;
    }
    return 0;
}

std::int16_t PrintSpliceLossSummaryReport(ReportPage& page, std::int16_t wave) {
    return SpliceSummaryReport(page, false, wave).Print();
}

std::int16_t PrintBothEndsMeasSpliceLossSummaryReport(ReportPage& page, std::int16_t wave) {
    return SpliceSummaryReport(page, true, wave).Print();
}

}  // namespace reportrun
