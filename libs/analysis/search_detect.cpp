// Finding the candidates: every detected stretch at the fine scale, cut into
// the events it holds, the small steps only the coarser scales show, one
// event where candidates overlap, and nothing inside the noise floor.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "libs/analysis/event_search.h"
#include "libs/analysis/search_end_tuning.h"
#include "libs/analysis/search_internal.h"
#include "libs/analysis/search_stages.h"
#include "libs/analysis/search_trail.h"
#include "libs/analysis/trace_model.h"

namespace analysis::detail {

namespace {

// --- A clipped front panel's top (CeilingHeldEnd) --------------------------
constexpr double kHeldTopPulses = 4.0;  // a receiver held at its top by the panel recovers within four pulses
constexpr double kTopFallDb = kDb;      // and falls a dB past its first step down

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
constexpr int kWindowsInTrace = 4;      // a coarse window spans no more than a quarter of the trace
constexpr int kChangePointWindows = 4;  // a coarse step's change point is searched over four windows
constexpr int kClearStepWindows = 2;    // a step under the fine floor is measured over two coarser windows

// --- Inside the noise floor (DropInsideNoiseFloor) ------------------------
constexpr int kFloorTransitions = 2;  // the floor counts from two transitions past its start

}  // namespace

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
    FindRuns(t, h1, devMin, sc, sc.runs);
    s.fine = Group(t, sc.runs, std::max(kMinGroupGap, h1), kReachTransitions * tr);
    // The section pass asks for the detector's stretches: found from these
    // rows, not detected again.
    s.clear = KeepFineStretches(t, s.fine, devMin, sc);
    const std::vector<Region>& fine = s.fine;
    Candidates cand;
    cand.reserve(fine.size() + kReserveExtra);
    int prevEnd = -1;
    std::vector<Piece> pieces;
    const int block = std::max(kBlockMinPoints, kBlockHalfWidths * h1 + kBlockHalfWidths);
    const int nb = static_cast<int>(sc.alpha.size());
    for (const Region& g : fine) {
        const std::size_t bi = static_cast<std::size_t>(std::clamp(g.rs / block, 0, nb - 1));
        // The line the region's start leaves.
        const int lb = g.rs - 1 - (h1 + 1) / 2;
        const int la = std::max(prevEnd + 1, lb - std::max(kLeftLineTransitions * tr, kLeftLineMinPoints) + 1);
        // Only the part before the noise floor is cut.
        const int last = nf.valid ? std::min(g.re, nf.start - 1) : g.re;
        if (last - g.rs < kMinSplitPoints) {
            pieces.assign(1, Piece{g.rs, g.re, false});
        } else {
            const double pointSigma = lb - la >= kMinSigmaPoints ? FitLine(t.Sums(), la, lb).Sigma() : 0.0;
            SplitRegion(t, g.rs, last, h1, sc.alpha[bi], sc.sig[bi], pointSigma, pieces);
            pieces.back().last = g.re;
        }
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            Event e;
            const Piece& pc = pieces[k];
            e.start = k == 0 ? RefineStart(t, la, lb, lb + 1, pc.last, g.rs)
                             : (pc.rise ? RiseStart(t, pieces[k - 1].last, pc.first, pc.last) : pc.first);
            e.end = std::max(pc.last, e.start);
            e.rises = pieces.size() == 1 ? g.rises : (pc.rise ? 1 : 0);
            e.region = pieces.size() == 1 ? -1 : static_cast<int>(&g - fine.data());
            e.why.found =
                pieces.size() == 1 ? "FindAtFineScale: detected stretch" : "FindAtFineScale: piece of a split stretch";
            e.why.place = k == 0    ? "RefineStart: leaves the line before"
                          : pc.rise ? "RiseStart: rises out of the level"
                                    : "SplitRegion: piece start";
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
            cand[0].why.place = "LandedPanelEnd: clipped panel lands on fibre";
        }
    // A trace that starts on the clipped top of the front panel's
    // reflection, held at the receiver's ceiling from its first point, may
    // show the detector nothing before the receiver's recovery. The top is
    // a candidate of its own where the detector saw none of it, the top held
    // a few points, and the trace goes on falling a dB past its first step down (a recovering
    // receiver; a top that only clipped falls at once onto the fibre, and
    // the detector sees it). One behind the top is the receiver's recovery.
    const int held = CeilingHeldEnd(t, s.n - 1);
    if (held >= 0 && held + 1 < s.n && held + 1 <= kHeldTopPulses * t.PulsePoints()) {
        if ((cand.empty() || cand.front().start > held) && held + 1 >= kMinHeldTopPoints &&
            t.Level(held + 1) - LowestWithinHeldFall(t, held + 1, t.Level(held + 1)) >= kTopFallDb) {
            Event panel;
            panel.start = 0;
            panel.end = held;
            panel.rises = 1;
            panel.why.found = panel.why.place = "CeilingHeldEnd: held top is the panel";
            cand.insert(cand.begin(), panel);
        }
    }
    return cand;
}

// Whether a region of `regions` (sorted by start) lies within `margin`
// of region g; `k` is the first that may, advanced over those ending
// before (so that regions in order are scanned once).
static bool Near(const std::vector<Region>& regions, std::size_t& k, const Region& g, int margin) {
    while (k < regions.size() && regions[k].re + margin < g.rs) ++k;
    for (std::size_t j = k; j < regions.size() && regions[j].rs - margin <= g.re; ++j)
        if (regions[j].re + margin >= g.rs) return true;
    return false;
}

// A step's candidate at change point `cp`: it starts where the trace
// leaves the line before it (taken from `lo` on) and lasts a transition.
Event StepAtChangePoint(Trace& t, int cp, int lo, int tr) {
    Event e;
    e.start = RefineStart(t, std::max(lo, cp - tr - kLeftLineTransitions * tr), cp - tr, cp - tr + 1, cp + tr, cp);
    e.end = std::max(cp, e.start + tr - 1);
    e.why.place = "StepAtChangePoint: leaves the line before";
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
    // A stretch clear of the noise at the fine scale but under the floor
    // the thresholds set there, more than a transition from any region
    // found, is a step of its own, listed or not, so that no neighbour's
    // range runs across it: where its loss, read on lines at most two
    // coarser windows each side, stands clear of its error.
    const int margin = std::max(h1, tr);
    const int reach = kClearStepWindows * std::max(kCoarserMinHalf, kCoarserHalfWidths * h1);
    std::size_t k = 0;
    for (const Region& g : s.clear) {
        if (Near(s.fine, k, g, margin)) continue;
        const int cp = ChangePoint(t, g.rs, g.re, kChangePointWindows * (2 * h1 + 1));
        Event e = StepAtChangePoint(t, cp, 0, tr);
        e.rises = g.dev > 0 ? 1 : 0;
        e.why.found = "AddCoarseSteps: clear of the noise under the fine floor";
        const auto at = std::lower_bound(cand.begin(), cand.end(), e.start,
                                         [](const Event& a, int start) { return a.start < start; });
        const int prevEnd = at == cand.begin() ? -1 : std::prev(at)->end;
        const int next = std::min(at == cand.end() ? n : at->start, s.NoiseStartAfter(e));
        if (prevEnd >= e.start || next <= e.end) continue;
        Event m = e;
        MeasureEvent(t, m, std::max(prevEnd, e.start - reach), std::min(next, e.end + reach));
        if (Judge(t, m, s.thr) == Verdict::Drop) continue;
        // A receiver recovering is no fibre: a feature on a line falling
        // faster than any fibre of the wavelength, or on one that behind a
        // reflection recovers onto the line after, is no step.
        if (m.left.ok && (m.left.slope < -FibreFallAtWavelength(t) || (at != cand.begin() && std::prev(at)->rises > 0 &&
                                                                       m.right.ok && IsRecovery(t, m.left, &m.right))))
            continue;
        extra.push_back(e);
        covered.push_back({e.start, e.end, 0, g.dev, cp});
    }
    std::sort(covered.begin(), covered.end(), [](const Region& a, const Region& b) { return a.rs < b.rs; });
    for (const int h :
         {std::max(kCoarseHalfWidths * h1, kCoarseMinHalf), std::max(kCoarserHalfWidths * h1, kCoarserMinHalf)}) {
        if (2 * h + 1 > n / kWindowsInTrace) break;
        FindRuns(t, h, kFloorOfSplice * s.thr.splice / (2.0 * h + 1.0), s.sc, s.sc.runs);
        const std::vector<Region> coarse = Group(t, s.sc.runs, h, kReachTransitions * tr);
        std::vector<Region> found;
        std::size_t k = 0;
        for (const Region& g : coarse) {
            if (Near(covered, k, g, h)) continue;
            const int cp = ChangePoint(t, g.rs, g.re, kChangePointWindows * (2 * h + 1));
            Event e = StepAtChangePoint(t, cp, 0, tr);
            e.rises = g.dev > 0 ? 1 : 0;
            e.why.found = h <= std::max(kCoarseHalfWidths * h1, kCoarseMinHalf)
                              ? "AddCoarseSteps: 2-pulse change point"
                              : "AddCoarseSteps: 8-pulse change point";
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
            merged.back().why.joined = "MergeOverlaps: overlapping candidate";
        } else {
            merged.push_back(e);
        }
    }
    return merged;
}

// Nothing is searched inside the noise floor: past its start (and two
// transitions) no candidate stays.
Candidates DropInsideNoiseFloor(SearchState& s, Candidates ev) {
    if (!s.nf.valid) return ev;
    ev.erase(std::remove_if(ev.begin(), ev.end(),
                            [&](const Event& e) {
                                const bool inside = e.start >= s.nf.start + kFloorTransitions * s.tr;
                                if (inside) NoteDropped(e.start, "DropInsideNoiseFloor: inside the floor");
                                return inside;
                            }),
             ev.end());
    return ev;
}

}  // namespace analysis::detail
