// The rounds of measuring and judging: every candidate measured between its
// neighbours, recoveries, tails and close steps joined and noise dropped
// until nothing changes; then measured again at their places, judged and
// given their kinds, and the table cut to the reported events.
#include <algorithm>
#include <cmath>
#include <vector>

#include "libs/analysis/event_search.h"
#include "libs/analysis/search_end_report.h"
#include "libs/analysis/search_end_tuning.h"
#include "libs/analysis/search_internal.h"
#include "libs/analysis/search_stages.h"
#include "libs/analysis/search_trail.h"

namespace analysis::detail {

namespace {

// --- Judging and the rounds (DropNoise, MeasureAndDrop, KeepReported) ------
constexpr double kNearStandShare = 0.75;  // a loss three quarters of the way to standing clear of its error
constexpr int kDroppedWithRise = -2;      // rises of a dropped candidate that held a rise,
constexpr int kDroppedFlat = -1;          // and of one that held none
constexpr int kMaxRounds = 8;             // measuring and dropping settles within eight rounds
constexpr double kReflectionRank = 1e6;   // any reflection outranks any loss when the table is cut

// Measures every candidate between its neighbours; the right range of one
// that ends before the trace comes near the noise floor stops there.
void MeasureClearOfNoise(SearchState& s, Candidates& ev, bool nearBends = false) {
    for (std::size_t i = 0; i < ev.size(); ++i)
        MeasureOne(s.t, ev, i, s.NoiseStartAfter(ev[i]), nearBends && i > 0 && i + 1 < ev.size());
}

}  // namespace

// Judges every candidate: a report flag for those that reach the
// thresholds; noise is dropped, and a part of a split stretch that does not
// stand on its own goes back to its neighbour from the same stretch.
void DropNoise(SearchState& s, Candidates& ev) {
    std::vector<Verdict> judged(ev.size());
    for (std::size_t i = 0; i < ev.size(); ++i) judged[i] = Judge(s.t, ev[i], s.thr);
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
        if (v == Verdict::Drop && standsWithoutNoise(i)) v = Verdict::Barrier;
        // The fall into the noise floor has no fibre after it to measure a
        // loss on, but it bounds the range of the event before it, which
        // would otherwise take in the fall.
        if (v == Verdict::Drop && i > 0 && s.nf.valid && e.start < s.nf.start && e.end >= s.nf.start - 1)
            v = Verdict::Barrier;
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
            ev[i - 1].why.joined = "DropNoise: its stretch's piece of noise";
        } else if (i + 1 < ev.size() && ev[i + 1].region == e.region && !leadIn) {
            ev[i + 1].start = e.start;
            ev[i + 1].why.place = "DropNoise: start of its stretch's piece of noise";
        }
    }
    if (TrailSink())
        for (const Event& e : ev)
            if (e.rises < 0) NoteDropped(e.start, "DropNoise: noise (Judge)");
    ev.erase(std::remove_if(ev.begin(), ev.end(), [](const Event& e) { return e.rises < 0; }), ev.end());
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

// Placed at the start of its step, every event is measured again: one that
// now stays below the thresholds is not reported, though it still bounds
// its neighbours' ranges; one that now reads as noise goes. Kinds are set;
// the end is reported as the fibre end, without a loss when it lies where
// the trace falls into the noise. The features (all candidates) are kept
// for the caller here.
// Whether the reflection of `e` stands from the trace's first point: it
// starts within a pulse (and its transition) of it, a peak stands out, and
// the trace before its start never comes down to the level it falls from
// (the top of a panel's reflection, its backscatter falling under it).
static bool TopFromStart(Trace& t, const Event& e) {
    if (!e.peakOk || e.start > t.PulsePointsAtLeast(1) + t.TransitionPoints()) return false;
    const int from = t.Level(e.start);
    for (int j = 0; j < e.start; ++j)
        if (t.Level(j) < from - 3.0 * e.sigma) return false;
    return true;
}

Candidates MeasureAgain(SearchState& s, Candidates ev) {
    // The front panel's reflection starts at the trace's first point where
    // the trace holds its top from there: the detector saw only its fall.
    const auto startAtFirstPoint = [&](const char* rule) {
        ev[0].start = 0;
        ev[0].why.place = rule;
    };
    if (!ev.empty() && ev[0].start > 0) {
        if (HoldsTopUpTo(s.t, ev[0].start, ev[0].end))
            startAtFirstPoint("MeasureAgain: panel holds its top from the first point (HoldsTopUpTo)");
        else if (TopFromStart(s.t, ev[0]))
            startAtFirstPoint("MeasureAgain: panel's reflection stands from the first point (TopFromStart)");
    }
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
    // again without it (and judged by the same rule).
    for (std::size_t i = 0; i < ev.size();) {
        if (!ev[i].report || (hasEnd && i + 1 == ev.size()) || Judge(s.t, ev[i], s.thr) != Verdict::Drop) {
            ++i;
            continue;
        }
        NoteDropped(ev[i].start, "MeasureAgain: noise at its place (Judge)");
        ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(i));
        if (hasEnd) s.fibreEnd.at = static_cast<int>(ev.size()) - 1;
        for (std::size_t k = i > 0 ? i - 1 : 0; k <= i && k < ev.size(); ++k)
            MeasureOne(s.t, ev, k, s.NoiseStartAfter(ev[k]), k > 0 && k + 1 < ev.size());
        breakAgain();
        i = i > 0 ? i - 1 : 0;
    }
    for (std::size_t i = 0; i < ev.size(); ++i) {
        Event& e = ev[i];
        if (e.report && !(hasEnd && i + 1 == ev.size()) && Judge(s.t, e, s.thr, &e.why.kept) != Verdict::Report)
            e.report = false;
    }
    // A clipped front panel is listed whatever the thresholds, its
    // reflectance a bound; one the detector saw only falling shows its
    // clipped top here, started at the trace's first point. Held at the
    // receiver's ceiling it is a reflection even where the receiver's
    // recovery, carried back from a range on it, reaches over its top.
    if (!ev.empty() && ev[0].start == 0 && ev[0].saturated) {
        ev[0].peakOk = true;
        ev[0].report = true;
        ev[0].why.kept = "MeasureAgain: clipped front panel";
    }
    for (Event& e : ev) e.kind = KindOf(e, &e.why.kind);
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
    if (TrailSink())
        for (const Event& e : ev)
            if (!e.report) {
                const char* rule = nullptr;
                if (Judge(s.t, e, s.thr, &rule) == Verdict::Report) rule = "KeepReported: unlisted in an earlier round";
                NoteDropped(e.start, rule);
            }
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
        NoteDropped(ev[weakest].start, "KeepReported: weakest past the table's 99");
        ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(weakest));
        MeasureAll(s.t, ev, s.FloorStart());
    }
    return ev;
}

}  // namespace analysis::detail
