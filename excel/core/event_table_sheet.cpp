/*
 * Fills one Event Table work sheet from the trace records and saves it. Write opens the template
 * sheet, fills the heading, then gives block A the trace in slot wave and, when Direction is 1,
 * block B the one in slot wave + 4. Cells are addressed by template names built per block, and
 * event rows are counted down from the block's origin cell. The template must be open before any
 * cell is set, and saving comes last.
 */
#include "excel/core/event_table_sheet.h"

#include <cmath>

#include "excel/core/template_names.h"
#include "model/units.h"
#include "model/workspace.h"
#include "report/core/event_matching.h"
#include "report/core/report_state.h"

namespace excel {

namespace {

constexpr const char* kSheet = "EventTable";
// The trace's total return loss is "TR" in block A and "TRL" in block B.
constexpr std::array<const char*, 17> kInfoNames{"FILENAME",   "DATE",     "WL",   "RANGE",     "PULSE", "SPLICELOSS",
                                                 "RETURNLOSS", "FIBEREND", "TIME", "SS",        "SE",    "SR",
                                                 "IOR",        "AVG",      "BSL",  "TOTALLOSS", "TR"};
// WriteEventTableRows picks these by index: 0 the distance unit, 1 the return loss heading, 2 the
// loss unit, 3 the cell of the first event row. A change of order must be made there too.
constexpr std::array<const char*, 4> kTableNames{"EVTPOS.UNIT", "RETURNLOSS.ITEM", "EVTLOSS.UNIT", "TABULATE.ORIGIN"};

QString Prefix(int block) { return block == 0 ? QStringLiteral("RP07.A.") : QStringLiteral("RP07.B."); }

QString Pattern(double value, const char* pattern) { return model::FormatPattern(value, QLatin1String(pattern)); }

// An exact comparison is enough because the marker is stored as is and not computed; a value that
// went through arithmetic would no longer match.
bool IsNoValue(double v) { return v == report::kNoValueD; }

}  // namespace

// The order is a contract with WriteEventTableTraceInfoCells, which writes by index. Block 1 gives
// "RP07.B.FILENAME" at index 0, and its last entry is replaced because that name differs between
// the blocks.
std::array<QString, 17> EventTableSheet::GetEventTableInfoCellNames(int block) {
    std::array<QString, 17> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = Prefix(block) + QLatin1String(kInfoNames[i]);
    if (block != 0) names[16] = QStringLiteral("RP07.B.TRL");
    return names;
}

std::array<QString, 4> EventTableSheet::GetEventTableTableCellNames(int block) {
    std::array<QString, 4> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = Prefix(block) + QLatin1String(kTableNames[i]);
    return names;
}

EventTableSheet::EventTableSheet(const SheetContext& context) : SheetWriter(context, kSheet) {}

// Gives 0 when cancelled at the start, when the template does not open, or when cancelled just
// after it opened; otherwise the result of the save.
std::int16_t EventTableSheet::Write(std::int16_t n, std::int16_t wave) {
    if (IsCancelled()) return kFalse;
    const std::int16_t firstA = report::GetFirstEventAfterStart(State.Ws.WaveRec(wave));
    // Wave 1 pairs with slot 5. A wave of 4 or more has no partner among the slots 0 to 7, so -1
    // stands for no events and WriteEventTableRows then clears the columns.
    const std::int16_t firstB = wave + 4 < 8 ? report::GetFirstEventAfterStart(State.Ws.WaveRec(wave + 4)) : -1;
    if (OpenTemplateSheet() != kTrue) return kFalse;
    // From here on a workbook is open, so leaving early has to close it first.
    if (IsCancelled()) {
        Link.Sheets.CloseWorkbook();
        return kFalse;
    }
    const bool both = State.ReportOutputParam.Direction == 1;
    WriteEventTableHeaderCells(wave);
    WriteEventTableTraceInfoCells(wave, 0);
    if (both) WriteEventTableTraceInfoCells(wave, 1);
    WriteEventTableRows(wave, 0, firstA, static_cast<std::int16_t>(State.Ws.WaveRec(wave).EventCount - 1));
    if (both)
        WriteEventTableRows(wave, 1, firstB, static_cast<std::int16_t>(State.Ws.WaveRec(wave + 4).EventCount - 1));
    // Without a second direction block B was given neither information nor rows, so the event area
    // is cleared before the save.
    if (!both) Link.Sheets.ClearEventArea();
    return SaveCountedSheetAs(WorkFile(wave, n));
}

void EventTableSheet::WriteEventTableHeaderCells(std::int16_t wave) {
    report::ReportHeader header;
    State.GetReportHeader(wave, header);
    Link.Sheets.SetCellText(QStringLiteral("RP07.OUTPUTDATE"), DateText(header.Date));
    Link.Sheets.SetCellPair(QStringLiteral("RP07.CABLE"), header.SiteA, header.SiteB);
    BlankRightOf(QStringLiteral("RP07.CABLE"), 13);
}

// Texts are set by the index of the name list. Block 1 reads slot wave + 4 and takes its warning
// limits from that slot's fibre number, so the two blocks can be judged by different limits.
void EventTableSheet::WriteEventTableTraceInfoCells(std::int16_t wave, int block) {
    if (IsCancelled()) return;
    const std::array<QString, 17> names = GetEventTableInfoCellNames(block);
    const int slot = wave + (block == 0 ? 0 : 4);
    report::EventTableTraceInfo info;
    State.GetEventTableTraceInfo(slot, info);
    const report::WarningSetting& w = Warning(report::GetFiberNo(static_cast<std::int16_t>(slot)));
    const QString unit = State.Ws.Units.UnitText;

    Link.Sheets.SetCellText(names[0], info.FileName);
    Link.Sheets.SetCellText(names[1], ReportDateText(info.MeasDate));
    Link.Sheets.SetCellText(names[2], QString::number(info.Wavelength) + QStringLiteral(" nm"));
    Link.Sheets.SetCellText(names[3], Dist8(info.Range, false) + unit);
    Link.Sheets.SetCellText(names[4], QString::number(info.PulseWidth) + QStringLiteral("ns"));
    Link.Sheets.SetCellText(names[5], Pattern(info.SpliceThreshold, "###0.00 dB"));
    Link.Sheets.SetCellText(names[6], Pattern(info.ReturnThreshold, "###0.00 dB"));
    Link.Sheets.SetCellText(names[7], Pattern(info.FiberEndThreshold, "###0.00 dB"));
    // Both parts are padded to two digits: 9 and 5 give "09 : 05".
    Link.Sheets.SetCellText(names[8],
                            Pattern(info.MeasTime[0], "00") + QStringLiteral(" : ") + Pattern(info.MeasTime[1], "00"));
    Link.Sheets.SetCellText(names[9], Dist8(info.SamplingStart, false) + unit);
    Link.Sheets.SetCellText(names[10], Dist8(info.SamplingEnd, false) + unit);
    Link.Sheets.SetCellText(names[11], Dist8(info.Resolution, false) + unit);
    Link.Sheets.SetCellText(names[12], Pattern(info.IOR, "0.000000"));
    Link.Sheets.SetCellText(names[13], Pattern(info.Averages, "####") + QLatin1Char('(') +
                                           QString::number(info.AverageTime) + QStringLiteral("s)"));
    Link.Sheets.SetCellText(names[14], Pattern(info.Backscatter, "##0.000 dB"));
    // A missing total is written as empty text, which also removes what the template holds there,
    // and it skips the warning test so that the marker is never compared with a limit.
    if (IsNoValue(info.TotalLoss)) {
        Link.Sheets.SetCellText(names[15], QString());
    } else {
        Link.Sheets.SetCellText(names[15], Pattern(info.TotalLoss, "#0.000 dB"));
        if (report::CheckWarning(info.TotalLoss, w.TotalLossValue, w.TotalLossOn) == 1)
            Link.Sheets.SetCellBold(names[15]);
    }
    if (IsNoValue(info.TotalReturnLoss)) {
        Link.Sheets.SetCellText(names[16], QString());
    } else {
        // With flag 2 the figure is shown as a bound, for example "<32.500 dB"; the warning test
        // below still uses the bare number.
        const QString bound = State.Ws.WaveRec(slot).TORLFlag == 2 ? QStringLiteral("<") : QString();
        Link.Sheets.SetCellText(names[16], bound + Pattern(info.TotalReturnLoss, "#0.000 dB"));
        if (report::CheckWarning(info.TotalReturnLoss, w.TotalReturnLossValue, w.TotalReturnLossOn) == 1)
            Link.Sheets.SetCellBold(names[16]);
    }
}

// Writes the events first..last of the block's trace downwards from its origin cell. Gives 0 when
// there are no events to write, -1 when cancelled, otherwise last + 1, which is an event index and
// not the number of rows written.
std::int16_t EventTableSheet::WriteEventTableRows(std::int16_t wave, int block, std::int16_t first, std::int16_t last) {
    const std::int16_t side = block == 0 ? 0 : 1;
    // An EventCount of 0 arrives here as last = -1.
    if (first < 0 || last < 0) {
        Link.Sheets.ClearColumns(side, 16, 18);
        return 0;
    }
    if (IsCancelled()) return -1;
    const std::array<QString, 4> names = GetEventTableTableCellNames(block);
    const int slot = wave + (block == 0 ? 0 : 4);
    const model::TraceRecord& rec = State.Ws.WaveRec(slot);
    Link.Sheets.SetCellText(names[0], QLatin1Char('(') + State.GetReportDistUnit() + QLatin1Char(')'));
    Link.Sheets.SetCellText(names[1], Link.Sheets.GetTemplateText(1, rec.MeasMethod == 0 ? 2 : 1));
    double itemRow = 0, itemColumn = 0;
    Link.Sheets.GetCellPosition(names[1], itemRow, itemColumn);
    // The heading text was chosen just above and may need another height, so the fit has to follow
    // it.
    Link.Sheets.AutoFitRows(itemRow);
    Link.Sheets.SetCellText(names[2], QStringLiteral("dB/") + State.GetLossDistUnit());
    double r0 = 0, c = 0;
    Link.Sheets.GetCellPosition(names[3], r0, c);
    const report::WarningSetting& w = Warning(report::GetFiberNo(static_cast<std::int16_t>(slot)));
    const QString blank = QStringLiteral(" ");

    // k counts the rows written, while i runs over the events. A skipped event leaves k alone, so
    // neither a gap nor a missing number appears: with r0 = 18 the third written event goes to row
    // 20 as "03".
    int k = 0;
    for (int i = first; i <= last; ++i) {
        if (IsCancelled()) return -1;
        report::EventTableRow row;
        State.GetEventTableRow(slot, i, row);
        if (row.AfterStart != -1) continue;
        const double r = r0 + k;
        // Only the seven columns of this block move down, so the other block beside it keeps its
        // rows and the two may differ in length. A single event fits the template's own row and
        // needs no insertion.
        if (first != last) Link.Sheets.InsertCellsDown(r + 1, c, r + 1, c + 6);
        Link.Sheets.SetCellsText(r, c, Pattern(k + 1, "00"));
        Link.Sheets.SetCellsText(r, c + 1, Dist8(row.Position, false));
        Link.Sheets.SetCellsText(r, c + 2, Link.Sheets.GetTemplateText(3, row.TypeCode));
        // The index is tested before the array is read. An event of type 4 gets no splice loss,
        // even when the row carries a value.
        const bool end = i < model::kMaxEvents && rec.Events[i].EventType == 4;
        if (!IsNoValue(row.SpliceLoss) && !end)
            Link.Sheets.SetCellsValue(
                r, c + 3,
                Link.Sheets.SetValueWithWarning(row.SpliceLoss, r, c + 3, w.SpliceLossValue, w.SpliceLossOn, blank));
        // A reflectance is never marked.
        const std::int16_t rlOn = row.RLKind == 2 ? std::int16_t{0} : w.ReturnLossOn;
        Link.Sheets.SetCellsValue(
            r, c + 4, Link.Sheets.SetValueWithWarning(row.RLValue, r, c + 4, w.ReturnLossValue, rlOn, blank));
        // Needs both the valid flag and a magnitude of at most 100: -100.0 is written, 100.1
        // leaves the cell as it is.
        if (row.LossPerDistValid == -1 && std::fabs(row.LossPerDist) <= 100.0)
            Link.Sheets.SetCellsValue(
                r, c + 5,
                Link.Sheets.SetValueWithWarning(row.LossPerDist, r, c + 5, w.FiberLossValue, w.FiberLossOn, blank));
        // SetValueWithWarning is used only while the total loss warning is on; otherwise the plain
        // number text goes through ValueOrBlank with an empty replacement instead of a space.
        const QString total =
            w.TotalLossOn == -1
                ? Link.Sheets.SetValueWithWarning(row.TLoss, r, c + 6, w.TotalLossValue, w.TotalLossOn, blank)
                : SheetOps::ValueOrBlank(model::GeneralNumberText(row.TLoss), QString());
        Link.Sheets.SetCellsValue(r, c + 6, total);
        // Style 1 goes to the first event, 3 to the last and 2 to those between. The first is
        // tested before the last, so a lone event gets 1.
        const std::int16_t style = i == first ? 1 : i == last ? 3 : 2;
        Link.Sheets.SetEventRowBorder(side, style, r);
        ++k;
        if (IsCancelled()) return -1;
    }
    return static_cast<std::int16_t>(last + 1);
}

}  // namespace excel
