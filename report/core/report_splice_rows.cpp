// The three splice-loss kinds: each fibre against the splices of the
// reference fibre, one column per reference event between its fibre start
// and its fibre end.
#include <algorithm>
#include <climits>

#include "model/units.h"
#include "model/workspace.h"
#include "report/core/event_matching.h"
#include "report/core/report_state.h"
#include "report/core/row_list.h"

namespace report {

namespace {

// Brings a 64-bit difference back to 32 bits by saturating, so an extreme position ends at the
// limit instead of wrapping to the other sign.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Distance of reference event i from the reference's fibre start, position units.
std::int32_t RefDistance(const model::TraceRecord& ref, int i) {
    // The subtraction runs in 64 bits because two 32-bit positions of opposite sign can differ by
    // more than 32 bits hold. An event at 5200 with a ZeroOffset of 200 lies at 5000.
    return Clamp32(static_cast<std::int64_t>(ref.Events[i].Position[0]) - ref.ZeroOffset);
}

// The report wavelength (1..3) of a both-ends slot (0..3, the A->B trace); 0
// for another slot.
std::int16_t BothEndsWave(int slot) { return slot >= 0 && slot <= 3 ? GetFiberNo(static_cast<std::int16_t>(slot)) : 0; }

// Distances of n splice columns, from reference event `first` on: from end A
// (slot) and from end B (slot + 4), the latter measured back from the fibre
// end of `fiber` and no value without one.
void BothEndsDistances(const model::Workspace& ws, int slot, int mode, const model::TraceRecord& ref, int first, int n,
                       const model::TraceRecord& fiber, ColumnValues& fromA, ColumnValues& fromB) {
    const bool hasEnd = fiber.FiberEndPos != model::kNoValue;
    // Computed even when the fibre has no end, but then it is built from the no-value marker and
    // means nothing; hasEnd keeps it out of the results below.
    const std::int64_t length = static_cast<std::int64_t>(fiber.FiberEndPos) - fiber.ZeroOffset;
    for (int c = 0; c < n; ++c) {
        const std::size_t k = static_cast<std::size_t>(c);
        const std::int32_t d = RefDistance(ref, first + c);
        fromA[k] = model::PosToDistRecord(ws, slot, mode, d);
        // The same splice seen from the other end: with a fibre length of 10000, a splice 3000
        // from A lies 7000 from B. The conversion goes through slot + 4, the slot of the B trace,
        // not through the A slot.
        fromB[k] = hasEnd ? model::PosToDistRecord(ws, slot + 4, mode, Clamp32(length - d)) : kNoValueD;
    }
}

// The test has to come before the indexing, as kNoMatch is a marker and not an event number. An
// unmatched column thus shows no value instead of a loss of 0.
double MatchedLoss(const model::TraceRecord& rec, std::int16_t match) {
    return match == kNoMatch ? kNoValueD : ScaleValue(rec.Events[match].SpliceLoss, 1000.0);
}

// Folds the row's losses into their minimum and maximum; the no-value when
// no column holds a value.
template <typename Row>
void FoldRow(Row& row, int columns) {
    // Starting from the no-value instead of 0 keeps a zero that nobody measured out of the minimum
    // and maximum.
    row.Min = kNoValueD;
    row.Max = kNoValueD;
    for (int c = 0; c < columns; ++c) {
        row.Min = MinValue(row.Min, row.Loss[static_cast<std::size_t>(c)]);
        row.Max = MaxValue(row.Max, row.Loss[static_cast<std::size_t>(c)]);
    }
    // Row.Loss counts from 0, so the average runs from index 0 to columns - 1; with no columns the
    // last index is -1 and the range is empty.
    std::int16_t first = 0;
    row.Average = AverageValue(row.Loss, static_cast<std::int16_t>(columns - 1), first);
}

// Maximum, minimum and average of one field over the rows.
struct Folded {
    double Max = kNoValueD, Min = kNoValueD, Average = kNoValueD;
};
// Reads one number from each of the first count rows through get, so the same code serves a loss
// column and a single row field. Max and Min stay at the no-value when count is 0.
template <typename Row, typename Get>
Folded FoldRows(const std::vector<Row>& rows, std::size_t count, Get get) {
    Folded f;
    // The values are shifted up by one and averaged from index 1 to count: three rows fill entries
    // 1 to 3 of a vector of four, and entry 0 is never part of the average.
    std::vector<double> column(count + 1, kNoValueD);
    for (std::size_t i = 0; i < count; ++i) {
        const double v = get(rows[i]);
        column[i + 1] = v;
        f.Max = MaxValue(f.Max, v);
        f.Min = MinValue(f.Min, v);
    }
    std::int16_t first = 1;
    f.Average = AverageValue(column, static_cast<std::int16_t>(count), first);
    return f;
}

// The two lines of the fibre-name heading into entries 1 and 2.
template <std::size_t N>
void FiberNameLines(const ReportState& st, std::array<QString, N>& h) {
    // The temporary starts out empty, so a name choice without a heading empties both entries of
    // h. Entry 0 of h is not touched, and h needs at least three entries.
    std::array<QString, 3> lines;
    st.GetFiberNameHeadings(lines);
    h[1] = lines[1];
    h[2] = lines[2];
}

// The statistics rows of the two summary kinds for the wave: average,
// minimum, maximum, copies of row 1 with the column losses and the row
// values folded; only the fibre number without rows.
template <typename Row>
void AddStatRows(const ReportState& st, const std::vector<Row>& rows, int spliceCount, int wave,
                 SummaryStatRows<Row>& stats) {
    stats.WaveNo = GetFiberNo(static_cast<std::int16_t>(wave));
    // Leaves stats.Rows as the caller passed it, and also protects rows.front() below, which needs
    // at least one row.
    if (rows.empty()) return;
    std::array<Row, 3>& out = stats.Rows;
    // The copy brings along the splice numbers, distances and last column that the statistics
    // share with the fibres. A field that is not set further down keeps the first fibre's value.
    out.fill(rows.front());
    // The rows run average, minimum, maximum while the text numbers run 6772, 6774, 6773. The
    // values below use the same row indexes, so a label and its values have to move together.
    out[0].FiberName = st.Res(6772);
    out[1].FiberName = st.Res(6774);
    out[2].FiberName = st.Res(6773);
    // Bounds the index into the fixed-size loss columns. The count passed in is that of the row
    // added last, not the largest of all rows.
    const int columns = std::clamp(spliceCount, 0, kMaxSpliceColumns);
    for (int c = 0; c < columns; ++c) {
        // Folds down one splice over all fibres: losses of 0.10 and 0.30 in a column give 0.20,
        // 0.10 and 0.30 for the three rows.
        const Folded f = FoldRows(rows, rows.size(), [c](const Row& r) { return r.Loss[static_cast<std::size_t>(c)]; });
        out[0].Loss[static_cast<std::size_t>(c)] = f.Average;
        out[1].Loss[static_cast<std::size_t>(c)] = f.Min;
        out[2].Loss[static_cast<std::size_t>(c)] = f.Max;
    }
    // The least of the fibres' own minimums is the least loss of the whole table, and the maximum
    // below works the same way.
    out[1].Min = FoldRows(rows, rows.size(), [](const Row& r) { return r.Min; }).Min;
    out[2].Max = FoldRows(rows, rows.size(), [](const Row& r) { return r.Max; }).Max;
    const Folded total = FoldRows(rows, rows.size(), [](const Row& r) { return r.TotalLoss; });
    out[1].TotalLoss = total.Min;
    out[2].TotalLoss = total.Max;
    out[0].TotalLoss = total.Average;
    // This is an average of the fibres' averages, so each fibre weighs the same however many
    // splices its own average covers.
    out[0].Average = FoldRows(rows, rows.size(), [](const Row& r) { return r.Average; }).Average;
}

// The headings the two summary kinds share: entries 1 to 10.
void SummaryHeadings(const ReportState& st, std::array<QString, 19>& h) {
    // Empties all 19 entries, so a caller must set its own entries after this call or lose them.
    h.fill(QString());
    FiberNameLines(st, h);
    h[3] = st.Res(6782);
    h[6] = st.Res(6771);
    h[8] = st.Res(6774);
    h[10] = st.Res(6773);
}

}  // namespace

// --- Splice Loss Summary ---

void SpliceSummaryBuilder::AddSpliceLossSummaryRow(int slot) {
    if (!model::IsDisplaySlot(slot)) return;
    // The reference of this slot decides which columns exist and where they lie; the measured
    // trace supplies only the losses.
    const model::TraceRecord& ref = st_.Job.RepWaveRec.at(static_cast<std::size_t>(slot));
    const model::TraceRecord& fiber = st_.Ws.WaveRec(slot);
    const int m = st_.GetReportDistMode();
    SpliceLossSummaryRow row;
    row.WaveNo = GetFiberNo(static_cast<std::int16_t>(slot));
    row.FiberName = st_.FiberNameOf(slot);
    // Pairs the splices of the reference with the fibre's events: Range.First is the first
    // reference event used, and Match holds the fibre's event for each column or kNoMatch.
    const SpliceColumns cols = BuildSpliceColumns(ref, fiber, -1);
    const int n = cols.Count();
    for (int c = 0; c < n; ++c) {
        const std::size_t k = static_cast<std::size_t>(c);
        row.SpliceNo[k] = static_cast<std::int16_t>(c + 1);
        // Taken from the reference and not from the fibre's own event, so a column stands at the
        // same place for all fibres and has a distance even where nothing matched.
        row.Distance[k] = model::PosToDistRecord(st_.Ws, slot, m, RefDistance(ref, cols.Range.First + c));
        row.Loss[k] = MatchedLoss(fiber, cols.Match[k]);
    }
    // An index and not a count: five columns give 4, and a row without columns gives -1.
    row.LastColumn = static_cast<std::int16_t>(n - 1);
    // Each added row overwrites the count, and the statistics later fold as many columns as the
    // last row had.
    spliceSummaryCount_ = static_cast<std::int16_t>(n);
    row.TotalLoss = ScaleValue(fiber.TotalLoss, 1000.0);
    FoldRow(row, n);
    spliceSummary_.push_back(row);
}

bool SpliceSummaryBuilder::GetSpliceLossSummaryRow(int n, SpliceLossSummaryRow& row) const {
    return CopyRow(spliceSummary_, n, row);
}

// The statistics go to the caller and the stored rows stay as they are, so this can be called
// again after more fibres. The both-ends splice-loss kind differs: it appends its statistics to
// its rows.
void SpliceSummaryBuilder::AddSpliceLossSummaryStatRows(int wave, SpliceLossSummaryStatRows& stats) const {
    AddStatRows(st_, spliceSummary_, spliceSummaryCount_, wave, stats);
}

void SpliceSummaryBuilder::GetSpliceLossSummaryHeadings(std::array<QString, 19>& h) const {
    SummaryHeadings(st_, h);
    h[11] = QStringLiteral("A->B");
    h[12] = QStringLiteral("(dB)");
    h[13] = st_.Res(6772);
    h[15] = st_.Res(6774);
    h[17] = st_.Res(6773);
}

void SpliceSummaryBuilder::GetSpliceLossSummaryReportHeader(int wave, ReportHeader& header) const {
    auto s = static_cast<std::int16_t>(wave);
    if (!model::IsDisplaySlot(s)) return;
    const SiteNames names = PickSites(s, header);
    header.Wavelength = static_cast<std::int16_t>(st_.Ws.WaveRec(s).Wavelength);
    // One trace has to name both sites here: its near end follows the choice made for site 1 and
    // its far end the choice made for site 2.
    st_.PickNear(names, 1, header.ForwardFrom);
    st_.PickFar(names, 2, header.BackwardFrom);
}

// --- Both Ends Measurement Splice Loss Summary ---

void BothEndsSpliceSummaryBuilder::AddBothEndsMeasSpliceLossSummaryRow(int slot) {
    // One row stands for a pair of traces, slot and slot + 4; a slot outside 0 to 3 gives 0 and
    // adds nothing.
    const std::int16_t w = BothEndsWave(slot);
    if (w == 0) return;
    // Both records are indexed by report wavelength 1 to 3 and not by slot, and they must hold
    // this fibre's data before the call.
    const model::TraceRecord& ref = st_.Job.RepBothSpliceRec.at(static_cast<std::size_t>(w));
    const model::TraceRecord& fiber = st_.Job.RepBothMeasRec.at(static_cast<std::size_t>(w));
    const int m = st_.GetReportDistMode();
    BothEndsMeasSpliceLossSummaryRow row;
    row.WaveNo = w;
    row.FiberName = st_.FiberNameOf(slot);
    const SpliceColumns cols = BuildSpliceColumns(ref, fiber, -1);
    const int n = cols.Count();
    // The far distances depend on the fibre end in the both-ends record, so a fibre without one
    // still gets its distances from A but no values from B.
    BothEndsDistances(st_.Ws, slot, m, ref, cols.Range.First, n, fiber, row.DistanceA, row.DistanceB);
    for (int c = 0; c < n; ++c) {
        const std::size_t k = static_cast<std::size_t>(c);
        row.SpliceNo[k] = static_cast<std::int16_t>(c + 1);
        row.Loss[k] = MatchedLoss(fiber, cols.Match[k]);
    }
    row.LastColumn = static_cast<std::int16_t>(n - 1);
    bothSummaryCount_ = static_cast<std::int16_t>(n);
    FoldRow(row, n);
    row.TotalLoss = ScaleValue(fiber.TotalLoss, 1000.0);
    bothSummary_.push_back(row);
}

bool BothEndsSpliceSummaryBuilder::GetBothEndsMeasSpliceLossSummaryRow(int n,
                                                                       BothEndsMeasSpliceLossSummaryRow& row) const {
    return CopyRow(bothSummary_, n, row);
}

void BothEndsSpliceSummaryBuilder::AddBothEndsMeasSpliceLossSummaryStatRows(
    int wave, BothEndsMeasSpliceLossSummaryStatRows& stats) const {
    AddStatRows(st_, bothSummary_, bothSummaryCount_, wave, stats);
}

void BothEndsSpliceSummaryBuilder::GetBothEndsMeasSpliceLossSummaryHeadings(std::array<QString, 19>& h) const {
    SummaryHeadings(st_, h);
    h[11] = st_.Res(6772);
    h[13] = st_.Res(6774);
    h[15] = st_.Res(6773);
    // The direction comes after the statistics here, at 17 and 18, whereas the one-way summary has
    // it in front, at 11 and 12.
    h[17] = QStringLiteral("A<->B");
    h[18] = QStringLiteral("(dB)");
}

void BothEndsSpliceSummaryBuilder::GetBothEndsMeasSpliceLossSummaryReportHeader(int wave, ReportHeader& header) const {
    auto s = static_cast<std::int16_t>(wave);
    // Narrower than the display-slot test of the one-way kind, because the partner s + 4 is needed
    // too; slot 3 pairs with 7.
    if (s < 0 || s > 3) return;
    const SiteNames names = PickSites(s, header);
    header.Wavelength = static_cast<std::int16_t>(st_.Ws.WaveRec(s).Wavelength);
    st_.PickNear(names, 1, header.ForwardFrom);
    st_.PickNear(names, 1, header.BackwardTo);
    const SiteNames backward = SitesOf(s + 4);
    // Each site is named by the trace that starts there, so the near end is picked for both: site
    // 1 from slot s, site 2 from slot s + 4.
    st_.PickNear(backward, 2, header.ForwardTo);
    st_.PickNear(backward, 2, header.BackwardFrom);
}

// --- Both Ends Measurement Splice Loss ---

void BothEndsSpliceLossBuilder::AddBothEndsMeasSpliceLossRow(int slot) {
    const std::int16_t w = BothEndsWave(slot);
    if (w == 0) return;
    // Statistics rows of an earlier output go: they would sit between fibres.
    if (bothLossStats_) {
        // The flag is set only after three rows were appended, so the size can't drop below zero:
        // two fibres and three statistics rows go from 5 back to 2. The statistics must then be
        // asked for again once the fibres are added.
        bothLoss_.resize(bothLoss_.size() - 3);
        bothLossStats_ = false;
    }
    const model::TraceRecord& ref = st_.Job.RepBothSpliceRec.at(static_cast<std::size_t>(w));
    const model::TraceRecord& t1 = st_.Ws.WaveRec(slot);
    const model::TraceRecord& t2 = st_.Ws.WaveRec(slot + 4);
    const model::TraceRecord& t3 = st_.Job.RepBothMeasRec.at(static_cast<std::size_t>(w));
    const int m = st_.GetReportDistMode();
    BothEndsMeasSpliceLossRow row;
    row.FiberName = st_.FiberNameOf(slot);
    row.WaveNo = w;
    // All three traces are matched against the same reference, which lets one column index stand
    // for the same splice in both directions and in the both-ends record.
    const SpliceColumns c1 = BuildSpliceColumns(ref, t1, -1);
    const SpliceColumns c2 = BuildSpliceColumns(ref, t2, 0);
    const SpliceColumns c3 = BuildSpliceColumns(ref, t3, -1);
    // The A->B match sets the number of columns and the first event for the whole row.
    const int n = c1.Count();
    BothEndsDistances(st_.Ws, slot, m, ref, c1.Range.First, n, t3, row.DistanceA, row.DistanceB);
    for (int c = 0; c < n; ++c) {
        const std::size_t k = static_cast<std::size_t>(c);
        row.LossAtoB[k] = MatchedLoss(t1, c1.Match[k]);
        row.LossBtoA[k] = MatchedLoss(t2, c2.Match[k]);
        // The average is read from the both-ends record and not computed from the two losses
        // above.
        row.LossAverage[k] = MatchedLoss(t3, c3.Match[k]);
    }
    row.LastColumn = static_cast<std::int16_t>(n - 1);
    bothLossCount_ = static_cast<std::int16_t>(n);
    bothLoss_.push_back(row);
}

void BothEndsSpliceLossBuilder::AddBothEndsMeasSpliceLossStatRows() {
    // Removes the statistics of an earlier call, which would otherwise be folded in as if they
    // were three more fibres.
    if (bothLossStats_) bothLoss_.resize(bothLoss_.size() - 3);
    bothLossStats_ = false;
    if (bothLoss_.empty()) return;
    const std::size_t fibers = bothLoss_.size();
    std::array<BothEndsMeasSpliceLossRow, 3> stats;
    stats.fill(bothLoss_.front());
    stats[0].FiberName = st_.Res(6772);
    stats[1].FiberName = st_.Res(6774);
    stats[2].FiberName = st_.Res(6773);
    const int columns = std::clamp<int>(bothLossCount_, 0, kMaxSpliceColumns);
    // Pointers to the three loss members let one loop fold them all; a further loss column would
    // only need its entry here.
    ColumnValues BothEndsMeasSpliceLossRow::*const fields[] = {&BothEndsMeasSpliceLossRow::LossAtoB,
                                                               &BothEndsMeasSpliceLossRow::LossBtoA,
                                                               &BothEndsMeasSpliceLossRow::LossAverage};
    // Row 0 takes the average, row 1 the minimum and row 2 the maximum, in step with the names
    // above. Losses of 0.1, 0.2 and 0.6 in a column give 0.3, 0.1 and 0.6.
    for (int c = 0; c < columns; ++c) {
        const std::size_t k = static_cast<std::size_t>(c);
        for (ColumnValues BothEndsMeasSpliceLossRow::*f : fields) {
            const Folded v =
                FoldRows(bothLoss_, fibers, [f, k](const BothEndsMeasSpliceLossRow& r) { return (r.*f)[k]; });
            (stats[0].*f)[k] = v.Average;
            (stats[1].*f)[k] = v.Min;
            (stats[2].*f)[k] = v.Max;
        }
    }
    // From here on the statistics are ordinary rows behind the fibres: after four fibres they are
    // the fifth to seventh. The flag set next is what lets later calls find and remove them.
    for (const BothEndsMeasSpliceLossRow& r : stats) bothLoss_.push_back(r);
    bothLossStats_ = true;
}

bool BothEndsSpliceLossBuilder::GetBothEndsMeasSpliceLossRow(int n, BothEndsMeasSpliceLossRow& row) const {
    return CopyRow(bothLoss_, n, row);
}

void BothEndsSpliceLossBuilder::GetBothEndsMeasSpliceLossHeadings(std::array<QString, 10>& h) const {
    h.fill(QString());
    FiberNameLines(st_, h);
    h[3] = st_.Res(6775);
    h[4] = st_.Res(6776);
    h[5] = st_.Res(6738) + QStringLiteral("(dB)");
    h[6] = st_.Res(6764);
    h[7] = st_.Res(6765);
    h[8] = st_.Res(6783);
    h[9] = st_.Res(6823) + QStringLiteral("(dB)");
}

void BothEndsSpliceLossBuilder::GetBothEndsMeasSpliceLossReportHeader(int wave, ReportHeader& header) const {
    auto s = static_cast<std::int16_t>(wave);
    // Accepts the partner slots as well, although rows are only added for slots 0 to 3. Both site
    // names come from this one trace, near and far end.
    if (!model::IsDisplaySlot(s)) return;
    const SiteNames names = PickSites(s, header);
    st_.PickNear(names, 1, header.ForwardFrom);
    st_.PickFar(names, 2, header.BackwardFrom);
    header.Wavelength = static_cast<std::int16_t>(st_.Ws.WaveRec(s).Wavelength);
}

}  // namespace report
