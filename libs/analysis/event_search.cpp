// The event search as a pipeline of stages over a list of candidates.
#include "libs/analysis/event_search.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "libs/analysis/search_end_report.h"
#include "libs/analysis/search_end_tuning.h"
#include "libs/analysis/search_internal.h"

namespace analysis::detail {

SearchState::SearchState(Trace& trace, const Thresholds& thresholds)
    : t(trace), thr(thresholds), sc(Tls()), n(trace.Count()), tr(trace.TransitionPoints()), h1(FineHalfWidth(trace)) {
    nf = FindNoiseFloor(t, sc);
    fibreClearEnd = FibreClearEnd(*this);
}

namespace {

// --- A clipped front panel's top (HoldsTopUpTo, StartsOnFlatTop) ----------
constexpr int kHeldTopTransitions = 2;  // a held top falls within two transitions of the start
constexpr double kHeldTopPulses = 4.0;  // a receiver held at its top by the panel recovers within four pulses
constexpr double kTopFallPulses = 0.5;  // a clipped top's trailing edge takes no more than half a pulse
constexpr double kTopFallDb = kDb;      // and leaves the trace a dB lower, no recovery after it

// --- Fine scale (FindAtFineScale) -----------------------------------------
constexpr double kFloorOfSplice = 0.4;   // detector's floor: this share of the splice threshold over the window
constexpr int kMinGroupGap = 2;          // runs closer than this many points (or the half width) are one region
constexpr int kReachTransitions = 4;     // a wide reflection's fall joins its rise within four transitions
constexpr int kReserveExtra = 16;        // room for the pieces a split region adds
constexpr int kBlockHalfWidths = 8;      // the detector's statistics blocks: eight half widths and eight points,
constexpr int kBlockMinPoints = 64;      // 64 at least, as FindRuns cuts them
constexpr int kMinSplitPoints = 2;       // a region shorter than this is one event
constexpr int kLeftLineTransitions = 4;  // the line a start leaves is fitted over four transitions before it,
constexpr int kLeftLineMinPoints = 32;   // and 32 points at least
constexpr int kMinSigmaPoints = 8;       // fewest points whose line gives the point noise before a region

// --- Coarser scales (AddCoarseSteps) --------------------------------------
constexpr int kCoarseHalfWidths = 4;    // first coarse scale: four fine half widths (two pulses) each side,
constexpr int kCoarseMinHalf = 8;       // eight points at least
constexpr int kCoarserHalfWidths = 16;  // second: sixteen fine half widths (eight pulses) each side,
constexpr int kCoarserMinHalf = 32;     // 32 points at least
constexpr int kWindowsInTrace = 4;      // a coarse window spans no more than a quarter of the trace
constexpr int kChangePointWindows = 4;  // a coarse step's change point is searched over four windows
constexpr int kLongRegionWindows = kChangePointWindows;  // a region longer than that reach joins noise to its step:
                                                         // cut only within a half window of where it deviates most

// --- Inside the noise floor (DropInsideNoiseFloor) ------------------------
constexpr double kOutOfFloorDb = 3.0 * kDb;  // a reflection standing 3 dB out of the floor is still an event
constexpr int kFloorTransitions = 2;         // the floor counts from two transitions past its start

// --- Front panel and recoveries (IsFrontPanel .. ClaimRecoveries) ----------
constexpr double kPanelTopDb = kDb;                 // the panel's top stands a dB over the trace right after it
constexpr double kFallSlopeShare = 0.5;             // a new fall behind the panel is faster by half the fibre's slope,
constexpr double kMinFallTolerance = 0.02;          // or 0.02 (0.001 dB per point) on a flat trace
constexpr int kStepWindows = 2;                     // a step behind the panel needs two windows of trace
constexpr double kStepOwnRiseDb = 100.0;            // a tenth of a dB tells a rise from a smoothed level's noise
constexpr int kRecoveryMinWindow = 8;               // points a recovery is judged over at least (half a transition)
constexpr double kStrongReflectionDb = 15.0 * kDb;  // a reflection this high (15 dB) recovers slowly
constexpr int kLongWindowTransitions = 8;     // a strong reflection's recovery is judged again over 8 transitions,
constexpr int kLongWindowMin = 64;            // 64 points at least,
constexpr int kLongerWindowTransitions = 32;  // and over 32 transitions,
constexpr int kLongerWindowMin = 256;         // 256 points at least
constexpr int kFlatteningMinWindow = 6;       // fewest points a flattening behind the panel is fitted over
constexpr double kRecoveryWander = 0.5;       // a slow recovery's rate wanders by half its fall beyond the fibre's
constexpr double kOutOfRecoveryDb = kDb;      // a reflection standing a dB out of the panel's recovery ends it
constexpr double kPanelClearDb = kDb;         // the panel's recovery ends in fibre a dB clear of the floor
constexpr double kMinRiseDb = kDb;            // a separate rise inside a recovery climbs a dB,
constexpr double kRiseShareOfHeight = 0.25;   // or a quarter of the reflection's height

// --- Decay tails and settling gainers --------------------------------------
constexpr int kTailGapPoints = 2;           // a gap shorter than this behind a reflection is judged by its level
constexpr double kTailSigmas = 3.0;         // a tail stands this many point deviations over the backscatter,
constexpr double kTailMinClear = 20.0;      // and 0.02 dB at least
constexpr double kSettleShareOfLoss = 0.5;  // a settling gainer is less than half the loss it follows
constexpr double kCloseStepPulses = 1.0;    // steps with less fibre than a pulse between them are one fall
constexpr double kPieceClearSigmas = 5.0;   // a piece of a split step stands five point deviations,
constexpr double kPieceLinePulses = 2.0;    // with a fibre line of two pulses on one side
constexpr double kNearStandShare = 0.75;    // a loss three quarters of the way to standing clear of its error
// The last stretch before the noise (FindStepNearFloor):
constexpr int kNoiseRunMin = 3;          // fine candidates of noise in it that may crowd a step
constexpr int kNearFloorSplitRooms = 6;  // it holds this many step rooms at least
// A step there falls over a pulse and a quarter, and the last one is
// placed again within two transitions of where it was found
// (PlaceStepStarts).
constexpr double kStepFallPulses = 1.25;
constexpr int kWeighedReachTransitions = 2;

// --- Judging and the rounds (DropNoise, MeasureAndDrop, PlaceStepStarts) ---
constexpr int kDroppedWithRise = -2;     // rises of a dropped candidate that held a rise,
constexpr int kDroppedFlat = -1;         // and of one that held none
constexpr int kMaxRounds = 8;            // measuring and dropping settles within eight rounds
constexpr int kStepRoomMin = 8;          // points a step's lines need each side at least (or a transition)
constexpr double kReflectionRank = 1e6;  // any reflection outranks any loss when the table is cut

// --- Steps the floor's noise split (RejoinSplitSteps) ----------------------
constexpr double kSplitStepOverFloorDb = 12.0 * kDb;  // the trace stands within 12 dB of the floor

// Whether the trace holds its top, level from its first point, up to just
// before `first` (within two transitions), and stands no higher in
// [first, last].
bool HoldsTopUpTo(Trace& t, int first, int last) {
    if (first < kMinHeldTopPoints || first > kHeldTopTransitions * t.TransitionPoints()) return false;
    const int top = t.Level(0);
    for (int j = 1; j < first; ++j)
        if (std::abs(t.Level(j) - top) > kTopFlatness) return false;
    for (int j = first; j <= std::min(last, t.Count() - 1); ++j)
        if (t.Level(j) > top + kTopFlatness) return false;
    return true;
}

// Whether the trace starts on a flat (clipped) top that a fall at `first`
// ends within half a pulse (the reflection's trailing edge, no recovery
// after it), never climbing back, a dB lower by `last`.
bool StartsOnFlatTop(Trace& t, int first, int last) {
    if (last - first > kTopFallPulses * t.PulsePoints() || last + 1 >= t.Count() || !HoldsTopUpTo(t, first, last))
        return false;
    const int top = t.Level(0);
    for (int j = first + 1; j <= last; ++j)
        if (t.Level(j) >= top - kTopFlatness) return false;
    return top - MeanLevel(t.Sums(), t.Count(), last + 1, last + t.TransitionPoints()) >= kTopFallDb;
}

// Fine scale (half a pulse each side): every detected stretch, cut into the
// events it holds, each starting where the trace leaves the line before
// it. Keeps the detected regions in s.fine and the detector's block
// statistics of this scale in s.sc.
Candidates FindAtFineScale(SearchState& s) {
    Trace& t = s.t;
    const int tr = s.tr, h1 = s.h1;
    const NoiseFloor& nf = s.nf;
    Scratch& sc = s.sc;
    // The detector's floor follows the splice threshold only up to half a
    // dB: a step of a few tenths of a dB is found at a coarser threshold
    // too, listed or not, so that no neighbour's range runs across it.
    const double devMin = kFloorOfSplice * std::min(s.thr.splice, kBarrierStep) / (2.0 * h1 + 1.0);
    FindRuns(t, h1, devMin, sc, sc.runs, -1, s.FloorStart());
    s.fine = Group(t, sc.runs, std::max(kMinGroupGap, h1), kReachTransitions * tr);
    // The section pass asks for the detector's stretches: found from these
    // rows, not detected again.
    KeepFineStretches(t, s.fine, devMin, sc);
    const std::vector<Region>& fine = s.fine;
    Candidates cand;
    cand.reserve(fine.size() + kReserveExtra);
    int prevEnd = -1;
    std::vector<Piece> pieces;
    const int block = std::max(kBlockMinPoints, kBlockHalfWidths * h1 + kBlockHalfWidths);
    const int nb = static_cast<int>(sc.alpha.size());
    for (const Region& g : fine) {
        const std::size_t bi = static_cast<std::size_t>(std::clamp(g.rs / block, 0, nb - 1));
        // Only the part before the noise floor is cut.
        const int last = nf.valid ? std::min(g.re, nf.start - 1) : g.re;
        if (last - g.rs < kMinSplitPoints) {
            pieces.assign(1, Piece{g.rs, g.re, false});
        } else {
            const int lb = g.rs - 1 - (h1 + 1) / 2;
            const int la = std::max(prevEnd + 1, lb - std::max(kLeftLineTransitions * tr, kLeftLineMinPoints) + 1);
            const double pointSigma = lb - la >= kMinSigmaPoints ? FitLine(t.Sums(), la, lb).Sigma() : 0.0;
            SplitRegion(t, g.rs, last, h1, sc.alpha[bi], sc.sig[bi], pointSigma, pieces);
            pieces.back().last = g.re;
        }
        const int lb = g.rs - 1 - (h1 + 1) / 2;
        const int la = std::max(prevEnd + 1, lb - std::max(kLeftLineTransitions * tr, kLeftLineMinPoints) + 1);
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            Event e;
            const Piece& pc = pieces[k];
            e.start = k == 0 ? RefineStart(t, la, lb, lb + 1, pc.last, g.rs)
                             : (pc.rise ? RiseStart(t, pieces[k - 1].last, pc.first, pc.last) : pc.first);
            e.end = std::max(pc.last, e.start);
            e.rises = pieces.size() == 1 ? g.rises : (pc.rise ? 1 : 0);
            e.region = pieces.size() == 1 ? -1 : static_cast<int>(&g - fine.data());
            cand.push_back(e);
            prevEnd = e.end;
        }
    }
    // A clipped panel landing at once on the fibre before a reflection
    // close behind ends where it lands (the detector may have seen only
    // its landing): it holds the whole top.
    if (cand.size() > 1)
        if (const int landed = LandedPanelEnd(t, cand[0].start, cand[0].end, cand[1].start); landed != cand[0].end) {
            cand[0].start = 0;
            cand[0].end = landed;
        }
    // A trace that starts on the flat (clipped) top of the front panel's
    // reflection and falls from it into the noise shows the detector only
    // that fall: the reflection starts at the first point, and nothing
    // lies behind it.
    if (!cand.empty() && cand.front().start > 0 && nf.valid && cand.front().end + tr >= nf.start &&
        StartsOnFlatTop(t, cand.front().start, cand.front().end))
        cand.front().start = 0;
    // A trace that starts on the clipped top of the front panel's
    // reflection, held for a few points at the trace's highest level and
    // then easing down as the receiver recovers, may show the detector only
    // part of that top, or nothing before the recovery: the panel holds the
    // whole top, a candidate of its own where the detector saw none of it.
    const int held = CeilingHeldEnd(t, s.n - 1);
    // (A quiet fibre's first points may read one level too, but the trace
    // does not fall a dB from them within a few transitions; a top that
    // only clipped falls at once onto the fibre, and the detector sees it:
    // a recovering receiver goes on falling a dB past its first step down.)
    if (held + 1 >= kMinHeldTopPoints && held + 1 <= kHeldTopPulses * t.PulsePoints() &&
        t.Level(held + 1) - LowestWithinHeldFall(t, held + 1, t.Level(held + 1)) >= kTopFallDb) {
        // A candidate on the top, or on the panel's sharp fall right after
        // it (no longer than a transition), is the panel: it holds the whole
        // top. A longer one behind the top is the receiver's recovery.
        const Event* first = cand.empty() ? nullptr : &cand.front();
        if (first && (first->start <= held || (first->start == held + 1 && first->end - first->start < tr))) {
            cand.front().start = 0;
            const int next = cand.size() > 1 ? cand[1].start - 1 : s.n - 1;
            cand.front().end = std::max(cand.front().end, std::min(held, next));
        } else {
            Event panel;
            panel.start = 0;
            panel.end = held;
            panel.rises = 1;
            cand.insert(cand.begin(), panel);
        }
    }
    return cand;
}

// A step's candidate at change point `cp`: it starts where the trace
// leaves the line before it (taken from `lo` on) and lasts a transition.
Event StepAtChangePoint(Trace& t, int cp, int lo, int tr) {
    Event e;
    e.start = RefineStart(t, std::max(lo, cp - tr - kLeftLineTransitions * tr), cp - tr, cp - tr + 1, cp + tr, cp);
    e.end = std::max(cp, e.start + tr - 1);
    return e;
}

// Coarser scales (2 and 8 pulses each side): small steps that noise hides
// at the fine scale, each placed at its change point, where no finer
// region lies near. The result is sorted by start; it may overlap.
Candidates AddCoarseSteps(SearchState& s, Candidates cand) {
    Trace& t = s.t;
    const int tr = s.tr, h1 = s.h1, n = s.n;
    Candidates extra;
    std::vector<Region> covered(s.fine.begin(), s.fine.end());
    for (const int h :
         {std::max(kCoarseHalfWidths * h1, kCoarseMinHalf), std::max(kCoarserHalfWidths * h1, kCoarserMinHalf)}) {
        if (2 * h + 1 > n / kWindowsInTrace) break;
        FindRuns(t, h, kFloorOfSplice * s.thr.splice / (2.0 * h + 1.0), s.sc, s.sc.runs, -1, s.FloorStart());
        const std::vector<Region> coarse = Group(t, s.sc.runs, h, kReachTransitions * tr);
        std::vector<Region> found;
        std::size_t k = 0;
        for (const Region& g : coarse) {
            while (k < covered.size() && covered[k].re + h < g.rs) ++k;
            bool near = false;
            for (std::size_t j = k; j < covered.size() && covered[j].rs - h <= g.re; ++j)
                if (covered[j].re + h >= g.rs) near = true;
            if (near) continue;
            // At a low threshold, runs of noise join a step into one region
            // longer than the change point's reach, whose best cut may then
            // lie on the noise: the step is where the region deviates most.
            const int w = 2 * h + 1;
            const bool longRegion = g.re - g.rs + 1 > kLongRegionWindows * w;
            const int cp = ChangePoint(t, longRegion ? std::max(g.rs, g.arg - h) : g.rs,
                                       longRegion ? std::min(g.re, g.arg + h) : g.re, kChangePointWindows * w);
            Event e = StepAtChangePoint(t, cp, 0, tr);
            e.rises = g.dev > 0 ? 1 : 0;
            extra.push_back(e);
            found.push_back({e.start, e.end, 0, g.dev, cp});
        }
        covered.insert(covered.end(), found.begin(), found.end());
        std::sort(covered.begin(), covered.end(), [](const Region& a, const Region& b) { return a.rs < b.rs; });
    }
    if (!extra.empty()) {
        cand.insert(cand.end(), extra.begin(), extra.end());
        std::sort(cand.begin(), cand.end(), [](const Event& a, const Event& b) { return a.start < b.start; });
    }
    return cand;
}

// Overlapping candidates are one event: afterwards each starts after the
// end of the one before.
Candidates MergeOverlaps(SearchState&, Candidates cand) {
    Candidates merged;
    merged.reserve(cand.size());
    for (const Event& e : cand) {
        if (!merged.empty() && e.start <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, e.end);
            merged.back().rises += e.rises;
        } else {
            merged.push_back(e);
        }
    }
    return merged;
}

// Nothing is searched inside the noise floor: past its start (and two
// transitions) only a reflection standing 3 dB out of it stays (the end of
// a fibre whose backscatter is lost in the noise).
Candidates DropInsideNoiseFloor(SearchState& s, Candidates ev) {
    if (!s.nf.valid) return ev;
    const int hs = std::max(1, static_cast<int>(std::lround(s.t.PulsePoints() / kPulsePerSmoothing)));
    auto outstanding = [&](const Event& e) {
        for (int j = e.start; j <= e.end; ++j)
            if (MeanLevel(s.t.Sums(), s.n, j - hs, j + hs) >= s.nf.level + kOutOfFloorDb) return true;
        return false;
    };
    ev.erase(std::remove_if(
                 ev.begin(), ev.end(),
                 [&](const Event& e) { return e.start >= s.nf.start + kFloorTransitions * s.tr && !outstanding(e); }),
             ev.end());
    return ev;
}

// Whether the candidate at `i` is the front panel's reflection: the first,
// on the trace's first point, with a peak, or a top that clipped, or with a
// top a dB over the trace right after it even though a recovery still
// falling fast, carried back from there, climbs above the top.
bool IsFrontPanel(const SearchState& s, const Candidates& ev, std::size_t i) {
    const Event& e = ev[i];
    return i == 0 && e.start == 0 &&
           (e.peakOk || (e.saturated && FallsFromStartTop(s.t, e.end + 1)) ||
            (e.right.ok &&
             MeanLevel(s.t.Sums(), s.n, e.peak - s.tr / 2, e.peak + s.tr / 2) - e.right.At(e.ra) >= kPanelTopDb));
}

// Where a loss begins in [from, to] behind a reflection: the reflection's
// fall and the receiver's recovery after it only ever flatten towards the
// fibre, so where the trace, fitted over windows of w points, falls clearly
// faster again than it already did, a new fall has begun (faster by more
// than `wander` times the flattest window's own fall beyond the fibre's,
// where a recovery's rate is known to wander). Over a long recovery one
// window of noise somewhere falls that fast: there the fall must hold over
// twice the window as well (`held`). The start of the flattest window
// before it, or -1.
int FallAfterFlattening(Trace& t, int from, int to, int w, double fibreSlope, double wander = 0.0, bool held = false) {
    const RunningSums& S = t.Sums();
    const double ef = t.ErrorFactor();
    double flat = -1e300, flatSe = 0.0;
    int at = -1;
    const auto falls = [&](const Line& l) {
        const double tol =
            std::max({kSlopeSigmas * std::hypot(l.SlopeSe() * ef, flatSe), kFallSlopeShare * std::fabs(fibreSlope),
                      kMinFallTolerance, wander * (fibreSlope - flat)});
        return l.slope < flat - tol && l.slope < fibreSlope - tol;
    };
    for (int j = from; j + w - 1 <= to; ++j) {
        const Line l = FitLine(S, j, j + w - 1);
        if (l.slope > flat) {
            flat = l.slope;
            flatSe = l.SlopeSe() * ef;
            at = j;
            continue;
        }
        if (falls(l) && (!held || j + 2 * w - 1 > to || falls(FitLine(S, j, j + 2 * w - 1)))) return at;
    }
    return -1;
}

// A loss close behind the front panel, detected from where the panel's
// fall ends, starts where the trace leaves the fibre's line after the
// panel's recovery (from `from` on): measured from there, it has the fibre
// before it as its left range, and no reflection of its own.
void StartStepBehindPanel(SearchState& s, Candidates& ev, std::size_t i, int from, int w, double fibreSlope) {
    if (i + 1 >= ev.size()) return;
    Trace& t = s.t;
    Event& nx = ev[i + 1];
    if (nx.start > from + w || nx.end - from < kStepWindows * w) return;
    // A reflection rises out of the trace before it: that one keeps its
    // start (a tenth of a dB tells it from the noise of a smoothed level).
    const int hp = std::max(1, static_cast<int>(std::lround(t.PulsePoints() / kPulsePerSmoothing)));
    double top = -1e300;
    for (int j = nx.start; j <= nx.end; ++j) top = std::max(top, MeanLevel(t.Sums(), s.n, j - hp, j + hp));
    if (top - MeanLevel(t.Sums(), s.n, from, std::max(from, nx.start - 1)) > kStepOwnRiseDb) return;
    const int fall = FallAfterFlattening(t, from, nx.end, w, fibreSlope);
    if (fall < 0) return;
    const int lb = fall + w / 2;
    if (lb - from + 1 < kMinRangePoints) return;
    const int start = RefineStart(t, from, lb, lb + 1, nx.end, -1);
    if (start <= nx.start || start >= nx.end) return;
    nx.start = start;
    MeasureOne(t, ev, i + 1, s.FloorStart());
}

// The receiver's recovery after a reflection belongs to it: no range
// reaches into it and nothing inside it is an event of its own. Strong
// reflections recover slowly, so their recovery is also judged over a
// longer window. Events inside a recovery are joined to its reflection.
// Whether it claimed a slow one behind a strong reflection in the fibre.
bool ClaimRecoveries(SearchState& s, Candidates& ev) {
    bool claimed = false;
    Trace& t = s.t;
    const NoiseFloor& nf = s.nf;
    const int n = s.n, tr = s.tr;
    for (std::size_t i = 0; i < ev.size(); ++i) {
        Event& e = ev[i];
        // The front panel's reflection has no fibre before it; the trace
        // after it is the fibre's once it falls as the fibre does.
        const bool panel = IsFrontPanel(s, ev, i);
        if ((!panel && (!e.peakOk || !e.left.ok)) || (nf.valid && e.start >= nf.start)) continue;
        // A reflection of its own stands out of the recovery: it ends it.
        // Out of the panel's recovery only one standing a dB does, rising
        // out of it: where the recovery bends into the fibre, the trace
        // reads as a small peak, and a stretch of the recovery falling onto
        // fibre far below reads as a tall one that never rises.
        int limit = nf.valid ? nf.start - 1 : n - 1;
        for (std::size_t k = i + 1; k < ev.size(); ++k)
            if (ev[k].peakOk && (!panel || (ev[k].height >= kOutOfRecoveryDb && ev[k].rises > 0))) {
                limit = std::min(limit, ev[k].start - 1);
                break;
            }
        // The panel's recovery may run into a short fibre's end, whose own
        // recovery can make the slope before the noise steeper than any
        // fibre: it ends at the latest where the trace falls as fibre can.
        const double base = panel ? -1e300 : e.left.At(e.start);
        const double fibreSlope = panel ? std::max(nf.slope, -SteepestFibreSlope(t)) : nf.slope;
        int w = std::max(tr / 2, kRecoveryMinWindow);
        int end = RecoveryEnd(t, e.end + 1, limit, w, fibreSlope, base);
        // In the fibre, clear of the floor, a reflection whose first window
        // starts on the fibre, back at or below the backscatter before it,
        // has no recovery: the fall later in that window is the next
        // feature's, not its own to claim. (A receiver's tail that pauses
        // on its way down still stands above that backscatter.)
        if (!panel && end > e.end + 1 &&
            MeanLevel(t.Sums(), n, e.end + 1, e.end + w / 2) <= base + std::max(kTailSigmas * e.sigma, kTailMinClear) &&
            (!nf.valid || MeanLevel(t.Sums(), n, e.end + 1, e.end + w) > nf.level + s.thr.end) &&
            FallStartsAfterFibre(t, e.end + 1, limit, w, fibreSlope))
            continue;
        const bool slow = !panel && (e.saturated || e.height >= kStrongReflectionDb);
        if (slow) {
            for (const int wl : {std::max(kLongWindowTransitions * tr, kLongWindowMin),
                                 std::max(kLongerWindowTransitions * tr, kLongerWindowMin)}) {
                w = wl;
                end = RecoveryEnd(t, end, limit, w, nf.slope, base);
            }
            // The long windows step over a loss in the recovery's slow tail,
            // which falls faster than fibre too; but the recovery only
            // flattens, so it is over where the trace flattened before a
            // new fall, judged over windows a transition long from where
            // the receiver leaves its top.
            const int stepWindow = std::max(tr, kRecoveryMinWindow);
            int from = std::max(e.end, e.peak) + 1;
            while (from < end && t.Level(from) >= t.Level(e.peak)) ++from;
            if (const int fall = FallAfterFlattening(t, from, std::min(limit, end + stepWindow - 1), stepWindow,
                                                     nf.slope, kRecoveryWander, true);
                fall >= 0)
                end = std::min(end, std::max(fall, e.end + 1));
        }
        // The panel's recovery may last up to a reflection standing a dB
        // out of it: the whole fibre lies inside the recovery, and the
        // reflection is its end. The recovery is claimed up to a window
        // before that reflection, left for the reflection's own range.
        const bool byReflection = limit < (nf.valid ? nf.start - 1 : n - 1);
        if (panel && byReflection && end + w > limit) end = limit - w;
        if (panel) {
            // Nor does it last past a new fall (a loss close behind the
            // panel): the recovery is over where the trace flattened.
            if (const int fall = FallAfterFlattening(t, e.end + 1, std::min(limit, end + w - 1),
                                                     std::max(w / 2, kFlatteningMinWindow), fibreSlope);
                fall >= 0)
                end = std::min(end, std::max(fall, e.end + 1));
            StartStepBehindPanel(s, ev, i, std::max(end, e.end + 1), w, fibreSlope);
        }
        // A recovery that lasts into the noise belongs to the fibre's end,
        // which the end search decides.
        if (end <= e.end + 1) continue;
        // The panel's recovery ends in the fibre once the trace stands a dB
        // clear of the floor: a short fibre may lie within the end threshold.
        const double clear = panel ? kPanelClearDb : s.thr.end;
        const double after = MeanLevel(t.Sums(), n, end, end + tr);
        // Behind a reflection in the fibre, a fall under the end threshold
        // ends nothing where backscatter follows the recovery (within the
        // end threshold of the level before the reflection): the fibre goes
        // on past it.
        const bool fibreGoesOn = !panel && IsBackscatter(t, nf, end, std::min(limit, end + w - 1), base - s.thr.end);
        const bool intoNoise = nf.valid && after <= nf.level + clear && !fibreGoesOn;
        if (end + w > limit || intoNoise) continue;
        e.end = end - 1;
        claimed = claimed || slow;
        while (i + 1 < ev.size() && ev[i + 1].start <= e.end) {
            e.end = std::max(e.end, ev[i + 1].end);
            ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
        e.rises = CountRises(t, e, base, std::max(kMinRiseDb, kRiseShareOfHeight * e.height));
    }
    return claimed;
}

// The decaying tail after a reflection (its dead zone) belongs to it: a
// stretch falling clearly faster than the fibre is no backscatter to stop
// at, and the event behind it joins the reflection.
void JoinDecayTails(SearchState& s, Candidates& ev) {
    Trace& t = s.t;
    const NoiseFloor& nf = s.nf;
    for (std::size_t i = 0; i + 1 < ev.size(); ++i) {
        Event& e = ev[i];
        const Event& nx = ev[i + 1];
        if (!e.peakOk || (nf.valid && nx.start >= nf.start)) continue;
        const int a = e.end + 1, b = nx.start - 1;
        // A gap of a point or two is a tail while the trace there stays
        // above the backscatter before the reflection; back at or below
        // it, the trace has returned between two events. The front panel
        // has no backscatter before it (ClaimRecoveries decided where its
        // recovery ends): a gap no higher than where the next event starts
        // is fibre, where it holds the two points of a level past the
        // panel's fall. (A clipped panel the detector saw only falling from
        // its top still starts at its fall here.)
        const bool panel = !e.left.ok && (IsFrontPanel(s, ev, i) || (i == 0 && HoldsTopUpTo(t, e.start, e.end)));
        const double clear = std::max(kTailSigmas * e.sigma, kTailMinClear);
        bool tail =
            b < a || (b - a < kTailGapPoints &&
                      (panel ? b - std::max(a, FrontPanelEnd(t) + 1) < 1 ||
                                   MeanLevel(t.Sums(), s.n, a, b) > t.Level(nx.start) + clear
                             : !e.left.ok || MeanLevel(t.Sums(), s.n, a, b) > e.left.At(0.5 * (a + b)) + clear));
        // A feature below the thresholds as close behind cannot be told from
        // the tail either: it joins the reflection rather than cut the
        // reflection's range down to the point or two between them.
        if (!tail && b - a < kTailGapPoints && !nx.peakOk && Judge(t, nx, s.thr) != Verdict::Report) tail = true;
        if (b - a >= kTailGapPoints) {
            const Line l = FitLine(t.Sums(), a, b);
            const double se = l.SlopeSe() * t.ErrorFactor();
            // The fibre falls as the backscatter over the trace does, or as
            // the range before the reflection where that falls faster: the
            // backscatter's blocks over a short link hold its reflections
            // and read too flat, even gaining. Nor is a gap a pulse long or
            // more that falls no faster than fibre can at the trace's
            // wavelength a tail, however flat those blocks read.
            const double fibre = e.left.ok ? std::min(nf.slope, e.left.slope) : nf.slope;
            const bool fallsAsFibre = b - a + 1 >= t.PulsePoints() && l.slope >= -FibreFallAtWavelength(t);
            tail = l.slope <
                       fibre - std::max({kRecoveryFallFactor * std::fabs(fibre), kSlopeSigmas * se, kSlopeTolerance}) &&
                   !fallsAsFibre && l.At(b) > nx.left.At(b) - 1.0;
        }
        // Nor one within a recovery window behind a clipped front panel: the
        // receiver's slow recovery is judged over windows that long, and the
        // last bend of its tail reads as such a feature.
        // However deep, a feature there whose range before it still falls
        // as that recovery does, and that stands out of the trace by no
        // more than its noise, is where the recovery eases into the fibre.
        const bool easing = nx.height <= std::max(kTailSigmas * nx.sigma, kTailMinClear) && nx.left.ok &&
                            nx.left.slope < -SteepestFibreSlope(t) - kSlopeSigmas * nx.left.SlopeSe() * t.ErrorFactor();
        if (!tail && panel && e.saturated && b - a < std::max(s.tr / 2, kRecoveryMinWindow) &&
            ((!nx.peakOk && Judge(t, nx, s.thr) != Verdict::Report) || easing))
            tail = true;
        if (tail) {
            e.end = std::max(e.end, nx.end);
            ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            --i;
        }
    }
}

// A gainer within a pulse behind a clear loss, and less than half of it, is
// the receiver settling after the fall (an undershoot the trace climbs back
// from), behind a splice as behind a reflection's fall: it belongs to the
// loss, which is measured again on the fibre after both. Returns how many
// were joined.
std::size_t JoinSettlingGainers(SearchState& s, Candidates& ev) {
    const int settle = s.t.PulsePointsAtLeast(1);
    std::size_t joined = 0;
    for (std::size_t i = 0; i + 1 < ev.size(); ++i) {
        Event& e = ev[i];
        const Event& g = ev[i + 1];
        if (g.peakOk || !e.lossOk || !g.lossOk || g.loss >= 0 || -g.loss >= kSettleShareOfLoss * e.loss ||
            g.start - e.end - 1 > settle || Judge(s.t, e, s.thr) != Verdict::Report)
            continue;
        e.end = std::max(e.end, g.end);
        ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        MeasureOne(s.t, ev, i, s.FloorStart());
        ++joined;
    }
    return joined;
}

// Two steps of the same sign with less than a pulse of fibre between them
// are one fall to the instrument: where either stays below the thresholds
// alone, it joins the other, which keeps its whole fall (a higher threshold
// only drops events, it never cuts a kept event's loss), and the two are
// judged together. Returns how many were joined.
std::size_t JoinCloseSteps(SearchState& s, Candidates& ev) {
    const double gapMax = kCloseStepPulses * s.t.PulsePoints();
    const int floorStart = s.FloorStart();
    std::size_t joined = 0;
    for (std::size_t i = 0; i + 1 < ev.size(); ++i) {
        Event& e = ev[i];
        const Event& nx = ev[i + 1];
        if (e.peakOk || nx.peakOk || !e.lossOk || !nx.lossOk || (e.loss > 0) != (nx.loss > 0) ||
            nx.end >= floorStart - 1 || nx.start - e.end - 1 >= gapMax)
            continue;
        const Verdict ve = Judge(s.t, e, s.thr), vn = Judge(s.t, nx, s.thr);
        if (ve == Verdict::Drop || vn == Verdict::Drop || (ve == Verdict::Report && vn == Verdict::Report)) continue;
        e.end = std::max(e.end, nx.end);
        e.rises += nx.rises;
        ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        MeasureOne(s.t, ev, i, e.end + 1 < s.fibreClearEnd ? s.fibreClearEnd : floorStart);
        ++joined;
        --i;
    }
    return joined;
}

// Two neighbours dropped as noise that lie within one transition, near the
// floor (kSplitStepOverFloorDb) and neither a piece of a stretch split with
// its other neighbour, are where the floor's noise split one step's fall
// between two pieces: they stand as one for the next round, measured once
// their noisy neighbours are gone, and are judged as one then.
void RejoinSplitSteps(SearchState& s, Candidates& ev) {
    if (!s.nf.valid) return;
    const int transition = s.t.TransitionPoints();
    const auto piece = [&](std::size_t j) {
        return ev[j].region >= 0 &&
               ((j > 0 && ev[j - 1].region == ev[j].region) || (j + 1 < ev.size() && ev[j + 1].region == ev[j].region));
    };
    for (std::size_t i = 0; i + 1 < ev.size(); ++i) {
        Event& e = ev[i];
        Event& nx = ev[i + 1];
        if (e.rises >= 0 || nx.rises >= 0 || e.peakOk || nx.peakOk || !e.lossOk || !nx.lossOk ||
            nx.end - e.start + 1 > transition || nx.end >= s.nf.start - 1 || piece(i) || piece(i + 1) ||
            MeanLevel(s.t.Sums(), s.n, e.start, nx.end) - s.nf.level > kSplitStepOverFloorDb)
            continue;
        e.end = nx.end;
        e.rises = 1;
        e.region = nx.region = -1;
        ++i;
    }
}

// Judges every candidate: a report flag for those that reach the
// thresholds; noise is dropped, and a part of a split stretch that does not
// stand on its own goes back to its neighbour from the same stretch.
void DropNoise(SearchState& s, Candidates& ev) {
    std::vector<Verdict> judged(ev.size());
    for (std::size_t i = 0; i < ev.size(); ++i) judged[i] = Judge(s.t, ev[i], s.thr);
    // Noise may split one step into pieces a few points apart: each,
    // measured between the others, looks like noise, and all would go at
    // once. The largest of such a run waits for the next round, measured
    // without the rest, where it is a loss on fibre that stands clear of
    // the point noise.
    const double closeMax = kCloseStepPulses * s.t.PulsePoints();
    const double fibreFall = FibreFallAtWavelength(s.t);
    const auto closeNoise = [&](std::size_t i, std::size_t k) {
        const int gap = k > i ? ev[k].start - ev[i].end - 1 : ev[i].start - ev[k].end - 1;
        return judged[k] == Verdict::Drop && gap < closeMax;
    };
    const auto outweighs = [&](std::size_t i, std::size_t k) {
        return !closeNoise(i, k) || !ev[k].lossOk || std::fabs(ev[i].loss) > std::fabs(ev[k].loss);
    };
    const auto waits = [&](std::size_t i) {
        const Event& e = ev[i];
        const bool before = i > 0, after = i + 1 < ev.size();
        if (!(before && closeNoise(i, i - 1)) && !(after && closeNoise(i, i + 1))) return false;
        if ((before && !outweighs(i, i - 1)) || (after && !outweighs(i, i + 1))) return false;
        const Line& longer = e.left.Count() >= e.right.Count() ? e.left : e.right;
        return e.lossOk && e.loss >= s.thr.splice && e.loss > e.lossErr && e.sigma > 0 &&
               e.loss >= kPieceClearSigmas * e.sigma && e.end + 1 < s.fibreClearEnd &&
               longer.Count() >= kPieceLinePulses * s.t.PulsePoints() && -longer.slope <= fibreFall;
    };
    // A step listed the round before that falls now together with a
    // neighbour of noise, its loss still near standing clear of its error,
    // waits for the next round where, measured between its nearest
    // neighbours that are not noise, it reaches the thresholds with a loss
    // no smaller and within its error of the one it had: the noise only
    // narrowed its ranges. (One that takes over a neighbour's loss is a
    // piece of that neighbour's fall.)
    const auto standsWithoutNoise = [&](std::size_t i) {
        const Event& e = ev[i];
        const bool before = i > 0 && judged[i - 1] == Verdict::Drop;
        const bool after = i + 1 < ev.size() && judged[i + 1] == Verdict::Drop;
        if ((!before && !after) || e.rises != 0 || !e.report || !e.lossOk ||
            e.loss < kNearStandShare * kLossSigmas * e.lossErr)
            return false;
        Candidates kept;
        for (std::size_t k = i; k-- > 0;)
            if (judged[k] != Verdict::Drop) {
                kept.push_back(ev[k]);
                break;
            }
        const std::size_t at = kept.size();
        kept.push_back(e);
        for (std::size_t k = i + 1; k < ev.size(); ++k)
            if (judged[k] != Verdict::Drop) {
                kept.push_back(ev[k]);
                break;
            }
        MeasureOne(s.t, kept, at, s.NoiseStartAfter(e));
        const Event& a = kept[at];
        return Judge(s.t, a, s.thr) == Verdict::Report && a.lossOk && a.loss >= s.thr.splice && a.loss >= e.loss &&
               a.loss - e.loss <= kLossSigmas * a.lossErr;
    };
    for (std::size_t i = 0; i < ev.size(); ++i) {
        Event& e = ev[i];
        Verdict v = judged[i];
        if (v == Verdict::Drop && waits(i)) v = Verdict::Barrier;
        if (v == Verdict::Drop && standsWithoutNoise(i)) v = Verdict::Barrier;
        // The fall into the noise floor has no fibre after it to measure a
        // loss on, but it bounds the range of the event before it, which
        // would otherwise take in the fall.
        if (v == Verdict::Drop && i > 0 && s.nf.valid && e.start < s.nf.start && e.end >= s.nf.start - 1)
            v = Verdict::Barrier;
        // Nor is the front panel's reflection noise, its peak hidden under
        // its own recovery carried back: without it, where the recovery
        // bends into the floor would pass for the fibre's end. (A piece cut
        // from the stretch the next candidate comes from goes back to it.)
        const bool pieceOfNext = e.region >= 0 && i + 1 < ev.size() && ev[i + 1].region == e.region;
        if (v == Verdict::Drop && !pieceOfNext && IsFrontPanel(s, ev, i)) v = Verdict::Barrier;
        // A candidate whose right range the next one squeezes to a point has
        // no loss to judge yet: where that one is noise, it waits for the
        // next round, measured without it (a splitter's step whose foot the
        // detector cut off).
        if (v == Verdict::Drop && !e.right.ok && i + 1 < ev.size() && Judge(s.t, ev[i + 1], s.thr) == Verdict::Drop)
            v = Verdict::Barrier;
        e.report = v == Verdict::Report;
        // Dropped: -2 where it held a rise, else -1.
        if (v == Verdict::Drop) e.rises = e.rises > 0 ? kDroppedWithRise : kDroppedFlat;
    }
    RejoinSplitSteps(s, ev);
    for (std::size_t i = 0; i < ev.size(); ++i) {
        Event& e = ev[i];
        if (e.rises >= 0 || e.region < 0) continue;
        // A piece without a rise of its own just before a reflection's rise
        // is where the detector's window first reached the rise: the
        // reflection keeps the start of its rise. (The trace's first piece,
        // a clipped front panel's top, is the panel's own.)
        const bool leadIn = i > 0 && e.rises == kDroppedFlat && i + 1 < ev.size() && ev[i + 1].rises > 0;
        if (i > 0 && ev[i - 1].region == e.region && ev[i - 1].end < e.start) {
            ev[i - 1].end = e.end;
        } else if (i + 1 < ev.size() && ev[i + 1].region == e.region && !leadIn) {
            ev[i + 1].start = e.start;
        }
    }
    ev.erase(std::remove_if(ev.begin(), ev.end(), [](const Event& e) { return e.rises < 0; }), ev.end());
}

// Measures every candidate between its neighbours; the right range of one
// that ends before the trace comes near the noise floor stops there.
void MeasureClearOfNoise(SearchState& s, Candidates& ev, bool nearBends = false) {
    for (std::size_t i = 0; i < ev.size(); ++i)
        MeasureOne(s.t, ev, i, s.NoiseStartAfter(ev[i]), nearBends && i > 0 && i + 1 < ev.size());
}

// Measures every candidate between its neighbours, joins recoveries, tails
// and settling gainers to their events and drops noise, and measures the
// rest again between their new neighbours until nothing changes (eight
// rounds at most). Afterwards every candidate is measured, and its report
// flag says whether it reaches the thresholds.
Candidates MeasureAndDrop(SearchState& s, Candidates ev) {
    for (int round = 0; round < kMaxRounds; ++round) {
        MeasureClearOfNoise(s, ev);
        std::size_t before = ev.size();
        const bool claimed = ClaimRecoveries(s, ev);
        if (ev.size() != before) continue;
        // The event after a strong reflection's slow recovery is judged on
        // ranges that no longer take the recovery in.
        if (claimed) MeasureClearOfNoise(s, ev);
        JoinDecayTails(s, ev);
        if (ev.size() != before) continue;
        // A joined gainer changes only its loss's right range, measured
        // again at once: no other round for it.
        before -= JoinSettlingGainers(s, ev);
        before -= JoinCloseSteps(s, ev);
        DropNoise(s, ev);
        if (ev.size() == before) break;
    }
    return ev;
}

// Weighted sums over a stretch: w, wx, wr, wxx, wxr, wrr.
enum WeightedSum { kW, kWx, kWr, kWxx, kWxr, kWrr, kWeightedSums };
using Sums = std::array<double, kWeightedSums>;

// The best place in [kFrom, kTo] for a step in one line over [a, b] (the
// same fibre on both sides: a slope of its own on each would trade a
// little slope for the step's place), as BestStep places one, but each
// point weighted by its noise: nearing the floor the noise in dB grows
// tenfold for every 5 dB the trace falls (its power's share of the
// floor's), so the level a line gives over the stretch sets each point's
// weight, the square of that share (against the first point's: the
// floor's own level drops out). Unweighted, the noisiest points far from a
// small step would place it. The step falls over a pulse and a quarter (a
// step takes a pulse and more to show): the place found is where its fall
// starts.
static int WeightedFallStart(Trace& t, int a, int b, int kFrom, int kTo) {
    const int ramp = static_cast<int>(std::lround(kStepFallPulses * t.PulsePointsAtLeast(1)));
    const Line whole = FitLine(t.Sums(), a, b);
    const auto count = static_cast<std::size_t>(b - a + 1);
    // Prefix sums over the residuals r about the whole line (small
    // numbers: a line with a step fits them as it fits the levels).
    std::vector<Sums> sum(count + 1, Sums{});
    for (std::size_t j = 0; j < count; ++j) {
        const int i = a + static_cast<int>(j);
        const double x = static_cast<double>(j);
        const double r = t.Level(i) - whole.At(i);
        const double w = std::pow(kDecade, 2.0 * (whole.At(i) - whole.At(a)) / kLevelDbPerDecade);
        const Sums add = {w, w * x, w * r, w * x * x, w * x * r, w * r * r};
        for (std::size_t k = 0; k < add.size(); ++k) sum[j + 1][k] = sum[j][k] + add[k];
    }
    // The weighted line over the stretch, and for each k the step's
    // indicator (1 from k on) less its own part on that line: the gain of
    // the step is what it explains of the scatter the line leaves.
    const Sums& all = sum[count];
    const double w = all[kW];
    const double sxx = all[kWxx] - all[kWx] * all[kWx] / w, sxr = all[kWxr] - all[kWx] * all[kWr] / w;
    if (!(w > 0) || !(sxx > 0)) return -1;
    int best = -1;
    double bestGain = 0;
    for (int k = std::max(kFrom, a + 1); k <= std::min(kTo, b); ++k) {
        // The indicator climbs from 0 at k to 1 at k + ramp over the ramp's
        // points (a step takes a pulse to show), and is 1 from there on.
        const std::size_t r0 = static_cast<std::size_t>(k - a);
        const std::size_t r1 = std::min(count, r0 + static_cast<std::size_t>(ramp));
        const Sums& before = sum[r0];
        const Sums& rampEnd = sum[r1];
        Sums on{};  // over the ramp
        for (std::size_t q = 0; q < on.size(); ++q) on[q] = rampEnd[q] - before[q];
        const double xk = static_cast<double>(r0), rs = 1.0 / ramp;
        const double sh = (on[kWx] - xk * on[kW]) * rs + (w - rampEnd[kW]);
        const double shxRaw = (on[kWxx] - xk * on[kWx]) * rs + (all[kWx] - rampEnd[kWx]);
        const double shh = (on[kWxx] - 2.0 * xk * on[kWx] + xk * xk * on[kW]) * rs * rs + (w - rampEnd[kW]);
        const double shr = (on[kWxr] - xk * on[kWr]) * rs + (all[kWr] - rampEnd[kWr]);
        const double shx = shxRaw - all[kWx] * sh / w;
        const double hh = shh - sh * sh / w - shx * shx / sxx;
        if (!(hh > 0)) continue;
        const double hr = shr - sh * all[kWr] / w - shx * sxr / sxx;
        const double gain = hr * hr / hh;
        if (best < 0 || gain > bestGain) {
            best = k;
            bestGain = gain;
        }
    }
    return best;
}

// A step's fall from point k, bounded by b: a pulse, and a transition at
// least.
static void SpanFall(const Trace& t, Event& e, int k, int b) {
    const int p = t.PulsePointsAtLeast(1);
    e.start = k;
    e.end = std::min(std::max(k + p, k + t.TransitionPoints() - 1), b);
}

// The last stretch before the trace comes near the noise floor, where the
// fine scale saw only candidates that were noise (runs of the floor's
// noise crowding a step that only a long fit shows), is split at its best
// change point, each point weighted by its noise: the step there is judged
// among the rest.
Candidates FindStepNearFloor(SearchState& s, Candidates ev) {
    if (!s.nf.valid || ev.empty()) return ev;
    Trace& t = s.t;
    const int tr = s.tr;
    const int m = std::max(tr, kStepRoomMin);
    std::size_t i = ev.size();
    while (i > 0 && ev[i - 1].start >= s.fibreClearEnd) --i;
    if (i == 0) return ev;
    const int a = ev[i - 1].end + 1, b = std::min(i < ev.size() ? ev[i].start : s.n, s.fibreClearEnd) - 1;
    if (b - a + 1 < kNearFloorSplitRooms * m) return ev;
    // Without such runs, a stretch that falls as fibre does is still split:
    // one run of noise near a small step may be all the fine scale saw of
    // it. (One falling faster is a reflection's tail, not fibre.)
    int noise = 0;
    for (const Region& g : s.fine)
        if (g.rs > a && g.re < b) ++noise;
    if (noise < kNoiseRunMin && -FitLine(t.Sums(), a, b).slope > FibreFallAtWavelength(t)) return ev;
    // The step's fall starts where the weighted line with a fall over a
    // pulse and a quarter fits best: the point where the trace leaves the
    // line before it is lost in the floor's noise there.
    const int k = WeightedFallStart(t, a, b, a + 2 * m, b - 2 * m);
    if (k < 0) return ev;
    Event e;
    SpanFall(t, e, k, b);
    if (e.start < a + m || e.end > b - m) return ev;
    ev.insert(ev.begin() + static_cast<std::ptrdiff_t>(i), e);
    Event& x = ev[i];
    MeasureOne(t, ev, i, s.NoiseStartAfter(x));
    if (x.peakOk || !x.lossOk || x.loss <= 0 || Judge(t, x, s.thr) != Verdict::Report) {
        ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(i));
        return ev;
    }
    MeasureOne(t, ev, i - 1, s.NoiseStartAfter(ev[i - 1]));
    if (i + 1 < ev.size()) MeasureOne(t, ev, i + 1, s.NoiseStartAfter(ev[i + 1]));
    return ev;
}

// Within the coarsest scale's half window before the fibre end, that scale
// sees only the end's fall, and the finer ones may miss a small step in the
// fibre's wander (a pigtail's splice a few tens of metres before the end):
// the stretch between the last event and the end is split at its best
// change point into two lines of fibre, and the step there, placed as a
// coarse step is, becomes a candidate where it is a loss standing clear of
// its error as the detector's findings do. Judged as any other, it is
// listed or only bounds its neighbours' ranges.
Candidates FindStepBeforeEnd(SearchState& s, Candidates ev) {
    if (!s.fibreEnd.Found() || ev.size() < 2) return ev;
    Trace& t = s.t;
    const int tr = s.tr;
    const std::size_t at = ev.size() - 1;
    const int h = std::max(kCoarserHalfWidths * s.h1, kCoarserMinHalf);
    const int m = std::max(tr, kStepRoomMin);
    // Only where the fibre stands clear of the noise: nearer the floor the
    // trace bends into it, and that bend is no step.
    const int a = ev[at - 1].end + 1, b = std::min(ev[at].start, s.fibreClearEnd) - 1;
    const int cp = BestSplit(t.Sums(), std::max(a + m, b - h), b - m, a, b, 2 * h + 1, b - a + 1).at;
    if (cp < 0) return ev;
    const Event e = StepAtChangePoint(t, cp, a, tr);
    if (e.start < a || e.end >= b) return ev;
    ev.insert(ev.begin() + static_cast<std::ptrdiff_t>(at), e);
    Event& x = ev[at];
    MeasureOne(t, ev, at, s.NoiseStartAfter(x));
    const Verdict v = Judge(t, x, s.thr);
    if (v == Verdict::Drop || x.peakOk || !x.lossOk || x.loss <= 0 || x.loss < kDetectSigmas * x.lossErr) {
        ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(at));
        return ev;
    }
    x.report = v == Verdict::Report;
    for (const std::size_t i : {at - 1, at + 1}) MeasureOne(t, ev, i, s.NoiseStartAfter(ev[i]));
    s.fibreEnd.at = static_cast<int>(at) + 1;
    return ev;
}

// Non-reflective events to the start of their steps, between their
// neighbours (reflections and the end keep the start of their rise).
Candidates PlaceStepStarts(SearchState& s, Candidates ev) {
    const int n = s.n;
    for (std::size_t i = 0; i < ev.size(); ++i) {
        Event& e = ev[i];
        if (!e.report || e.peakOk || !e.lossOk || (s.fibreEnd.Found() && i + 1 == ev.size())) continue;
        const int a = i > 0 ? ev[i - 1].end + 1 : 0;
        int b = i + 1 < ev.size() ? ev[i + 1].start - 1 : n - 1;
        if (s.nf.valid && e.start < s.nf.start) b = std::min(b, s.nf.start - 1);
        // Nor past where the fibre stands clear of the noise: the floor's
        // noise there would move a small step's place further than the
        // step itself.
        if (e.end + 1 < s.fibreClearEnd) b = std::min(b, s.fibreClearEnd - 1);
        // Between close neighbours the search's own split holds: there is
        // no room for a step's lines on both sides.
        const int m = std::max(s.t.TransitionPoints(), kStepRoomMin);
        if (e.start - a < m || b - e.end < m) continue;
        // The last step before the trace nears the floor, within 12 dB of
        // it, is placed by its fall over a pulse and a quarter in one line of
        // fibre, each point weighted by its noise: the floor's noise right of
        // a small step would otherwise move it a pulse or more.
        if (b == s.fibreClearEnd - 1 &&
            MeanLevel(s.t.Sums(), n, e.start - m, e.start - 1) - s.nf.level < kSplitStepOverFloorDb) {
            const int reach = kWeighedReachTransitions * s.t.TransitionPoints();
            const int k = WeightedFallStart(s.t, a, b, e.start - reach, e.start + reach);
            if (k >= 0) {
                SpanFall(s.t, e, k, b);
                continue;
            }
        }
        PlaceStep(s.t, e, a, b);
    }
    return ev;
}

// Placed at the start of its step, every event is measured again: one that
// now stays below the thresholds is not reported, though it still bounds
// its neighbours' ranges; one that now reads as noise goes. Kinds are set;
// the end is reported as the fibre end, without a loss when it lies where
// the trace falls into the noise. The features (all candidates) are kept
// for the caller here.
Candidates MeasureAgain(SearchState& s, Candidates ev) {
    // The front panel's reflection starts at the trace's first point where
    // the trace holds its top from there: the detector saw only its fall.
    if (!ev.empty() && ev[0].start > 0 && ev[0].peakOk && s.fibreEnd.at != 0 &&
        HoldsTopUpTo(s.t, ev[0].start, ev[0].end))
        ev[0].start = 0;
    // The events between the first and the last are read on the fibre
    // next to them where the trace's slope drifts along it.
    MeasureClearOfNoise(s, ev, true);
    const bool hasEnd = s.fibreEnd.Found();
    // A break's loss is measured against the fibre behind it up to the
    // feature that bounded it when the end was found.
    const auto breakAgain = [&] {
        if (hasEnd && s.fibreEnd.next > ev.back().end + 1)
            MeasureEvent(s.t, ev.back(), ev.size() > 1 ? ev[ev.size() - 2].end : -1, s.fibreEnd.next);
    };
    breakAgain();
    // An event listed before its placing that now reads as noise, neither a
    // clear loss nor a peak, was a reading of the noise on ranges its
    // neighbours cut short: it bounds no range, and its neighbours are read
    // again without it (and judged by the same rule). A clipped top is no
    // noise, whatever its ranges read.
    for (std::size_t i = 0; i < ev.size();) {
        if (!ev[i].report || ev[i].saturated || (hasEnd && i + 1 == ev.size()) ||
            Judge(s.t, ev[i], s.thr) != Verdict::Drop) {
            ++i;
            continue;
        }
        ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(i));
        if (hasEnd) s.fibreEnd.at = static_cast<int>(ev.size()) - 1;
        for (std::size_t k = i > 0 ? i - 1 : 0; k <= i && k < ev.size(); ++k)
            MeasureOne(s.t, ev, k, s.NoiseStartAfter(ev[k]), k > 0 && k + 1 < ev.size());
        breakAgain();
        i = i > 0 ? i - 1 : 0;
    }
    for (std::size_t i = 0; i < ev.size(); ++i) {
        Event& e = ev[i];
        if (e.report && !(hasEnd && i + 1 == ev.size()) && Judge(s.t, e, s.thr) != Verdict::Report) e.report = false;
    }
    // A clipped front panel is listed whatever the thresholds, its
    // reflectance a bound; one the detector saw only falling shows its
    // clipped top here, started at the trace's first point. Held at the
    // receiver's ceiling it is a reflection even where the receiver's
    // recovery, carried back from a range on it, reaches over its top.
    if (!ev.empty() && ev[0].start == 0 && ev[0].saturated && !(hasEnd && ev.size() == 1)) {
        ev[0].peakOk = true;
        ev[0].report = true;
    }
    for (Event& e : ev) e.kind = KindOf(e);
    if (hasEnd) ReportAsFibreEnd(s, ev.back());
    if (s.features) {
        s.features->all = ev;
        s.features->noiseStart = s.FloorStart();
    }
    return ev;
}

// Only reported events stay, at most the table's 99: the weakest go first,
// never the end, and the rest are measured again between their neighbours.
Candidates KeepReported(SearchState& s, Candidates ev) {
    ev.erase(std::remove_if(ev.begin(), ev.end(), [](const Event& e) { return !e.report; }), ev.end());
    while (ev.size() > static_cast<std::size_t>(model::kMaxEvents)) {
        std::size_t weakest = 0;
        double w = 1e300;
        for (std::size_t i = 0; i + (s.fibreEnd.Found() ? 1 : 0) < ev.size(); ++i) {
            const double x = (ev[i].lossOk ? std::fabs(ev[i].loss) : 0.0) + (ev[i].peakOk ? kReflectionRank : 0.0);
            if (x < w) {
                w = x;
                weakest = i;
            }
        }
        ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(weakest));
        MeasureAll(s.t, ev, s.FloorStart());
    }
    return ev;
}

using Stage = Candidates (*)(SearchState&, Candidates);

// After FindAtFineScale, in this order.
constexpr Stage kStages[] = {
    AddCoarseSteps,         // small steps only the coarser scales show
    MergeOverlaps,          // one event where candidates overlap
    DropInsideNoiseFloor,   // nothing inside the noise floor but a strong reflection
    MeasureAndDrop,         // measured, recoveries and tails joined, noise dropped
    FindStepNearFloor,      // a step the floor's noise crowded, in the last stretch before it
    FindFibreEnd,           // which event ends the fibre
    JoinEndConnector,       // the end's connector starts the end
    SplitEndFromNoise,      // an end running into the noise split off
    CloseAtFibreEnd,        // nothing after the end, or an end where the trace fades
    FindStepBeforeEnd,      // a small step the end hides from the coarser scales
    PlaceStepStarts,        // non-reflective events at the start of their steps
    PlaceNonReflectiveEnd,  // a non-reflective end where the trace falls off the fibre
    MeasureAgain,           // measured at their places, judged, kinds set
    KeepReported,           // reported events only, 99 at most
};

}  // namespace

std::vector<Event> SearchEvents(Trace& t, const Thresholds& thr, SearchFeatures* features) {
    // Detected before the search takes the scratch rows.
    FrontPanelEnd(t);
    SearchState s(t, thr);
    s.features = features;
    Candidates ev = FindAtFineScale(s);
    for (const Stage stage : kStages) ev = stage(s, std::move(ev));
    return ev;
}

}  // namespace analysis::detail
