// Auto zoom and automatic markers.
#include <algorithm>
#include <cmath>

#include "model/rounding.h"
#include "libs/analysis/analysis.h"
#include "libs/analysis/event_search.h"
#include "libs/analysis/table_marks.h"

namespace analysis {
namespace {

using detail::kMarkCount;
using detail::kMarkV;
using detail::kMarkX1;
using detail::kMarkX2;
using detail::kMarkX3;
using detail::kMarkX4;
using detail::Trace;
using model::kNoValue;

// The view's scale steps: positions per horizontal division, finest last,
// and 0.001 dB per vertical division, finest last. The view has 10
// horizontal and 4 vertical divisions and a level axis up to 65 dB.
constexpr std::int32_t kDistSteps[] = {8000000, 4000000, 2500000, 2000000, 1000000, 500000, 250000, 100000, 50000,
                                       25000,   10000,   5000,    2500,    1000,    500,    250,    100};
constexpr std::int32_t kLevelSteps[] = {15000, 10000, 5000, 2500, 1000, 500, 250};
constexpr std::int32_t kLevelTop = 65000;
constexpr double kDistDivisions = 10.0;  // horizontal divisions of the view
constexpr int kLevelDivisions = 4;       // vertical divisions of the view
constexpr int kAboveAnyLevel = 65535;    // higher than any point's level

// The auto zoom's frame: the event and the markers near it.
constexpr int kMarkerReachTransitions = 16;  // markers farther than this many transitions are left out,
constexpr int kMinMarkerReachPoints = 100;   // or this many points where that is more
constexpr int kMinHalfTransitions = 8;       // the frame reaches at least this many transitions each side,
constexpr int kMinHalfPoints = 20;           // or this many points where that is more
constexpr double kFrameMargin = 1.25;        // width the divisions hold, as a share of the frame
constexpr double kLevelMargin = 1.2;         // levels the divisions hold, as a share of the frame's span,
constexpr double kLevelPad = 100.0;          // plus a tenth of a dB
constexpr double kGridSnaps = 50.0;          // the bottom snaps to this many steps a division

// Auto markers.
constexpr int kRangeTransitions = 4;  // longest range placed, in transitions,
constexpr int kMinRangeWidth = 20;    // or points where that is more
constexpr int kMinPeakRise = 20;      // a top this far (trace levels) above the point before "*" is a peak

void FillAutoZoomResults(Trace& t, int e) {
    model::TraceRecord& rec = t.Rec();
    const int count = rec.EventCount;
    auto set = [](model::AutoZoomResult& r, std::int32_t len, std::int32_t loss) {
        const bool none = len == kNoValue || loss == kNoValue;
        r.Length = len;
        r.Loss = none ? kNoValue : loss;
        r.LossOverLength = none ? kNoValue : loss;
    };
    const model::EventEntry& cur = rec.Events[e];
    set(rec.AutoZoomResults[0], cur.SectionLength, cur.SectionLoss);
    if (e + 1 < count) {
        const model::EventEntry& next = rec.Events[e + 1];
        set(rec.AutoZoomResults[1], next.SectionLength, next.SectionLoss);
    } else if (rec.FiberEndPos != kNoValue) {
        set(rec.AutoZoomResults[1], kNoValue, kNoValue);
    } else {
        // From the last event to the end of the trace.
        const double len = t.PosAt(t.Count() - 1) - cur.Position[0];
        const double after = cur.CumLoss + (cur.SpliceLoss != kNoValue ? cur.SpliceLoss : 0);
        const bool known = cur.CumLoss != kNoValue && rec.TotalLoss != kNoValue;
        if (len > 0)
            set(rec.AutoZoomResults[1], model::RoundToInt32(len),
                known ? model::RoundToInt32(rec.TotalLoss - after) : kNoValue);
        else
            set(rec.AutoZoomResults[1], kNoValue, kNoValue);
    }
}

}  // namespace

int a_AutoZoom(int eventNo, int slot) {
    const detail::SlotRefs refs = detail::LookUpSlot(slot);
    if (!refs.rec) return kBadSlot;
    model::TraceRecord& rec = *refs.rec;
    Trace t;
    if (!t.Open(&rec, refs.data16, true)) return kBadTrace;
    if (rec.EventCount < 1 || rec.EventCount > model::kMaxEvents) return kBadEvent;
    if (eventNo < 1 || eventNo > rec.EventCount) return kBadEvent;
    const model::EventEntry& ev = rec.Events[eventNo - 1];
    const double pos = ev.Position[0];
    if (!t.PosInside(ev.Position[0])) return kBadEvent;

    // The event and those of its markers that lie near it.
    const double sp = t.Spacing();
    const int tr = t.TransitionPoints();
    const double reach = std::max(kMarkerReachTransitions * tr, kMinMarkerReachPoints) * sp;
    const double minHalf = std::max(kMinHalfTransitions * tr, kMinHalfPoints) * sp;
    double lo = pos, hi = pos;
    for (int k = kMarkX1; k < kMarkCount; ++k) {
        const double m = ev.Position[k];
        if (t.PosInside(ev.Position[k]) && std::fabs(m - pos) <= reach) {
            lo = std::min(lo, m);
            hi = std::max(hi, m);
        }
    }
    if (hi - lo < 2 * minHalf) {
        const double c = 0.5 * (lo + hi);
        lo = c - minHalf;
        hi = c + minHalf;
    }

    // Horizontal: the finest step whose ten divisions hold the frame with a
    // margin at each side, centred on it.
    const double width = (hi - lo) * kFrameMargin;
    std::int32_t h = kDistSteps[0];
    for (int i = static_cast<int>(std::size(kDistSteps)) - 1; i >= 0; --i)
        if (kDistDivisions * kDistSteps[i] >= width) {
            h = kDistSteps[i];
            break;
        }
    const double start = std::max(0.0, 0.5 * (lo + hi) - kDistDivisions / 2 * h);

    // Vertical: the finest step whose four divisions hold the levels of the
    // frame, the bottom on the step's display grid.
    const int n = t.Count();
    const int i0 = t.NearestIndex(std::max(lo, std::min(t.PosAt(0), t.PosAt(n - 1))));
    const int i1 = t.NearestIndex(std::min(hi, std::max(t.PosAt(0), t.PosAt(n - 1))));
    int yMin = kAboveAnyLevel, yMax = 0;
    for (int i = std::min(i0, i1); i <= std::max(i0, i1); ++i) {
        yMin = std::min(yMin, t.Level(i));
        yMax = std::max(yMax, t.Level(i));
    }
    const double need = (yMax - yMin) * kLevelMargin + kLevelPad;
    std::int32_t v = kLevelSteps[0];
    for (int i = static_cast<int>(std::size(kLevelSteps)) - 1; i >= 0; --i)
        if (static_cast<double>(kLevelDivisions) * kLevelSteps[i] >= need) {
            v = kLevelSteps[i];
            break;
        }
    const double snap = v / kGridSnaps;
    double bottom = std::floor((0.5 * (yMin + yMax) - kLevelDivisions / 2.0 * v) / snap) * snap;
    bottom = std::clamp(bottom, 0.0, static_cast<double>(kLevelTop - kLevelDivisions * v));

    rec.HScale = h;
    rec.ViewStart = model::RoundToInt32(start);
    rec.VScale = v;
    rec.VOffset = model::RoundToInt32(bottom);
    FillAutoZoomResults(t, eventNo - 1);
    return kOk;
}

int a_AutoMarker(AutoMarkerRec& mk, int slot) {
    const detail::SlotRefs refs = detail::LookUpSlot(slot);
    if (!refs.rec) return kBadSlot;
    Trace t;
    if (!t.Open(refs.rec, refs.data16, true)) return kBadTrace;
    if (!t.PosInside(mk.Markers[0])) return kBadEvent;
    const int n = t.Count();
    const int tr = t.TransitionPoints();
    const int star = t.NearestIndex(mk.Markers[0]);
    // Longest range placed, and the fewest points a range keeps where the
    // clean backscatter next to the event is shorter.
    const int w = std::max(kRangeTransitions * tr, kMinRangeWidth);
    constexpr int kMinRange = detail::kMinRangePoints;

    // The features the search sees (those below the thresholds too), on
    // the trace less any padding at its end, and where the noise begins.
    detail::SearchFeatures seen;
    {
        Trace s;
        s.Open(refs.rec, refs.data16, true);
        s.LeaveOutTrailingPadding();
        seen.noiseStart = s.Count();
        if (s.Count() >= detail::kMinSearchPoints)
            detail::SearchEvents(s, detail::EffectiveThresholds(*refs.rec, refs.work), &seen);
    }

    // The event at "*": the transition that begins there, widened to every
    // feature it overlaps (a reflection's dead zone belongs to it).
    const std::vector<detail::Span> regions = detail::DetectRegions(t);
    int first = star;
    int last = std::min(std::max(detail::TransitionEnd(t, regions, star), star + 1), n - 1);
    const detail::Event* own = nullptr;
    for (const detail::Event& e : seen.all) {
        if (e.start > last || e.end < star) continue;
        first = std::min(first, e.start);
        last = std::max(last, e.end);
        if (!own) own = &e;
    }
    // Its neighbours: the features before and after it, and the noise floor
    // after a fibre end (an event that itself reaches into the noise has
    // nothing cleaner after it); the room keeps off the front panel's fall
    // at the start of the trace as the search's measurement does.
    int prevEnd = -1, nextStart = n;
    for (const detail::Event& e : seen.all) {
        if (e.end < first) prevEnd = std::max(prevEnd, e.end);
        if (e.start > last) nextStart = std::min(nextStart, e.start);
    }
    if (last + kMinRange < seen.noiseStart) nextStart = std::min(nextStart, seen.noiseStart);
    const detail::RangeRoom room = detail::CleanRoom(prevEnd, first, last, nextStart, n, detail::FrontPanelEnd(t));

    // The ranges on that room, next to the event; where it is shorter than
    // the fewest points, those next to the event.
    int x2 = room.leftLast, x1 = std::max(room.leftFirst, x2 - w + 1);
    if (x2 - x1 + 1 < kMinRange) x1 = x2 - kMinRange + 1;
    int x3 = room.rightFirst, x4 = std::min(room.rightLast, x3 + w - 1);
    if (x4 - x3 + 1 < kMinRange) x4 = x3 + kMinRange - 1;

    // V: the peak of a reflection, else the point after "*".
    int peak = star;
    for (int j = star; j <= last; ++j)
        if (t.Level(j) > t.Level(peak)) peak = j;
    const bool reflects = own ? own->peakOk : t.Level(peak) - t.Level(std::max(0, star - 1)) > kMinPeakRise;
    int v = reflects && peak > star ? peak : star + 1;

    // Left to right: X1 < X2 < "*" < V < X3 < X4, packed at the trace ends.
    v = std::clamp(v, star + 1, std::max(star + 1, x3 - 1));
    x4 = std::min(x4, n - 1);
    x3 = std::min(x3, x4 - 1);
    v = std::min(v, x3 - 1);
    x1 = std::max(x1, 0);
    x2 = std::max(x2, x1 + 1);
    auto pos = [&](int i) { return t.PosOfIndex(std::clamp(i, 0, n - 1)); };
    mk.Markers[kMarkX1] = pos(x1);
    mk.Markers[kMarkX2] = pos(x2);
    mk.Markers[kMarkX3] = pos(x3);
    mk.Markers[kMarkX4] = pos(x4);
    mk.Markers[kMarkV] = pos(v);
    return kOk;
}

}  // namespace analysis
