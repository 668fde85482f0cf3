#include "libs/analysis/analysis.h"
#include "libs/analysis/analysis_internal.h"
#include "libs/analysis/event_search.h"
#include "libs/analysis/search_internal.h"
#include "libs/analysis/search_stage_shared.h"
#include "libs/analysis/table_marks.h"
#include "libs/analysis/trace_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/rounding.h"
#include "libs/tracestore/tracestore.h"

namespace analysis::detail {
namespace {

using model::kNoValue;

// --- Backscatter and return loss --------------------------------------------

// The usual backscatter coefficient of a 1 ns pulse at each band, for a
// record that gives none: the nearest band within 100 nm, else the middle.
struct BandBackscatter {
    int nm;
    double db;
};
constexpr BandBackscatter kBandBackscatter[] = {{1310, -79.5}, {1550, -81.0}, {1625, -80.5}};
constexpr double kOtherBandBackscatterDb = -80.0;
constexpr int kBandReach = 101;
// A height of this many dB is a tenfold power: levels are one-way dB.
constexpr double kHeightDbPerDecade = 5.0;

// --- The receiver's recovery and rises --------------------------------------

// The recovery is judged on windows moved an eighth at a time; it ends where
// the slope is within four of its errors of the fibre's, half the fibre's
// slope or 0.02 (in 0.001 dB) per point.
constexpr int kRecoveryStepDiv = 8;
constexpr double kRecoverySigmas = 4.0;
constexpr double kRecoverySlopeShare = 0.5;
constexpr double kRecoveryTolMin = 0.02;
constexpr int kRecoveryMinHalf = 4;      // points half a window is judged over at least
constexpr int kHeldFallTransitions = 4;  // a receiver held at its top falls a dB within four transitions
// Two rises with a peak make a group.
constexpr int kGroupRises = 2;

// --- Judging and measuring --------------------------------------------------

// A loss of less than 0.01 dB is no feature.
constexpr double kMinClearLoss = 10.0;
// Behind the front panel a left range falling faster than fibre by three
// of its errors is the receiver still recovering.
constexpr double kFrontRecoverySigmas = 3.0;
// A slope needs three points for an error of its own.
constexpr int kMinSlopePoints = 3;
// The two sides are the same fibre when their slopes agree within three
// errors of the difference.
constexpr double kSameFibreSigmas = 3.0;
// Each range's own noise gives a loss's error where both hold 64 points
// and the right one's variance is four times the left's (its noise twice).
constexpr int kOwnNoisePoints = 64;
constexpr double kOwnNoiseRatio = 4.0;
// The noise's wander tilts a range by five point deviations at most (as
// the error factor widens them).
constexpr double kWanderSigmas = 5.0;
// The right range judges the peak from two pulses before it at most.
constexpr double kRightJudgePulses = 2.0;
// A peak stands five deviations of the smoothed top above the sides, and
// 0.02 dB at least.
constexpr double kPeakSigmas = 5.0;
constexpr double kMinPeakHeight = 20.0;
// A normal deviate's median distance from its mean, in deviations.
constexpr double kMedianOfDeviation = 0.6745;
// The noise next to a peak: the last four pulses of its left range.
constexpr double kPeakNoisePulses = 4.0;
// Nearing the noise floor the trace's noise grows tenfold for every 5 dB it
// falls: a right range whose far half scatters twice as much as its near
// half, where the fibre of the near half falls the 1.5 dB that doubling
// takes (each half two pulses and 16 points at least), ends at its middle,
// where those points would only outweigh the clean ones with their noise.
// (Past the fibre's end the floor's noise wanders without a fall, and a
// receiver's tail falls into it faster than any fibre.)
constexpr double kNoiseGrowthRatio = 2.0;
constexpr double kNoiseDoublingDb = 1.5 * kDb;
constexpr double kMinHalfPulses = 2.0;
constexpr int kMinHalfPoints = 16;
// A reflection's top holds half its height over a quarter pulse.
constexpr double kHeldTopPulseDiv = 4.0;
constexpr double kHeldTopShare = 0.5;
// A range bends where the line over its near half meets the event more
// than three of its errors (and a clear loss) away from the whole range's
// line, its slope within a tenth of the whole's: a drift along the fibre
// is gentle, a tail's fall or a step's is not. It is halved down to two
// pulses at the least.
constexpr double kBendSigmas = 3.0;
constexpr double kBendSlopeShare = 0.1;
constexpr double kBendMinPulses = 2.0;

// A fibre changes its attenuation where two lines meet without a step:
// their slopes differ by three errors of the difference, and their levels
// where they meet by no more than three of theirs.
constexpr double kSlopeChangeSigmas = 3.0;
constexpr int kSlopeChangeGrid = 8;  // splits tried in each round of the search for the best

double DefaultBackscatter(std::int32_t wavelength) {
    double best = kOtherBandBackscatterDb;
    int dist = kBandReach;
    for (const auto& e : kBandBackscatter)
        if (std::abs(wavelength - e.nm) < dist) {
            dist = std::abs(wavelength - e.nm);
            best = e.db;
        }
    return best;
}

// Over a trace whose slope drifts along the fibre (a long span read
// kilometres from the event), the far points of a range tilt its line
// and move its level at the event: the part of the range next to the
// event is the fibre there. Halves the range toward the event while its
// near half's line meets the event clearly away from the whole's, its
// slope near the whole's: a tail or a feature inside the range tilts it
// more steeply.
Line NearPart(Trace& t, Line l, double x, bool left) {
    const RunningSums& s = t.Sums();
    const int least = std::max(kMinRangePoints, static_cast<int>(std::lround(kBendMinPulses * t.PulsePoints())));
    while (l.ok && l.Count() >= 2 * least) {
        const int mid = l.a + l.Count() / 2;
        const Line h = left ? FitLine(s, mid, l.b) : FitLine(s, l.a, mid - 1);
        const double err = std::sqrt(h.VarAt(x)) * t.ErrorFactor();
        const bool gentle = std::fabs(h.slope - l.slope) <= kBendSlopeShare * std::fabs(l.slope);
        if (!gentle || std::fabs(h.At(x) - l.At(x)) <= std::max(kBendSigmas * err, kMinClearLoss)) break;
        l = h;
    }
    return l;
}

// Where the fibre over [a, b] changes: the first point of the second of
// the two lines that split it best, where their slopes differ beyond their
// errors and by more than the noise's wander tilts the shorter one; -1
// where they do not. Each part holds `least` points at least: [a, b]
// holds twice that.
int SlopeChange(Trace& t, int a, int b, int least) {
    const RunningSums& s = t.Sums();
    // Tried on a coarse grid first, then ever finer about the best split:
    // two lines' scatter changes smoothly with the split.
    int lo = a + least, hi = b - least + 1, at = lo;
    for (int step = std::max(1, (hi - lo) / kSlopeChangeGrid);; step = std::max(1, step / kSlopeChangeGrid)) {
        double best = 1e300;
        for (int k = lo; k <= hi; k += step)
            if (const double rss = FitLine(s, a, k - 1).rss + FitLine(s, k, b).rss; rss < best) {
                best = rss;
                at = k;
            }
        if (step == 1) break;
        lo = std::max(lo, at - step + 1);
        hi = std::min(hi, at + step - 1);
    }
    const Line l1 = FitLine(s, a, at - 1), l2 = FitLine(s, at, b);
    const double ef = t.ErrorFactor();
    const double turn = std::fabs(l1.slope - l2.slope);
    const bool bends = turn > kSlopeChangeSigmas * std::hypot(l1.SlopeSe(), l2.SlopeSe()) * ef &&
                       turn * std::min(l1.Count(), l2.Count()) > kWanderSigmas * std::max(l1.Sigma(), l2.Sigma()) * ef;
    return bends ? at : -1;
}

// The height a smoothed peak must stand over the sides, with point noise
// sigma next to it: five deviations of the smoothed top (its noise that
// of a mean), or of a point where that is smaller, and 0.02 dB at least.
double PeakClearance(Trace& t, double sigma) {
    const double topNoise = sigma * t.ErrorFactor() / std::sqrt(2.0 * PeakSmoothHalf(t) + 1.0);
    return std::max(kPeakSigmas * std::min(sigma, topNoise), kMinPeakHeight);
}

// The points either side a peak's top is read over, with point noise
// sigma before it: the fewest that keep the mean's noise within a
// deviation of the least clearance, PeakSmoothHalf at most (and with no
// noise known), and no wider than a quarter pulse. The receiver shapes a
// reflection's top, and at a fibre's end the backscatter drains away
// under the pulse while the reflection's power stays whole: a weak end's
// top stands only about a quarter pulse, and a wider mean reads it low.
int TopHalf(Trace& t, double sigma) {
    const int quarter = static_cast<int>(std::ceil(t.PulsePoints() / kHeldTopPulseDiv));
    const int most = std::min(PeakSmoothHalf(t), std::max(0, (quarter - 1) / 2));
    if (sigma <= 0) return most;
    const double points = std::pow(sigma * t.ErrorFactor() * kPeakSigmas / kMinPeakHeight, 2);
    return std::clamp(static_cast<int>(std::ceil((points - 1.0) / 2.0)), 0, most);
}

// The backscatter under a peak at `peak`: the fibre's level `base` at the
// event x, carried along the line before it to the peak, no steeper than
// any fibre falls (a recovery before the event only adds to the
// backscatter) and never climbing. A reflection's power adds to the
// backscatter where the top stands, and the noise may start the event
// points before its rise.
double CarriedToPeak(Trace& t, const Line& before, double base, double x, int peak) {
    if (!before.ok) return base;
    return base + std::clamp(before.slope, -FibreFallAtWavelength(t), 0.0) * std::max(0.0, peak - x);
}

// The point deviation about line l over its last `near` points, read from
// their median distance from it (0.6745 deviations for normal noise),
// which a spike of noise among them does not move; none (infinite) where
// the line holds fewer points.
double DeviationNear(const Trace& t, const Line& l, int near, bool after) {
    if (!l.ok || l.Count() < near) return 1e300;
    std::vector<double> d;
    d.reserve(static_cast<std::size_t>(near));
    const int from = after ? l.a : l.b - near + 1;
    for (int i = from; i < from + near; ++i) d.push_back(std::fabs(t.Level(i) - l.At(i)));
    const auto mid = d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2);
    std::nth_element(d.begin(), mid, d.end());
    return *mid / kMedianOfDeviation;
}

// The level the trace shows at a peak its smoothed top found at `at`: the
// highest mean over `half` points either side in [first, last] within the
// smoothing's reach, and no lower than the smoothed top. That smoothing
// would flatten a top narrower than the pulse (the receiver shapes it)
// below what the trace shows.
double ShownTop(Trace& t, int first, int last, int at, int half) {
    const int reach = PeakSmoothHalf(t);
    const RunningSums& s = t.Sums();
    double top = MeanLevel(s, t.Count(), at - reach, at + reach);
    for (int j = std::max(first, at - reach); j <= std::min(last, at + reach) && half < reach; ++j)
        top = std::max(top, MeanLevel(s, t.Count(), j - half, j + half));
    return top;
}

}  // namespace

// The end of the receiver's recovery after a reflection: from `from` on,
// the first point where a line over the next w points falls as the fibre
// does (slope within its own noise of the backscatter slope). Before that
// the trace is still settling: falling faster than the fibre, or climbing
// back from an undershoot below the level before the event (base). A climb
// above that level is a new reflection and ends the recovery. Points are
// stepped a fraction of the window at a time, so the cost stays linear.
int RecoveryEnd(Trace& t, int from, int limit, int w, double fibreSlope, double base) {
    const RunningSums& s = t.Sums();
    const double ef = t.ErrorFactor();
    const int step = std::max(1, w / kRecoveryStepDiv);
    int j = from;
    while (j + w / 2 - 1 <= limit) {
        // The last window ends at the limit: a recovery that lasts to it
        // runs into the noise.
        const Line l = FitLine(s, j, std::min(limit, j + w - 1));
        const double se = l.SlopeSe() * ef;
        const double tol =
            std::max({kRecoverySigmas * se, kRecoverySlopeShare * std::fabs(fibreSlope), kRecoveryTolMin});
        const double d = l.slope - fibreSlope;
        const bool falling = d < -tol;
        const bool climbing = d > tol && l.At(j + w - 1) < base;
        if (!falling && !climbing) break;
        j += step;
    }
    return std::min(j, limit);
}

// Whether the trace from `from` on lies on the fibre for half a window of
// w points and falls clearly faster only in the window's second half: a
// reflection that left no recovery, with the next feature's fall starting
// inside the first window, which would otherwise read as the recovery.
bool FallStartsAfterFibre(Trace& t, int from, int limit, int w, double fibreSlope) {
    const int to = std::min(limit, from + w - 1);
    if (to - from + 1 < 2 * kRecoveryMinHalf) return false;
    const RunningSums& s = t.Sums();
    const double ef = t.ErrorFactor();
    const int mid = from + (to - from + 1) / 2;
    const Line l1 = FitLine(s, from, mid - 1), l2 = FitLine(s, mid, to);
    const double onFibre =
        std::max({kRecoverySigmas * l1.SlopeSe() * ef, kRecoverySlopeShare * std::fabs(fibreSlope), kRecoveryTolMin});
    const double apart = std::max(kRecoverySigmas * std::hypot(l1.SlopeSe(), l2.SlopeSe()) * ef, kRecoveryTolMin);
    return std::fabs(l1.slope - fibreSlope) <= onFibre && l2.slope < l1.slope - apart;
}

int PeakSmoothHalf(const Trace& t) {
    return std::max(0, static_cast<int>(std::lround(t.PulsePoints() / kPeakSmoothPulseDiv)));
}

SmoothedTop HighestSmoothed(Trace& t, int first, int last) {
    const RunningSums& s = t.Sums();
    const int n = t.Count(), hp = PeakSmoothHalf(t);
    SmoothedTop top{first, -1e300};
    for (int j = first; j <= last; ++j)
        if (const double v = MeanLevel(s, n, j - hp, j + hp); v > top.level) top = {j, v};
    return top;
}

// The level the trace holds over w points about `peak`: the highest median
// of the windows that end, centre or start on it. A reflection's top holds
// its height over a quarter pulse at least (the receiver shapes it, so
// that it may be narrower than the pulse); a spike of noise leaves the
// median on the fibre, however high.
static double HeldOver(const Trace& t, int peak, int w) {
    const int n = t.Count();
    std::vector<int> v;
    double held = -1e300;
    for (const int first : {peak - w + 1, peak - w / 2, peak}) {
        const int a = std::max(first, 0), b = std::min(first + w - 1, n - 1);
        v.assign(t.Levels() + a, t.Levels() + b + 1);
        const auto mid = v.begin() + (v.size() - 1) / 2;
        std::nth_element(v.begin(), mid, v.end());
        held = std::max(held, static_cast<double>(*mid));
    }
    return held;
}

int LowestWithinHeldFall(const Trace& t, int from, int level) {
    const int reach = std::min(t.Count() - 1, from + kHeldFallTransitions * std::max(1, t.TransitionPoints()));
    for (int j = std::max(from, 0); j <= reach; ++j) level = std::min(level, t.Level(j));
    return level;
}

// Whether the trace falls a dB below its first point within a few
// transitions from `from` on: a top held at the trace's start that is a
// front panel's, not a quiet fibre's first points reading one level.
bool FallsFromStartTop(const Trace& t, int from) {
    return t.Level(0) - LowestWithinHeldFall(t, from, t.Level(0)) >= kDb;
}

// An event is reported when its loss or its reflection reaches the
// thresholds; a clear feature below them still bounds its neighbours'
// ranges; anything else is noise.
Verdict Judge(Trace& t, const Event& e, const Thresholds& thr, const char** rule) {
    const bool clearLoss =
        e.lossOk && std::fabs(e.loss) >= kLossSigmas * e.lossErr && std::fabs(e.loss) >= kMinClearLoss;
    const bool lossPass = clearLoss && std::fabs(e.loss) >= thr.splice;
    bool reflPass = false;
    if (e.peakOk) {
        const std::int32_t rl = ReturnLossOfHeight(t, e.height);
        reflPass = rl != kNoValue && rl <= thr.refl;
    }
    // A reflection that clipped is reported whatever its apparent
    // reflectance: that is only a bound. So is a front panel that held the
    // receiver at its top from the trace's first point, whatever the
    // recovery behind it makes of its height.
    if (lossPass || reflPass || (e.saturated && (e.peakOk || (e.start == 0 && FallsFromStartTop(t, e.end + 1))))) {
        if (rule)
            *rule = lossPass   ? "Judge: loss reaches the splice threshold"
                    : reflPass ? "Judge: reflectance reaches its threshold"
                               : "Judge: clipped reflection";
        return Verdict::Report;
    }
    if (rule) *rule = (clearLoss || e.peakOk) ? "Judge: clear feature under the thresholds" : "Judge: noise";
    return (clearLoss || e.peakOk) ? Verdict::Barrier : Verdict::Drop;
}

// Measures every event between its neighbours; no range reaches into the
// noise floor from before it.
void MeasureOne(Trace& t, std::vector<Event>& ev, std::size_t i, int noiseStart, bool nearBends) {
    const int n = t.Count();
    int next = i + 1 < ev.size() ? ev[i + 1].start : n;
    if (ev[i].start < noiseStart) next = std::min(next, noiseStart);
    Event& e = ev[i];
    MeasureEvent(t, e, i > 0 ? ev[i - 1].end : -1, next, next == noiseStart && noiseStart < n, nearBends);
    // Where no line settles between a reflection and the end's fall into
    // the floor behind it (the next event reaches the floor, its fall
    // starting within the reflection's or a pulse behind it), the fibre's
    // level there is the fall's, read through the pulse (ReadEndFall),
    // carried with the slope before.
    if (i + 1 >= ev.size() || !e.peakOk || !e.left.ok || e.right.Count() >= t.PulsePointsAtLeast(kMinRangePoints))
        return;
    const NoiseFloor nf = FindNoiseFloor(t, Tls());
    const Event& after = ev[i + 1];
    if (!nf.valid || after.end + 1 < nf.start) return;
    const EndFall f = ReadEndFall(t, e.peak, after.end, e.left.At(e.start), nf.level);
    if (!f.ok || f.start < e.peak + t.PulsePoints() / 2 || f.start > after.start + t.PulsePoints()) return;
    Line r;
    r.ok = true;
    r.a = r.b = static_cast<int>(std::lround(f.start));
    r.x0 = f.start;
    r.y0 = f.level;
    r.slope = e.left.slope;
    r.sxx = e.left.sxx;
    e.right = r;
    e.lossOk = true;
    e.loss = e.left.At(e.start) - r.At(e.start);
    e.lossErr = std::hypot(std::sqrt(e.left.VarAt(e.start)) * t.ErrorFactor(), f.levelSd);
    e.why.loss = "MeasureOne: right level from the end's fall behind (ReadEndFall)";
}

void MeasureAll(Trace& t, std::vector<Event>& ev, int noiseStart) {
    for (std::size_t i = 0; i < ev.size(); ++i) MeasureOne(t, ev, i, noiseStart);
}

std::int16_t KindOf(const Event& e, const char** rule) {
    const auto as = [rule](std::int16_t kind, const char* why) {
        if (rule) *rule = why;
        return kind;
    };
    // A peak that clipped is listed as saturated, its reflectance a bound,
    // whatever rises joined it.
    if (e.peakOk && e.saturated) return as(kSaturated, "KindOf: peak clipped");
    if (e.rises >= kGroupRises && e.peakOk) return as(kGroup, "KindOf: two rises and a peak");
    if (e.peakOk) return as(kReflective, "KindOf: peak stands out");
    if (e.lossOk && e.loss < 0) return as(kGainer, "KindOf: gain");
    return as(kNonReflective, "KindOf: no peak");
}

namespace {

// How far (dB) a reflection of the given height (0.001 dB) stands over the
// backscatter of its pulse: its reflectance less the pulse's backscatter.
double OverBackscatterDb(double height) {
    return 10.0 * std::log10(std::pow(10.0, height / kDb / kHeightDbPerDecade) - 1.0);
}

double PulseDb(const model::TraceRecord& rec) { return 10.0 * std::log10(rec.PulseWidth > 0 ? rec.PulseWidth : 1.0); }

}  // namespace

double BackscatterDb(Trace& t) {
    if (t.backscatterDb_ < 0) return t.backscatterDb_;
    const model::TraceRecord& rec = t.Rec();
    t.backscatterDb_ = rec.BackscatterCoef > 0 ? -rec.BackscatterCoef / kDb : DefaultBackscatter(rec.Wavelength);
    if (rec.BackscatterCoef > 0 || !t.HasPoints()) return t.backscatterDb_;
    // A file that gives no coefficient still gave its table's reflectances
    // with one: each reflectance against the height the trace shows at its
    // event implies it. The median of them is the trace's.
    std::vector<int> starts;
    std::vector<std::int32_t> returnLoss;
    for (int i : EventsByPosition(rec)) {
        const model::EventEntry& e = rec.Events[i];
        if (!t.PosInside(e.Position[0])) continue;
        starts.push_back(t.NearestIndex(e.Position[0]));
        returnLoss.push_back(e.ReturnLoss > 0 ? e.ReturnLoss : kNoValue);
    }
    if (std::count(returnLoss.begin(), returnLoss.end(), kNoValue) == static_cast<std::ptrdiff_t>(returnLoss.size()))
        return t.backscatterDb_;
    const std::vector<Event> ev = MeasureAtPoints(t, starts);
    std::vector<double> implied;
    for (std::size_t k = 0; k < ev.size(); ++k)
        if (returnLoss[k] != kNoValue && ev[k].peakOk && !ev[k].saturated && ev[k].height > 0)
            implied.push_back(-returnLoss[k] / kDb - PulseDb(rec) - OverBackscatterDb(ev[k].height));
    if (!implied.empty()) {
        std::nth_element(implied.begin(), implied.begin() + implied.size() / 2, implied.end());
        t.backscatterDb_ = implied[implied.size() / 2];
    }
    return t.backscatterDb_;
}

Thresholds EffectiveThresholds(const model::TraceRecord& rec, const tracestore::SearchWork* work) {
    Thresholds d;
    auto pick = [&](std::int32_t recValue, std::int32_t stored, std::int32_t def) {
        if (recValue > 0) return recValue;
        if (work && work->Valid && stored > 0) return stored;
        return def;
    };
    Thresholds t;
    t.splice = pick(rec.SpliceThreshold, work ? work->SpliceThreshold : 0, d.splice);
    t.refl = pick(rec.ReflThreshold, work ? work->ReflThreshold : 0, d.refl);
    t.end = pick(rec.EndThreshold, work ? work->EndThreshold : 0, d.end);
    return t;
}

std::int32_t ReturnLossOfHeight(Trace& t, double height) {
    if (!(height > 0)) return kNoValue;
    const double r = BackscatterDb(t) + PulseDb(t.Rec()) + OverBackscatterDb(height);
    return model::RoundToInt32(-r * kDb);
}

RangeRoom CleanRoom(int prevEnd, int start, int end, int nextStart, int n, int frontEnd) {
    RangeRoom r{};
    if (frontEnd >= 0 && start > 0) prevEnd = std::max(prevEnd, std::min(frontEnd, start - 1));
    // One point of guard before the event where there is room for it.
    r.leftFirst = std::max(prevEnd + 1, 0);
    r.leftLast = start - 2;
    if (r.leftLast - prevEnd < 2) r.leftLast = start - 1;
    r.rightFirst = end + 1;
    r.rightLast = std::min(nextStart - 2, n - 1);
    if (r.rightLast - r.rightFirst < 1) r.rightLast = std::min(nextStart - 1, n - 1);
    return r;
}

namespace {

// The event's least-squares ranges between its neighbours (CleanRoom), the
// right one ended where the noise nearing the floor would outweigh it.
void ChooseRanges(Trace& t, Event& e, int prevEnd, int nextStart) {
    const int n = t.Count();
    e.start = std::clamp(e.start, 0, n - 1);
    e.end = std::clamp(std::max(e.end, e.start), 0, n - 1);
    const RangeRoom room = CleanRoom(prevEnd, e.start, e.end, nextStart, n, FrontPanelEnd(t));
    e.la = room.leftFirst;
    e.lb = room.leftLast;
    e.ra = room.rightFirst;
    e.rb = room.rightLast;
    const RunningSums& s = t.Sums();
    const int minHalf = std::max(kMinHalfPoints, static_cast<int>(std::lround(kMinHalfPulses * t.PulsePoints())));
    while (e.rb - e.ra + 1 >= 2 * minHalf) {
        const int mid = e.ra + (e.rb - e.ra) / 2;
        const Line near = FitLine(s, e.ra, mid), far = FitLine(s, mid + 1, e.rb);
        if (far.Sigma() <= kNoiseGrowthRatio * near.Sigma() || near.y0 - near.At(far.x0) < kNoiseDoublingDb ||
            near.slope < -SteepestFibreSlope(t))
            break;
        e.rb = mid;
    }
    // Each range is the fibre next to the event, up to the nearest change
    // of its line (of attenuation, or a step too small to be listed),
    // unless one part is the receiver recovering onto the other: a
    // reflection's tail is no fibre to keep, and a recovery before the
    // event is left to the readings that know it as one. A change is
    // looked for only where the range's half next to the event meets it
    // clearly away from the whole range's line: else the far part only
    // adds points to the same reading.
    const auto tilts = [&](int a, int b, const Line& whole) {
        const Line near = FitLine(s, a, b);
        const double x = e.start;
        return std::fabs(near.At(x) - whole.At(x)) > kSlopeChangeSigmas * std::sqrt(near.VarAt(x)) * t.ErrorFactor();
    };
    while (e.lb - e.la + 1 >= 2 * minHalf && tilts(e.la + (e.lb - e.la + 1) / 2, e.lb, FitLine(s, e.la, e.lb))) {
        const int k = SlopeChange(t, e.la, e.lb, minHalf);
        if (k < 0) break;
        const Line near = FitLine(s, k, e.lb), far = FitLine(s, e.la, k - 1);
        if (IsRecovery(t, far, &near)) break;
        e.la = k;
    }
    while (e.rb - e.ra + 1 >= 2 * minHalf && tilts(e.ra, e.ra + (e.rb - e.ra + 1) / 2 - 1, FitLine(s, e.ra, e.rb))) {
        const int k = SlopeChange(t, e.ra, e.rb, minHalf);
        if (k < 0) break;
        const Line near = FitLine(s, e.ra, k - 1), far = FitLine(s, k, e.rb);
        if (IsRecovery(t, near, &far)) break;
        e.rb = k - 1;
    }
}

// The lines over the ranges. Right behind another event a short range
// still gives the level between the two, with the fibre's slope from the
// other side; behind the front panel only where it falls as slowly as
// fibre can (judged with the point noise of the longer side): falling
// faster, it is the receiver still recovering from the panel.
void FitRanges(Trace& t, Event& e, int prevEnd, bool nearBends) {
    const RunningSums& s = t.Sums();
    e.left = (e.lb - e.la + 1 >= kMinLinePoints) ? FitLine(s, e.la, e.lb) : Line{};
    e.right = (e.rb - e.ra + 1 >= kMinLinePoints) ? FitLine(s, e.ra, e.rb) : Line{};
    if (nearBends && e.left.ok && e.right.ok) {
        e.left = NearPart(t, e.left, e.start, true);
        e.right = NearPart(t, e.right, e.start, false);
        e.la = e.left.a;
        e.rb = e.right.b;
    }
    if (prevEnd >= 0 && prevEnd <= FrontPanelEnd(t) && e.left.ok && e.left.Count() < kMinRangePoints) {
        const double noise = e.right.ok && e.right.Count() > e.left.Count() ? e.right.Sigma() : e.left.Sigma();
        const double se = noise / std::sqrt(e.left.sxx) * t.ErrorFactor();
        if (e.left.slope < -SteepestFibreSlope(t) - kFrontRecoverySigmas * se) e.left = Line{};
    }
}

// Marks the event saturated where its top holds the receiver's ceiling
// (Ceiling: read once for the trace); the steps after this read it.
void DecideSaturation(Trace& t, Event& e) { e.saturated = HoldsCeiling(t, e.start, e.end); }

// A range's point variance; -1 where it has no scatter of its own.
double PointVariance(const Line& l) { return l.Count() > 2 ? std::max(0.0, l.rss) / (l.Count() - 2) : -1.0; }

// The variances a loss at x is read with: each range's point noise judged
// by s2, or where `own`, by its own.
struct LossVariance {
    double x;
    double s2;
    double Noise(const Line& l, bool own) const { return own ? PointVariance(l) : s2; }
    // Of a range's level at x.
    double Value(const Line& l, bool own = false) const {
        const double v = Noise(l, own);
        return v < 0 ? 1e30 : v * (1.0 / l.Count() + (x - l.x0) * (x - l.x0) / l.sxx);
    }
    double Slope(const Line& l, bool own = false) const {
        const double v = Noise(l, own);
        return v < 0 || l.Count() < kMinSlopePoints ? 1e30 : v / l.sxx;
    }
    // Of the near range's level carried to x with the other side's slope
    // (value): a short range far from the event point extrapolates poorly;
    // with the other side's slope (the same fibre) it may do better.
    double Shared(const Line& near, const Line& other, double& value, bool own = false) const {
        value = near.y0 + other.slope * (x - near.x0);
        const double v = Noise(near, own);
        return (v < 0 ? 1e30 : v / near.Count()) + (x - near.x0) * (x - near.x0) * Slope(other, own);
    }
};

// The point noise on either side, judged by the larger of the two (a short
// range may look quieter than the fibre is). A right range of a few points
// squeezed against the noise floor shows no scatter of its own: the
// trace's over a pulse from its start, into the floor's noise, stands for
// it (the quiet left range's would let a reading of that noise pass for a
// loss).
LossVariance NoiseOfRanges(Trace& t, const Event& e, bool floorNext) {
    LossVariance lv{static_cast<double>(e.start), std::max(PointVariance(e.left), PointVariance(e.right))};
    if (floorNext && e.right.Count() < kMinRangePoints) {
        const int w = t.PulsePointsAtLeast(kMinRangePoints);
        lv.s2 = std::max(lv.s2, PointVariance(FitLine(t.Sums(), e.ra, std::min(t.Count() - 1, e.ra + w - 1))));
    }
    return lv;
}

// Which side's line gives only its level at the event, the other side's
// slope carried across to it.
struct SideReading {
    bool sameFibre;   // the two slopes agree within their errors
    bool rightShort;  // the right range holds no slope of its own
    bool leftShort;   // nor does the left one
};

SideReading ReadSides(Trace& t, const Event& e, const LossVariance& lv, int prevEnd, int nextStart, bool floorNext) {
    const int n = t.Count();
    SideReading r{};
    // Only where the two slopes agree within their errors: a fibre that
    // attenuates differently after the event, or a small feature in a
    // long range, would carry its slope across the event.
    const double slopeDiff = std::fabs(e.left.slope - e.right.slope);
    const double slopeErr = std::sqrt(lv.Slope(e.left) + lv.Slope(e.right)) * t.ErrorFactor();
    r.sameFibre = slopeDiff <= kSameFibreSigmas * slopeErr;
    // A range shorter than a pulse between close events holds no slope
    // worth the name: it gives its level, the other side the slope.
    const int shortRange = t.PulsePointsAtLeast(kMinRangePoints);
    // Nor does a range a neighbour cut short, shorter than the other
    // side, whose slope no fibre has (falling faster than any fibre at
    // the trace's wavelength, or climbing, by three of its errors) while
    // the other side's is a fibre's, and whose tilt across it stays
    // within the noise's wander: the wander tilts it. A larger fall is
    // the receiver recovering.
    const double fibreFall = FibreFallAtWavelength(t);
    const double wander = kWanderSigmas * std::sqrt(std::max(lv.s2, 0.0)) * t.ErrorFactor();
    const auto fibreSlope = [&](const Line& l) {
        const double se = std::sqrt(lv.Slope(l)) * t.ErrorFactor();
        return l.slope >= -fibreFall - kSameFibreSigmas * se && l.slope <= kSameFibreSigmas * se;
    };
    const auto tilted = [&](const Line& l, const Line& other, bool cutShort) {
        return cutShort && !r.sameFibre && l.Count() < other.Count() && !fibreSlope(l) && fibreSlope(other) &&
               std::fabs(l.slope) * l.Count() <= wander;
    };
    r.rightShort = (e.right.Count() < shortRange && e.left.Count() >= shortRange) ||
                   tilted(e.right, e.left, nextStart < n && !floorNext);
    r.leftShort =
        (e.left.Count() < shortRange && e.right.Count() >= shortRange) || tilted(e.left, e.right, prevEnd >= 0);
    return r;
}

// Whether the points [p, q] of `own`'s range lie on `other` within the
// noise: their squared residuals about it no more than own's point
// variance gives, three deviations of such a sum over.
bool OnOtherLine(const RunningSums& s, int p, int q, const Line& own, const Line& other) {
    const double n = q - p + 1.0;
    if (n < 1 || own.Count() <= 2) return false;
    const auto sum = [&](const RunningSums::Row& r) { return static_cast<double>(r[q + 1] - r[p]); };
    const auto squares = [](double m) { return m * (m + 1) * (2 * m + 1) / 6.0; };
    const double si = (static_cast<double>(p) + q) * n / 2.0, sii = squares(q) - squares(p - 1.0);
    // The other line as c + k i: the sum of (y - c - k i)^2.
    const double c = other.y0 - other.slope * other.x0, k = other.slope;
    const double rss = sum(s.s3) - 2.0 * (c * sum(s.s1) + k * sum(s.s2)) + c * c * n + 2.0 * c * k * si + k * k * sii;
    const double v = std::max(0.0, own.rss) / (own.Count() - 2);
    return rss <= n * v * (1.0 + kSlopeChangeSigmas * std::sqrt(2.0 / n));
}

// Whether the event's two lines, of slopes that differ beyond their
// errors, are one fibre changing its attenuation: the bend shows over the
// shorter range beyond the noise's wander (which tilts a short range as
// much), the lines meet between the ranges, where the event lies, within
// three errors of their levels at the nearer range's end, or inside a
// range whose points past the meeting lie on the other line within the
// noise (the range ran past the bend: its line's step at the event is
// only how far it misses the trace there), and neither is the receiver
// recovering (a recovery is no fibre).
bool MeetsWithoutStep(Trace& t, const Event& e, const LossVariance& lv) {
    const double ef = t.ErrorFactor();
    const double bend = std::fabs(e.left.slope - e.right.slope) * std::min(e.left.Count(), e.right.Count());
    if (bend <= kWanderSigmas * std::sqrt(std::max(lv.s2, 0.0)) * ef) return false;
    const auto step = [&](double x) { return e.left.At(x) - e.right.At(x); };
    const auto err = [&](double x) { return std::sqrt(e.left.VarAt(x) + e.right.VarAt(x)) * ef; };
    const double atLeft = step(e.lb), atRight = step(e.ra);
    const double meet = e.start - step(e.start) / (e.left.slope - e.right.slope);
    const RunningSums& s = t.Sums();
    if (atLeft * atRight > 0 && std::fabs(atLeft) > kSlopeChangeSigmas * err(e.lb) &&
        std::fabs(atRight) > kSlopeChangeSigmas * err(e.ra) &&
        !(meet > e.la && meet < e.lb && OnOtherLine(s, static_cast<int>(std::ceil(meet)), e.lb, e.left, e.right)) &&
        !(meet > e.ra && meet < e.rb && OnOtherLine(s, e.ra, static_cast<int>(std::floor(meet)), e.right, e.left)))
        return false;
    return !IsRecovery(t, e.left, &e.right) && !IsRecovery(t, e.right, nullptr);
}

// The loss between the two lines at the event point, read on each side's
// own line or with one side's level on the other's slope, whichever gives
// the smaller error.
void ReadLoss(Trace& t, Event& e, int prevEnd, int nextStart, bool floorNext) {
    const double x = e.start;
    e.lossOk = e.left.ok && e.right.ok;
    e.loss = e.lossOk ? e.left.At(x) - e.right.At(x) : 0.0;
    e.lossErr = 0.0;
    e.why.loss = e.lossOk                    ? "MeasureEvent: each side's own line"
                 : !e.left.ok && !e.right.ok ? "MeasureEvent: no range either side"
                 : e.left.ok                 ? "MeasureEvent: no right range"
                                             : "MeasureEvent: no left range";
    if (!e.lossOk) return;
    const LossVariance lv = NoiseOfRanges(t, e, floorNext);
    const SideReading side = ReadSides(t, e, lv, prevEnd, nextStart, floorNext);
    double best = side.rightShort || side.leftShort ? 1e300 : lv.Value(e.left) + lv.Value(e.right);
    double r = 0, l = 0;
    const double vr = (side.sameFibre && !side.leftShort) || side.rightShort
                          ? lv.Shared(e.right, e.left, r) + lv.Value(e.left)
                          : 1e300;
    const double vl = (side.sameFibre && !side.rightShort) || side.leftShort
                          ? lv.Shared(e.left, e.right, l) + lv.Value(e.right)
                          : 1e300;
    // Two lines of different slopes that meet near the event without a
    // step are one fibre changing its attenuation: no loss.
    if (!side.sameFibre && !side.rightShort && !side.leftShort && MeetsWithoutStep(t, e, lv)) {
        e.loss = 0.0;
        e.lossErr = std::sqrt(best) * t.ErrorFactor();
        e.why.loss = "MeasureEvent: the lines meet without a step, a change of slope";
        return;
    }
    enum class Read { kOwnLines, kRightOnLeftSlope, kLeftOnRightSlope } read = Read::kOwnLines;
    if (vr < best) {
        best = vr;
        e.loss = e.left.At(x) - r;
        read = Read::kRightOnLeftSlope;
        e.why.loss = side.rightShort ? "MeasureEvent: right level on the left slope, right range short or tilted"
                                     : "MeasureEvent: right level on the left slope, same fibre";
    }
    if (vl < best) {
        best = vl;
        e.loss = l - e.right.At(x);
        read = Read::kLeftOnRightSlope;
        e.why.loss = side.leftShort ? "MeasureEvent: left level on the right slope, left range short or tilted"
                                    : "MeasureEvent: left level on the right slope, same fibre";
    }
    // Where both ranges are long and the right one scatters far more (the
    // trace nearing the noise floor), each range's own noise gives the
    // error of the loss chosen: the larger one would charge the quiet left
    // range with the floor's noise.
    if (e.left.Count() >= kOwnNoisePoints && e.right.Count() >= kOwnNoisePoints &&
        PointVariance(e.right) >= kOwnNoiseRatio * PointVariance(e.left) && best < 1e300) {
        double unused = 0;
        best = read == Read::kOwnLines           ? lv.Value(e.left, true) + lv.Value(e.right, true)
               : read == Read::kRightOnLeftSlope ? lv.Shared(e.right, e.left, unused, true) + lv.Value(e.left, true)
                                                 : lv.Shared(e.left, e.right, unused, true) + lv.Value(e.right, true);
    }
    e.lossErr = std::sqrt(best) * t.ErrorFactor();
}

// The reflection's height over the backscatter it rises from, and whether
// its peak stands out of the noise.
void ReadPeak(Trace& t, Event& e, int prevEnd, bool floorNext) {
    const int n = t.Count();
    const double x = e.start;
    const SmoothedTop top = HighestSmoothed(t, e.start, e.end);
    e.peak = top.at;
    // A right range of a few points squeezed before the noise floor may
    // still lie on the reflection's fall: it does not judge the peak. Nor,
    // with no range before the event, does it give the backscatter the
    // peak rises from: the trace where the event starts does.
    const bool rightJudges = !floorNext || e.right.Count() >= t.PulsePointsAtLeast(kMinRangePoints);
    const bool rightBase = e.right.ok && rightJudges;
    // The front panel rises from the fibre at the zero offset: its line's
    // level half a pulse on. The trace's first points, lit by part of the
    // pulse, lie below that line carried back to the panel. (A range that
    // rises, or falls faster than fibre, is no fibre's line.)
    const bool fibreRight = e.right.slope <= 0 && e.right.slope >= -SteepestFibreSlope(t);
    const double baseAt = e.start == 0 && fibreRight ? SeenAt(t, 0) : x;
    double base = e.left.ok ? e.left.At(x) : rightBase ? e.right.At(baseAt) : t.Level(e.start);
    // A front panel with no range to judge it (squeezed before the next
    // candidate, or its event holding the receiver's recovery up to the
    // fibre's end) rises from the fibre behind its reflection, carried back
    // to the panel: the trace where the reflection ends, with the slope of
    // the trace behind it, or, where that falls faster than any fibre (a
    // recovery, which only adds to the backscatter), with the steepest
    // fall a fibre has: the most the backscatter at the panel can be. The
    // trace's first points, before the panel's rise, lie below it.
    if (e.start == 0 && !e.left.ok && !rightBase) {
        const int panelEnd = FrontPanelEnd(t);
        const int a = (panelEnd >= 0 ? std::min(panelEnd, e.end) : e.end) + 1;
        if (a < n) {
            double slope = 0.0;
            if (e.end - a + 1 >= kMinRangePoints)
                slope = std::clamp(FitLine(t.Sums(), a, e.end).slope, -FibreFallAtWavelength(t), 0.0);
            base = t.Level(a) - slope * a;
        }
    }
    // A range falling faster than any fibre is a receiver recovering,
    // which only adds to the backscatter: carried to the event, its line
    // falls below the trace the reflection rises from, which bounds the
    // backscatter there from above. So is the right range of an end with
    // no left range of its own (right behind another event, or with its
    // left range dropped as the panel's recovery) where its own recovery
    // follows it into the floor.
    const auto fastestFibre = [&](const Line& l) {
        return -SteepestFibreSlope(t) - kFrontRecoverySigmas * l.SlopeSe() * t.ErrorFactor();
    };
    if (e.start > 0 &&
        ((e.left.ok && e.left.slope < fastestFibre(e.left)) ||
         (!e.left.ok && prevEnd >= 0 && floorNext && e.right.ok && e.right.slope < fastestFibre(e.right))))
        base = std::max(base, static_cast<double>(t.Level(e.start - 1)));
    double sides = base;
    // The right range judges the peak with the level after the event: its
    // own at its first point, carried back at most two pulses, and no
    // steeper than any fibre falls. A recovery (or a range of a few points
    // into the floor) falls faster, and carried back with its own slope it
    // would climb far above the trace: it only adds to the backscatter.
    if (e.left.ok && e.right.ok && rightJudges)
        sides = std::max(base, e.right.At(e.ra) - std::max(e.right.slope, -FibreFallAtWavelength(t)) *
                                                      std::min(e.ra - x, kRightJudgePulses * t.PulsePoints()));
    e.sigma = (e.left.ok && e.left.Count() > 2) ? e.left.Sigma() : e.right.ok ? e.right.Sigma() : 0.0;
    double peakSigma = e.sigma;
    const int near = std::max(kMinRangePoints, static_cast<int>(std::lround(kPeakNoisePulses * t.PulsePoints())));
    // The height is read as the trace shows the top, over the noise of the
    // points of the pulse before it where that is less than the range's
    // scatter (which holds the range's misfit as well).
    const int pulse = t.PulsePointsAtLeast(kMinRangePoints);
    int half = TopHalf(t, e.sigma);
    if (half > 0 && e.start >= kMinRangePoints)
        half = std::min(half, TopHalf(t, PointNoise(t, std::max(0, e.start - pulse), e.start - 1)));
    e.height = ShownTop(t, e.start, e.end, top.at, half) - CarriedToPeak(t, e.left, base, x, top.at);
    // With no range to give its base (a fall inside what the detector took
    // for the front panel, with at most a few points of the floor's noise
    // behind it) the top is judged on the point noise before it: read
    // against the raw level at its start alone, a fibre's noise would stand
    // as a peak.
    if (!e.left.ok && !rightBase && e.start >= kMinRangePoints)
        peakSigma = PointNoise(t, std::max(0, e.start - near), e.start - 1);
    // A peak the range's scatter hides is judged on the noise of the fibre
    // next to it: a spike of noise far along the range (a sample the
    // electronics threw) swells the scatter, not the noise the top stands in.
    if ((e.left.ok || rightBase) && top.level - sides <= PeakClearance(t, peakSigma))
        peakSigma = std::min(peakSigma,
                             e.left.ok ? DeviationNear(t, e.left, near, false) : DeviationNear(t, e.right, near, true));
    // A peak is a reflection's only where the trace holds half its height
    // over a quarter pulse about it: a spike of noise is none, however high.
    // (A pulse of four points or fewer leaves no spike narrower.)
    const int held = static_cast<int>(std::ceil(t.PulsePoints() / kHeldTopPulseDiv));
    const double height = top.level - sides;
    const double clearance = PeakClearance(t, peakSigma);
    e.peakOk = height > clearance && (held < 2 || HeldOver(t, e.peak, held) - sides >= kHeldTopShare * height);
}

}  // namespace

void MeasureEvent(Trace& t, Event& e, int prevEnd, int nextStart, bool floorNext, bool nearBends) {
    ChooseRanges(t, e, prevEnd, nextStart);
    FitRanges(t, e, prevEnd, nearBends);
    DecideSaturation(t, e);
    ReadLoss(t, e, prevEnd, nextStart, floorNext);
    ReadPeak(t, e, prevEnd, floorNext);
}

std::vector<Event> MeasureAtPoints(Trace& t, const std::vector<int>& starts) {
    const int n = t.Count();
    const std::size_t count = starts.size();
    std::vector<Event> ev(count);
    const std::vector<Span> regions = DetectRegions(t);
    for (std::size_t k = 0; k < count; ++k) {
        ev[k].start = std::clamp(starts[k], 0, n - 1);
        ev[k].end = TransitionEnd(t, regions, ev[k].start);
    }
    for (std::size_t k = 0; k < count; ++k) {
        Event& x = ev[k];
        const int prevEnd = k > 0 ? std::min(ev[k - 1].end, x.start - 1) : -1;
        const int nextStart = k + 1 < count ? std::max(ev[k + 1].start, x.start + 1) : n;
        x.end = std::min(x.end, std::max(x.start, nextStart - 1));
        MeasureEvent(t, x, prevEnd, nextStart);
    }
    return ev;
}

bool MeasureWithMarkers(Trace& t, Event& e, const int idx[6]) {
    const int n = t.Count();
    const int star = idx[kMarkAt], x1 = idx[kMarkX1], x2 = idx[kMarkX2], x3 = idx[kMarkX3], x4 = idx[kMarkX4];
    for (int k = 0; k < kMarkCount; ++k)
        if (idx[k] < 0 || idx[k] >= n) return false;
    if (!(x1 < x2 && x2 < star && star < x3 && x3 < x4)) return false;
    e.start = star;
    e.end = x3 - 1;
    MeasureEvent(t, e, -1, n);
    const RunningSums& s = t.Sums();
    e.la = x1;
    e.lb = x2;
    e.ra = x3;
    e.rb = x4;
    e.left = FitLine(s, x1, x2);
    e.right = FitLine(s, x3, x4);
    const double x = star;
    e.lossOk = true;
    e.loss = e.left.At(x) - e.right.At(x);
    e.lossErr = std::sqrt(e.left.VarAt(x) + e.right.VarAt(x)) * t.ErrorFactor();
    e.why.loss = "MeasureWithMarkers: the markers' ranges";
    const double base = e.left.At(x);
    const double sides = std::max(base, e.right.At(x));
    // The peak height against the given left range.
    e.sigma = e.left.Count() > 2 ? e.left.Sigma() : e.right.Sigma();
    const SmoothedTop top = HighestSmoothed(t, star, e.end);
    e.height = ShownTop(t, star, e.end, top.at, TopHalf(t, std::min(e.sigma, PointNoise(t, x1, x2)))) -
               CarriedToPeak(t, e.left, base, x, top.at);
    e.peakOk = top.level - sides > PeakClearance(t, e.sigma);
    return true;
}

void FillEntry(Trace& t, const Event& e, model::EventEntry& out) {
    const int n = t.Count();
    out.Position[kMarkAt] = t.PosOfIndex(e.start);
    // An end read as a gain (its reflection's tail standing over the fibre
    // before it), or whose level after it is the receiver recovering, has
    // no loss to show: no fibre gains at its end, and a recovery is no line.
    const bool loss =
        e.lossOk && !(e.kind == kFiberEnd && (e.loss < 0 || (e.right.ok && IsRecovery(t, e.right, nullptr))));
    out.SpliceLoss = loss ? model::RoundToInt32(e.loss) : kNoValue;
    out.SpliceError = loss ? model::RoundToInt32(e.lossErr) : kNoValue;
    out.EventType = e.kind;
    const bool reflects = (e.kind == kReflective || e.kind == kSaturated || e.kind == kGroup)
                              ? e.height > 0
                              : (e.kind == kFiberEnd && e.peakOk);
    out.Height = reflects ? model::RoundToInt32(e.height) : kNoValue;
    out.ReturnLoss = reflects ? ReturnLossOfHeight(t, e.height) : kNoValue;
    out.AuxValue1 = kNoValue;
    out.AuxValue2 = kNoValue;

    // Marker set in index order "*", X1, X2, X3, X4, V, laid out
    // X1 < X2 < "*" < V < X3 < X4 wherever the trace leaves room.
    int x2 = e.left.ok ? e.lb : e.start - 1;
    int x1 = e.left.ok ? e.la : x2 - 1;
    int x3 = e.right.ok ? e.ra : std::max(e.end + 1, e.start + 2);
    int x4 = e.right.ok ? e.rb : x3 + 1;
    int v = e.peakOk ? e.peak : (e.start + x3) / 2;
    if (x3 - e.start >= 2) v = std::clamp(v, e.start + 1, x3 - 1);
    x2 = std::clamp(x2, 0, n - 1);
    x1 = std::clamp(std::min(x1, x2 - 1), 0, n - 1);
    x3 = std::clamp(x3, 0, n - 1);
    x4 = std::clamp(std::max(x4, x3 + 1), 0, n - 1);
    v = std::clamp(v, 0, n - 1);
    out.Position[kMarkX1] = t.PosOfIndex(x1);
    out.Position[kMarkX2] = t.PosOfIndex(x2);
    out.Position[kMarkX3] = t.PosOfIndex(x3);
    out.Position[kMarkX4] = t.PosOfIndex(x4);
    out.Position[kMarkV] = t.PosOfIndex(v);
}

}  // namespace analysis::detail
