/*
 * Prints one trace's event table per page half, and for reports in both directions slot and slot +
 * 4 side by side. PrintEventTableReport drives the pages: it checks the room, prints the header on
 * a new page, prints the information block once, then calls PrintEventTableRows for each
 * unfinished side until both are done. The routines share the page's cursor ReportCurY, its
 * current font size and its queue of print items. Positions are computed from text widths at the
 * current font, so the font has to be fitted before anything is measured. The information block
 * and the rows flush and clear the queue themselves before they return.
 */
#include "reportrun/core/printed_event_table.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/rounding.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/printer.h"
#include "print/core/print_engine.h"
#include "report/core/event_matching.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_numbers.h"
#include "reportrun/core/report_page.h"

namespace reportrun {

namespace {

// The row of an event of this type gets no splice loss, even when a value is present.
constexpr int kEndEventType = 4;
const QString kNoValueText = QStringLiteral("-----");

std::int32_t Round32(double v) { return model::RoundToInt32(v); }

// Both halves are taken to be as wide as the distance from the left margin to the page centre, so
// the same offsets work from either start.
std::int32_t SideX(const ReportPage& page, int side) {
    return side == kLeftSide ? page.ReportLeftMargin : page.ReportPageCentre;
}

// Measured at the font in force at the time of the call, so a result goes stale once the font size
// changes.
std::int32_t ZeroWidth(ReportPage& page, int n) { return Round32(page.TextWidth(QString(n, QLatin1Char('0')))); }

report::WarningSetting WarningOf(const report::ReportState& st, std::int16_t slot) {
    return st.Settings.WaveWarning(report::GetFiberNo(slot));
}

bool IsWarning(double value, double limit, std::int16_t on) { return report::CheckWarning(value, limit, on) == 1; }

// Slots 0 to 3 and their partners 4 to 7 are the valid range. A slot outside it is pulled to the
// nearest end instead of indexing past the records.
const model::TraceRecord& SlotRecord(const ReportPage& page, int slot) {
    return page.St.Ws.WaveRec(std::clamp(slot, 0, 7));
}

// Index of the last event of the slot's trace.
std::int32_t LastEvent(const ReportPage& page, int slot) {
    // A trace without events gives -1, which PrintEventTableRows takes as nothing to print. The
    // upper clamp keeps the index within kMaxEvents whatever count the record holds.
    return std::clamp<std::int32_t>(SlotRecord(page, slot).EventCount, 0, model::kMaxEvents) - 1;
}

// The next event index of a side at the start, -1 without an event beyond the
// fibre start.
std::int32_t FirstEvent(const ReportPage& page, int slot) {
    return report::GetFirstEventAfterStart(SlotRecord(page, slot));
}

}  // namespace

// The label is placed so that it ends at colonX, which lines up the colons of a column whatever
// the label lengths. The items are only queued here; the caller has to flush them.
void PrintLabelValue(ReportPage& page, const QString& label, const QString& value, std::int32_t colonX) {
    const QString colon = QStringLiteral(":");
    page.AddPrintItem(ReportPage::MakePrintItem(colonX - page.GetPrintTextWidth(label, false), page.ReportCurY, label));
    page.AddPrintItem(ReportPage::MakePrintItem(colonX, page.ReportCurY, colon));
    page.AddPrintItem(ReportPage::MakePrintItem(colonX + page.GetPrintTextWidth(colon, false), page.ReportCurY, value));
}

void PrintLabelValueUnit(ReportPage& page, const QString& label, const QString& value, const QString& unit,
                         std::int32_t colonX, std::int32_t valueEndX, bool bold) {
    page.AddPrintItem(ReportPage::MakePrintItem(colonX - page.GetPrintTextWidth(label, false), page.ReportCurY, label));
    const QString colon = QStringLiteral(":");
    page.AddPrintItem(ReportPage::MakePrintItem(colonX, page.ReportCurY, colon));
    // The value ends at valueEndX; one too wide for its room starts after the
    // colon, as a label/value pair without a unit does, and its unit follows it.
    const std::int32_t width = page.GetPrintTextWidth(value, bold);
    // With the colon at 110 and 4 wide, a value 100 wide that should end at 200 would start at
    // 100, over the colon. It starts at 114 instead and ends at 214, and the unit then follows at
    // 214 rather than at 200.
    const std::int32_t valueX = std::max(valueEndX - width, colonX + page.GetPrintTextWidth(colon, false));
    PrintItem v = ReportPage::MakePrintItem(valueX, page.ReportCurY, value);
    v.Bold = bold;
    page.AddPrintItem(v);
    if (!unit.isEmpty()) {
        PrintItem u = ReportPage::MakePrintItem(std::max(valueEndX, valueX + width), page.ReportCurY, unit);
        u.Bold = bold;
        page.AddPrintItem(u);
    }
}

// Leaves the font size at 8.3, so code that runs after it must set its own size. The header height
// is counted on every call, whether or not the pass will print a header.
bool CheckEventTableSpace(ReportPage& page, bool infoPrinted) {
    double needed = page.GetHeaderHeight();
    page.SetReportFontSize(9.0f);
    const double h9 = page.TextHeight(QStringLiteral("0"));
    // Ten lines, one for each nextLine call in PrintEventTableTraceInfo. A line added to the block
    // has to be added here too, or the block can run over the page end.
    if (!infoPrinted) needed += 10 * h9;
    needed += 2 * h9;
    page.SetReportFontSize(8.3f);
    needed += 2 * page.TextHeight(QStringLiteral("0"));
    return page.IsPageOver(Round32(page.ReportCurY + needed));
}

void PrintEventTableHeader(ReportPage& page, std::int16_t slot) {
    report::ReportHeader header;
    page.St.GetReportHeader(slot, header);
    page.PrintReportTitle(header.Title);
    page.PrintOutputDate(header.Date);
    page.PrintSeparator();
    // The second pair of sites is printed only when fibres are paired and the report covers both
    // directions; otherwise the header shows SiteA and SiteB alone.
    if (page.St.Job.EventTablePairFibers != 0 && page.St.ReportOutputParam.Direction == 1)
        page.PrintCable2({header.SiteA, header.SiteB}, {header.SiteA2, header.SiteB2});
    else
        page.PrintCable({header.SiteA, header.SiteB});
    page.GetHeaderOffset();
}

// Starts at the current ReportCurY and leaves it ten lines lower. The font is fitted to the same
// sample text and the same width for either side, so two blocks started at the same height also
// end at the same height.
void PrintEventTableTraceInfo(ReportPage& page, int side, int slot) {
    report::ReportState& st = page.St;
    const model::UnitFormatState& units = st.Ws.Units;
    const std::int32_t x0 = SideX(page, side);
    const std::int32_t half = page.ReportPageCentre - page.ReportLeftMargin;
    page.FitReportFontSize(QStringLiteral("012345678901234567890123456789012345678901234567890123"), half);

    report::EventTableTraceInfo info;
    st.GetEventTableTraceInfo(slot, info);
    report::EventTableTraceInfoLabels labels;
    st.GetEventTableTraceInfoLabels(labels);
    const report::WarningSetting warning = WarningOf(st, slot);

    // Counted in zero widths from the left of the half, the left colon stands at 14, the left
    // values end at 23, the right colon stands at 40 and the right values end at 49. The sample
    // text fitted above is longer than that, which leaves space for the unit behind the last
    // value.
    const std::int32_t leftColon = x0 + ZeroWidth(page, 14);
    const std::int32_t leftEnd = leftColon + ZeroWidth(page, 9);
    const std::int32_t rightColon = leftEnd + ZeroWidth(page, 17);
    const std::int32_t rightEnd = rightColon + ZeroWidth(page, 9);
    const std::int32_t lineHeight = Round32(page.TextHeight(QStringLiteral("0")));
    const QString distUnit = st.GetReportDistUnit();
    const QString dB = QStringLiteral("dB");
    auto dist = [&](double d) { return FormatReportDist8(units, d, false); };
    auto nextLine = [&] { page.ReportCurY += lineHeight; };

    // Line 1: the file name, cut from its end to fit the half page.
    QString file = labels[0] + QStringLiteral(":") + info.FileName;
    // The room is the half width less three zeros. The text starts two zeros in, so the longest
    // name still ends one zero before the end of the half.
    const double room = page.ReportPageCentre - (page.TextWidth(QStringLiteral("000")) + page.ReportLeftMargin);
    while (!file.isEmpty() && page.TextWidth(file) > room) file.chop(1);
    page.AddPrintItem(ReportPage::MakePrintItem(x0 + ZeroWidth(page, 2), page.ReportCurY, file));
    nextLine();

    report::ReportDate date;
    date.Day = info.MeasDate[0];
    date.Month = info.MeasDate[1];
    date.Year = info.MeasDate[2];
    PrintLabelValue(page, labels[1], st.FormatReportDate(date), leftColon);
    PrintLabelValueUnit(page, labels[8],
                        model::FormatPattern(info.MeasTime[0], QStringLiteral("00")) + QStringLiteral(":") +
                            model::FormatPattern(info.MeasTime[1], QStringLiteral("00")),
                        QString(), rightColon, rightEnd, false);
    nextLine();

    PrintLabelValueUnit(page, labels[2], QString::number(info.Wavelength), QStringLiteral("nm"), leftColon, leftEnd,
                        false);
    PrintLabelValueUnit(page, labels[9], dist(info.SamplingStart), distUnit, rightColon, rightEnd, false);
    nextLine();

    PrintLabelValueUnit(page, labels[3], dist(info.Range), units.UnitText, leftColon, leftEnd, false);
    PrintLabelValueUnit(page, labels[10], dist(info.SamplingEnd), distUnit, rightColon, rightEnd, false);
    nextLine();

    PrintLabelValueUnit(page, labels[4], model::FormatValue(info.PulseWidth, QStringLiteral("######")),
                        QStringLiteral("ns"), leftColon, leftEnd, false);
    PrintLabelValueUnit(page, labels[11], dist(info.Resolution), distUnit, rightColon, rightEnd, false);
    nextLine();

    // The left column has a text alone on this line, without colon or value, so it is queued
    // directly at the indent of the file name.
    page.AddPrintItem(ReportPage::MakePrintItem(x0 + ZeroWidth(page, 2), page.ReportCurY, page.Res(6737)));
    PrintLabelValueUnit(page, labels[12], model::FormatValue(info.IOR, QStringLiteral("0.000000")), QString(),
                        rightColon, rightEnd, false);
    nextLine();

    PrintLabelValueUnit(page, labels[5], model::FormatValue(info.SpliceThreshold, QStringLiteral("###0.00")), dB,
                        leftColon, leftEnd, false);
    // The count ends with the values above it; its time follows as a unit.
    PrintLabelValueUnit(page, labels[13], model::FormatValue(info.Averages, QStringLiteral("####")),
                        QStringLiteral("(") + QString::number(info.AverageTime) + QStringLiteral("s)"), rightColon,
                        rightEnd, false);
    nextLine();

    PrintLabelValueUnit(page, labels[6], model::FormatValue(info.ReturnThreshold, QStringLiteral("###0.00")), dB,
                        leftColon, leftEnd, false);
    PrintLabelValueUnit(page, labels[14], model::FormatValue(info.Backscatter, QStringLiteral("##0.000")), dB,
                        rightColon, rightEnd, false);
    nextLine();

    PrintLabelValueUnit(page, labels[7], model::FormatValue(info.FiberEndThreshold, QStringLiteral("###0.00")), dB,
                        leftColon, leftEnd, false);
    const bool lossMissing = info.TotalLoss == report::kNoValueD;
    PrintLabelValueUnit(page, labels[15],
                        lossMissing ? kNoValueText : model::FormatValue(info.TotalLoss, QStringLiteral("#0.000")), dB,
                        rightColon, rightEnd, IsWarning(info.TotalLoss, warning.TotalLossValue, warning.TotalLossOn));
    nextLine();

    QString trl = kNoValueText;
    if (info.TotalReturnLoss != report::kNoValueD) {
        trl = model::FormatValue(info.TotalReturnLoss, QStringLiteral("#0.000"));
        // The sign is put in front after formatting, so 30 prints as <30.000. The limit test below
        // still works on the plain number.
        if (SlotRecord(page, slot).TORLFlag == 2) trl = QStringLiteral("<") + trl;
    }
    PrintLabelValueUnit(page, labels[16], trl, dB, rightColon, rightEnd,
                        IsWarning(info.TotalReturnLoss, warning.TotalReturnLossValue, warning.TotalReturnLossOn));
    nextLine();

    // The queue is emptied after printing so that the block or table that follows starts with none
    // of these items.
    page.FlushPrintItems();
    page.ClearPrintItems();
}

// Draws the headings on each call, so a table that continues on another page repeats them. The
// counter belongs to the caller and is advanced here, which keeps the row numbers running across
// pages.
std::int32_t PrintEventTableRows(ReportPage& page, int side, int slot, std::int32_t first, std::int32_t last,
                                 std::int32_t& counter) {
    if (first < 0 || last < 0) return 0;
    report::ReportState& st = page.St;
    const std::int32_t x0 = SideX(page, side);

    report::EventTableHeadings hd;
    st.GetEventTableHeadings(slot, hd);
    // Each column is as wide as its sample at the fitted font. The first takes its width from its
    // own heading text, the others from the widest number or word expected in them.
    const std::array<QString, 7> samples = {hd[0],
                                            QStringLiteral("  000.00000"),
                                            QStringLiteral("  Connect"),
                                            QStringLiteral("    -00.000"),
                                            QStringLiteral("     -00.000"),
                                            QStringLiteral("    -00.000"),
                                            QStringLiteral("    -00.000")};
    // The extra zero makes the fitted row slightly wider than the columns, so the table stays a
    // little short of the full half.
    QString sampleRow = QStringLiteral("0");
    for (const QString& s : samples) sampleRow += s;
    page.FitReportFontSize(sampleRow, page.ReportPageCentre - page.ReportLeftMargin);
    page.AddPrintLines(1);

    // Column ends c[0..6].
    std::array<std::int32_t, 7> c{};
    std::int32_t x = x0;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        // Rounding each width before adding keeps the column ends whole numbers, so headings,
        // cells and rules all use exactly the same positions.
        x += Round32(page.TextWidth(samples[k]));
        c[k] = x;
    }
    const std::int32_t h = Round32(page.TextHeight(QStringLiteral("0")));

    // Headings.
    page.DrawReportLine(true, x0, page.ReportCurY, c[6], 0);
    const std::int32_t y = page.ReportCurY;
    // Centres the text between the end of the previous column, or x0 for the first, and the end of
    // its own. An empty heading queues nothing.
    auto centred = [&](int column, const QString& text, std::int32_t ty) {
        if (text.isEmpty()) return;
        const std::int32_t start = column == 0 ? x0 : c[static_cast<std::size_t>(column - 1)];
        const std::int32_t width = c[static_cast<std::size_t>(column)] - start;
        page.AddPrintItem(ReportPage::MakePrintItem(Round32(start + (width - page.TextWidth(text)) / 2.0), ty, text));
    };
    page.AddPrintItem(ReportPage::MakePrintItem(x0, y, hd[0]));
    page.AddPrintItem(ReportPage::MakePrintItem(x0, y + h, hd[1]));
    centred(1, hd[2], y);
    centred(1, QStringLiteral("(") + hd[4] + QStringLiteral(")"), y + h);
    centred(2, hd[5], y);
    centred(3, hd[7], y);
    centred(3, hd[8] + hd[9], y + h);
    centred(4, hd[10], y);
    centred(4, hd[11] + hd[12], y + h);
    centred(5, hd[13], y);
    centred(6, hd[15], y);
    centred(6, hd[16] + hd[17], y + h);
    // Rules stand at the first six column ends only. The horizontal lines run on to c[6], where no
    // vertical rule closes the table.
    for (std::size_t k = 0; k < 6; ++k) page.DrawReportLine(false, c[k], y, y + 2 * h, 0);
    page.ReportCurY += 2 * h;
    page.DrawReportLine(true, x0, page.ReportCurY, c[6], 0);

    const report::WarningSetting warning = WarningOf(st, static_cast<std::int16_t>(slot));
    const model::TraceRecord& rec = SlotRecord(page, slot);
    // A cell whose text followed by one blank ends at the column end.
    auto cell = [&](std::size_t column, const QString& text, int length, bool bold) {
        if (text.isEmpty()) return;
        const QString s = PadLeft(text, length);
        PrintItem item = ReportPage::MakePrintItem(c[column] - page.GetPrintTextWidth(s + QStringLiteral(" "), bold),
                                                   page.ReportCurY, s);
        item.Bold = bold;
        page.AddPrintItem(item);
    };
    auto number = [](double v) { return model::FormatValue(v, QStringLiteral("#0.000")); };
    // A value's cell; the no-value text, never bold, where there is no value.
    auto valueCell = [&](std::size_t column, double value, int length, bool warn) {
        if (value == report::kNoValueD)
            cell(column, kNoValueText, length, false);
        else
            cell(column, number(value), length, warn);
    };

    // Stays last + 1 unless the page fills up first, and the caller reads any result above last as
    // a finished table.
    std::int32_t next = last + 1;
    for (std::int32_t i = first; i <= last; ++i) {
        page.DoEvents();
        report::EventTableRow row;
        st.GetEventTableRow(slot, i, row);
        // Only rows flagged -1 are printed. A skipped event takes neither a row number nor any
        // height, so the numbering has no gaps.
        if (row.AfterStart != -1) continue;
        const std::int32_t ry = page.ReportCurY;

        const QString no = model::FormatPattern(counter, QStringLiteral("  00 "));
        page.AddPrintItem(ReportPage::MakePrintItem(c[0] - page.GetPrintTextWidth(no, false), ry, no));
        ++counter;

        const QString pos = PadLeft(FormatReportDist8(st.Ws.Units, row.Position, false), 11);
        page.AddPrintItem(
            ReportPage::MakePrintItem(c[1] - page.GetPrintTextWidth(pos + QStringLiteral(" "), false), ry, pos));

        page.AddPrintItem(ReportPage::MakePrintItem(c[1], ry, QStringLiteral(" ") + row.TypeName));

        // The index is checked before Events is read, so a last beyond the array cannot cause a
        // read past its end.
        const bool endEvent = i < model::kMaxEvents && rec.Events[i].EventType == kEndEventType;
        // Without a value, or for an end event, the cell stays blank, unlike the return loss and
        // total loss cells, which show dashes.
        if (row.SpliceLoss != report::kNoValueD && !endEvent)
            cell(3, number(row.SpliceLoss), 8,
                 IsWarning(row.SpliceLoss, warning.SpliceLossValue, warning.SpliceLossOn));

        // A return loss can turn bold only when RLKind is 1; other kinds print their value in
        // normal weight even beyond the limit.
        valueCell(4, row.RLValue, 9,
                  row.RLKind == 1 && IsWarning(row.RLValue, warning.ReturnLossValue, warning.ReturnLossOn));

        // Three outcomes: no valid value leaves the cell empty, a magnitude above 100 prints
        // dashes, and the rest print as numbers. Exactly 100.0 is still printed.
        if (row.LossPerDistValid == -1) {
            if (std::fabs(row.LossPerDist) > 100.0)
                cell(5, kNoValueText, 9, false);
            else
                cell(5, number(row.LossPerDist), 9,
                     IsWarning(row.LossPerDist, warning.FiberLossValue, warning.FiberLossOn));
        }

        valueCell(6, row.TLoss, 8, warning.TotalLossOn == -1 && IsWarning(row.TLoss, warning.TotalLossValue, -1));

        // The vertical rules are drawn row by row, so the table is closed wherever the page ends.
        for (std::size_t k = 0; k < 6; ++k) page.DrawReportLine(false, c[k], ry, ry + h, 0);
        page.ReportCurY += h;
        page.DrawReportLine(true, x0, page.ReportCurY, c[6], 0);
        // Tested after the row is printed, so a call with events left handles at least one of them
        // and the page loop cannot stall. With events 3 to 9 and a page that is full after event
        // 6, the result is 7, where the next page goes on.
        if (page.IsPageOver(page.ReportCurY + h)) {
            next = i + 1;
            break;
        }
    }
    page.FlushPrintItems();
    page.ClearPrintItems();
    return next;
}

// Each side keeps its own next index, last index, row counter and done flag, so the two tables can
// differ in length and end on different pages.
void PrintEventTableReport(ReportPage& page, std::int16_t slot) {
    report::ReportState& st = page.St;
    const bool bothWays = st.ReportOutputParam.Direction == 1;
    const std::int16_t rightSlot = static_cast<std::int16_t>(slot + 4);

    // In a one-way report the right side gets -1 and is marked done from the start, so only the
    // left side decides when the report ends.
    std::array<std::int32_t, 2> next = {FirstEvent(page, slot), bothWays ? FirstEvent(page, rightSlot) : -1};
    const std::array<std::int32_t, 2> last = {LastEvent(page, slot), bothWays ? LastEvent(page, rightSlot) : -1};
    std::array<std::int32_t, 2> counter = {1, 1};
    // A side without an event beyond the fibre start has no table.
    std::array<bool, 2> done = {next[0] < 0, !bothWays || next[1] < 0};
    bool infoPrinted = false;

    // The done test matters because PrintEventTableRows would draw headings again for a finished
    // side. A start index with a last of -1 returns 0, which is above -1 and so also ends the
    // side.
    auto printSide = [&](int side) {
        if (done[side]) return;
        next[side] = PrintEventTableRows(page, side, side == kLeftSide ? slot : rightSlot, next[side], last[side],
                                         counter[side]);
        done[side] = next[side] > last[side];
    };

    for (;;) {
        page.DoEvents();
        if (page.Engine.CancelFlag == 1) return;
        // The page has to be changed before the header test, so that the header goes on the new
        // page. On a page that is not new the report starts below what is already there, without a
        // header.
        if (CheckEventTableSpace(page, infoPrinted)) page.ReportNewPage();
        if (page.GetNewPageFlag()) PrintEventTableHeader(page, slot);
        if (!infoPrinted) {
            const std::int32_t top = page.ReportCurY;
            PrintEventTableTraceInfo(page, kLeftSide, slot);
            // The cursor goes back to the top of the left block so that both blocks stand side by
            // side.
            if (bothWays) {
                page.ReportCurY = top;
                PrintEventTableTraceInfo(page, kRightSide, rightSlot);
            }
            infoPrinted = true;
        }

        // Both tables start at this height, and the cursor then goes below the longer one. A
        // finished right side leaves the cursor at tableStart, so the maximum picks the end of the
        // left table.
        const std::int32_t tableStart = page.ReportCurY;
        printSide(kLeftSide);
        const std::int32_t leftEnd = page.ReportCurY;
        if (bothWays) {
            page.ReportCurY = tableStart;
            printSide(kRightSide);
            page.ReportCurY = std::max(page.ReportCurY, leftEnd);
        }

        if (done[0] && done[1]) {
            page.SetReportFontSize(10.0f);
            // Leaves up to two blank lines of 10-point text below the tables, each only if it
            // still fits on the page.
            for (int k = 0; k < 2; ++k) {
                const std::int32_t h = Round32(page.TextHeight(QStringLiteral("0")));
                if (!page.IsPageOver(page.ReportCurY + h)) page.ReportCurY += h;
            }
            return;
        }
        page.ReportNewPage();
    }
}

}  // namespace reportrun
