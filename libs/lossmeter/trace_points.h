// Read access to the points of one registered trace by position, and the
// straight-line fits the measurements are built from.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "model/trace_record.h"

namespace lossmeter {

// A level at or above this (65 dB, the top of the level axis) is clipped:
// the receiver was saturated there.
inline constexpr std::uint16_t kFullScaleLevel = 65000;

struct TracePoint {
    double pos = 0.0;  // position, 100 ps round-trip units
    double db = 0.0;   // level, dB
    bool saturated = false;
};

class TracePoints {
public:
    // Takes the record's sampling table and point count. False when they
    // cannot be used: no waveform, no points, a segment without a positive
    // interval or outside the point row.
    bool Load(const model::TraceRecord& rec, const std::uint16_t* data16);

    // First and last position that holds data.
    double First() const { return lo_; }
    double Last() const { return hi_; }
    bool Inside(double pos) const { return pos >= lo_ && pos <= hi_; }

    // The point nearest to a position inside the data.
    TracePoint At(std::int32_t pos) const;

    // Calls f(const TracePoint&) for every point whose position lies in
    // [a, b] (limited to the data), in position order, each point once.
    template <typename F>
    void ForEach(double a, double b, F&& f) const;

    // Number of points ForEach(a, b) visits.
    int CountIn(double a, double b) const;

private:
    TracePoint Make(std::int32_t index, double pos) const;

    const model::TraceRecord* rec_ = nullptr;
    const std::uint16_t* data_ = nullptr;
    std::int32_t count_ = 0;
    int segments_ = 0;
    double lo_ = 0.0;
    double hi_ = -1.0;
};

// y = level + slope * (x - origin): a backscatter line through a section.
struct Line {
    double origin = 0.0;
    double level = 0.0;  // dB at origin
    double slope = 0.0;  // dB per position unit
    double At(double x) const { return level + slope * (x - origin); }
};

// Least-squares line over the points of [a, b]; nothing when the range holds
// fewer than two points. `origin` only anchors the arithmetic.
std::optional<Line> FitLine(const TracePoints& t, double a, double b, double origin);

// The line through two points; nothing when they share a position.
std::optional<Line> LineThrough(const TracePoint& p, const TracePoint& q, double origin);

template <typename F>
void TracePoints::ForEach(double a, double b, F&& f) const {
    a = std::max(a, lo_);
    b = std::min(b, hi_);
    if (!(a <= b)) return;
    std::int32_t next = 0;  // first index not yet visited
    const model::SamplingTable& tab = rec_->Sampling;
    for (int s = 0; s < segments_; ++s) {
        const model::SamplingSegment& seg = tab.Segments[s];
        const std::int32_t first = std::max(seg.FirstPoint, next);
        const std::int32_t last = std::min(seg.LastPoint, count_ - 1);
        if (first > last) continue;
        // Index range of [a, b] in this segment, widened by a hair against
        // rounding and then checked point by point.
        const double fa = std::ceil((a - seg.FirstPos) / seg.Interval - 1e-9) + seg.FirstPoint;
        const double fb = std::floor((b - seg.FirstPos) / seg.Interval + 1e-9) + seg.FirstPoint;
        const double lo = std::max<double>(fa, first);
        const double hi = std::min<double>(fb, last);
        if (!(lo <= hi)) continue;
        for (auto i = static_cast<std::int32_t>(lo); i <= static_cast<std::int32_t>(hi); ++i) {
            const double pos = seg.FirstPos + (i - seg.FirstPoint) * seg.Interval;
            if (pos < a - 1e-6 || pos > b + 1e-6) continue;
            f(Make(i, pos));
        }
        next = static_cast<std::int32_t>(hi) + 1;
    }
}

}  // namespace lossmeter
