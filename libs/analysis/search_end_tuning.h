// Tuning shared by the event search's stages (search_stages.h and
// search_fibre_end.cpp): how a fall is told from fibre, and how levels are
// smoothed.
#pragma once

// kRecoveryFallFactor: a stretch falling that many times as fast as fibre is
// a receiver still recovering, not backscatter.
#include "libs/analysis/trace_model.h"

namespace analysis::detail {

// A slope differs from another clearly where it lies this many of its
// standard errors away: the fitted slope's error understates the smoothed
// trace's, and four keeps noise from passing for a fall.
inline constexpr double kSlopeSigmas = 4.0;
// The least slope difference, in 0.001 dB per point, that tells a fall from
// fibre where a line's error is tiny (long stretches of a quiet trace).
inline constexpr double kSlopeTolerance = 0.05;
// Levels that look for a reflection's rise or peak are averaged over this
// fraction of a pulse each side: enough to quiet the noise, short enough to
// keep a pulse-wide reflection's shape.
inline constexpr int kPulsePerSmoothing = 8;

}  // namespace analysis::detail
