// The event search as a pipeline of stages over a list of candidates; the
// stages live in the files by what they do (search_stages.h).
#include "libs/analysis/event_search.h"

#include <algorithm>
#include <cstdlib>

#include "libs/analysis/search_internal.h"
#include "libs/analysis/search_stages.h"
#include "libs/analysis/search_trail.h"

namespace analysis::detail {

SearchState::SearchState(Trace& trace, const Thresholds& thresholds)
    : t(trace), thr(thresholds), sc(Tls()), n(trace.Count()), tr(trace.TransitionPoints()), h1(FineHalfWidth(trace)) {
    nf = FindNoiseFloor(t, sc);
    fibreClearEnd = FibreClearEnd(*this);
}

namespace {

// --- A clipped front panel's top (HoldsTopUpTo) ---------------------------
constexpr int kHeldTopTransitions = 2;  // a held top falls within two transitions of the start

}  // namespace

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

namespace {

using Stage = Candidates (*)(SearchState&, Candidates);

// After FindAtFineScale, in this order.
constexpr Stage kStages[] = {
    AddCoarseSteps,         // small steps only the coarser scales show
    MergeOverlaps,          // one event where candidates overlap
    DropInsideNoiseFloor,   // nothing inside the noise floor
    MeasureAndDrop,         // measured, recoveries and tails joined, noise dropped
    FindStepNearFloor,      // a step the floor's noise crowded, in the last stretch before it
    FindFibreEnd,           // which event ends the fibre
    JoinEndConnector,       // the end's connector starts the end
    CloseAtFibreEnd,        // nothing after the end, or an end where the trace fades
    FindStepBeforeEnd,      // a small step the end hides from the coarser scales
    PlaceStepStarts,        // non-reflective events at the start of their steps
    PlaceNonReflectiveEnd,  // a non-reflective end where the trace falls off the fibre
    MeasureAgain,           // measured at their places, judged, kinds set
    KeepReported,           // reported events only, 99 at most
};

}  // namespace

std::vector<Event> SearchEvents(Trace& t, const Thresholds& thr, SearchFeatures* features) {
    SearchTrail* const trail = TrailSink();
    if (trail) *trail = {};
    // Detected before the search takes the scratch rows; the backscatter
    // coefficient, from the table the search replaces.
    FrontPanelEnd(t);
    BackscatterDb(t);
    SearchState s(t, thr);
    s.features = features;
    Candidates ev = FindAtFineScale(s);
    for (const Stage stage : kStages) ev = stage(s, std::move(ev));
    if (trail) trail->events = ev;
    return ev;
}

}  // namespace analysis::detail
