// Values shared by the detector, the splitting of regions and the measuring
// of events.
#pragma once

namespace analysis::detail {

// Least-squares lines over evenly spaced points: the squared offsets of m
// points from their centre sum to m(m^2 - 1) / 12.
inline constexpr double kEvenSquaresDiv = 12.0;
// Rounding the levels to 0.001 dB alone moves the slope over w points by
// about this over sqrt(w(w^2 - 1)): the detector never looks below it.
inline constexpr double kRoundingSlopeScale = 2.0;
// The detector's blocks: eight half-widths and eight points, at least 64
// points, so that a block holds the window several times over.
inline constexpr int kMinBlockPoints = 64;
inline constexpr int kBlockHalfWidths = 8;
inline constexpr int kBlockPadPoints = 8;
// A peak is read on the trace smoothed over a sixth of a pulse either side:
// enough to quiet the noise, too little to flatten the peak.
inline constexpr int kPeakSmoothPulseDiv = 6;
// Fewest points a line is fitted over.
inline constexpr int kMinLinePoints = 2;

}  // namespace analysis::detail
