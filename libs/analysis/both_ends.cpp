// Both-ends combination: the two directions of one fibre on A's axis.
#include "libs/analysis/combine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "model/point_rows.h"
#include "model/rounding.h"
#include "model/trace_slots.h"
#include "libs/analysis/analysis.h"
#include "libs/analysis/combine_internal.h"
#include "libs/analysis/event_search.h"
#include "libs/analysis/table_marks.h"
#include "libs/analysis/trace_access.h"
#include "libs/tracestore/tracestore.h"

namespace analysis {
namespace {

using detail::kMarkV;
using detail::kMarkX1;
using detail::kMarkX2;
using detail::kMarkX3;
using detail::kMarkX4;
using detail::Trace;
using model::EventEntry;
using model::kNoValue;

// Lengths the two instruments measure a little differently: this share of
// the fibre is added to the tolerance two events match within.
constexpr double kLengthTolerance = 1e-3;
// The highest level a point of the combined trace holds.
constexpr double kTopLevel = std::numeric_limits<std::uint16_t>::max();

bool Valid(std::int32_t v) { return v != kNoValue; }
bool Reflective(std::int16_t kind) { return kind == kReflective || kind == kSaturated; }

// The smaller return loss (the stronger reflection) of two, either may be
// missing.
std::int32_t WorseReturnLoss(std::int32_t a, std::int32_t b) {
    if (!Valid(a)) return b;
    if (!Valid(b)) return a;
    return std::min(a, b);
}
std::int32_t HigherPeak(std::int32_t a, std::int32_t b) {
    if (!Valid(a)) return b;
    if (!Valid(b)) return a;
    return std::max(a, b);
}

// The pair, checked, and where B lies on A's axis.
struct Both {
    model::TraceRecord* recA = nullptr;
    model::TraceRecord* recB = nullptr;
    model::TraceRecord* recOut = nullptr;
    std::uint16_t* rowOut = nullptr;
    Trace a, b;
    double first = 0;  // position of A's first point
    double zeroA = 0, zeroB = 0;
    double end = 0;    // the fibre end on A's axis
    double scale = 1;  // B positions per A position
    double tol = 0;    // matching tolerance, A positions
    int iZero = 0;     // A's first point at or after its zero offset
    int iEnd = 0;      // A's point nearest the fibre end

    double OnA(double posB) const { return end - (posB - zeroB) / scale; }
    double OnB(double posA) const { return zeroB + (end - posA) * scale; }
};

bool CountsUsable(const model::TraceRecord& r) { return r.EventCount >= 0 && r.EventCount <= model::kMaxEvents; }

int SetUp(int slotA, int slotB, int slotOut, Both& s) {
    const tracestore::Registration* ra = tracestore::Registered(slotA);
    const tracestore::Registration* rb = tracestore::Registered(slotB);
    const tracestore::Registration* ro = tracestore::Registered(slotOut);
    if (!ra || !rb || !ro || !ra->Data16 || !rb->Data16 || !ro->Data16) return kBothNoMemory;
    if (slotA == slotB || slotOut == slotA || slotOut == slotB || ra->Rec == rb->Rec || ro->Rec == ra->Rec ||
        ro->Rec == rb->Rec)
        return kBothWrongPair;
    s.recA = ra->Rec;
    s.recB = rb->Rec;
    s.recOut = ro->Rec;
    s.rowOut = ro->Data16;
    const model::TraceRecord& A = *s.recA;
    const model::TraceRecord& B = *s.recB;
    if (model::IsBothEndsPair(A, B) == 0 || !CountsUsable(A) || !CountsUsable(B)) return kBothWrongPair;
    if (!s.a.Open(s.recA, ra->Data16, true) || !s.b.Open(s.recB, rb->Data16, true)) return kBothWrongPair;

    const int nA = s.a.Count(), nB = s.b.Count();
    s.first = s.a.PosAt(0);
    const double lastA = s.a.PosAt(nA - 1);
    const double firstB = s.b.PosAt(0), lastB = s.b.PosAt(nB - 1);
    s.zeroA = std::clamp(static_cast<double>(A.ZeroOffset), s.first, lastA);
    s.zeroB = std::clamp(static_cast<double>(B.ZeroOffset), firstB, lastB);
    s.scale = A.IOR > 0 && B.IOR > 0 ? static_cast<double>(B.IOR) / A.IOR : 1.0;

    const std::int32_t end = s.recOut->EndPos;
    if (end == kNoValue || end > lastA + 0.5 * s.a.Spacing()) return kBothNoFiberEnd;
    s.end = end;
    s.iZero = std::clamp(static_cast<int>(std::ceil(s.a.IndexOf(s.zeroA) - 1e-6)), 0, nA - 1);
    s.iEnd = s.a.NearestIndex(end);
    if (s.iEnd < s.iZero + 2 || s.end <= s.zeroA) return kBothNoFiberEnd;
    // B must reach from its own start to A's start of the fibre.
    if (s.OnB(s.zeroA) > lastB + 0.5 * s.b.Spacing()) return kBothNoFiberEnd;

    // The larger of a few points and the pulse's length in the fibre, plus
    // a share of the fibre for lengths the two instruments measure a little
    // differently.
    const double pulse = detail::kPulseSpanPerNs * std::max<std::int32_t>(A.PulseWidth, 1);
    s.tol = std::max(detail::kSamePlacePoints * s.a.Spacing(), pulse) + kLengthTolerance * (s.end - s.zeroA);
    return kBothOk;
}

// Levels of the combined trace at A's points 0 .. iEnd. Writing A(x) and
// B(x) for the levels at one place of the fibre, A(x) - B(x) falls with
// twice the loss from A's start, while the backscatter coefficient adds to
// both alike and cancels; (A - B + K) / 2 thus falls with the loss itself.
// K, the mean of A + B, puts the result on A's mean level.
std::vector<std::uint16_t> CombinedLevels(const Both& s) {
    const int n = s.iEnd + 1;
    const double lastB = s.b.Count() - 1;
    std::vector<double> bLevel(static_cast<std::size_t>(n), std::numeric_limits<double>::quiet_NaN());
    double sum = 0;
    int used = 0;
    for (int i = s.iZero; i < n; ++i) {
        const double j = s.b.IndexOf(s.OnB(s.a.PosAt(i)));
        if (j < -0.5 || j > lastB + 0.5) continue;
        const double v = detail::LevelAt(s.b, j);
        bLevel[static_cast<std::size_t>(i)] = v;
        sum += s.a.Level(i) + v;
        ++used;
    }
    const double k = used > 0 ? sum / used : 0.0;
    std::vector<std::uint16_t> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double v = s.a.Level(i);
        const double vb = bLevel[static_cast<std::size_t>(i)];
        if (!std::isnan(vb)) v = 0.5 * (v - vb + k);
        out[static_cast<std::size_t>(i)] =
            static_cast<std::uint16_t>(std::clamp(model::RoundHalfEven(v), 0.0, kTopLevel));
    }
    return out;
}

// A's sampling table cut at point `last`.
model::SamplingTable CutSampling(const Trace& t, const model::SamplingTable& src, int last) {
    model::SamplingTable dst{};
    int count = 0;
    bool sound = src.SegmentCount >= 1 && src.SegmentCount <= model::kMaxSegments;
    for (int i = 0; sound && i < src.SegmentCount; ++i) {
        const model::SamplingSegment& g = src.Segments[i];
        sound = std::isfinite(g.Interval) && g.Interval > 0 && g.FirstPoint >= 0 && g.LastPoint >= g.FirstPoint &&
                (i == 0 || g.FirstPoint > src.Segments[i - 1].LastPoint);
        if (!sound || g.FirstPoint > last) break;
        dst.Segments[count++] = g;
        if (g.LastPoint >= last) break;
    }
    if (!sound || count == 0) {
        count = 1;
        dst.Segments[0] = {t.Spacing(), 0, last, t.PosOfIndex(0), t.PosOfIndex(last)};
    }
    dst.SegmentCount = count;
    model::SamplingSegment& tail = dst.Segments[count - 1];
    tail.LastPoint = last;
    tail.LastPos = t.PosOfIndex(last);
    return dst;
}

// The combined trace's extent in a record: A's points up to the fibre end.
void SetExtent(model::TraceRecord& r, const Both& s) {
    r.StartPos = s.a.PosOfIndex(0);
    r.EndPos = s.a.PosOfIndex(s.iEnd);
    r.PointStep = s.recA->PointStep;
    r.PointCount = s.iEnd + 1;
    r.Sampling = CutSampling(s.a, s.recA->Sampling, s.iEnd);
    r.HasWaveData = 1;
}

// An event of B turned round onto A's axis: its position is mirrored, and
// so are its markers, the left range becoming the right one.
EventEntry TurnRound(const Both& s, const EventEntry& src) {
    EventEntry e = src;
    auto map = [&](std::int32_t p) { return model::RoundToInt32(std::clamp(s.OnA(p), s.first, s.end)); };
    e.Position[0] = map(src.Position[0]);
    e.Position[kMarkX1] = map(src.Position[kMarkX4]);
    e.Position[kMarkX2] = map(src.Position[kMarkX3]);
    e.Position[kMarkX3] = map(src.Position[kMarkX2]);
    e.Position[kMarkX4] = map(src.Position[kMarkX1]);
    e.Position[kMarkV] = map(src.Position[kMarkV]);
    // B's landmarks are not in the combined record.
    e.LandmarkNo = 0;
    e.LandmarkPos = 0;
    e.LandmarkCode[0] = e.LandmarkCode[1] = 0;
    return e;
}

// Only the last event of the combined table ends the fibre.
void NotAnEnd(EventEntry& e) {
    if (e.EventType == kFiberEnd) e.EventType = Valid(e.ReturnLoss) ? kReflective : kNonReflective;
}

// The least-squares ranges of an event on the combined trace keep clear of
// both directions' transitions: B's, turned round, lies before the event.
// A's ranges are only narrowed, never widened.
void NarrowRanges(EventEntry& e, const EventEntry& b) {
    const std::int32_t at = e.Position[0];
    if (b.Position[kMarkX2] < at && b.Position[kMarkX2] > e.Position[kMarkX1])
        e.Position[kMarkX2] = std::min(e.Position[kMarkX2], b.Position[kMarkX2]);
    if (b.Position[kMarkX3] > at && b.Position[kMarkX3] < e.Position[kMarkX4])
        e.Position[kMarkX3] = std::max(e.Position[kMarkX3], b.Position[kMarkX3]);
}

// Puts the other direction's loss with the event's own: their mean, and
// the error of that mean; the other's alone where the event has none.
void AverageLoss(EventEntry& e, std::int32_t loss, std::int32_t error) {
    if (Valid(e.SpliceLoss) && Valid(loss)) {
        e.SpliceError = Valid(e.SpliceError) && Valid(error)
                            ? model::RoundToInt32(0.5 * std::hypot(static_cast<double>(e.SpliceError), error))
                            : kNoValue;
        e.SpliceLoss = model::RoundToInt32(0.5 * (static_cast<double>(e.SpliceLoss) + loss));
    } else if (Valid(loss)) {
        e.SpliceLoss = loss;
        e.SpliceError = error;
    }
}

// A non-reflective event is a gainer or a loss by its averaged loss.
void KindByLoss(EventEntry& e) {
    if (e.EventType != kGroup && !Reflective(e.EventType) && Valid(e.SpliceLoss))
        e.EventType = e.SpliceLoss < 0 ? kGainer : kNonReflective;
}

// One event seen from both ends: A's event with the two directions' values.
EventEntry Merge(const EventEntry& a, const EventEntry& b) {
    EventEntry e = a;
    NarrowRanges(e, b);
    AverageLoss(e, b.SpliceLoss, b.SpliceError);
    e.ReturnLoss = WorseReturnLoss(a.ReturnLoss, b.ReturnLoss);
    e.Height = HigherPeak(a.Height, b.Height);
    if (a.EventType == kGroup || b.EventType == kGroup) {
        e.EventType = kGroup;
    } else if (Reflective(a.EventType) || Reflective(b.EventType)) {
        e.EventType = a.EventType == kSaturated || b.EventType == kSaturated ? kSaturated : kReflective;
    }
    KindByLoss(e);
    return e;
}

// The loss and its error that trace t shows at each of the given positions
// of its own axis, each measured as a fixed event between t's own events;
// kNoValue where it cannot be measured.
struct Measured {
    std::int32_t loss = kNoValue, error = kNoValue;
};
std::vector<Measured> LossesAt(Trace& t, const std::vector<double>& positions) {
    const model::TraceRecord& r = t.Rec();
    // Point and index into `positions` (-1 for the trace's own events).
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < r.EventCount; ++i)
        if (t.PosInside(r.Events[i].Position[0])) points.emplace_back(t.NearestIndex(r.Events[i].Position[0]), -1);
    std::vector<Measured> out(positions.size());
    const double lo = t.PosAt(0), hi = t.PosAt(t.Count() - 1);
    for (std::size_t k = 0; k < positions.size(); ++k)
        if (positions[k] >= lo && positions[k] <= hi)
            points.emplace_back(t.NearestIndex(positions[k]), static_cast<int>(k));
    std::stable_sort(points.begin(), points.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<int> starts;
    for (const auto& p : points) starts.push_back(p.first);
    const std::vector<detail::Event> ev = detail::MeasureAtPoints(t, starts);
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (points[k].second < 0 || !ev[k].lossOk) continue;
        Measured& m = out[static_cast<std::size_t>(points[k].second)];
        m.loss = model::RoundToInt32(ev[k].loss);
        m.error = model::RoundToInt32(ev[k].lossErr);
    }
    return out;
}

// Events seen in one direction only get the other direction's loss,
// measured where the event lies on the other trace, averaged in. Events at
// either end of the fibre are left as they are: there the other trace has
// its own start or end.
void AverageOneSided(Both& s, std::vector<EventEntry>& events, bool fromA) {
    std::vector<std::size_t> which;
    std::vector<double> where;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const double x = events[i].Position[0];
        if (x <= s.zeroA + s.tol || x >= s.end - s.tol) continue;
        which.push_back(i);
        where.push_back(fromA ? s.OnB(x) : x);
    }
    if (which.empty()) return;
    const std::vector<Measured> other = LossesAt(fromA ? s.b : s.a, where);
    for (std::size_t k = 0; k < which.size(); ++k) {
        EventEntry& e = events[which[k]];
        if (!Valid(other[k].loss)) continue;
        AverageLoss(e, other[k].loss, other[k].error);
        KindByLoss(e);
    }
}

// The combined event table, in position order, ending with the fibre end;
// empty when it would not fit the record.
std::vector<EventEntry> CombineEvents(Both& s) {
    const model::TraceRecord& A = *s.recA;
    const model::TraceRecord& B = *s.recB;

    // The fibre end: A's event nearest the end (its own end first), and B's
    // event nearest its own start.
    int endA = -1;
    double bestA = 0;
    bool bestIsEnd = false;
    for (int i = 0; i < A.EventCount; ++i) {
        const double d = std::fabs(A.Events[i].Position[0] - s.end);
        const bool isEnd = A.Events[i].EventType == kFiberEnd;
        if (d > s.tol) continue;
        if (endA < 0 || (isEnd && !bestIsEnd) || (isEnd == bestIsEnd && d < bestA)) {
            endA = i;
            bestA = d;
            bestIsEnd = isEnd;
        }
    }
    std::vector<EventEntry> fromA, fromB;
    for (int i = 0; i < A.EventCount; ++i) {
        if (i == endA || A.Events[i].Position[0] >= s.end) continue;
        fromA.push_back(A.Events[i]);
        NotAnEnd(fromA.back());
    }
    std::optional<EventEntry> endB;
    double bestB = s.tol;
    for (int i = 0; i < B.EventCount; ++i) {
        const EventEntry& e = B.Events[i];
        if (e.EventType == kFiberEnd) continue;  // B's own end is A's start
        const double x = s.OnA(e.Position[0]);
        if (x > s.end - s.tol) {
            if (std::fabs(x - s.end) <= bestB) {
                bestB = std::fabs(x - s.end);
                endB = TurnRound(s, e);
            }
        } else if (x >= s.zeroA - s.tol) {
            fromB.push_back(TurnRound(s, e));
        }
    }

    // Pairs within the tolerance, nearest first.
    std::vector<int> partner(fromA.size(), -1);
    std::vector<bool> taken(fromB.size(), false);
    for (;;) {
        double best = s.tol;
        int bi = -1, bj = -1;
        for (std::size_t i = 0; i < fromA.size(); ++i) {
            if (partner[i] >= 0) continue;
            for (std::size_t j = 0; j < fromB.size(); ++j) {
                if (taken[j]) continue;
                const double d = std::fabs(static_cast<double>(fromA[i].Position[0]) - fromB[j].Position[0]);
                if (d <= best) {
                    best = d;
                    bi = static_cast<int>(i);
                    bj = static_cast<int>(j);
                }
            }
        }
        if (bi < 0) break;
        partner[static_cast<std::size_t>(bi)] = bj;
        taken[static_cast<std::size_t>(bj)] = true;
    }

    std::vector<EventEntry> out, onlyA, onlyB;
    for (std::size_t i = 0; i < fromA.size(); ++i) {
        if (partner[i] >= 0)
            out.push_back(Merge(fromA[i], fromB[static_cast<std::size_t>(partner[i])]));
        else
            onlyA.push_back(fromA[i]);
    }
    for (std::size_t j = 0; j < fromB.size(); ++j)
        if (!taken[j]) onlyB.push_back(fromB[j]);
    AverageOneSided(s, onlyA, true);
    AverageOneSided(s, onlyB, false);
    out.insert(out.end(), onlyA.begin(), onlyA.end());
    out.insert(out.end(), onlyB.begin(), onlyB.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const EventEntry& x, const EventEntry& y) { return x.Position[0] < y.Position[0]; });

    EventEntry fin{};
    if (endA >= 0) {
        fin = A.Events[endA];
    } else if (endB) {
        fin = *endB;
        fin.SpliceLoss = fin.SpliceError = kNoValue;  // a loss at B's start is no end loss
    } else {
        fin.SpliceLoss = fin.ReturnLoss = fin.SpliceError = fin.Height = kNoValue;
        fin.AuxValue1 = fin.AuxValue2 = kNoValue;
        for (std::int32_t& p : fin.Position) p = model::RoundToInt32(s.end);
    }
    if (endB) {
        if (endA >= 0) NarrowRanges(fin, *endB);
        fin.ReturnLoss = WorseReturnLoss(fin.ReturnLoss, endB->ReturnLoss);
        fin.Height = HigherPeak(fin.Height, endB->Height);
    }
    fin.Position[0] = model::RoundToInt32(s.end);
    fin.EventType = kFiberEnd;
    out.push_back(fin);

    if (out.size() > static_cast<std::size_t>(model::kMaxEvents)) return {};
    for (std::size_t i = 0; i < out.size(); ++i) out[i].EventNo = static_cast<std::int16_t>(i + 1);
    return out;
}

}  // namespace

int a_WaveBothExe(int slotA, int slotB, int slotOut) {
    Both s;
    if (const int rc = SetUp(slotA, slotB, slotOut, s); rc != kBothOk) return rc;
    s.end = s.a.PosAt(s.iEnd);
    const std::vector<std::uint16_t> levels = CombinedLevels(s);
    std::copy(levels.begin(), levels.end(), s.rowOut);
    model::RowWritten(s.rowOut, levels.size());
    SetExtent(*s.recOut, s);
    return kBothOk;
}

int a_AutoBothExe(int slotA, int slotB, int slotOut) {
    Both s;
    if (const int rc = SetUp(slotA, slotB, slotOut, s); rc != kBothOk) return rc;
    const std::vector<EventEntry> events = CombineEvents(s);
    if (events.empty()) return kBothWrongPair;

    // The sections and totals are measured on the combined trace, built
    // aside so that the output slot's rows are not needed.
    auto work = std::make_unique<model::TraceRecord>(*s.recOut);
    std::vector<std::uint16_t> levels = CombinedLevels(s);
    SetExtent(*work, s);
    const int count = static_cast<int>(events.size());
    std::memset(work->Events, 0, sizeof work->Events);
    std::copy(events.begin(), events.end(), work->Events);
    work->EventCount = static_cast<std::int16_t>(count);
    for (int i = 0; i < count; ++i) work->Events[i].SectionLoss = kNoValue;
    Trace t;
    if (!t.Open(work.get(), levels.data(), true)) return kBothWrongPair;
    detail::ComputeSections(t, 0, count - 1);
    detail::ChainCumLoss(*work);
    detail::ComputeTotals(t);

    // The overall loss is the mean of the two directions' totals where both
    // span this fibre: A's ends at the fibre end, B's at A's start.
    const model::TraceRecord& A = *s.recA;
    const model::TraceRecord& B = *s.recB;
    if (Valid(A.TotalLoss) && Valid(B.TotalLoss) && Valid(A.FiberEndPos) && Valid(B.FiberEndPos) &&
        std::fabs(A.FiberEndPos - s.end) <= s.tol && std::fabs(s.OnA(B.FiberEndPos) - s.zeroA) <= s.tol)
        work->TotalLoss = model::RoundToInt32(0.5 * (static_cast<double>(A.TotalLoss) + B.TotalLoss));

    // The total return loss of the worse direction, where either has one.
    const bool hasA = A.TORLFlag != 0 && Valid(A.TotalReturnLoss);
    const bool hasB = B.TORLFlag != 0 && Valid(B.TotalReturnLoss);
    if (hasA || hasB) {
        const model::TraceRecord& w = !hasB || (hasA && A.TotalReturnLoss <= B.TotalReturnLoss) ? A : B;
        work->TotalReturnLoss = w.TotalReturnLoss;
        work->TORLFlag = w.TORLFlag;
    }

    model::TraceRecord& out = *s.recOut;
    std::memcpy(out.Events, work->Events, sizeof out.Events);
    out.EventCount = work->EventCount;
    out.FiberEndPos = work->FiberEndPos;
    out.TotalLoss = work->TotalLoss;
    out.TORLFlag = work->TORLFlag;
    out.TotalReturnLoss = work->TotalReturnLoss;
    if (out.CurEvent > out.EventCount) out.CurEvent = out.EventCount;
    return kBothOk;
}

}  // namespace analysis
