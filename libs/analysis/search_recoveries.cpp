// The front panel and the receiver's recoveries: which candidate is the
// panel's reflection, where a recovery after a reflection ends (nothing
// inside it an event of its own), and a loss close behind the panel.
#include <algorithm>
#include <cmath>
#include <vector>

#include "libs/analysis/event_search.h"
#include "libs/analysis/search_end_tuning.h"
#include "libs/analysis/search_internal.h"
#include "libs/analysis/search_stage_shared.h"
#include "libs/analysis/search_stages.h"
#include "libs/analysis/trace_model.h"

namespace analysis::detail {

namespace {

// --- Front panel and recoveries (IsFrontPanel .. ClaimRecoveries) ----------
constexpr double kMinFallTolerance = 0.02;          // a new fall is faster by 0.02 (0.001 dB per point) at least
constexpr double kStepOwnRiseDb = 100.0;            // a tenth of a dB tells a rise from a smoothed level's noise
constexpr double kStrongReflectionDb = 15.0 * kDb;  // a reflection this high (15 dB) recovers slowly
constexpr int kLongWindowTransitions = 8;     // a strong reflection's recovery is judged again over 8 transitions,
constexpr int kLongWindowMin = 64;            // 64 points at least,
constexpr int kLongerWindowTransitions = 32;  // and over 32 transitions,
constexpr int kLongerWindowMin = 256;         // 256 points at least
constexpr int kFlatteningMinWindow = 6;       // fewest points a flattening behind the panel is fitted over
constexpr double kOutOfRecoveryDb = kDb;      // a reflection standing a dB out of the panel's recovery ends it

// Where a loss begins in [from, to] behind a reflection: the reflection's
// fall and the receiver's recovery after it only ever flatten towards the
// fibre, so where the trace, fitted over windows of w points, falls clearly
// faster again than it already did, a new fall has begun. Over a long
// recovery one window of noise somewhere falls that fast: there the fall
// must hold over twice the window as well (`held`). The start of the
// flattest window before it, or -1.
int FallAfterFlattening(Trace& t, int from, int to, int w, double fibreSlope, bool held = false) {
    const RunningSums& S = t.Sums();
    const double ef = t.ErrorFactor();
    double flat = -1e300, flatSe = 0.0;
    int at = -1, flatSeAt = -1;
    // A window's slope, as FitLine gives it, from the running sums alone.
    const double sxx = static_cast<double>(w) * (static_cast<double>(w) * w - 1.0) / kEvenSquaresDiv;
    const auto slopeAt = [&](int j) {
        const auto ia = static_cast<std::size_t>(j), ib = static_cast<std::size_t>(j + w);
        const double sy = static_cast<double>(S.s1[ib] - S.s1[ia]);
        return (static_cast<double>(S.s2[ib] - S.s2[ia]) - 0.5 * (j + j + w - 1) * sy) / sxx;
    };
    const auto falls = [&](const Line& l) {
        const double se = l.SlopeSe() * ef;
        const double tol = std::max(kSlopeSigmas * std::sqrt(se * se + flatSe * flatSe), kMinFallTolerance);
        return l.slope < flat - tol && l.slope < fibreSlope - tol;
    };
    for (int j = from; j + w - 1 <= to; ++j) {
        const double slope = slopeAt(j);
        if (slope > flat) {
            flat = slope;
            at = j;
            continue;
        }
        // Within the least tolerance of the flattest window or the fibre's
        // slope no window falls faster: their errors are not needed.
        if (slope >= std::min(flat, fibreSlope) - kMinFallTolerance) continue;
        if (flatSeAt != at) {
            flatSe = FitLine(S, at, at + w - 1).SlopeSe() * ef;
            flatSeAt = at;
        }
        if (falls(FitLine(S, j, j + w - 1)) && (!held || j + 2 * w - 1 > to || falls(FitLine(S, j, j + 2 * w - 1))))
            return at;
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
    if (nx.start > from + w) return;
    // A reflection rises out of the trace before it: that one keeps its
    // start (a tenth of a dB tells it from the noise of a smoothed level).
    const int hp = std::max(1, static_cast<int>(std::lround(t.PulsePoints() / kPulsePerSmoothing)));
    double top = -1e300;
    for (int j = nx.start; j <= nx.end; ++j) top = std::max(top, MeanLevel(t.Sums(), s.n, j - hp, j + hp));
    if (top - MeanLevel(t.Sums(), s.n, from, std::max(from, nx.start - 1)) > kStepOwnRiseDb) return;
    const int fall = FallAfterFlattening(t, from, nx.end, w, fibreSlope);
    if (fall < 0) return;
    const int lb = fall + w / 2;
    const int start = RefineStart(t, from, lb, lb + 1, nx.end, -1);
    if (start <= nx.start || start >= nx.end) return;
    nx.start = start;
    nx.why.place = "StartStepBehindPanel: leaves the fibre after the panel";
    MeasureOne(t, ev, i + 1, s.FloorStart());
}

}  // namespace

// Whether the candidate at `i` is the front panel's reflection: the first,
// on the trace's first point, with a peak, or a top that clipped.
bool IsFrontPanel(const SearchState& s, const Candidates& ev, std::size_t i) {
    const Event& e = ev[i];
    return i == 0 && e.start == 0 && (e.peakOk || (e.saturated && FallsFromStartTop(s.t, e.end + 1)));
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
        if (!panel && (!e.peakOk || !e.left.ok)) continue;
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
        // Behind the panel the fibre may fall faster than the trace does
        // further on: a stretch of a window or more that falls as a line,
        // neither faster than any fibre nor easing onto the line after it,
        // is fibre, and the recovery ends where the trace falls as that
        // line.
        if (panel && end > e.end + w) {
            const Line head = FitLine(t.Sums(), e.end + 1, end - 1);
            const Line after = FitLine(t.Sums(), end, std::min(limit, 2 * end - e.end - 2));
            if (!IsRecovery(t, head, &after) && !IsRecovery(t, head, nullptr))
                end = RecoveryEnd(t, e.end + 1, limit, w, head.slope, base);
        }
        // In the fibre, a reflection whose first window starts on the fibre
        // and falls faster only in its second half has no recovery: the
        // fall later in that window is the next feature's, not its own to
        // claim.
        if (!panel && end > e.end + 1 && FallStartsAfterFibre(t, e.end + 1, limit, w, fibreSlope)) continue;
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
            // new fall, judged over windows a transition long from past
            // its peak.
            const int stepWindow = std::max(tr, kRecoveryMinWindow);
            const int from = std::max(e.end, e.peak) + 1;
            if (const int fall =
                    FallAfterFlattening(t, from, std::min(limit, end + stepWindow - 1), stepWindow, nf.slope, true);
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
        // which the end search decides; one that lasts up to the next
        // reflection leaves it no range.
        if (end <= e.end + 1) continue;
        if (end + w > limit) continue;
        e.end = end - 1;
        e.why.joined = "ClaimRecoveries: the receiver's recovery";
        claimed = claimed || slow;
        while (i + 1 < ev.size() && ev[i + 1].start <= e.end) {
            e.end = std::max(e.end, ev[i + 1].end);
            ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
    return claimed;
}

}  // namespace analysis::detail
