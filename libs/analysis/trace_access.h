// Access to one registered trace: its record, its level row, the mapping
// between point indexes and positions, running sums of the levels and
// least-squares lines over point ranges.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "model/trace_record.h"

namespace tracestore {
struct SearchWork;
}

namespace analysis::detail {

// One sampling segment, checked: Interval > 0, FirstPoint <= LastPoint.
struct Segment {
    double interval;
    double firstPos;
    int firstPoint;
    int lastPoint;
    double lastPos;
};

// An allocator that leaves the elements a vector grows by unset: rows
// written whole before they are read need no filling with zeros first.
template <class T>
struct UnsetAllocator : std::allocator<T> {
    UnsetAllocator() = default;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Running sums of the levels (prefix sums over points 0..i-1): level,
// index x level and level squared. Exact in 64-bit integers. The highest
// level comes with them.
struct RunningSums {
    using Row = std::vector<std::int64_t, UnsetAllocator<std::int64_t>>;
    Row s1, s2, s3;
    int top = 0;
    void Build(const std::uint16_t* y, int n);
};

// A least-squares line y = y0 + slope (x - x0) over points [a, b].
struct Line {
    bool ok = false;  // at least two points
    int a = 0, b = -1;
    double x0 = 0, y0 = 0, slope = 0;
    double sxx = 0;  // sum of (x - x0)^2
    double rss = 0;  // residual sum of squares
    int Count() const { return b - a + 1; }
    double At(double x) const { return y0 + slope * (x - x0); }
    // Residual standard deviation; 0 with two points or fewer.
    double Sigma() const;
    // Variance of the fitted value at x.
    double VarAt(double x) const;
    // Standard error of the slope, before any correction for correlated
    // noise.
    double SlopeSe() const { return Sigma() / std::sqrt(sxx); }
};

// A stretch of points [first, last] where the detector finds the slope
// leaving the backscatter's.
struct Span {
    int first, last;
};

Line FitLine(const RunningSums& s, int a, int b);
// The split k in [kFrom, kTo] where two lines, over [max(lo, k - left), k - 1]
// and [k, min(hi, k + right - 1)], leave the least scatter (the first such
// k); `at` is -1 where the range is empty.
struct Split {
    int at = -1;
    double rss = 0;
};
Split BestSplit(const RunningSums& s, int kFrom, int kTo, int lo, int hi, int left, int right);
// Mean level over [a, b] (clamped to the row).
double MeanLevel(const RunningSums& s, int n, int a, int b);

struct Scratch;

// Where the trace lies in its receiver's noise.
struct NoiseFloor {
    bool valid = false;
    double level = 0;  // the level the trace is in the noise at or below
    int start = -1;    // first point from which the trace stays in the noise
    double slope = 0;  // backscatter slope of the trace before it, 0.001 dB per point
};

class Trace {
public:
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    // Keeps the rows of its running sums for the next trace.
    ~Trace();

    // Fails when the record has no usable point count or no level row.
    bool Open(model::TraceRecord* rec, const std::uint16_t* data16, bool needPoints);

    // Leaves out points padded onto the end of the trace: a run of at least
    // 16 points at the bottom of the level axis after a trace that lies well
    // above it holds no measurement. A floor that lies at the bottom itself
    // stays.
    void LeaveOutTrailingPadding();

    model::TraceRecord& Rec() const { return *rec_; }
    const std::uint16_t* Levels() const { return y_; }
    int Count() const { return n_; }
    bool HasPoints() const { return y_ != nullptr && n_ >= 2; }
    int Level(int i) const { return y_[i]; }

    // Fractional point index of a position (may lie outside 0..n-1).
    double IndexOf(double pos) const;
    // Nearest point index of a position, clamped to the row.
    int NearestIndex(double pos) const;
    // Position of a (fractional) point index.
    double PosAt(double index) const;
    std::int32_t PosOfIndex(int index) const;
    bool PosInside(std::int32_t pos) const;

    // Positions per point on average, pulse length in points.
    double Spacing() const { return spacing_; }
    double PulsePoints() const { return pulsePoints_; }
    // The pulse's points as a whole number, no fewer than `least`.
    int PulsePointsAtLeast(int least) const { return std::max(least, static_cast<int>(std::lround(pulsePoints_))); }
    // Width in points that a transition (rise, fall or step) may take.
    int TransitionPoints() const { return transition_; }

    // The detector's stretches over the whole trace (DetectRegions), kept
    // once found; nullptr before. Opening the trace or leaving out points
    // empties them.
    const std::vector<Span>* Stretches() const { return stretchesFound_ ? &stretches_ : nullptr; }
    void KeepStretches(std::vector<Span> spans) {
        stretches_ = std::move(spans);
        stretchesFound_ = true;
    }

    // The detector's block statistics (FindRuns) from its pass over the
    // first `points` points at half width h, kept for later passes at that
    // half width over blocks whose slopes both passes share. Opening the
    // trace or leaving out points empties them.
    struct DetectorBlocks {
        int h = -1, points = 0;
        std::vector<double> median, sigma;
    };
    DetectorBlocks& KeptBlocks() { return blocks_; }

    const RunningSums& Sums();
    // Highest level of the row.
    int MaxLevel();
    // How much the scatter of a least-squares line exceeds the textbook
    // value because neighbouring points' noise is alike (the receiver's
    // bandwidth): the square root of the effective-sample-size factor,
    // 1 for white noise.
    double ErrorFactor();

private:
    model::TraceRecord* rec_ = nullptr;
    const std::uint16_t* y_ = nullptr;
    int n_ = 0;
    std::vector<Segment> seg_;
    double spacing_ = 1;
    double pulsePoints_ = 1;
    int transition_ = 3;
    bool sumsBuilt_ = false;
    int maxLevel_ = -1;
    int ceiling_ = -1;          // -1 until worked out
    double backscatterDb_ = 0;  // 0 until worked out
    double errorFactor_ = -1;
    RunningSums sums_;
    int frontPanelEnd_ = -2;  // -2 until worked out
    bool stretchesFound_ = false;
    std::vector<Span> stretches_;
    bool floorFound_ = false;
    NoiseFloor floor_;
    DetectorBlocks blocks_;
    void ForgetBlocks();
    friend int FrontPanelEnd(Trace& t);
    friend int Ceiling(Trace& t);
    friend double BackscatterDb(Trace& t);
    friend NoiseFloor FindNoiseFloor(Trace& t, Scratch& sc);
};

// The registered record and rows of a slot; nullptr record when the slot is
// not registered.
struct SlotRefs {
    model::TraceRecord* rec = nullptr;
    const std::uint16_t* data16 = nullptr;
    tracestore::SearchWork* work = nullptr;
};
SlotRefs LookUpSlot(int slot);

}  // namespace analysis::detail
