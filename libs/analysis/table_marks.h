// Where each value sits in an event's marker set, and the fewest points a
// trace is searched on.
#pragma once

namespace analysis::detail {

// Slots of an event's Position (and of an edit's or the auto markers'
// Markers): the event itself ("*"), the left least-squares range X1..X2,
// the right range X3..X4, and V (a reflection's peak).
inline constexpr int kMarkAt = 0;
inline constexpr int kMarkX1 = 1;
inline constexpr int kMarkX2 = 2;
inline constexpr int kMarkX3 = 3;
inline constexpr int kMarkX4 = 4;
inline constexpr int kMarkV = 5;
inline constexpr int kMarkCount = 6;

// Fewer points than this hold no fibre and no event to search for.
inline constexpr int kMinSearchPoints = 8;

}  // namespace analysis::detail
