// The event search's stages before the fibre end's, in the files by what
// they do (search_detect.cpp, search_recoveries.cpp, search_joins.cpp,
// search_rounds.cpp, search_steps.cpp), and what more than one of them
// uses. SearchEvents (event_search.cpp) runs them in order; the fibre
// end's stages are declared in search_internal.h.
#pragma once

#include <cstddef>

#include "libs/analysis/search_internal.h"

namespace analysis::detail {

// --- Tuning more than one stage shares ------------------------------------
inline constexpr int kCoarserHalfWidths =
    16;                                       // second coarse scale: sixteen fine half widths (eight pulses) each side,
inline constexpr int kCoarserMinHalf = 32;    // 32 points at least
inline constexpr int kRecoveryMinWindow = 8;  // points a recovery is judged over at least (half a transition)
inline constexpr double kTailSigmas = 3.0;    // a tail stands this many point deviations over the backscatter,
inline constexpr double kTailMinClear = 20.0;    // and 0.02 dB at least
inline constexpr double kCloseStepPulses = 1.0;  // steps with less fibre than a pulse between them are one fall
inline constexpr double kSplitStepOverFloorDb =
    12.0 * kDb;                         // the trace stands within 12 dB of the floor (RejoinSplitSteps)
inline constexpr int kStepRoomMin = 8;  // points a step's lines need each side at least (or a transition)

// --- What more than one stage uses -----------------------------------------

// Whether the trace holds its top, level from its first point, up to just
// before `first` (within two transitions), and stands no higher in
// [first, last] (event_search.cpp).
bool HoldsTopUpTo(Trace& t, int first, int last);
// A step's candidate at change point `cp`: it starts where the trace
// leaves the line before it (taken from `lo` on) and lasts a transition
// (search_detect.cpp).
Event StepAtChangePoint(Trace& t, int cp, int lo, int tr);
// Whether the candidate at `i` is the front panel's reflection
// (search_recoveries.cpp).
bool IsFrontPanel(const SearchState& s, const Candidates& ev, std::size_t i);

// --- Detection (search_detect.cpp) -----------------------------------------
Candidates FindAtFineScale(SearchState& s);
Candidates AddCoarseSteps(SearchState& s, Candidates cand);
Candidates MergeOverlaps(SearchState&, Candidates cand);
Candidates DropInsideNoiseFloor(SearchState& s, Candidates ev);

// --- Recoveries and joins, inside the rounds (search_recoveries.cpp,
// search_joins.cpp) -----------------------------------------------------------
bool ClaimRecoveries(SearchState& s, Candidates& ev);
void JoinDecayTails(SearchState& s, Candidates& ev);
std::size_t JoinSettlingGainers(SearchState& s, Candidates& ev);
std::size_t JoinCloseSteps(SearchState& s, Candidates& ev);
void RejoinSplitSteps(SearchState& s, Candidates& ev);

// --- The rounds (search_rounds.cpp) ----------------------------------------
Candidates MeasureAndDrop(SearchState& s, Candidates ev);
Candidates MeasureAgain(SearchState& s, Candidates ev);
Candidates KeepReported(SearchState& s, Candidates ev);

// --- Steps on the fibre (search_steps.cpp) ---------------------------------
Candidates FindStepNearFloor(SearchState& s, Candidates ev);
Candidates FindStepBeforeEnd(SearchState& s, Candidates ev);
Candidates PlaceStepStarts(SearchState& s, Candidates ev);

}  // namespace analysis::detail
