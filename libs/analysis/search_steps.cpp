// Steps placed on the fibre: a step the floor's noise crowded in the last
// stretch before it, a small step the end hides from the coarser scales,
// and every non-reflective event moved to the start of its step.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "libs/analysis/event_search.h"
#include "libs/analysis/search_end_tuning.h"
#include "libs/analysis/search_internal.h"
#include "libs/analysis/search_stages.h"
#include "libs/analysis/search_trail.h"

namespace analysis::detail {

namespace {

// The last stretch before the noise (FindStepNearFloor):
constexpr int kNoiseRunMin = 3;  // fine candidates of noise in it that may crowd a step
// A step there falls over a pulse and a quarter, and the last one is
// placed again within two transitions of where it was found
// (PlaceStepStarts).
constexpr double kStepFallPulses = 1.25;
constexpr int kWeighedReachTransitions = 2;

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

}  // namespace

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
    // The step needs room for a line on either side of it.
    const int from = a + 2 * m, to = b - 2 * m;
    if (from > to) return ev;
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
    const int k = WeightedFallStart(t, a, b, from, to);
    if (k < 0) return ev;
    Event e;
    SpanFall(t, e, k, b);
    e.why.found = "FindStepNearFloor: weighted split before the floor";
    e.why.place = "WeightedFallStart: fall over a pulse and a quarter";
    ev.insert(ev.begin() + static_cast<std::ptrdiff_t>(i), e);
    Event& x = ev[i];
    MeasureOne(t, ev, i, s.NoiseStartAfter(x));
    if (!x.lossOk || x.loss <= 0 || Judge(t, x, s.thr) != Verdict::Report) {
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
    Event e = StepAtChangePoint(t, cp, a, tr);
    if (e.start < a || e.end >= b) return ev;
    e.why.found = "FindStepBeforeEnd: best split before the end";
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
        // Not past where the fibre stands clear of the noise: the floor's
        // noise there would move a small step's place further than the
        // step itself.
        if (e.end + 1 < s.fibreClearEnd) b = std::min(b, s.fibreClearEnd - 1);
        // Between close neighbours the search's own split holds: there is
        // no room for a step's lines on both sides.
        const int m = std::max(s.t.TransitionPoints(), kStepRoomMin);
        if (e.start - a < m || b - e.end < m) continue;
        // The last step before the trace nears the floor is placed by its
        // fall over a pulse and a quarter in one line of fibre, each point
        // weighted by its noise: the floor's noise right of a small step
        // would otherwise move it a pulse or more.
        if (b == s.fibreClearEnd - 1) {
            const int reach = kWeighedReachTransitions * s.t.TransitionPoints();
            const int k = WeightedFallStart(s.t, a, b, e.start - reach, e.start + reach);
            if (k >= 0) {
                SpanFall(s.t, e, k, b);
                e.why.place = "PlaceStepStarts: WeightedFallStart near the floor";
                continue;
            }
        }
        PlaceStep(s.t, e, a, b);
        e.why.place = "PlaceStepStarts: PlaceStep";
    }
    return ev;
}

}  // namespace analysis::detail
