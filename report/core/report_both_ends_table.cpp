// Both Ends Measurement table: one line per event of the combined trace
// with the matching events of the A->B and the B->A trace beside it, the
// column averages and the totals of both traces.
#include <algorithm>
#include <array>
#include <utility>

#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "report/core/event_matching.h"
#include "report/core/report_state.h"

namespace report {

namespace {

// The stored count cut to the size of the event table, so that loops bounded by it stay inside
// Events; a negative count reads as no events.
int EventsHeld(const model::TraceRecord& r) { return std::clamp<int>(r.EventCount, 0, model::kMaxEvents); }

// Position units from the trace's zero offset; for B->A mirrored onto the
// combined trace, so that it counts from the A end.
double MatchPosition(const model::TraceRecord& trace, const model::TraceRecord& combined, int i, bool forward) {
    const double own = static_cast<double>(trace.Events[i].Position[0]) - static_cast<double>(trace.ZeroOffset);
    if (forward) return own;
    // With a combined length of 10000, an event 3000 from the B end comes out at 7000 from the A
    // end, directly comparable with Target.
    return (static_cast<double>(combined.FiberEndPos) - static_cast<double>(combined.ZeroOffset)) - own;
}

// Position units of the combined event from the combined trace's start.
double Target(const model::TraceRecord& combined, int i) {
    return static_cast<double>(combined.Events[i].Position[0]) - static_cast<double>(combined.ZeroOffset);
}

// One direction's events as the matching sees them: the range looked at
// and the (mirrored) positions, worked out once per table and kept sorted,
// so that the events of a window are found without a scan of them all.
struct MatchTrace {
    // The range runs from the first event beyond the start to the one before the fibre end, or to
    // the last event held when no fibre end is marked. Without a first event Last is -1 as well,
    // the loop does not run, and Find returns 0 for every target.
    MatchTrace(const model::TraceRecord& trace, const model::TraceRecord& combined, bool forward) {
        First = GetFirstEventAfterStart(trace);
        const std::int16_t held = static_cast<std::int16_t>(EventsHeld(trace));
        Last = First < 0 ? -1 : GetFiberEndEventNo(trace.Events, held) - 1;
        for (int i = std::max(First, 0); i <= Last; ++i) {
            Pos[static_cast<std::size_t>(i)] = MatchPosition(trace, combined, i, forward);
            Sorted[static_cast<std::size_t>(SortedCount++)] = {Pos[static_cast<std::size_t>(i)],
                                                               static_cast<std::int16_t>(i)};
        }
        std::sort(Sorted.begin(), Sorted.begin() + SortedCount);
    }
    // The unused events within 4 % of the target, both bounds inclusive, in
    // index order.
    std::int16_t Find(double target, BothEndsCandidates& candidates, const BothEndsUsedFlags& used) const {
        // A target of 5000 accepts positions from 4800 to 5200.
        const double half = 0.04 * target;
        const double low = target - half, high = target + half;
        const auto end = Sorted.begin() + SortedCount;
        auto it = std::lower_bound(Sorted.begin(), end, low, [](const Entry& e, double v) { return e.first < v; });
        std::int16_t n = 0;
        for (; it != end && it->first <= high; ++it)
            if (!used[static_cast<std::size_t>(it->second)]) candidates[static_cast<std::size_t>(n++)] = it->second;
        // Only the first n entries belong to this search. The caller reuses the array from row to
        // row, so later entries may be left from an earlier target, and n has to be passed on to
        // Choose.
        std::sort(candidates.begin(), candidates.begin() + n);
        return n;
    }
    // The smallest position, the first listed on a tie.
    std::int16_t Choose(const BothEndsCandidates& candidates, std::int16_t count) const {
        if (count <= 0) return -1;
        std::int16_t choice = candidates[0];
        double best = Pos[static_cast<std::size_t>(choice)];
        for (int k = 1; k < std::min<int>(count, model::kMaxEvents); ++k) {
            const std::int16_t c = candidates[static_cast<std::size_t>(k)];
            // Compares the positions themselves, not their distance from the target: for a target
            // of 5000 with candidates at 4850 and 5010 the choice is 4850.
            if (Pos[static_cast<std::size_t>(c)] < best) {
                best = Pos[static_cast<std::size_t>(c)];
                choice = c;
            }
        }
        return choice;
    }
    using Entry = std::pair<double, std::int16_t>;
    int First = -1;
    int Last = -1;
    // Indexed by event, while Sorted is packed from 0 to SortedCount - 1. Entries outside
    // First..Last stay 0 and could win in Choose, so its candidates must come from Find on the
    // same trace.
    std::array<double, model::kMaxEvents> Pos{};
    std::array<Entry, model::kMaxEvents> Sorted{};
    int SortedCount = 0;
};

}  // namespace

// Builds the sorted positions anew for one search; MakeBothEndsMeasTable keeps a MatchTrace per
// direction instead. A direction of 0 means B->A and mirrors the positions, any other value A->B.
std::int16_t FindBothEndsMeasCandidates(double target, const model::TraceRecord& trace,
                                        const model::TraceRecord& combined, BothEndsCandidates& candidates,
                                        const BothEndsUsedFlags& used, std::int16_t direction) {
    return MatchTrace(trace, combined, direction != 0).Find(target, candidates, used);
}

std::int16_t ChooseBothEndsMeasCandidate(const model::TraceRecord& trace, const model::TraceRecord& combined,
                                         const BothEndsCandidates& candidates, std::int16_t count,
                                         std::int16_t direction) {
    return MatchTrace(trace, combined, direction != 0).Choose(candidates, count);
}

// Fills a cell from one event of the slot's trace and returns -1, or returns 0 when there is
// nothing to show. A bad slot or index leaves the row untouched, and an event at or before the
// zero offset clears DataValid. Success does not set DataValid, so the caller sets it to -1 before
// the call; setting it afterwards would undo the clearing.
std::int16_t BothEndsMeasBuilder::MakeBothEndsMeasRow(int slot, int index, BothEndsMeasRow& row) const {
    if (!model::IsDisplaySlot(slot) || index < 0 || index >= model::kMaxEvents) return 0;
    const model::TraceRecord& r = st_.Ws.WaveRec(slot);
    const model::EventEntry& e = r.Events[index];
    if (e.Position[0] <= r.ZeroOffset) {
        row.DataValid = 0;
        return 0;
    }
    row.EventNo = e.EventNo;
    row.Position = model::PosToDistRecord(st_.Ws, slot, st_.GetReportDistMode() + 2, e.Position[0]);
    row.TypeName = st_.GetEventTypeName(e);
    row.TypeCode = GetEventTypeCode(e);
    row.EventType = e.EventType;
    row.SpliceLoss = e.EventType == 4 ? kNoValueD : ScaleValue(e.SpliceLoss, 1000.0);
    row.ReturnLoss = ScaleValue(e.ReturnLoss, 1000.0);
    row.Reflectance = ScaleValue(e.Height, 1000.0);
    // The same test on MeasMethod picks the heading in GetBothEndsMeasHeadings, so both must
    // change together or a column would show one quantity under the other's name.
    if (r.MeasMethod == 1) {
        row.RLKind = 2;
        row.RLValue = row.Reflectance;
    } else {
        row.RLKind = 1;
        row.RLValue = row.ReturnLoss;
    }
    // A loss per distance needs both values and a length other than zero. Otherwise FiberLoss
    // keeps its earlier content, so readers have to look at FiberLossValid first.
    if (e.SectionLength != model::kNoValue && e.SectionLoss != model::kNoValue && e.SectionLength != 0) {
        row.FiberLossValid = -1;
        row.FiberLoss = st_.CalcLossPerDistance(slot, e);
    } else {
        row.FiberLossValid = 0;
    }
    GetBothEndsMeasTraceTotals(slot, row);
    return -1;
}

void BothEndsMeasBuilder::GetBothEndsMeasTraceTotals(int slot, BothEndsMeasRow& row) const {
    if (!model::IsDisplaySlot(slot)) return;
    const model::TraceRecord& r = st_.Ws.WaveRec(slot);
    row.TotalLoss = ScaleValue(r.TotalLoss, 1000.0);
    row.TotalReturnLoss = ScaleValue(r.TotalReturnLoss, 1000.0);
    row.TRLFlag = r.TORLFlag;
}

void BothEndsMeasBuilder::MakeBothEndsMeasTable(int slot, BothEndsMeasTable& table) const {
    // Only the A->B slots of the three report wavelengths have a combined trace.
    if (slot < 0 || slot > 2) return;
    table.WaveNo = GetFiberNo(static_cast<std::int16_t>(slot));
    const model::TraceRecord& c = st_.Job.RepBothMeasRec.at(static_cast<std::size_t>(table.WaveNo));
    const int n = EventsHeld(c);
    // The early returns here and below leave Count and the rows as the caller passed them; only
    // WaveNo has been set by then.
    if (n == 0) return;
    const int e = GetFirstEventAfterStart(c);
    // Every event at or before the fibre start: no line to show.
    if (e < 0) return;
    // Rows run from 0 to count: row 0 is the A end, row count the B end. With 6 events and the
    // first one beyond the start at index 1, count is 5, rows 1 to 4 show combined events 1 to 4,
    // and row 5 stands for the last one.
    const int count = n - e;
    table.Count = static_cast<std::int16_t>(count);
    table.RowsAB.assign(static_cast<std::size_t>(count) + 1, BothEndsMeasRow{});
    table.RowsBA.assign(static_cast<std::size_t>(count) + 1, BothEndsMeasRow{});
    table.AveSpliceLoss.assign(static_cast<std::size_t>(count) + 1, kNoValueD);
    // Each direction has its own flags, because the same index means different events in the two
    // traces. The flags last for the whole table, so an event appears in at most one of the
    // matched rows.
    BothEndsUsedFlags usedAB{}, usedBA{};
    BothEndsCandidates candidates{};

    // The B->A trace of a wavelength lies four slots after its A->B trace.
    const int back = slot + 4;
    const model::TraceRecord& ab = st_.Ws.WaveRec(slot);
    const model::TraceRecord& ba = st_.Ws.WaveRec(back);
    const MatchTrace matchAB(ab, c, true), matchBA(ba, c, false);
    for (int k = 1; k <= count - 1; ++k) {
        const int i = e + k - 1;
        const auto K = static_cast<std::size_t>(k);
        table.AveSpliceLoss[K] = ScaleValue(c.Events[i].SpliceLoss, 1000.0);
        const double target = Target(c, i);

        std::int16_t found = matchAB.Find(target, candidates, usedAB);
        std::int16_t j = found > 0 ? matchAB.Choose(candidates, found) : -1;
        BothEndsMeasRow& rowAB = table.RowsAB[K];
        if (j >= 0) {
            usedAB[static_cast<std::size_t>(j)] = true;
            // Set before the call, since MakeBothEndsMeasRow may clear it again.
            rowAB.DataValid = -1;
            MakeBothEndsMeasRow(slot, j, rowAB);
        } else {
            rowAB.DataValid = 0;
        }
        // Replaces the trace's own event number, which MakeBothEndsMeasRow has just stored, by the
        // line number. It is set for an unmatched line too, whereas the B->A cell gets it only
        // with a match.
        rowAB.EventNo = static_cast<std::int16_t>(k);

        found = matchBA.Find(target, candidates, usedBA);
        j = found > 0 ? matchBA.Choose(candidates, found) : -1;
        BothEndsMeasRow& rowBA = table.RowsBA[K];
        if (j >= 0) {
            usedBA[static_cast<std::size_t>(j)] = true;
            rowBA.DataValid = -1;
            MakeBothEndsMeasRow(back, j, rowBA);
            rowBA.EventNo = static_cast<std::int16_t>(k);
        } else {
            rowBA.DataValid = 0;
        }
    }

    // End rows: the A end shows the B->A trace's last event, the B end the
    // A->B trace's last event. A trace without events leaves its cell empty.
    const auto C = static_cast<std::size_t>(count);
    // Each end is measured from the far side only, so the A->B cell of the first row and the B->A
    // cell of the last stay empty.
    table.RowsAB[0].DataValid = 0;
    table.RowsBA[C].DataValid = 0;
    BothEndsMeasRow& endAB = table.RowsAB[C];
    if (EventsHeld(ab) > 0) {
        endAB.DataValid = -1;
        // Takes the last event held, whatever its type and without the 4 % window or the used
        // flags.
        MakeBothEndsMeasRow(slot, EventsHeld(ab) - 1, endAB);
    }
    // Stands outside the condition, so the closing line is numbered even when the A->B trace has
    // no events.
    endAB.EventNo = static_cast<std::int16_t>(count);
    if (EventsHeld(ba) > 0) {
        table.RowsBA[0].DataValid = -1;
        MakeBothEndsMeasRow(back, EventsHeld(ba) - 1, table.RowsBA[0]);
    }
}

void BothEndsMeasBuilder::CalcBothEndsMeasTotals(int slot, const BothEndsMeasTable& table,
                                                 BothEndsMeasTotals& t) const {
    if (slot < 0 || slot > 3) return;
    const model::TraceRecord& ab = st_.Ws.WaveRec(slot);
    const model::TraceRecord& ba = st_.Ws.WaveRec(slot + 4);
    t.TotalLossAB = ScaleValue(ab.TotalLoss, 1000.0);
    t.TotalLossBA = ScaleValue(ba.TotalLoss, 1000.0);
    t.TotalReturnLossAB = ScaleValue(ab.TotalReturnLoss, 1000.0);
    t.TotalReturnLossBA = ScaleValue(ba.TotalReturnLoss, 1000.0);
    t.TRLFlagAB = ab.TORLFlag;
    t.TRLFlagBA = ba.TORLFlag;

    const int count = table.Count;
    // At least one entry even for an empty or negative count, and otherwise one for each row from
    // 0 to count.
    const auto rows = static_cast<std::size_t>(std::max(count, 0)) + 1;
    std::vector<double> splice(rows, kNoValueD), fiber(rows, kNoValueD);
    // Averages one direction's splice and fibre losses over rows from..to. Cells without data stay
    // at kNoValueD. Both work lists are shared by the two calls, so they are refilled first;
    // otherwise A->B values would remain in rows where the B->A side is empty.
    const auto column = [&](const std::vector<BothEndsMeasRow>& cells, int from, int to, double& avgSplice,
                            double& avgFiber) {
        std::fill(splice.begin(), splice.end(), kNoValueD);
        std::fill(fiber.begin(), fiber.end(), kNoValueD);
        for (int k = std::max(from, 0); k <= to && k < static_cast<int>(cells.size()); ++k) {
            const BothEndsMeasRow& cell = cells[static_cast<std::size_t>(k)];
            if (cell.DataValid == 0) continue;
            splice[static_cast<std::size_t>(k)] = cell.SpliceLoss;
            if (cell.FiberLossValid != 0) fiber[static_cast<std::size_t>(k)] = cell.FiberLoss;
        }
        std::int16_t first = static_cast<std::int16_t>(from);
        avgSplice = AverageValue(splice, static_cast<std::int16_t>(to), first);
        // Set again so that the second average starts at from, whatever the first call did with
        // the variable.
        first = static_cast<std::int16_t>(from);
        avgFiber = AverageValue(fiber, static_cast<std::int16_t>(to), first);
    };
    // The ranges leave out the end cell each direction keeps empty. With a count of 5, A->B
    // averages rows 1 to 5 and B->A rows 0 to 4.
    column(table.RowsAB, 1, count, t.AvgSpliceLossAB, t.AvgFiberLossAB);
    column(table.RowsBA, 0, count - 1, t.AvgSpliceLossBA, t.AvgFiberLossBA);
    std::int16_t first = 1;
    // The combined splice losses fill rows 1 to count - 1 only; the two end rows hold kNoValueD
    // and are left out.
    t.AvgAveSpliceLoss = AverageValue(table.AveSpliceLoss, static_cast<std::int16_t>(count - 1), first);
}

void BothEndsMeasBuilder::GetBothEndsMeasHeadings(int slot, BothEndsMeasHeadings& h) const {
    if (slot < 0 || slot > 3) return;
    // Clears every column first, so column 0, which gets no text below, does not keep an earlier
    // heading.
    for (auto& col : h) col.fill(QString());
    const QString dB = QStringLiteral("(dB)");
    h[1] = {st_.Res(6787), st_.Res(6786), QString()};
    h[2] = {st_.Res(6784), QLatin1Char('(') + st_.GetReportDistUnit() + QLatin1Char(')'), QString()};
    h[3] = {st_.Res(6741), QString(), QString()};
    h[4] = {st_.Res(6749), st_.Res(6748) + dB, QString()};
    // Each return-loss heading follows the trace whose cells it stands over:
    // column 5 the B->A cells, column 6 the A->B cells.
    const auto returnLoss = [&](const model::TraceRecord& r) {
        const bool reflectance = r.MeasMethod == 1;
        return std::array<QString, 3>{st_.Res(reflectance ? 6744 : 6826), st_.Res(reflectance ? 6750 : 6827) + dB,
                                      QString()};
    };
    h[5] = returnLoss(st_.Ws.WaveRec(slot + 4));
    h[6] = returnLoss(st_.Ws.WaveRec(slot));
    h[7] = {st_.Res(6785), QStringLiteral("(dB/") + st_.GetLossDistUnit() + QLatin1Char(')'), QString()};
    h[8] = {st_.Res(6824), st_.Res(6748) + dB, QString()};
}

void BothEndsMeasBuilder::GetBothEndsMeasTotalLabels(BothEndsMeasTotalLabels& labels) const {
    for (auto& l : labels) l.fill(QString());
    labels[0][0] = st_.Res(6815);
    labels[1][0] = st_.Res(6816);
    labels[2][0] = st_.Res(6817);
}

void BothEndsMeasBuilder::GetBothEndsMeasReportHeader(int wave, ReportHeader& header) const {
    auto s = static_cast<std::int16_t>(wave);
    // Accepts the slots of both directions, 0 to 3 and their partners 4 to 7, unlike the functions
    // that take an A->B slot and add 4 themselves.
    if (s < 0 || s > 7) return;
    SiteNames names;
    st_.GetSiteNames(s, names);
    st_.PickNear(names, 1, header.SiteA);
    st_.PickFar(names, 2, header.SiteB);
    header.Wavelength = static_cast<std::int16_t>(st_.Ws.WaveRec(s).Wavelength);
}

void BothEndsMeasBuilder::GetBothEndsMeasFiberInfo(int slot, BothEndsMeasFiberInfo& info) const {
    if (slot < 0 || slot > 3) return;
    info.Wavelength = static_cast<std::int16_t>(st_.Ws.WaveRec(slot).Wavelength);
    info.FileNameAB = model::FileNameOf(st_.Ws.WaveRec(slot));
    info.FileNameBA = model::FileNameOf(st_.Ws.WaveRec(slot + 4));
    auto s = static_cast<std::int16_t>(slot);
    // Site A is named from the A->B trace, Site B from the end the B->A
    // trace was measured from.
    SiteNames forward, backward;
    st_.GetSiteNames(s, forward);
    std::int16_t b = static_cast<std::int16_t>(s + 4);
    st_.GetSiteNames(b, backward);
    QString siteA, siteB;
    st_.PickNear(forward, 1, siteA);
    // The near end of the B->A trace is the B end, so Site B comes from PickNear here, while
    // GetBothEndsMeasReportHeader takes it from the far end of a single trace.
    st_.PickNear(backward, 2, siteB);
    // The two directions share the same pair of names crossed over: where A->B starts, B->A ends.
    info.FromAB = info.ToBA = siteA;
    info.ToAB = info.FromBA = siteB;
}

}  // namespace report
