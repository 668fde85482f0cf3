// Candidates joined to the event they belong to: a reflection's decay tail,
// a gainer where the receiver settles after a loss, close steps that are one
// fall, and a step the floor's noise split in two.
#include <algorithm>
#include <cmath>
#include <vector>

#include "libs/analysis/event_search.h"
#include "libs/analysis/search_end_tuning.h"
#include "libs/analysis/search_internal.h"
#include "libs/analysis/search_stages.h"

namespace analysis::detail {

namespace {

// --- Decay tails and settling gainers --------------------------------------
constexpr int kTailGapPoints = 2;           // a gap shorter than this behind a reflection is judged by its level
constexpr double kSettleShareOfLoss = 0.5;  // a settling gainer is less than half the loss it follows

}  // namespace

// The decaying tail after a reflection (its dead zone) belongs to it: a
// stretch falling clearly faster than the fibre is no backscatter to stop
// at, and the event behind it joins the reflection.
void JoinDecayTails(SearchState& s, Candidates& ev) {
    Trace& t = s.t;
    const NoiseFloor& nf = s.nf;
    for (std::size_t i = 0; i + 1 < ev.size(); ++i) {
        Event& e = ev[i];
        const Event& nx = ev[i + 1];
        if (!e.peakOk) continue;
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
            e.why.joined = "JoinDecayTails: decay tail";
            ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            --i;
        }
    }
}

// A gainer within a pulse behind a loss, and less than half of it, is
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
            g.start - e.end - 1 > settle)
            continue;
        e.end = std::max(e.end, g.end);
        e.why.joined = "JoinSettlingGainers: settling gainer";
        ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        MeasureOne(s.t, ev, i, s.FloorStart());
        ++joined;
    }
    return joined;
}

// Two steps with less than a pulse of fibre between them are one change
// of level to the instrument: where either stays below the thresholds
// alone, it joins the other, which keeps the whole change (a higher threshold
// only drops events, it never cuts a kept event's loss), and the two are
// judged together. Returns how many were joined.
std::size_t JoinCloseSteps(SearchState& s, Candidates& ev) {
    const double gapMax = kCloseStepPulses * s.t.PulsePoints();
    std::size_t joined = 0;
    for (std::size_t i = 0; i + 1 < ev.size(); ++i) {
        Event& e = ev[i];
        const Event& nx = ev[i + 1];
        if (e.peakOk || nx.peakOk || !e.lossOk || !nx.lossOk || nx.start - e.end - 1 >= gapMax) continue;
        const Verdict ve = Judge(s.t, e, s.thr), vn = Judge(s.t, nx, s.thr);
        if (ve == Verdict::Drop || vn == Verdict::Drop || (ve == Verdict::Report && vn == Verdict::Report)) continue;
        e.end = std::max(e.end, nx.end);
        e.rises += nx.rises;
        e.why.joined = "JoinCloseSteps: steps within a pulse";
        ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        MeasureOne(s.t, ev, i, s.NoiseStartAfter(e));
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
            nx.end - e.start + 1 > transition || piece(i) || piece(i + 1) ||
            MeanLevel(s.t.Sums(), s.n, e.start, nx.end) - s.nf.level > kSplitStepOverFloorDb)
            continue;
        e.end = nx.end;
        e.rises = 1;
        e.why.joined = "RejoinSplitSteps: a step the floor's noise split";
        e.region = nx.region = -1;
        ++i;
    }
}

}  // namespace analysis::detail
