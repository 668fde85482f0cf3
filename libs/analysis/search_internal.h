// The pieces of the event search shared by its files: the detector's runs
// and regions, the noise floor, the splitting of regions into events, the
// placing of step starts, and the measuring and judging of candidates.
#pragma once

#include <cstdint>
#include <vector>

#include "libs/analysis/search_event.h"
#include "libs/analysis/trace_access.h"

namespace analysis::detail {

inline constexpr double kDb = 1000.0;                   // one dB in trace levels and in the table's 0.001 dB units
inline constexpr double kDecade = 10.0;                 // levels are one-way dB: a tenfold power
inline constexpr double kLevelDbPerDecade = 5.0 * kDb;  // stands 5 dB higher
inline constexpr double kDetectSigmas = 5.0;            // detector threshold in noise deviations
inline constexpr double kLossSigmas = 3.0;              // a loss must stand this far above its error
inline constexpr int kAxisTop = 65000;                  // top of the level axis: a clipped peak
inline constexpr int kTopFlatness = 10;      // levels (0.01 dB) a clipped top wanders by: the receiver's quantisation
inline constexpr int kNoCeiling = 1 << 30;   // the ceiling of a trace whose receiver never clipped
inline constexpr int kMinHeldTopPoints = 3;  // fewest points a held top lasts before its fall
inline constexpr std::int32_t kBarrierStep = 500;  // splice threshold beyond which the fine detector stays as fine

// A stretch of points where the slope leaves the backscatter slope, all
// with one sign.
struct Run {
    int rs, re, arg;
    double dev;  // deviation at arg
};

struct Region {
    int rs, re;
    int rises;
    double dev;  // strongest deviation
    int arg;
};

// The search's rows, kept per thread from one trace to the next. alpha and
// sig hold the backscatter slope and the detector's noise per block of the
// last FindRuns.
struct Scratch {
    // The detector's slopes of the last FindRuns: its first slopeCount
    // values (the row keeps its length, so that a longer one is not zeroed
    // before it is written).
    std::vector<double> slope;
    int slopeCount = 0;
    std::vector<double> tmp, blockMed, blockSig, alpha, sig;
    // A block's deviations from its median, and the values a selection
    // narrows down to.
    std::vector<double> dev, window;
    std::vector<int> levelCounts;
    std::vector<Run> runs;
};
Scratch& Tls();

// --- Noise and runs (search_noise.cpp) -------------------------------------

double Median(std::vector<double>& v);
// The median of n values (the value of rank n/2, ties counted: of an even
// count the upper middle one) and their median absolute deviation about it.
struct MedianSpread {
    double median = 0, spread = 0;
};
// Of v[0, n), which must hold room for n rounded up to kSelectBatch values
// (v is reordered and padded, the rows of sc overwritten).
inline constexpr int kSelectBatch = 8;
MedianSpread MedianAndSpread(double* v, int n, Scratch& sc);
// Of 16-bit levels, from one count of each level where they lie close
// together (sc's rows overwritten).
MedianSpread LevelMedianAndSpread(const std::uint16_t* y, int n, Scratch& sc);
// Half width of the fine detector's window: half a pulse.
int FineHalfWidth(const Trace& t);
// Slope in 0.001 dB per point of the least-squares line over [i-h, i+h]
// (clamped to the trace).
double SlopeAt(const RunningSums& S, int n, int i, int h);
// Runs of points whose slope over [i-h, i+h] deviates from the block's
// backscatter slope by more than the detector's threshold (devMin at
// least); only the first n points are looked at (all by default).
void FindRuns(Trace& t, int h, double devMin, Scratch& sc, std::vector<Run>& runs, int n = -1);
// The runs of the last FindRuns (scale h, its points) at another devMin:
// the slopes and block statistics do not depend on it.
void RunsOver(int h, double devMin, const Scratch& sc, std::vector<Run>& runs);
// Whether devMin raises the detector's threshold in any block of the last
// FindRuns at scale h; where it does not, the runs are those at no floor.
bool FloorBinds(int h, double devMin, const Scratch& sc);

// The point noise over [a, b] read from second differences, which a
// smooth bend (a recovery, a fall) leaves small.
double PointNoise(const Trace& t, int a, int b);
// The level the receiver clips at, as the trace shows it: the axis top
// where the trace reaches it; else the trace's highest level where two
// tops are pinned at it (each on that very level for half a pulse; tops
// merely as high, within a few levels, are none), or one holds it longer
// than its pulse and falls a dB from it within a transition (no unclipped
// reflection's top outlasts its pulse, however it is sampled, and a quiet
// fibre's first points do not fall so); kNoCeiling where the receiver
// never clipped. Kept with the trace.
int Ceiling(Trace& t);
// Whether a level lies at the ceiling, within the receiver's quantisation.
inline bool AtCeiling(Trace& t, int level) { return level >= Ceiling(t) - kTopFlatness; }
// Whether [a, b] holds the ceiling, pinned on it over half a pulse at
// least: a reflection that saturated the receiver. A peak narrower than
// the pulse (a spike of noise) is no reflection, whatever its height.
bool HoldsCeiling(Trace& t, int a, int b);
// The last point up to `limit` that the trace holds at the receiver's
// ceiling from its first point on: 0 where only the first point does, -1
// where the first point is not at the ceiling.
int CeilingHeldEnd(Trace& t, int limit);
// A front panel's piece [first, end], with a reflection rising from
// `nextFirst` close behind it (it took the split to the far side of the
// fibre between): where the trace's top, held at the receiver's ceiling,
// lands at once on level fibre and the piece starts no later than that
// landing, the panel ends before that fibre. Otherwise `end`.
int LandedPanelEnd(Trace& t, int first, int end, int nextFirst);

// The level noise floor from the end of the trace, when the last points
// are noise rather than backscatter.
// The trace's noise floor (NoiseFloor, beside Trace), found once and kept
// with the trace.
NoiseFloor FindNoiseFloor(Trace& t, Scratch& sc);
// Whether [a, b] is backscatter: long enough, above the floor,
// falling as the fibre does.
bool IsBackscatter(Trace& t, const NoiseFloor& nf, int a, int b);
// The steepest fall of any fibre's backscatter (5 dB/km), in 0.001 dB per
// point.
double SteepestFibreSlope(const Trace& t);
// The steepest fall of any fibre at the trace's wavelength, in 0.001 dB per
// point: the model's (SteepestFibreDbPerKm).
double FibreFallAtWavelength(const Trace& t);

// --- Regions and where events start (search_regions.cpp) -------------------

// Joins runs closer than gap points into regions (a wide reflection's fall
// joins its rise up to topReach).
std::vector<Region> Group(Trace& t, const std::vector<Run>& runs, int gap, int topReach);
// The regions the fine scale finds at no floor, by the noise alone: the
// fine regions of the last FindRuns (at the fine scale over the whole
// trace with the given devMin), or where devMin raised the threshold, that
// pass's runs at no floor (the same computation DetectRegions makes). Keeps
// them as the trace's detected stretches unless known.
std::vector<Region> KeepFineStretches(Trace& t, const std::vector<Region>& fine, double devMin, const Scratch& sc);

// One event cut from a detected region by SplitRegion.
struct Piece {
    int first, last;
    bool rise;            // holds a rising edge
    bool narrow = false;  // cut from the piece before at a valley of a few points
};
// Where a reflection inside [first, last] begins to rise out of the level
// after the event that ends at prevLast.
int RiseStart(Trace& t, int prevLast, int first, int last);
// The events inside one detected region [rs, re], in order.
void SplitRegion(Trace& t, int rs, int re, int h1, double alpha, double sigma, double pointSigma,
                 std::vector<Piece>& out);
// The first point in [from, to] where the trace clearly leaves the line
// fitted over [la, lb]; fallback when there is none.
int RefineStart(Trace& t, int la, int lb, int from, int to, int fallback);
// The point in [a, b] that best splits the trace into two lines.
int ChangePoint(Trace& t, int a, int b, int w);
// Moves a non-reflective event to the start of its step between a and b.
void PlaceStep(Trace& t, Event& e, int a, int b);

// --- Measuring and judging (search_measure.cpp) ----------------------------

// The end of the receiver's recovery after a reflection, from `from` on.
int RecoveryEnd(Trace& t, int from, int limit, int w, double fibreSlope, double base);
// Whether a reflection left no recovery: the trace from `from` on lies on
// the fibre for half a window of w points and falls only in its second half.
bool FallStartsAfterFibre(Trace& t, int from, int limit, int w, double fibreSlope);
// The lowest of `level` and the trace's levels from `from` over the few
// transitions a receiver held at its top takes to fall a dB.
int LowestWithinHeldFall(const Trace& t, int from, int level);
// Whether the trace falls a dB below its first point within a few
// transitions from `from` on.
bool FallsFromStartTop(const Trace& t, int from);
// Points either side a peak is smoothed over: a sixth of a pulse.
int PeakSmoothHalf(const Trace& t);
// The highest level of the trace smoothed over PeakSmoothHalf points either
// side in [first, last], and the first point holding it (first, and no
// level, for an empty stretch).
struct SmoothedTop {
    int at;
    double level;
};
SmoothedTop HighestSmoothed(Trace& t, int first, int last);

enum class Verdict { Report, Barrier, Drop };
// The verdict on an event; `rule`, where given, names the rule that gave it.
Verdict Judge(Trace& t, const Event& e, const Thresholds& thr, const char** rule = nullptr);
// Measures event i (all events) between its neighbours; no range reaches
// into the noise floor from before it.
void MeasureOne(Trace& t, std::vector<Event>& ev, std::size_t i, int noiseStart, bool nearBends = false);
void MeasureAll(Trace& t, std::vector<Event>& ev, int noiseStart);
// The event's kind; `rule`, where given, names the rule that gave it.
std::int16_t KindOf(const Event& e, const char** rule = nullptr);

// --- The fibre end's stages (search_fibre_end.cpp; the others: search_stages.h)
//
// Each stage takes the candidate list in position order and returns it in
// position order, with what its comment guarantees.

using Candidates = std::vector<Event>;

// What the stages of one search share: the trace, its thresholds and noise
// floor, and what the earlier stages decided.
struct SearchState {
    SearchState(Trace& trace, const Thresholds& thresholds);
    Trace& t;
    const Thresholds& thr;
    Scratch& sc;
    int n, tr, h1;
    NoiseFloor nf;
    std::vector<Region> fine;   // the fine scale's regions
    std::vector<Region> clear;  // its regions at no floor: every stretch clear of the noise
    // The fibre end, handed from each end stage to the next: which event ends
    // the fibre and how it was found.
    struct FibreEnd {
        enum class How {
            kByLoss,     // its loss reaches the end threshold
            kIntoNoise,  // the trace falls into the noise at it
            kPlaced,     // placed at the trace's last fall behind the front panel (into the noise too)
        };
        int at = -1;  // index of the end's event, -1 while there is none
        How how = How::kByLoss;
        // The first candidate's start behind an end that fibre follows (a
        // break): the end's right range stops before it, as when it was
        // found.
        int next = -1;
        bool Found() const { return at >= 0; }
        bool IntoNoise() const { return how != How::kByLoss; }
        bool Placed() const { return how == How::kPlaced; }
    };
    FibreEnd fibreEnd;
    SearchFeatures* features = nullptr;
    // First point of the noise floor; the point count when there is none.
    int FloorStart() const { return nf.valid ? nf.start : n; }
    // Where the trace, on its way into the noise floor, comes within a few
    // dB of it: there the floor's noise bends the backscatter's line, and
    // no range from before reaches past it.
    int fibreClearEnd = 0;
    // Where an event's right range stops for the noise: where the fibre
    // comes near the floor, or at the floor past that.
    int NoiseStartAfter(const Event& e) const { return e.end + 1 < fibreClearEnd ? fibreClearEnd : FloorStart(); }
};

// The first point past the last where the trace stands well clear of the
// noise floor (SearchState::fibreClearEnd); the point count without a floor.
int FibreClearEnd(const SearchState& s);
// The fibre end: fibreEnd.at is the first reported event whose loss reaches the
// end threshold, or the largest event between the last backscatter and the
// noise floor; -1 when neither exists. Events are not changed.
Candidates FindFibreEnd(SearchState& s, Candidates ev);
// A reflection without a loss of its own close before the end (the end's
// connector) becomes the end's start; fibreEnd follows.
Candidates JoinEndConnector(SearchState& s, Candidates ev);
// Nothing follows the end; a trace that fades into the noise without one
// gets an end where it does. Afterwards fibreEnd.at >= 0 means the last event is
// the end.
Candidates CloseAtFibreEnd(SearchState& s, Candidates ev);
// A non-reflective end starts at the first point where the trace falls the
// end threshold below the backscatter line fitted before it (and under the
// noise floor plus the threshold), searched from a few transitions before
// the event on, so that noise around the step moves it little.
Candidates PlaceNonReflectiveEnd(SearchState& s, Candidates ev);

}  // namespace analysis::detail
