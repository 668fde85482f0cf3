// The fibre end: which event ends the fibre, where it starts, and what
// comes after it.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "libs/analysis/analysis.h"
#include "libs/analysis/event_search.h"
#include "libs/analysis/search_end_report.h"
#include "libs/analysis/search_end_tuning.h"
#include "libs/analysis/search_internal.h"
#include "libs/analysis/search_trail.h"
#include "libs/analysis/trace_model.h"

namespace analysis::detail {

using FibreEnd = SearchState::FibreEnd;

namespace {

// --- Levels and lines near the floor, shared by the end's stages -----------
constexpr int kMinPulsePoints = 4;                  // a pulse counts as four points at least, so that its parts do too
constexpr int kMinMeanPoints = 3;                   // fewest points a level (over half a transition) is averaged over
constexpr int kMinFitPoints = 16;                   // fewest points a fibre line is fitted over
constexpr double kClearOfNoiseDb = 3.0 * kDb;       // a recovery is judged where the trace stands 3 dB over the floor
constexpr double kRangeClearOfNoiseDb = 6.0 * kDb;  // 6 dB over the floor, its noise has not yet bent the fibre's line
constexpr double kGoesOnClearDb = 5.0 * kDb;  // fibre 5 dB over the floor behind a small step shows the fibre going on
constexpr double kSeenDropDb = 3.0 * kDb;     // the default end threshold: the most a fibre must stand over the floor
constexpr double kFibreClearSigmas = 2.0;     // a fibre stretch stands two point deviations
constexpr double kFibreClearDb = kDb;         // and a dB clear of the floor
constexpr int kLinePulseShare = 4;            // a line along a recovery spans a quarter pulse at least
constexpr double kLeaveSigmas = 3.0;          // the trace leaves a line by three deviations of its smoothed level,
constexpr double kLeaveMinDb = 20.0;          // 0.02 dB at least

// --- A reflection inside a recovery (RiseOutOfFallingLine, ReflectionRise) --
constexpr double kRiseOverLineDb = kDb;   // a reflection stands a dB over the line it rises from
constexpr int kRiseSearchHalfPulses = 5;  // its valley lies within two pulses and a half before the fall
constexpr int kValleyStepsPerPulse = 16;  // valleys are tried every sixteenth of a pulse
constexpr double kBackShareOfRise = 0.5;  // within a pulse after its peak the trace comes back to half the rise
constexpr double kMinClimbDb = 200.0;     // the trace climbs a fifth of a dB out of its valley
constexpr double kRiseStartShare = 0.2;   // a rise starts where the trace is a fifth of the way up
constexpr double kReflectionDb = kDb;     // a reflection's peak stands a dB over its valley

// --- The floor's noise and the trace's last fall (FloorTop, FindLastFall) --
constexpr int kFloorTopPoints = 512;      // the floor's top is taken over its first 512 points,
constexpr int kMinFloorTopPoints = 64;    // and needs 64 of them
constexpr int kFloorSpreadTenths = 9;     // the floor's spread reaches up to its ninetieth percentile
constexpr int kTenths = 10;               // (in tenths of the floor's points)
constexpr double kFloorSpreads = 3.0;     // the floor's top lies three spreads over its median
constexpr double kTopDropDb = 3.0 * kDb;  // the panel's top lasts until the trace lies 3 dB below it
constexpr int kTopRecoveryShare = 4;      // and the receiver's quarter pulse after that
constexpr double kFallClearDb = kDb;      // the fall into the floor starts a dB over the floor
constexpr int kPeakSearchHalfPulses = 3;  // an end's reflection peaks within a pulse and a half before the fall
constexpr double kSteepLineFactor = 4.0;  // a line falling four times the steepest fibre (20 dB/km) is recovery
constexpr int kQuartersPerPulse = 4;      // the lines below are measured in quarters of a pulse
constexpr int kLineGapQuarters = 3;       // the line before the fall ends three quarters of a pulse before it,
constexpr int kLineGapMinPoints = 5;      // five points at least
constexpr int kLinePulses = 2;            // and spans two pulses,
constexpr int kLineMinPoints = 15;        // fifteen points at least
constexpr int kFallReachFifths = 6;       // the end starts within six fifths of a pulse before the fall,
constexpr int kFifthsPerPulse = 5;        // counted in fifths of a pulse

// --- Where the fibre ends (EndAtReflectionBeforeRecovery .. FindFibreEnd) --
constexpr int kPastPeakHalfPulses = 3;  // the fall after an end's reflection is read a pulse and a half past its peak
constexpr int kFloorGapPoints = 2;      // a range ending this close to the floor runs into it
constexpr double kCarryShareOfEnd = 0.25;   // a slope carried back may err by a quarter of the end threshold
constexpr int kRangeTailShare = 4;          // a recovering range's level is read over its last quarter,
constexpr int kRangeTailMinPoints = 2;      // two points at least
constexpr int kAfterTransitions = 2;        // the level after an event is read over two transitions,
constexpr int kAfterMinPoints = 16;         // sixteen points at least
constexpr double kEndShareOfLargest = 0.5;  // the end is the first event half the size of the largest

// --- The end's connector, its split from the noise, a fade (JoinEndConnector .. CloseAtFibreEnd)
constexpr int kConnectorPulses = 2;            // the end follows its connector within two pulses of fibre,
constexpr int kConnectorMinGap = 2;            // two points at least
constexpr double kLeastSpliceDb = 0.01 * kDb;  // the least splice threshold a user may set
// An echo (a ghost) of a reflection lies at twice its distance, within half
// a pulse, and its reflectance lies 6 dB below that one's at least: the
// light has met two more reflections on its way. (Heights say less: a
// reflection's height grows with the log of its reflectance over the
// backscatter's, so a ghost's height may lie closer to its source's.)
constexpr double kEchoDistanceFactor = 2.0;
constexpr double kEchoReachPulses = 0.5;
constexpr double kEchoBelowSourceDb = 6.0 * kDb;
constexpr int kFadeWindowPulses = 2;  // a fade's change point is found over windows of two pulses,
constexpr int kFadeMinWindow = 16;    // sixteen points at least,
constexpr int kFadeBackWindows = 2;   // from two windows before the floor

// --- A non-reflective end (PlaceNonReflectiveEnd) --------------------------
constexpr double kStandsOutDb = kDb;            // an end's reflection stands a dB out of the fibre,
constexpr double kStandsOutSigmas = 10.0;       // and ten of its noise deviations
constexpr double kRiseBeforePeakPulses = 1.25;  // a reflecting end rises about a pulse before its peak
constexpr int kLineGapTransitions = 2;          // the fibre's line ends two transitions before the end,
constexpr int kFloorGapTransitions = 4;         // and four before the floor
constexpr int kMinLineTransitions = 3;          // a fibre line needs three transitions
constexpr int kScanStepsPerTransition = 4;      // a short fibre's level is read every quarter transition
constexpr int kFibreLineTransitions = 64;       // the fibre's line spans 64 transitions at most
constexpr int kEndSearchTransitions = 4;        // the fall is searched four transitions around the end
constexpr int kPulsePerEndSmoothing = 6;        // levels there are averaged over a sixth of a pulse each side
constexpr double kEndReachPulses = 1.2;         // the end starts within 1.2 pulses before the fall
constexpr double kWeakEndReachPulses = 4.0;     // or within four behind a weak reflection of its own

}  // namespace

// The last point before the noise floor (and a transition into it) where
// the trace, averaged over half a transition, stands `margin` above the
// floor; -1 when there is none.
static int LastAboveFloor(const SearchState& s, double margin) {
    const int m = std::max(kMinMeanPoints, s.tr / 2);
    for (int i = std::min(s.n - 1, s.nf.start + s.tr); i > 0; --i)
        if (MeanLevel(s.t.Sums(), s.n, i - m, i - 1) > s.nf.level + margin) return i;
    return -1;
}

int FibreClearEnd(const SearchState& s) {
    if (!s.nf.valid) return s.n;
    const int last = LastAboveFloor(s, kRangeClearOfNoiseDb);
    return last < 0 ? s.nf.start : std::min(s.nf.start, last + 1);
}

// The fall over the floor that shows the fibre: the end threshold, but no
// more than the default's 3 dB (a threshold beyond the trace's range over
// the floor cannot be met, and the fibre still shows where it stands clear
// of the floor).
static double SeenDrop(const SearchState& s) { return std::min<double>(s.thr.end, kSeenDropDb); }

// Whether an event is the front panel's: it starts on the trace's first
// point or right behind the front panel's fall.
static bool AtFrontPanel(Trace& t, const Event& e) { return e.start <= std::max(0, FrontPanelEnd(t) + 1); }

// Whether [a, b], however short, is fibre: a dB clear of the floor, level
// or falling no faster than `steepest` (0.001 dB per point), where a
// receiver still recovering from a reflection falls many times faster.
static bool HoldsFibre(const SearchState& s, int a, int b, double steepest) {
    if (b - a + 1 < kMinFitPoints) return false;
    const Line l = FitLine(s.t.Sums(), a, b);
    if (l.At(b) - s.nf.level <= std::max(kFibreClearSigmas * l.Sigma(), kFibreClearDb)) return false;
    const double se = l.SlopeSe();
    return l.slope >= -steepest - kSlopeSigmas * se && l.slope <= std::max(kSlopeSigmas * se, kSlopeTolerance);
}

// Whether a stretch a pulse long between `a` and `b` falls as slowly as
// fibre does at the trace's wavelength.
static bool FibreBetween(const SearchState& s, int a, int b) {
    const Trace& t = s.t;
    const int p = t.PulsePointsAtLeast(kMinPulsePoints);
    const int w = std::max(kMinFitPoints, p);
    const double steepest = FibreFallAtWavelength(t);
    for (int i = a; i + w - 1 <= b; i += std::max(1, w / 2))
        if (HoldsFibre(s, i, i + w - 1, steepest)) return true;
    return false;
}

// Where a reflection rises out of a trace still falling fast (the fibre's
// end inside the receiver's recovery from the front panel), within two
// pulses and a half before `j`: the trace climbs from a valley at least a
// fifth of a dB, stands a dB above the line it fell along over the pulse
// before the valley, and comes back down to half that within a pulse
// after its peak. Where the recovery only bends into a slower fall (into
// the floor or into the fibre), the trace neither climbs nor comes back
// down. The point where the trace leaves that line, or -1.
static int RiseOutOfFallingLine(const SearchState& s, int from, int j) {
    Trace& t = s.t;
    const int n = s.n;
    const RunningSums& S = t.Sums();
    const int p = t.PulsePointsAtLeast(kMinPulsePoints);
    const int hp = std::max(1, p / kPulsePerSmoothing);
    auto level = [&](int i) { return MeanLevel(S, n, i - hp, i + hp); };
    const int w = std::max(kMinFitPoints, p / kLinePulseShare);
    double bestRise = kRiseOverLineDb;
    int start = -1;
    for (int v = std::max(from + w, j - kRiseSearchHalfPulses * p / 2); v <= j - p / 2;
         v += std::max(1, p / kValleyStepsPerPulse)) {
        const Line l = FitLine(S, std::max(from, v - p), v);
        if (l.slope > 0) continue;
        int pk = -1;
        double rise = -1e300, climb = -1e300;
        for (int k = v + 1; k <= std::min(n - 1, v + p); ++k) {
            climb = std::max(climb, level(k) - level(v));
            if (const double r = level(k) - l.At(k); r > rise) {
                rise = r;
                pk = k;
            }
        }
        bool back = false;
        for (int k = pk + 1; k <= std::min(n - 1, pk + p) && !back; ++k)
            back = level(k) - l.At(k) <= kBackShareOfRise * rise;
        if (pk < 0 || rise < bestRise || climb < kMinClimbDb || !back) continue;
        bestRise = rise;
        start = v;
        while (start < pk && t.Level(start + 1) - l.At(start + 1) <= kRiseStartShare * rise) ++start;
    }
    return start;
}

// Where a reflection peaking in [from, to] rises: the lowest level within
// a pulse before its peak (not before `lo`) lies a dB below the peak, and
// the rise starts where the trace first climbs a fifth of the way up from
// there. -1 where no reflection stands so far out.
static int ReflectionRise(const SearchState& s, int lo, int from, int to) {
    Trace& t = s.t;
    const int p = t.PulsePointsAtLeast(kMinPulsePoints);
    const int hp = std::max(1, p / kPulsePerSmoothing);
    auto level = [&](int i) { return MeanLevel(t.Sums(), s.n, i - hp, i + hp); };
    int peak = -1;
    double best = -1e300;
    for (int i = from; i <= to; ++i)
        if (const double v = level(i); v > best) {
            best = v;
            peak = i;
        }
    if (peak < 0) return -1;
    int valley = peak;
    double low = best;
    for (int i = peak - 1; i >= std::max(lo, peak - p - hp); --i)
        if (const double v = level(i); v < low) {
            low = v;
            valley = i;
        }
    if (best - low < kReflectionDb) return -1;
    int start = valley;
    while (start < peak && t.Level(start + 1) <= low + kRiseStartShare * (best - low)) ++start;
    return start;
}

// The top of the floor's noise, smoothed over 2 hp + 1 points as the
// search's levels are: the median of those levels over the floor's first
// points and three times their spread up to the ninetieth percentile (a
// receiver's floor in dB is lopsided, many points at the axis's bottom and
// the rest well over it; a ghost or spike there is no more than a tenth).
// Below the floor's level where the floor is too short to tell.
static double FloorTop(const SearchState& s, int hp) {
    const int a = s.nf.start, b = std::min(s.n, s.nf.start + kFloorTopPoints);
    if (!s.nf.valid || b - a < kMinFloorTopPoints) return -1e300;
    std::vector<double> v;
    v.reserve(static_cast<std::size_t>(b - a));
    for (int i = a; i < b; ++i) v.push_back(MeanLevel(s.t.Sums(), s.n, i - hp, i + hp));
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    const double median = *mid;
    const auto high = v.begin() + static_cast<std::ptrdiff_t>(v.size() * kFloorSpreadTenths / kTenths);
    std::nth_element(mid, high, v.end());
    return median + kFloorSpreads * (*high - median);
}

// Where the trace's last fall into the noise floor starts, behind a front
// panel whose reflection and the receiver's recovery after it leave no
// stretch falling as slowly as fibre: at the rise of a reflection standing
// a dB out of the trace within a pulse and a half before the fall (the
// fibre's end reflection inside the recovery), or a dB out of the line the
// recovery still falls along, or else where the trace
// leaves the line it falls along a pulse before (a receiver whose gain
// comes back slowly falls along a line over the whole fibre, and only the
// fibre's end leaves it). start is -1 where neither holds: the trace falls
// into the floor with the panel's own recovery, faster than 20 dB/km, and
// the fibre ends at the front panel.
struct LastFall {
    int start = -1;  // where the end starts
    int floor = -1;  // the last point a dB clear of the floor, on the trace's way into it
    // The trace's highest point lies within the first pulse, and past the
    // panel's top it stands nowhere clear of the floor's noise, falls into
    // the floor too soon for a line of fibre before the fall, or falls
    // into it faster than 20 dB/km with the panel's recovery alone: no
    // fibre.
    bool panelOnly = false;
};
static LastFall FindLastFall(const SearchState& s) {
    LastFall f;
    Trace& t = s.t;
    const int n = s.n, last = std::min(n - 1, s.nf.start + s.tr);
    const RunningSums& S = t.Sums();
    const int p = t.PulsePointsAtLeast(kMinPulsePoints);
    const int hp = std::max(1, p / kPulsePerSmoothing);
    auto level = [&](int i) { return MeanLevel(S, n, i - hp, i + hp); };
    // The panel's top: from the highest point until the trace lies 3 dB
    // below it, and the receiver's quarter pulse after that.
    int top = 0;
    for (int i = 1; i <= last; ++i)
        if (t.Level(i) > t.Level(top)) top = i;
    int topEnd = top;
    while (topEnd < last && t.Level(topEnd) > t.Level(top) - kTopDropDb) ++topEnd;
    topEnd += p / kTopRecoveryShare;
    // The last point clear of the floor's noise, and on from there while
    // the trace stays a dB over the floor: a run of noise standing as high
    // after the trace has fallen into the floor is no part of the fall.
    const double clear = std::max(s.nf.level + kFallClearDb, FloorTop(s, hp));
    for (int i = last; i > topEnd && f.floor < 0; --i)
        if (level(i) > clear) f.floor = i;
    if (f.floor >= 0)
        while (f.floor < last && level(f.floor + 1) > s.nf.level + kFallClearDb) ++f.floor;
    if (f.floor < 0) {
        f.panelOnly = top <= p;
        return f;
    }
    const int j = f.floor;
    // A reflection: its peak within a pulse and a half before the fall.
    if (const int r = ReflectionRise(s, topEnd, std::max(topEnd, j - kPeakSearchHalfPulses * p / 2), j); r >= 0) {
        f.start = r;
        return f;
    }
    if (const int v = RiseOutOfFallingLine(s, topEnd, j); v >= 0) {
        f.start = v;
        return f;
    }
    // The line the trace falls along before the fall (over two pulses, and
    // enough points for a line at the shortest, whose fall and the floor's
    // first noisy points take a few points), falling no faster than 20 dB/km.
    const double steep = -kSteepLineFactor * SteepestFibreSlope(t);
    const int b = j - std::max(kLineGapQuarters * p / kQuartersPerPulse, kLineGapMinPoints),
              a = std::max(topEnd, std::min(j - kLinePulses * p, b - kLineMinPoints));
    if (b - a + 1 < std::max(kMinFitPoints, p / kLinePulseShare)) {
        f.panelOnly = top <= p;
        return f;
    }
    const Line l = FitLine(S, a, b);
    const bool steepLine = l.slope < steep;
    if (steepLine) {
        f.panelOnly = top <= p;
        return f;
    }
    const double gap = std::max(kLeaveMinDb, kLeaveSigmas * l.Sigma() * t.ErrorFactor() / std::sqrt(2.0 * hp + 1.0));
    int k = j;
    while (k - 1 > b && k > j - kFallReachFifths * p / kFifthsPerPulse && l.At(k - 1) - level(k - 1) > gap) --k;
    f.start = k;
    return f;
}

// Whether the stretch [a, b] is the receiver recovering from a reflection
// over each of its halves (IsRecovery), however noisy: fibre behind would
// hold one half level.
static bool FallsAsRecovery(const SearchState& s, int a, int b) {
    const int mid = (a + b) / 2;
    return IsRecovery(s.t, FitLine(s.t.Sums(), a, mid), nullptr) &&
           IsRecovery(s.t, FitLine(s.t.Sums(), mid, b), nullptr);
}
// A reflection behind the front panel after which (from the end of its
// event, or a pulse past its peak where the event holds its recovery) the
// trace falls into the floor faster than fibre can (the receiver
// recovering from the fibre end's reflection) ends the fibre: the recovery
// is no fibre, and nothing in it an event. The index of such a reflection
// after the end at `at`, the candidates cut behind it; -1 where there is none.
static int EndAtReflectionBeforeRecovery(SearchState& s, Candidates& ev, int at) {
    // Judged where the trace stands a few dB clear of the floor's noise.
    const int last = LastAboveFloor(s, kClearOfNoiseDb);
    const int p = s.t.PulsePointsAtLeast(kMinPulsePoints);
    for (std::size_t k = static_cast<std::size_t>(at) + 1; k < ev.size(); ++k) {
        const Event& r = ev[k];
        if (!r.peakOk || !FallsAsRecovery(s, std::min(r.end, r.peak + p) + 1, last)) continue;
        NoteEnd("EndAtReflectionBeforeRecovery: a recovery into the floor follows it");
        ev.resize(k + 1);
        return static_cast<int>(k);
    }
    return -1;
}

// An end found at the front panel, where the trace stays up after it
// longer than the panel's own recovery explains, moves to the start of the
// trace's last fall: the events from there on give way to it, and the
// panel's event (at `at`) ends before it. The end placed there.
static FibreEnd EndFrom(SearchState& s, Candidates& ev, int at, int start, int end) {
    Event& panel = ev[static_cast<std::size_t>(at)];
    panel.end = std::min(panel.end, start - 1);
    const int p = s.t.PulsePointsAtLeast(kMinPulsePoints);
    std::size_t keep = static_cast<std::size_t>(at) + 1;
    while (keep < ev.size() && ev[keep].end < start - p / 2) ++keep;
    ev.resize(keep);
    Event e;
    e.start = start;
    e.end = std::min(s.n - 1, end);
    e.why.found = e.why.place = "EndFrom: the end moved past the front panel";
    ev.push_back(e);
    MeasureOne(s.t, ev, ev.size() - 1, s.FloorStart());
    return {static_cast<int>(ev.size()) - 1, FibreEnd::How::kPlaced};
}
// Moves an end found at the front panel's event, where the trace falls into
// the noise, past the panel where the trace shows more; where it now lies.
static FibreEnd MoveEndPastFrontPanel(SearchState& s, Candidates& ev, FibreEnd end) {
    if (const int k = EndAtReflectionBeforeRecovery(s, ev, end.at); k >= 0) return {k, end.how};
    const Event& panel = ev[static_cast<std::size_t>(end.at)];
    const LastFall f = FindLastFall(s);
    if (f.start < 0 && f.panelOnly && end.at == 0) {
        // Nothing behind the front panel: the fibre ends there.
        NoteEnd("MoveEndPastFrontPanel: nothing behind the front panel");
        ev[0].start = 0;
        ev[0].end = std::max(ev[0].end, std::min(s.n - 1, std::max(s.tr - 1, s.nf.start - 1)));
        return {0, FibreEnd::How::kPlaced};
    }
    if (f.start < 0 || f.start <= panel.start + s.tr / 2) return end;
    NoteEnd("MoveEndPastFrontPanel: the trace's last fall (FindLastFall)");
    return EndFrom(s, ev, end.at, f.start, std::max(f.floor, f.start + s.tr - 1));
}

// The loss that decides whether the event at `i` ends the fibre. Levels
// after a reflection are carried back at the fibre's slope from before
// it. While the ranges after a reflection fall clearly faster than the
// fibre, the receiver is still
// recovering: the recovery only adds to the backscatter, so the lowest
// level it leaves before the next reflection (the last quarter of each
// range up to the first that holds the fibre's slope, carried back) bounds
// the level after the reflection from above. (Where a range runs into the
// noise floor, the floor decides.)
static double EndLoss(const SearchState& s, const Candidates& ev, std::size_t i) {
    const Event& e = ev[i];
    const Line &l = e.left, &r = e.right;
    if (!e.peakOk || !l.ok || !r.ok || r.b >= s.FloorStart() - kFloorGapPoints) return e.loss;
    // Carried back at the fibre's slope from before the reflection where
    // that range knows it well enough over the distance (a few points
    // between the front panel and the reflection do not: their slope's
    // error alone, carried over the fibre, would pass for an end), else at
    // the backscatter's. (A range shorter than a pulse gives no slope worth
    // the name: on a quiet trace its error reads as none.) A range that
    // climbs is no fibre's slope: fibre never gains.
    const double ef = s.t.ErrorFactor();
    const double slope = l.Count() >= s.t.PulsePointsAtLeast(kMinRangePoints) && l.slope <= 0.0 &&
                                 kSlopeSigmas * l.SlopeSe() * ef * (r.b - e.start) <= kCarryShareOfEnd * s.thr.end
                             ? l.slope
                             : s.nf.slope;
    auto carriedBack = [&](double x, double y) { return l.At(e.start) - (y + slope * (e.start - x)); };
    double loss = e.loss;
    for (std::size_t j = i; j < ev.size() && (j == i || !ev[j].peakOk); ++j) {
        const Line& q = ev[j].right;
        if (!q.ok || q.b >= s.FloorStart() - kFloorGapPoints) break;
        const bool recovering = IsRecovery(s.t, q, nullptr);
        if (j == i && !recovering) break;
        const int m = std::max(q.Count() / kRangeTailShare, kRangeTailMinPoints);
        loss = std::max(loss, carriedBack(q.b - 0.5 * (m - 1), MeanLevel(s.t.Sums(), s.n, q.b - m + 1, q.b)));
        if (!recovering) break;
    }
    return loss;
}

// Whether fibre shows behind `c` on the range its loss was read on, however
// short (a fraction of a pulse between a reflection's dead zone and the
// next fall reads the fibre's level): that range ends before the floor
// (right up to it: at a pulse of a few points the fall into the floor takes
// a point, and the fibre stands level until then), stands clear of it and
// falls no faster than fibre, and the step to it is
// one the fibre going on shows (less than the fall that shows an end, and
// a gain no larger than a difference of backscatter explains).
static bool FibreReadBehind(const SearchState& s, const Event& c) {
    const Line& r = c.right;
    if (!c.lossOk || c.loss >= SeenDrop(s) || c.loss <= -kMostFibreGain || !r.ok || r.b >= s.FloorStart()) return false;
    const double se = r.SlopeSe() * s.t.ErrorFactor();
    return r.At(r.a) - s.nf.level >= kGoesOnClearDb && r.slope >= -FibreFallAtWavelength(s.t) - kSlopeSigmas * se;
}

// An end found at a reflection whose event runs on into the fall into the
// floor: the fall, read through the pulse (ReadEndFall), starts behind the
// reflection's peak and within the event, and there the end starts; the
// reflection's event ends before it, its fibre's level behind read from
// the same fall (MeasureOne).
static FibreEnd EndAtFall(SearchState& s, Candidates& ev, FibreEnd end) {
    const std::size_t at = static_cast<std::size_t>(end.at);
    Event& c = ev[at];
    if (!c.peakOk || !c.left.ok) return end;
    const EndFall f = ReadEndFall(s.t, c.peak, c.end, c.left.At(c.start), s.nf.level);
    const int start = static_cast<int>(std::lround(f.start));
    if (!f.ok || f.start < c.peak + s.t.PulsePoints() / 2 || start > c.end) return end;
    // The reflection keeps its own rise; the rest lie past it.
    Event e;
    e.start = start;
    e.end = c.end;
    e.rises = std::max(0, c.rises - 1);
    e.why.found = e.why.place = "EndAtFall: the end's fall behind a reflection (ReadEndFall)";
    c.end = start - 1;
    c.rises = std::min(c.rises, 1);
    ev.insert(ev.begin() + static_cast<std::ptrdiff_t>(at) + 1, e);
    MeasureOne(s.t, ev, at, s.FloorStart());
    MeasureOne(s.t, ev, at + 1, s.FloorStart());
    NoteEnd(e.why.place);
    return {end.at + 1, FibreEnd::How::kIntoNoise};
}

// The first event after which the loss reaches the end threshold, or after
// which no backscatter comes before the noise floor; none where neither.
static FibreEnd FindEnd(SearchState& s, Candidates& merged) {
    Trace& t = s.t;
    const NoiseFloor& nf = s.nf;
    const int n = s.n, tr = s.tr;
    const Thresholds& thr = s.thr;
    Scratch& sc = s.sc;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        const Event& e = merged[i];
        if (e.report && e.lossOk && EndLoss(s, merged, i) >= thr.end) {
            NoteEnd("FindEnd: its loss reaches the end threshold (EndLoss)");
            return {static_cast<int>(i), FibreEnd::How::kByLoss};
        } else if (nf.valid) {
            bool backscatter = false;
            for (std::size_t j = i; j < merged.size() && !backscatter; ++j) {
                const int a = merged[j].end + 1;
                const int b = (j + 1 < merged.size() ? merged[j + 1].start : nf.start) - 1;
                backscatter = IsBackscatter(t, nf, a, std::min(b, nf.start - 1)) || (j == i && FibreReadBehind(s, e));
                if (b >= nf.start - 1) break;
            }
            if (!backscatter) {
                // Of the events between the last backscatter and the noise,
                // the end is the first whose size (its reflection, its loss
                // or the fall after it) is half the largest among them or
                // more.
                auto levelAfter = [&](const Event& c) {
                    return MeanLevel(t.Sums(), n, c.end + 1, c.end + std::max(kAfterMinPoints, kAfterTransitions * tr));
                };
                auto sizeOf = [&](const Event& c) {
                    const double before = c.left.ok ? c.left.At(c.start) : t.Level(c.start);
                    double size = before - levelAfter(c);
                    if (c.peakOk) size = std::max(size, c.height);
                    // A loss counts where it stands clear of its error: one
                    // read on two points of the floor's noise each side is
                    // no size.
                    if (c.lossOk && std::fabs(c.loss) >= kLossSigmas * c.lossErr)
                        size = std::max(size, std::fabs(c.loss));
                    return size;
                };
                std::vector<double>& drops = sc.tmp;
                drops.clear();
                double most = -1e300;
                for (std::size_t j = i; j < merged.size() && merged[j].start < nf.start; ++j) {
                    const Event& c = merged[j];
                    drops.push_back(sizeOf(c));
                    most = std::max(most, drops.back());
                    // An event whose loss reaches the end threshold ends the
                    // fibre by itself: nothing after it does.
                    const bool ends = c.report && c.lossOk && EndLoss(s, merged, j) >= thr.end;
                    if (ends) break;
                }
                int endAt = static_cast<int>(i);
                for (std::size_t j = 0; j < drops.size(); ++j)
                    if (drops[j] >= kEndShareOfLargest * most) {
                        endAt = static_cast<int>(i + j);
                        break;
                    }
                const FibreEnd end{endAt, FibreEnd::How::kIntoNoise};
                NoteEnd("FindEnd: no backscatter after, half the largest drop before the floor");
                if (AtFrontPanel(t, merged[static_cast<std::size_t>(endAt)]))
                    return MoveEndPastFrontPanel(s, merged, end);
                return EndAtFall(s, merged, end);
            }
        }
    }
    return {};
}

Candidates FindFibreEnd(SearchState& s, Candidates ev) {
    s.fibreEnd = FindEnd(s, ev);
    return ev;
}

// Whether the reflection at `k` is an echo (a ghost) of a stronger one
// before it: it lies twice that one's distance from the trace's start,
// within half a pulse, and stands well below it.
static bool IsEcho(const SearchState& s, const Candidates& ev, std::size_t k) {
    const Event& g = ev[k];
    const double at = s.t.PosAt(g.peak), reach = kEchoReachPulses * s.t.PulsePoints() * s.t.Spacing();
    for (std::size_t j = 0; j < k; ++j) {
        const Event& r = ev[j];
        if (!r.peakOk) continue;
        const std::int32_t ghostRl = ReturnLossOfHeight(s.t, g.height), sourceRl = ReturnLossOfHeight(s.t, r.height);
        // A saturated source's reflectance is only bounded from below: an
        // unsaturated reflection standing lower may be its echo.
        const bool below = r.saturated ? !g.saturated && g.height < r.height
                                       : ghostRl != model::kNoValue && sourceRl != model::kNoValue &&
                                             ghostRl - sourceRl >= kEchoBelowSourceDb;
        if (!below) continue;
        if (std::fabs(at - kEchoDistanceFactor * s.t.PosAt(r.peak)) <= reach) return true;
    }
    return false;
}

static FibreEnd JoinConnector(SearchState& s, Candidates& merged, FibreEnd end) {
    int& endAt = end.at;
    // A listed reflection without a loss of its own that the end follows
    // within two pulses of clean fibre (the end's connector) starts the
    // end; the front panel's reflection at the trace's start is no such
    // connector.
    if (endAt > 0 && !AtFrontPanel(s.t, merged[static_cast<std::size_t>(endAt) - 1])) {
        Trace& t = s.t;
        Event& p = merged[static_cast<std::size_t>(endAt) - 1];
        Event& e = merged[static_cast<std::size_t>(endAt)];
        // One under the thresholds, without a loss that the least splice
        // threshold would list, closer to the end than a transition's width
        // (the two lie within the end's transition) starts the end as well,
        // whatever the thresholds: a raised threshold drops it from the
        // table but does not move the end onto the last reflection.
        const int gap = e.start - p.end - 1;
        const bool inTransition = gap < s.tr && !(p.lossOk && std::fabs(p.loss) >= kLeastSpliceDb);
        if (p.peakOk && (p.report || inTransition) && !(p.lossOk && std::fabs(p.loss) >= s.thr.splice) &&
            gap < std::max(kConnectorMinGap, static_cast<int>(std::lround(kConnectorPulses * t.PulsePoints()))) &&
            !IsEcho(s, merged, static_cast<std::size_t>(endAt) - 1)) {
            // The two stretches may reach into the fibre between them (the
            // detector's window past the reflection, noise before the
            // fall): two pulses of fibre from a pulse and a half past the
            // reflection's peak keep the end apart, and it starts where
            // the trace leaves that fibre's line.
            const int pulse = t.PulsePointsAtLeast(kMinPulsePoints);
            const int fa = p.peak + kPastPeakHalfPulses * pulse / 2, fb = fa + kConnectorPulses * pulse - 1;
            if (p.peak >= 0 && fb < e.end && HoldsFibre(s, fa, fb, FibreFallAtWavelength(t))) {
                const Line fibre = FitLine(t.Sums(), fa, fb);
                const int hp = std::max(0, pulse / kPulsePerEndSmoothing);
                const double low =
                    std::max(kLeaveMinDb, kLeaveSigmas * fibre.Sigma() * t.ErrorFactor() / std::sqrt(2.0 * hp + 1.0));
                int k = fb + 1;
                while (k < e.end && fibre.At(k) - MeanLevel(t.Sums(), s.n, k - hp, k + hp) <= low) ++k;
                e.start = std::max(e.start, k);
                e.why.place = "JoinConnector: leaves the fibre behind the end's connector";
                NoteEnd(e.why.place);
                return end;
            }
            // A reflection with a loss of its own (clear of its error and
            // of the least splice threshold), read on fibre behind it however
            // short, is an event of its own.
            if (p.lossOk && std::fabs(p.loss) >= std::max(kLeastSpliceDb, kLossSigmas * p.lossErr) &&
                FibreReadBehind(s, p))
                return end;
            p.end = e.end;
            p.rises += e.rises;
            p.why.joined = "JoinConnector: the end's connector starts the end";
            NoteEnd(p.why.joined);
            merged.erase(merged.begin() + endAt);
            --endAt;
        }
    }
    return end;
}

Candidates JoinEndConnector(SearchState& s, Candidates ev) {
    s.fibreEnd = JoinConnector(s, ev, s.fibreEnd);
    return ev;
}

static FibreEnd CloseAt(SearchState& s, Candidates& merged, FibreEnd end) {
    Trace& t = s.t;
    const NoiseFloor& nf = s.nf;
    const int n = s.n, tr = s.tr;
    if (end.Found()) {
        const std::size_t next = static_cast<std::size_t>(end.at) + 1;
        if (!end.IntoNoise() && next < merged.size()) end.next = merged[next].start;
        if (TrailSink())
            for (std::size_t k = next; k < merged.size(); ++k)
                NoteDropped(merged[k].start, "CloseAt: behind the fibre end");
        merged.resize(next);
    } else if (nf.valid && nf.start < n && (merged.empty() || nf.start > merged.back().end + 1)) {
        // The trace fades into the noise without a clear step.
        Event e;
        const int from = merged.empty() ? 0 : merged.back().end + 1;
        const int w = std::max(kFadeMinWindow, static_cast<int>(std::lround(kFadeWindowPulses * t.PulsePoints())));
        // Past where the trace meets the floor there is only the floor's
        // noise: an end the noise hides lies no later than that.
        const int fade = ChangePoint(t, std::max(from, nf.start - kFadeBackWindows * w), std::min(n - 1, nf.start + w),
                                     kFadeBackWindows * w);
        e.start = std::max(from, std::min(fade, nf.start));
        e.end = std::min(n - 1, e.start + tr - 1);
        e.why.found = e.why.place = "CloseAt: the trace fades into the noise (ChangePoint)";
        // Nothing but the front panel before it: where no stretch falls as
        // slowly as fibre at the trace's wavelength, the end is the start of
        // the trace's last fall. Where fibre runs from the start (a launch
        // without the panel's reflection), the fibre's end is found on it by
        // the end threshold.
        const int p = t.PulsePointsAtLeast(kMinPulsePoints);
        const bool fibre = FibreBetween(s, from, nf.start - p / 2);
        FibreEnd::How how = FibreEnd::How::kIntoNoise;
        if ((merged.empty() || (merged.size() == 1 && AtFrontPanel(t, merged[0]))) && !fibre) {
            const LastFall f = FindLastFall(s);
            if (f.start > from + tr / 2) {
                e.start = f.start;
                e.end = std::min(n - 1, std::max(f.floor, f.start + tr - 1));
                how = FibreEnd::How::kPlaced;
                e.why.found = e.why.place = "CloseAt: the trace's last fall behind the panel (FindLastFall)";
            } else if (f.panelOnly) {
                // Nothing behind the front panel: the fibre ends there.
                e.why.found = e.why.place = "CloseAt: nothing behind the front panel";
                if (!merged.empty()) {
                    NoteEnd(e.why.place);
                    return {0, FibreEnd::How::kPlaced};
                }
                e.start = 0;
                e.end = std::min(n - 1, std::max(tr - 1, nf.start - 1));
                how = FibreEnd::How::kPlaced;
            }
        }
        NoteEnd(e.why.place);
        merged.push_back(e);
        return {static_cast<int>(merged.size()) - 1, how};
    }
    return end;
}

Candidates CloseAtFibreEnd(SearchState& s, Candidates ev) {
    s.fibreEnd = CloseAt(s, ev, s.fibreEnd);
    return ev;
}

// A fibre too short for a line between lo and the end's last point: the
// level it holds at its highest, over a transition, with the point noise
// of the stretch it was read from. The highest of many noisy means stands
// over the fibre, and the end is placed where the trace leaves it by more
// than its noise.
static Line HighestLevelLine(const SearchState& s, int lo, int last) {
    Trace& t = s.t;
    const int n = s.n, tr = s.tr;
    double top = -1e300;
    int at = lo;
    for (int i = lo; i + tr <= std::min(n, last + 1); i += std::max(1, tr / kScanStepsPerTransition))
        if (const double v = MeanLevel(t.Sums(), n, i, i + tr - 1); v > top) {
            top = v;
            at = i;
        }
    Line fibre = FitLine(t.Sums(), at, std::min(n - 1, at + tr - 1));
    fibre.slope = 0;
    fibre.y0 = top;
    return fibre;
}

namespace {
struct FallStart {
    int at;
    const char* rule;
};
}  // namespace

// Where a fall below the fibre's line, first clear at j, starts: the trace
// takes about a pulse to fall, so back to where it starts to leave the
// line, within a pulse (and past lo).
static FallStart StartOfFall(const SearchState& s, const Line& fibre, int lo, int j) {
    Trace& t = s.t;
    const int n = s.n, pulse = static_cast<int>(std::lround(t.PulsePoints()));
    const int hp = PeakSmoothHalf(t);
    const double low =
        std::max(kLeaveMinDb, kLeaveSigmas * fibre.Sigma() * t.ErrorFactor() / std::sqrt(2.0 * hp + 1.0));
    const int reach = static_cast<int>(std::ceil(kEndReachPulses * t.PulsePoints()));
    int k = j;
    const char* rule = "PlaceNonReflectiveEnd: leaves the fibre's line within a pulse";
    while (k - 1 > lo && k > j - reach && fibre.At(k - 1) - MeanLevel(t.Sums(), n, k - 1 - hp, k - 1 + hp) > low) --k;
    // A weak reflection at the end, under the thresholds, may lead a fall
    // slower than that: the end starts where it rises out of the fibre's
    // line (back from where the trace stands below the line, over the
    // reflection's peak to the foot of its rise).
    const auto level = [&](int i) { return MeanLevel(t.Sums(), n, i - hp, i + hp); };
    const int far = std::max(lo, j - static_cast<int>(std::ceil(kWeakEndReachPulses * t.PulsePoints())));
    if (k == j - reach && k - 1 > far && fibre.At(k - 1) - level(k - 1) > low) {
        int below = k;
        while (below - 1 > far && fibre.At(below - 1) - level(below - 1) > low) --below;
        int peak = below;
        while (peak - 1 > std::max(far, below - pulse) && level(peak - 1) > level(peak)) --peak;
        int foot = peak;
        while (foot - 1 > std::max(far, peak - pulse) && level(foot - 1) < level(foot)) --foot;
        if (below - 1 > far && foot < peak && level(peak) - fibre.At(peak) > kLeaveMinDb) {
            k = foot;
            rule = "PlaceNonReflectiveEnd: the foot of a weak reflection's rise";
        }
    } else if (k - 1 > lo && k > j - reach) {
        // The fall is linear in power over the pulse: where the noise lets
        // the trace be seen `low` under the line, the power has fallen by
        // that share, and the fall began that share of a pulse earlier.
        const double share = 1.0 - std::pow(kDecade, -low / kLevelDbPerDecade);
        k = std::max({k - static_cast<int>(share * t.PulsePoints()), lo + 1, j - reach});
        rule = "PlaceNonReflectiveEnd: the fall's start, back by the power it lost";
    }
    return {k, rule};
}

Candidates PlaceNonReflectiveEnd(SearchState& s, Candidates ev) {
    Trace& t = s.t;
    const NoiseFloor& nf = s.nf;
    const int n = s.n, tr = s.tr;
    Candidates& merged = ev;
    if (!s.fibreEnd.Found() || s.fibreEnd.Placed()) return ev;
    Event& e = merged.back();
    // A reflection standing a clear dB out of the fibre before it is the
    // end's, whatever lies past it (a short range squeezed before a
    // reflection in the noise, a far patch cord, may stand as high) and
    // whatever its return loss: the reflectance threshold decides how the
    // end is listed, not where the fibre ends. Placed as a non-reflective
    // end it would start a pulse late, where the reflection falls.
    const bool reflects = e.peakOk || (e.left.ok && e.height >= std::max(kStandsOutDb, kStandsOutSigmas * e.sigma));
    // A reflecting end starts where its reflection rises, about a pulse
    // before its peak; a start placed far earlier came from a line that the
    // trace left for another reason (a launch cable still settling after
    // the front panel).
    if (reflects && e.peak - e.start > kRiseBeforePeakPulses * t.PulsePoints()) {
        const int before = merged.size() > 1 ? merged[merged.size() - 2].end : -1;
        e.start = std::max(e.start, RiseStart(t, before, e.start, e.peak));
        e.why.place = "PlaceNonReflectiveEnd: a reflecting end starts at its rise (RiseStart)";
        NoteEnd(e.why.place);
    }
    const int prev = merged.size() > 1 ? merged[merged.size() - 2].end + 1 + tr : 0;
    const int q = std::min(e.start - kLineGapTransitions * tr, (nf.valid ? nf.start : n) - kFloorGapTransitions * tr);
    // A fibre too short for a line from the trace's start where nothing
    // comes before the end (a short fibre behind a long pulse): the highest
    // level it holds stands for it.
    const bool alone = merged.size() == 1;
    const bool shortFibre = !reflects && q - prev < kMinLineTransitions * tr && alone;
    const bool lineFits = q - prev >= kMinLineTransitions * tr;
    if (reflects || !(lineFits || shortFibre)) return ev;
    Line fibre;
    int lo = std::max(prev, q - 1);
    if (shortFibre) {
        lo = 0;
        fibre = HighestLevelLine(s, lo, e.end);
    } else {
        fibre = FitLine(t.Sums(), std::max(prev, q - kFibreLineTransitions * tr), q);
    }
    const int a = shortFibre ? lo : std::max(prev, e.start - kEndSearchTransitions * tr);
    const int b = std::min(n - 1, std::max(e.end, nf.valid ? nf.start : e.end) + kEndSearchTransitions * tr);
    const int m = std::max(kMinMeanPoints, tr / 2);
    // Where the fibre ends does not hang on the end threshold: the trace is
    // seen to leave the fibre's line once it lies the seen drop below it.
    const double drop = SeenDrop(s);
    // An end whose own loss reaches the threshold with fibre behind it (a
    // break) ends where the trace leaves the fibre's line: the trace behind
    // it need not come near the floor.
    const bool fibreBehind = !s.fibreEnd.IntoNoise() && e.lossOk && e.loss >= s.thr.end && e.right.ok &&
                             e.right.b < s.FloorStart() - kFloorGapPoints;
    const double floorLevel = nf.valid && !fibreBehind ? nf.level + drop : 1e300;
    for (int j = a; j <= b; ++j) {
        const double limit = std::min(fibre.At(j) - drop, floorLevel);
        if (t.Level(j) < limit && MeanLevel(t.Sums(), n, j, j + m - 1) < limit) {
            const FallStart f = StartOfFall(s, fibre, lo, j);
            e.start = f.at;
            e.end = std::max(e.end, std::min(n - 1, j + tr - 1));
            e.why.place = f.rule;
            NoteEnd(f.rule);
            break;
        }
    }
    return ev;
}

void ReportAsFibreEnd(const SearchState& s, Event& e) {
    e.kind = EventKind::kFiberEnd;
    e.report = true;
    e.why.kind = e.why.kept = "ReportAsFibreEnd: the fibre end";
    if (s.fibreEnd.IntoNoise() && !(e.lossOk && e.loss >= s.thr.end)) {
        e.lossOk = false;
        e.why.loss = "ReportAsFibreEnd: falls into the noise, no loss";
    }
}

}  // namespace analysis::detail
