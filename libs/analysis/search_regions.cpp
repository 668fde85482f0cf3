#include "libs/analysis/event_search.h"
#include "libs/analysis/search_internal.h"
#include "libs/analysis/search_stage_shared.h"
#include "libs/analysis/trace_model.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace analysis::detail {
namespace {

// --- Regions of runs --------------------------------------------------------

// Runs closer than this many points (the fine half-width at least) join.
constexpr int kMinJoinGap = 2;
// A fall joins the rise before it across a top up to four transitions long,
constexpr int kTopReachTransitions = 4;
// ... or a top standing 1 dB above the level before the rise (a clipped or
// wide reflection) however long.
constexpr double kWideTopDb = kDb;
// A "top" a transition long or more after a rise from the trace's first
// point, not held at the receiver's ceiling (HoldsCeiling) and falling no
// faster than fibre, is the fibre itself: the pulse entering it at an
// angled launch rose from below.
constexpr int kLaunchFibreTransitions = 1;

// --- Where a reflection starts to rise --------------------------------------

// Back from the peak the rise starts where the trace comes down to a tenth
// of the peak's height above the level before, 0.03 dB at least.
constexpr double kRiseClearMin = 30.0;
constexpr double kRiseClearShare = 0.1;
// A rise starts two points after the event before: one point of level
// between the two.
constexpr int kRiseAfterPrev = 2;

// --- Splitting a region into events -----------------------------------------

// The split detector's window: a quarter pulse either side.
constexpr int kSplitPulseDiv = 4;
// A region shorter than two pulses is one event.
constexpr int kMinSplitPulses = 2;
// Slope noise falls with the window's width to the power 1.5.
constexpr double kSlopeNoiseExponent = 1.5;
// A slope this many deviations off the backscatter is part of a stretch,
// and a stretch whose top reaches the second is strong.
constexpr double kSplitSigmas = 4.0;
constexpr double kSplitClearSigmas = 6.0;
// Two peaks of a stretch are two events a pulse and a quarter apart, two
// points at least, or closer past a valley at a hundredth of the first.
constexpr double kMinApartPulses = 1.25;
constexpr int kMinApartPoints = 2;
constexpr double kFlatValleyShare = 0.01;
// A valley lies below this share of the peaks around it.
constexpr double kValleyShare = 0.7;
// The level before a region is read over two split half-widths and two
// points before it.
constexpr int kBaseHalfWidths = 2;
constexpr int kBasePadPoints = 2;
// A cut holds where the valley comes within three tenths of the first
// top's height of the level before, give or take two deviations of the
// smoothed level, or on two points three point deviations below that.
constexpr double kClearOfShare = 0.3;
constexpr double kValleySigmas = 2.0;
constexpr double kNarrowValleySigmas = 3.0;
// At the front panel a cut holds where the trace falls 3 dB between.
constexpr double kFrontValleyDb = 3.0 * kDb;
// Points kept between two touching pieces, for a level to measure there.
constexpr int kGapPoints = 2;
// Above any sum of two levels.
constexpr int kAboveAnyPair = 1 << 30;

// --- Where a departure from a line starts -----------------------------------

// Fewest points the line before is fitted over.
constexpr int kMinRefinePoints = 3;
// The trace leaves the line by four of its deviations, 0.01 dB at least,
// and a quarter of its largest departure; back from there the departure
// begins where the trace comes within one and a half deviations, or a
// twentieth of that departure (of a fall, no more than the noise that
// shows a departure), of the line.
constexpr double kRefineSigmas = 4.0;
constexpr double kRefineNoiseMin = 10.0;
constexpr double kRefineShare = 0.25;
constexpr double kRefineBackSigmas = 1.5;
constexpr double kRefineBackShare = 0.05;

// --- Placing a step ---------------------------------------------------------

// The step is looked for up to four transitions from the detection,
constexpr int kStepReachTransitions = 4;
// ... with 8 points of line at least on each side, its lines over four
// transitions, 32 points at least.
constexpr int kMinStepSide = 8;
constexpr int kStepLineTransitions = 4;
constexpr int kMinStepLine = 32;
// The trace off the line is smoothed over a quarter pulse either side.
constexpr int kStepSmoothPulseDiv = 4;
// Off the line by three deviations of that and a quarter of the step, no
// more than half the step; back to one of two and a half deviations and a
// tenth of the step, no more than 0.3 dB (a large step's departure is told
// from the noise, not from its size: a tenth of a 16 dB splitter's step
// lies over half a pulse into its fall).
constexpr double kStepSigmas = 3.0;
constexpr double kStepShare = 0.25;
constexpr double kStepMaxShare = 0.5;
constexpr double kStepBackSigmas = 2.5;
constexpr double kStepBackShare = 0.1;
constexpr double kStepBackMaxDb = 0.3 * kDb;

// --- The front panel --------------------------------------------------------

// The front panel is detected on the first 24 blocks, unless its stretch
// may reach within four blocks of their end.
constexpr int kPrefixBlocks = 24;
constexpr int kPrefixMarginBlocks = 4;
// A stretch starting within two transitions of the start is the fall of a
// clipped front reflection when the top before it stands 1 dB above the
// level after it.
constexpr int kClippedTopTransitions = 2;
constexpr double kFrontFallDb = kDb;
// A trace starting on the panel's tail: its recovery is judged over half
// transitions, eight points at least, falling as a recovery does
// (RecoveryFall).
constexpr int kMinTailWindow = 8;
// A point's noise is a sixth of its second difference's variance.
constexpr double kSecondDiffVariance = 6.0;
// A clipped top held at the receiver's ceiling that lands a dB lower on
// two points of level fibre or more, level within three point deviations
// (and the receiver's quantisation), with a reflection rising out of it
// within half a pulse behind.
constexpr int kLandedFibrePoints = 2;
constexpr double kLandedLevelSigmas = 3.0;

// The point k in [from, to] where a step best explains the trace over up
// to w points on each side (at least m, all inside [a, b]): the fibre's
// line over the window, with the level moved by a step from k on. The gain
// of such a step over the line alone is what the step explains of the
// scatter; only steps in the given direction (-1 down, +1 up) count. -1
// when there is no room or no such step.
int BestStep(Trace& t, int a, int b, int m, int w, int from, int to, double direction) {
    const RunningSums& s = t.Sums();
    const std::int64_t* s1 = s.s1.data();
    const std::int64_t* s2 = s.s2.data();
    int best = -1;
    double bestGain = 0;
    for (int k = std::max(a + m, from); k + m - 1 <= b && k <= to; ++k) {
        const int la = std::max(a, k - w), rb = std::min(b, k + w - 1);
        const double nAll = rb - la + 1, nStep = rb - k + 1;
        const double xMean = 0.5 * (la + rb);
        const double sy = static_cast<double>(s1[rb + 1] - s1[la]);
        const double yMean = sy / nAll;
        const double sxx = nAll * (nAll * nAll - 1.0) / kEvenSquaresDiv;
        const double sxy = static_cast<double>(s2[rb + 1] - s2[la]) - xMean * sy;
        // The step's indicator, less its own line over the window.
        const double hx = nStep * (0.5 * (k + rb) - xMean);
        const double bh = hx / sxx;
        const double hh = nStep - nStep * nStep / nAll - bh * bh * sxx;
        if (hh <= 1e-9) continue;
        const double hy = static_cast<double>(s1[rb + 1] - s1[k]) - nStep * yMean - bh * sxy;
        const double step = hy / hh;
        if (step * direction <= 0) continue;
        const double gain = hy * hy / hh;
        if (gain > bestGain) {
            bestGain = gain;
            best = k;
        }
    }
    return best;
}

std::vector<Span> SpansOf(const std::vector<Region>& regions) {
    std::vector<Span> out;
    out.reserve(regions.size());
    for (const Region& g : regions) out.push_back({g.rs, g.re});
    return out;
}

// The fine scale's regions of runs.
std::vector<Region> FineRegions(Trace& t, const std::vector<Run>& runs) {
    return Group(t, runs, std::max(kMinJoinGap, FineHalfWidth(t)), kTopReachTransitions * t.TransitionPoints());
}

// The stretches over the first n points.
std::vector<Span> RegionsUpTo(Trace& t, int n) {
    Scratch& sc = Tls();
    FindRuns(t, FineHalfWidth(t), 0.0, sc, sc.runs, n);
    return SpansOf(FineRegions(t, sc.runs));
}

}  // namespace

// Whether the top [a, b] after a rise from `riseStart` is fibre lit by a
// launch without a reflection (kLaunchFibreTransitions).
static bool LaunchFibre(Trace& t, int riseStart, int a, int b) {
    if (riseStart > 0 || b - a + 1 < kLaunchFibreTransitions * t.TransitionPoints()) return false;
    const bool notHeld = !HoldsCeiling(t, a, b);
    return notHeld && FitLine(t.Sums(), a, b).slope >= -SteepestFibreSlope(t);
}

// Joins runs closer than gap points into regions. A fall that follows a
// rise across a top standing well above the level before the rise (a
// clipped or wide reflection) joins it however long the top is, up to the
// reach given. A rise from the trace's first point (the front panel's) is
// measured from that point: the receiver held at its top, then recovering,
// is all the panel's, and its recovery no loss of its own.
std::vector<Region> Group(Trace& t, const std::vector<Run>& runs, int gap, int topReach) {
    std::vector<Region> out;
    bool lastNegative = true;
    int riseStart = -1;
    for (const Run& r : runs) {
        bool join = !out.empty() && r.rs - out.back().re <= gap;
        if (!join && !out.empty() && r.dev < 0 && !lastNegative && riseStart >= 0 && r.rs - out.back().re <= topReach) {
            const double before = t.Level(std::max(0, riseStart - 1));
            const double top = MeanLevel(t.Sums(), t.Count(), out.back().re + 1, r.rs - 1);
            join = top - before >= kWideTopDb && !LaunchFibre(t, riseStart, out.back().re + 1, r.rs - 1);
        }
        if (!join) {
            out.push_back({r.rs, r.re, 0, r.dev, r.arg});
            lastNegative = true;
        } else {
            Region& g = out.back();
            g.re = std::max(g.re, r.re);
            if (std::fabs(r.dev) > std::fabs(g.dev)) {
                g.dev = r.dev;
                g.arg = r.arg;
            }
        }
        if (r.dev > 0 && lastNegative) {
            ++out.back().rises;
            riseStart = r.rs;
        }
        lastNegative = r.dev < 0;
    }
    return out;
}

// Where a reflection inside [first, last] begins to rise out of the level
// between it and the event before (which ends at prevLast): back from its
// peak for as long as the trace stays clearly above that level.
int RiseStart(Trace& t, int prevLast, int first, int last) {
    const int n = t.Count();
    const RunningSums& S = t.Sums();
    const auto [peak, top] = HighestSmoothed(t, first, last);
    const double gap = MeanLevel(S, n, prevLast + 1, std::max(prevLast + 1, first - 1));
    const double clear = gap + std::max(kRiseClearMin, kRiseClearShare * (top - gap));
    int k = peak;
    while (k - 1 > prevLast && t.Level(k - 1) > clear) --k;
    return std::clamp(k, prevLast + kRiseAfterPrev, std::max(prevLast + kRiseAfterPrev, peak));
}

namespace {

// The slopes SplitRegion judges a region by: its window's half width (a
// quarter pulse), how far a slope leaves the backscatter's to lie on a
// stretch, and how far a strong stretch's top reaches.
struct SplitScale {
    int hs;
    double thr, clear;
};

// A stretch of one sign inside a region, and its strongest deviation.
struct Sub {
    int rs, re;
    bool up;
    double top;
};

// The stretches of [rs, re] where the slope leaves the backscatter slope
// alpha, each of one sign, cut in two at a valley between two clear peaks.
void FindStretches(Trace& t, int rs, int re, double alpha, const SplitScale& sc, std::vector<Sub>& subs) {
    const int n = t.Count();
    const RunningSums& S = t.Sums();
    const int minApart = std::max(kMinApartPoints, static_cast<int>(std::lround(kMinApartPulses * t.PulsePoints())));
    subs.clear();
    bool in = false;
    Sub cur{};
    // Peak-valley tracking inside a stretch of one sign.
    double peakV = 0, valleyV = 0;
    int peakI = 0, valleyI = -1;
    for (int i = rs; i <= re + 1; ++i) {
        const double d = i <= re ? SlopeAt(S, n, i, sc.hs) - alpha : 0.0;
        const bool over = std::fabs(d) > sc.thr;
        const bool up = d > 0;
        if (in && (!over || up != cur.up)) {
            subs.push_back(cur);
            in = false;
        }
        if (!over) continue;
        const double v = std::fabs(d);
        if (!in) {
            cur = {i, i, up, v};
            in = true;
            peakV = v;
            peakI = i;
            valleyI = -1;
            continue;
        }
        cur.re = i;
        cur.top = std::max(cur.top, v);
        if (valleyI < 0) {
            if (v > peakV) {
                peakV = v;
                peakI = i;
            } else if (v < kValleyShare * peakV) {
                valleyV = v;
                valleyI = i;
            }
        } else if (v < valleyV) {
            valleyV = v;
            valleyI = i;
        } else if (valleyV <= kValleyShare * v && v >= sc.clear && peakV >= sc.clear &&
                   (i - peakI >= minApart || valleyV <= kFlatValleyShare * peakV)) {
            // A second peak: the stretch before the valley is one step.
            // (Closer than minApart only past a valley where the trace
            // lies almost flat against the first: a ripple on a fall never
            // flattens it that far, the fibre between two events does.)
            Sub first = cur;
            first.re = valleyI - 1;
            first.top = peakV;
            subs.push_back(first);
            cur = {valleyI + 1, i, up, v};
            peakV = v;
            peakI = i;
            valleyI = -1;
        }
    }
}

// The stretches as pieces: those too weak to stand out at this scale go
// with their neighbours; the fall right after a rise is the same
// reflection's.
void PiecesOfStretches(const std::vector<Sub>& subs, double clear, std::vector<Piece>& out) {
    bool lastUp = false, backStrong = false;
    for (const Sub& sb : subs) {
        const bool strong = sb.top >= clear;
        if (!out.empty() && (!strong || !backStrong || (!sb.up && lastUp))) {
            out.back().last = sb.re;
            out.back().rise = out.back().rise || (sb.up && strong);
        } else {
            out.push_back({sb.rs, sb.re, sb.up && strong});
        }
        if (strong) {
            lastUp = sb.up;
            backStrong = true;
        }
    }
}

// Joins each piece to the one before unless the trace comes back down
// between them towards the level before the region (rs): ripples on a
// reflection's top or fall are no second event. pointNoise: the point
// noise of the fibre there.
void KeepCutsAtValleys(Trace& t, int rs, int re, int hs, double pointNoise, std::vector<Piece>& out) {
    const int n = t.Count();
    const RunningSums& S = t.Sums();
    const int hp = PeakSmoothHalf(t);
    // At the trace's start (the front panel) there is no level before:
    // the level after the region stands for it (the events inside only
    // lower it).
    const bool front = rs < kBaseHalfWidths * hs + kBasePadPoints;
    const double base = front ? MeanLevel(S, n, re + 1, re + kBaseHalfWidths * hs + kBasePadPoints)
                              : MeanLevel(S, n, rs - kBaseHalfWidths * hs - kBasePadPoints, rs - 1);
    const double levelSigma = pointNoise / std::sqrt(2.0 * hp + 1.0);
    std::size_t k = 0;
    double top = HighestSmoothed(t, out[0].first, out[0].last).level;
    for (std::size_t m = 1; m < out.size(); ++m) {
        // The valley on the smoothed trace, and on two neighbouring
        // points with a wider noise allowance: between two reflections
        // less than a pulse and a half apart it lasts a few points (two
        // give the level between them).
        double valley = 1e300, pointValley = 1e300;
        for (int j = std::max(out[k].first, out[k].last - hs); j <= out[m].first; ++j) {
            valley = std::min(valley, MeanLevel(S, n, j - hp, j + hp));
            if (j + 1 < n)
                pointValley = std::min(pointValley, static_cast<double>(std::max(t.Level(j), t.Level(j + 1))));
        }
        const double topM = HighestSmoothed(t, out[m].first, out[m].last).level;
        const double clearOf = base + kClearOfShare * std::max(0.0, top - base);
        // At the front, a reflection rising 3 dB out of the valley is
        // one of its own too (the far junction of a launch fibre two
        // pulses long): no ripple on the front reflection's fall rises
        // as far. Behind a weak panel the junction stands less: it is one
        // of its own where the valley's points come down to the fibre (as
        // a cut behind the front does) and it stands a dB out of both the
        // valley and the fibre after it, as a reflection out of the
        // panel's recovery does.
        const bool wide = front ? std::max(top, topM) - valley >= kFrontValleyDb ||
                                      (topM - std::max(pointValley, base) >= kDb &&
                                       pointValley <= clearOf + kValleySigmas * pointNoise)
                                : valley <= clearOf + kValleySigmas * levelSigma;
        out[m].narrow = !front && !wide && pointValley <= clearOf - kNarrowValleySigmas * pointNoise;
        if (wide || out[m].narrow) {
            out[++k] = out[m];
            top = topM;
        } else {
            out[k].last = out[m].last;
            out[k].rise = out[k].rise || out[m].rise;
            top = std::max(top, topM);
        }
    }
    out.resize(k + 1);
}

// The pieces as events of the region [rs, re]: the first and last reach
// its ends, and the others keep room for a level between them.
void SpacePieces(Trace& t, int rs, int re, int hs, std::vector<Piece>& out) {
    out.front().first = rs;
    out.back().last = re;
    // The stretches reach half a window past the transitions; where a gap
    // lies between two pieces, part of that goes back to the gap.
    for (std::size_t k = 1; k < out.size(); ++k) {
        if (out[k].first - out[k - 1].last > 1) {
            out[k - 1].last = std::max(out[k - 1].first, out[k - 1].last - hs / 2);
            out[k].first = std::min(out[k].last, out[k].first + hs / 2);
        }
    }
    // Pieces that touch keep two points apart, for a level to measure
    // between them: at a narrow valley its lowest two points, where the
    // trace comes closest to the fibre between the two.
    for (std::size_t k = 1; k < out.size(); ++k) {
        if (out[k].first <= out[k - 1].last + kGapPoints) {
            int mid = (out[k - 1].last + out[k].first) / 2;
            if (out[k].narrow) {
                const int lo = std::max(out[k - 1].first + 1, out[k - 1].last - hs);
                const int hi = std::min(out[k].last - kGapPoints, out[k].first + hs);
                int low = kAboveAnyPair;
                for (int j = lo; j <= hi; ++j)
                    if (t.Level(j) + t.Level(j + 1) < low) {
                        low = t.Level(j) + t.Level(j + 1);
                        mid = j;
                    }
            }
            out[k - 1].last = std::max(out[k - 1].first, mid - 1);
            out[k].first = std::min(out[k].last, mid + kGapPoints);
        }
    }
}

}  // namespace

void SplitRegion(Trace& t, int rs, int re, int h1, double alpha, double sigma, double pointSigma,
                 std::vector<Piece>& out) {
    out.clear();
    const double p = t.PulsePoints();
    const int hs = std::max(1, static_cast<int>(std::lround(p / kSplitPulseDiv)));
    if (hs >= h1 || re - rs + 1 < kMinSplitPulses * static_cast<int>(p)) {
        out.push_back({rs, re, false});
        return;
    }
    const double ws = 2.0 * hs + 1.0, w1 = 2.0 * h1 + 1.0;
    const double sigFloor = kRoundingSlopeScale / std::sqrt(ws * (ws * ws - 1.0));
    // The detector's noise scaled to this window, or the point noise of
    // the fibre right before the region where that is larger (the noise
    // grows along the trace faster than the detector's blocks follow).
    const double sig =
        std::max({sigma * std::pow(w1 / ws, kSlopeNoiseExponent),
                  pointSigma * std::sqrt(kEvenSquaresDiv / (ws * (ws * ws - 1.0))) * t.ErrorFactor(), sigFloor});
    const SplitScale sc{hs, kSplitSigmas * sig, kSplitClearSigmas * sig};
    thread_local std::vector<Sub> subs;
    FindStretches(t, rs, re, alpha, sc, subs);
    PiecesOfStretches(subs, sc.clear, out);
    if (out.empty()) {
        out.push_back({rs, re, false});
        return;
    }
    if (out.size() > 1)
        KeepCutsAtValleys(t, rs, re, hs,
                          std::max(sigma * std::sqrt(w1 * (w1 * w1 - 1.0) / kEvenSquaresDiv), pointSigma), out);
    SpacePieces(t, rs, re, hs, out);
}

// The first point in [from, to] where the trace leaves the least-squares
// line fitted over [la, lb] by a clear part of the event's own size;
// fallback when the line cannot be fitted or nothing leaves it.
int RefineStart(Trace& t, int la, int lb, int from, int to, int fallback) {
    const int n = t.Count();
    from = std::max(from, 0);
    to = std::min(to, n - 1);
    if (lb - la + 1 < kMinRefinePoints || la < 0 || from > to) return fallback;
    const Line l = FitLine(t.Sums(), la, lb);
    const double noise = std::max(kRefineSigmas * l.Sigma(), kRefineNoiseMin);
    double up = 0, down = 0;
    for (int j = from; j <= to; ++j) {
        const double d = t.Level(j) - l.At(j);
        up = std::max(up, d);
        down = std::max(down, -d);
    }
    const bool upSig = up > noise, downSig = down > noise;
    const double thrUp = std::max(noise, kRefineShare * up), thrDown = std::max(noise, kRefineShare * down);
    for (int j = from; j <= to; ++j) {
        const double d = t.Level(j) - l.At(j);
        const bool rising = upSig && d > thrUp;
        if (!rising && !(downSig && -d > thrDown)) continue;
        // Back to where the departure begins: the trace stays on the same
        // side of the line, beyond the noise, all the way to the crossing.
        // A fall may run on into the noise floor, so a share of it is no
        // size of the event: back from a fall the trace comes within the
        // noise that shows a departure. A line fitted on a receiver's
        // easing recovery lies under the trace ahead, so a rise is only
        // believed down to a share of its height.
        const double sign = rising ? 1.0 : -1.0;
        const double low = std::max(kRefineBackSigmas * l.Sigma(),
                                    rising ? kRefineBackShare * up : std::min(kRefineBackShare * down, noise));
        int k = j;
        while (k - 1 > lb && sign * (t.Level(k - 1) - l.At(k - 1)) > low) --k;
        return k;
    }
    return fallback;
}

// The point in [a, b] that best splits the trace into two lines (the
// change point), each fitted over up to w points on its side.
int ChangePoint(Trace& t, int a, int b, int w) {
    const int n = t.Count();
    const Split split =
        BestSplit(t.Sums(), std::max(a, kMinLinePoints), std::min(b, n - kMinLinePoints), 0, n - 1, w, w);
    return split.at >= 0 ? split.at : (a + b) / 2;
}

// Places a non-reflective event where the backscatter starts to leave its
// line, as instruments report it. A detector may fire on the noise next to
// a small step and leave the event off its place; the step itself is the
// best step near the detection, between the neighbours. The trace takes
// about a pulse to follow a step, so the step's start is the first point
// from which the smoothed trace stays off the line before it by a clear
// part of the step or, where the noise hides that, half a pulse before the
// step's middle.
void PlaceStep(Trace& t, Event& e, int a, int b) {
    const int p = t.PulsePointsAtLeast(1);
    const int m = std::max(t.TransitionPoints(), kMinStepSide);
    const int reach = kStepReachTransitions * t.TransitionPoints();
    const int cp =
        BestStep(t, a, b, m, std::max(reach, kMinStepLine), e.start - reach, e.start + reach, e.loss > 0 ? -1.0 : 1.0);
    if (cp < 0) return;
    const RunningSums& s = t.Sums();
    const int n = t.Count();
    int start = std::max(a + 1, cp - (p + 1) / 2);
    const int lb = cp - p - 1,
              la = std::max(a, lb - std::max(kStepLineTransitions * t.TransitionPoints(), kMinStepLine) + 1);
    if (lb - la + 1 >= kMinStepSide) {
        const Line left = FitLine(s, la, lb);
        const Line right =
            FitLine(s, cp, std::min(b, cp + std::max(kStepLineTransitions * t.TransitionPoints(), kMinStepLine) - 1));
        const double step = left.At(cp) - right.At(cp);  // > 0 a loss, < 0 a gain
        const int h = std::max(1, p / kStepSmoothPulseDiv);
        const double noise = left.Sigma() * t.ErrorFactor() / std::sqrt(2.0 * h + 1.0);
        const double sign = step >= 0 ? 1.0 : -1.0;
        const double thr = std::max(kStepSigmas * noise, kStepShare * std::fabs(step));
        if (right.ok && left.ok && thr <= kStepMaxShare * std::fabs(step)) {
            auto off = [&](int j) { return sign * (left.At(j) - MeanLevel(s, n, j - h, j + h)); };
            if (off(cp) > thr) {
                // The run up to the step's middle that stays clearly off the
                // line, then back to where the departure begins, within half
                // a pulse (the trace takes about a pulse to follow a step).
                int j = cp;
                while (j - 1 > lb && off(j - 1) > thr) --j;
                const double low =
                    std::max(kStepBackSigmas * noise, std::min(kStepBackShare * std::fabs(step), kStepBackMaxDb));
                int k = j;
                while (k - 1 > lb && k > j - (p + 1) / 2 && off(k - 1) > low) --k;
                start = k;
            }
        }
    }
    e.start = std::clamp(start, a + 1, cp);
    e.end = std::clamp(std::max(cp + (cp - e.start), e.start + t.TransitionPoints() - 1), e.start, std::min(b, n - 1));
}

const std::vector<Span>& DetectRegions(Trace& t) {
    if (!t.Stretches()) t.KeepStretches(RegionsUpTo(t, t.Count()));
    return *t.Stretches();
}

std::vector<Region> KeepFineStretches(Trace& t, const std::vector<Region>& fine, double devMin, const Scratch& sc) {
    std::vector<Region> clear = fine;
    const int h1 = FineHalfWidth(t);
    if (FloorBinds(h1, devMin, sc)) {
        std::vector<Run> runs;
        RunsOver(h1, 0.0, sc, runs);
        clear = FineRegions(t, runs);
    }
    if (!t.Stretches()) t.KeepStretches(SpansOf(clear));
    return clear;
}

double PointNoise(const Trace& t, int a, int b) {
    double d2 = 0;
    for (int k = a + 1; k < b; ++k) {
        const double d = t.Level(k + 1) - 2.0 * t.Level(k) + t.Level(k - 1);
        d2 += d * d;
    }
    return std::sqrt(d2 / std::max(1, b - a - 1) / kSecondDiffVariance);
}

// Half a pulse's points, one at least: a top held that long is a
// reflection's, a narrower peak a spike of noise.
static int HalfPulse(const Trace& t) { return std::max(1, static_cast<int>(std::ceil(t.PulsePoints() / 2))); }

// The trace's highest level, the axis top at most: the receiver's ceiling
// where it clipped (the ceiling is read only once a top is pinned there).
static int Top(Trace& t) { return std::min(t.MaxLevel(), kAxisTop); }

// The first top of `half` points or more within [a, b] held at `top`,
// {first, last}, or {-1, -1}: a stretch standing within the receiver's
// quantisation of it (its edges come that close), pinned on it, half of
// its points at it or over. Probed on every half-th point, one of which
// each such stretch covers.
static std::pair<int, int> HeldStretch(const std::uint16_t* y, int a, int b, int top, int half) {
    const int at = top - kTopFlatness;
    for (int j = a + half - 1; j <= b; j += half) {
        if (y[j] < at) continue;
        int first = j;
        while (first > a && y[first - 1] >= at) --first;
        while (j < b && y[j + 1] >= at) ++j;
        if (j - first + 1 >= half && std::count_if(y + first, y + j + 1, [top](int v) { return v >= top; }) >= half)
            return {first, j};
    }
    return {-1, -1};
}

int Ceiling(Trace& t) {
    if (t.ceiling_ >= 0) return t.ceiling_;
    int ceiling = kNoCeiling;
    if (t.HasPoints()) {
        const int top = Top(t);
        const int pulse = static_cast<int>(std::ceil(t.PulsePoints()));
        if (top >= kAxisTop - kTopFlatness) ceiling = top;
        // Each top the trace holds there (but at its very end) and is
        // pinned on, half a pulse of its points on that very level: a
        // clipped receiver returns one count while the light over it lasts,
        // where an unclipped top follows its pulse, the fibre's slope and
        // the noise (two reflections of like strength reach the trace's
        // top within a few levels, not on it, and are no ceiling).
        const std::uint16_t* y = t.Levels();
        const int n = t.Count();
        int tops = 0;
        for (int from = 0; ceiling == kNoCeiling;) {
            const auto [first, last] = HeldStretch(y, from, n - 1, top, HalfPulse(t));
            if (first < 0 || last + 1 >= n) break;
            from = last + 1;
            const int reach = std::min(n - 1, last + t.TransitionPoints());
            if (++tops > 1 || (last - first + 1 > pulse && top - *std::min_element(y + last + 1, y + reach + 1) >= kDb))
                ceiling = top;
        }
    }
    t.ceiling_ = ceiling;
    return ceiling;
}

bool HoldsCeiling(Trace& t, int a, int b) {
    return HeldStretch(t.Levels(), std::max(a, 0), std::min(b, t.Count() - 1), Top(t), HalfPulse(t)).first >= 0 &&
           Ceiling(t) != kNoCeiling;
}

int CeilingHeldEnd(Trace& t, int limit) {
    if (t.Level(0) < Top(t) - kTopFlatness || Ceiling(t) == kNoCeiling) return -1;
    int held = 0;
    while (held + 1 <= limit && AtCeiling(t, t.Level(held + 1))) ++held;
    return held;
}

int LandedPanelEnd(Trace& t, int first, int end, int nextFirst) {
    if (nextFirst > end + std::max(kLandedFibrePoints, t.PulsePointsAtLeast(1) / 2) || end >= t.Count()) return end;
    const int held = CeilingHeldEnd(t, end);
    if (held < 0) return end;
    const int j = held + 1;
    if (first > j || end - j + 1 < kLandedFibrePoints || t.Level(j) > t.Level(0) - kFrontFallDb) return end;
    const double band = std::max<double>(kTopFlatness, kLandedLevelSigmas * PointNoise(t, j, end));
    int lo = t.Level(j), hi = lo;
    for (int k = j; k <= end; ++k) {
        lo = std::min(lo, t.Level(k));
        hi = std::max(hi, t.Level(k));
    }
    if (hi - lo > band) return end;
    // Only before a reflection rising out of that fibre: a step falling
    // from it is read with the fibre before it as the panel's own range.
    int peak = hi;
    for (int k = nextFirst; k < std::min(t.Count(), nextFirst + t.PulsePointsAtLeast(1) + 1); ++k)
        peak = std::max(peak, t.Level(k));
    return peak > hi + band ? j - 1 : end;
}

int FrontPanelEnd(Trace& t) {
    if (t.frontPanelEnd_ >= -1) return t.frontPanelEnd_;
    const int n = t.Count();
    int end = -1;
    if (t.HasPoints()) {
        // The detector judges each point against the blocks around it, so
        // the start of the trace alone gives what the whole would there: a
        // prefix of whole blocks, unless the stretch reaches near its end.
        const int h1 = FineHalfWidth(t);
        const int block = std::max(kMinBlockPoints, kBlockHalfWidths * h1 + kBlockPadPoints);
        const int prefix = kPrefixBlocks * block;
        std::vector<Span> r;
        bool whole = prefix >= n;
        if (!whole) {
            r = RegionsUpTo(t, prefix);
            whole = !(r.empty() || r.front().first > 1 ||
                      r.front().last + kTopReachTransitions * t.TransitionPoints() + std::max(kMinJoinGap, h1) <
                          prefix - kPrefixMarginBlocks * block);
        }
        // Detected afresh even when the stretches are known: the split
        // below reads the detection's rows.
        if (whole) {
            r = RegionsUpTo(t, n);
            t.KeepStretches(r);
        }
        // The stretch begins at the start, or the trace starts on the flat
        // (clipped) top of the reflection and the stretch is its fall.
        if (!r.empty()) {
            const Span& f = r.front();
            bool front = f.first <= 1;
            if (!front && f.first <= kClippedTopTransitions * t.TransitionPoints()) {
                const double top = MeanLevel(t.Sums(), n, 0, f.first - 1);
                const double after = MeanLevel(t.Sums(), n, f.last + 1, f.last + t.TransitionPoints());
                front = f.last + 1 < n && top - after >= kFrontFallDb;
            }
            if (front) {
                end = f.last;
                // An event close behind the front panel is no part of it.
                std::vector<Piece> pieces;
                const int block = std::max(kMinBlockPoints, kBlockHalfWidths * h1 + kBlockPadPoints);
                const Scratch& sc = Tls();
                const std::size_t bi =
                    static_cast<std::size_t>(std::clamp(f.first / block, 0, static_cast<int>(sc.alpha.size()) - 1));
                if (!sc.alpha.empty()) {
                    SplitRegion(t, f.first, f.last, h1, sc.alpha[bi], sc.sig[bi], 0.0, pieces);
                    end = pieces.front().last;
                    end = LandedPanelEnd(t, f.first, end,
                                         pieces.size() > 1 ? pieces[1].first
                                         : r.size() > 1    ? r[1].first
                                                           : n);
                }
            }
        }
        // A trace that starts on the panel's falling tail (its peak before
        // the first point) still has a panel: the fall from the tail's top
        // (the highest of its first points) is its recovery while it falls
        // as a recovery does (RecoveryFall), up to the first stretch the
        // detector marks.
        if (end < 0) {
            const int limit = (r.empty() ? n : r.front().first) - 1;
            const int w = std::max(t.TransitionPoints() / 2, kMinTailWindow);
            int from = 0;
            for (int j = 1; j < std::min(w, n); ++j)
                if (t.Level(j) > t.Level(from)) from = j;
            const double steep = -RecoveryFall(t);
            int j = from;
            while (j + w - 1 <= limit && FitLine(t.Sums(), j, j + w - 1).slope < steep) ++j;
            if (j > from) end = j - 1;
        }
    }
    t.frontPanelEnd_ = end;
    return end;
}

int TransitionEnd(Trace& t, const std::vector<Span>& regions, int idx) {
    const int tr = t.TransitionPoints();
    const auto it =
        std::lower_bound(regions.begin(), regions.end(), idx, [](const Span& s, int i) { return s.last < i; });
    if (it != regions.end() && it->first <= idx + tr) return std::max(it->last, idx);
    return std::min(t.Count() - 1, idx + tr - 1);
}

}  // namespace analysis::detail
