// The judge of a synthetic trace's event table: every figure the table
// shows, at one threshold set, against what the case holds (its fibre, its
// events, its receiver) and what physics lets a trace show of it (the
// noise at each level, the dead zones the pulse and each reflection
// leave, the receiver's ceiling). It shares nothing with the event search.
#pragma once

#include <vector>

#include "model/trace_record.h"
#include "testsupport/judge/synth_case.h"
#include "testsupport/judge/verdict.h"

namespace judge {

// What is true of a case's trace, read once for all threshold sets.
struct SynthTruth {
    explicit SynthTruth(const SynthCase& c);

    SynthCase c;
    testsupport::SynthSpec spec;
    double startDb = 0, ceilingDb = 0;
    double pulseKm = 0, pointKm = 0;
    int points = 0;
    std::vector<double> clean;   // the trace before the receiver's noise (dB)
    std::vector<char> readable;  // the point shows the fibre's own line: no event, tail or recovery over it

    // The backscatter just past `km` (dB), as a step-wise line.
    double Level(double km) const;
    // One point's noise (dB) where the trace stands at `db`.
    static double PointSigma(double db);
    // The variance (dB^2) of the fibre's level at point `at` from a
    // least-squares line over the readable points [a, b), weighted by the
    // noise at their levels; infinite with fewer than two.
    double LineVar(int a, int b, int at) const;
    // The level (dB) at point `at` of a least-squares line over the
    // readable points [a, b) of the trace before the noise; NaN with fewer
    // than two.
    double LineLevel(int a, int b, int at) const;
    // How far a line through noisy points lies under the backscatter where
    // it stands at `db` (dB): the mean of a logarithm of noisy power is low.
    static double NoiseBias(double db);
    int PointAt(double km) const;
};

// Judges one search's table of the case at threshold set `t`.
Verdict JudgeSynth(const SynthTruth& truth, const model::TraceRecord& table, const ThresholdSet& t);

}  // namespace judge
