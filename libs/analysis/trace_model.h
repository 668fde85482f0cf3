// One model of a trace's fibre between two points: lines of fibre, each
// with its own slope, the features between them (events, listed or not),
// and the receiver's recovery at the start, which is never fibre. The
// fall of the fibre over a stretch, a section's loss and the total are
// read from it.
#pragma once

#include <cmath>
#include <vector>

#include "libs/analysis/trace_access.h"

namespace analysis::detail {

// The steepest fall of any fibre at a wavelength (nm), in dB/km: multimode
// 3.5 at 850 nm and 1.5 at 1300 nm (a file does not say which fibre, so
// the 1300 nm window takes multimode's), single-mode 0.5 from 1400 nm on.
double SteepestFibreDbPerKm(int wavelengthNm);

// A trace that falls this many times as fast as the steepest fibre of its
// wavelength is a receiver recovering: the room takes in bent and old
// cable and the longer wavelengths' bend loss.
inline constexpr double kRecoveryFallFactor = 2.0;

// That fall in the trace's units: 0.001 dB per point.
double RecoveryFall(const Trace& t);

// The index whose level on a line of fibre stands for the fibre at point
// idx: the receiver sees the backscatter of the pulse's whole length, so
// the trace shows a fibre's level half a pulse late. Two lines of unlike
// slope give the fall between two points only read there, and the front
// panel rises from the fibre at the zero offset, which its line shows
// half a pulse on.
inline double SeenAt(const Trace& t, double idx) { return idx + 0.5 * t.PulsePoints(); }

// The least-squares line over [a, b] with each point weighted by the
// inverse of the noise's variance at its level: the noise grows as the
// trace nears the receiver's floor, and points there count for less. The
// variance at a level is read from blocks of the stretch as a constant
// plus a part growing tenfold for every 5 dB the level falls (the
// receiver's noise power against the backscatter's).
Line FitWeighted(Trace& t, int a, int b);

// Whether line `head` is the receiver still recovering: it falls faster
// than any fibre of the wavelength can, or (before the fibre line `after`,
// where given) it lies above that line, falls faster than it, and its own
// fall eases from its first half to its second, each clearly. A fibre that
// only falls faster than the next one does not ease.
bool IsRecovery(Trace& t, const Line& head, const Line* after);

// Whether line `head`, falling `faster` (0.001 dB per point) faster than
// the fibre behind it, may ease as a recovery does: its halves' slopes do
// not clearly differ by less than half of that. A recovery's fall eases
// as its excess fades; a steeper fibre's line is straight.
bool Eases(Trace& t, const Line& head, double faster);

// The first point of stretch [x, y] past a recovery at its start: its
// first quarter is left out while it is a recovery (IsRecovery) against
// the line of the rest and against that of the quarter after it (a
// recovery eases onto the trace after it, a fibre goes on straight) and a
// quarter holds `minPoints` points.
int RecoveryEnd(Trace& t, int x, int y, int minPoints);

// The slope of the fibre line k of `lines` lies on (a fibre's lines in
// point order, unlisted steps between them), with its variance before any
// correction for correlated noise: its own read jointly with those of the
// lines next to it towards `step` (-1 before, +1 after) for as long as they
// are no noisier than line k and their slopes do not clearly differ, each
// weighted by the inverse of its variance. A line near the floor, its
// points noisy, knows its level far better than its slope.
struct FibreSlope {
    double value = 0, var = 0;
};
FibreSlope JoinedSlope(Trace& t, const std::vector<Line>& lines, std::size_t k, int step);

// The most a fibre stands higher than the one before it, in 0.001 dB: a
// difference of backscatter; more is no fibre.
inline constexpr double kMostFibreGain = 400.0;

// The fall of the fibre's backscatter at an end into the noise floor, seen
// through the pulse: the fibre behind the end is cut off, and its power
// falls linearly to nothing over one pulse. The line in power is fitted on
// the points from `from` on below what fibre at level `before` shows (a
// backscatter difference over it at most), down to the floor's
// `floorLevel` (reached by `last`), leaving out the top and the foot the
// receiver rounds (over five sixths, under a sixth of the highest one). A
// pulse before the line meets nothing the end starts, and the line there
// gives the fibre's level before the end, with its standard error, however
// close a reflection's fall comes before it. A pulse of a few points
// leaves fewer than three points on the line: then the fall drops the
// highest point's power over the pulse. Not ok where fewer points lie on
// it than the pulse gives (three at most), where the floor stands over its
// foot, where it bends as a receiver's recovery does (its
// halves' slopes differ by more than a quarter), where it takes longer
// than the pulse or reaches the floor more than two pulses after the
// trace comes down to fibre's level, or where the level it gives stands
// higher than fibre at `before` can.
struct EndFall {
    bool ok = false;
    double start = 0, level = 0, levelSd = 0;
};
EndFall ReadEndFall(Trace& t, int from, int last, double before, double floorLevel);

// A stretch of fibre between features: its line, its own where it holds
// enough points, else its mean level carried with the slope of the
// nearest stretch that holds one.
struct FibrePiece {
    int a = 0, b = -1;
    Line line;
    bool own = false;
};

// The fibre of [a, b] with `features` (in point order) cut out: the
// stretches between them that are fibre, in order. A stretch shorter than
// `leastPoints` gives no level; one under `minPoints` borrows its slope.
// A stretch before the first one that holds a line, falling faster than
// fibre can, or too short for a line and easing onto that line (its own
// fall takes in half its height over it or more: fibre before a step lies
// flat), is a recovery and left out.
struct TraceModel {
    TraceModel(Trace& t, const std::vector<Span>& features, int a, int b, int minPoints, int leastPoints);
    std::vector<FibrePiece> pieces;
};

}  // namespace analysis::detail
