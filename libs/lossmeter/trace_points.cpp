/*
 * Turns the raw levels of a trace into points with a position and fits straight lines to them.
 * Load checks the sampling table and works out the range of positions that holds data; At and the
 * ForEach walk rely on that state, so they need a Load that returned true. FitLine gathers its
 * sums by walking the same range twice.
 */
#include "libs/lossmeter/trace_points.h"

namespace lossmeter {

bool TracePoints::Load(const model::TraceRecord& rec, const std::uint16_t* data16) {
    // Only the addresses are kept, so the record and the level row must outlive this object.
    rec_ = &rec;
    data_ = data16;
    count_ = std::min(rec.PointCount, model::kPointRowLength);
    segments_ = rec.Sampling.SegmentCount;
    lo_ = 0.0;
    // With hi_ below lo_ the range is empty: after a failed check Inside is false everywhere and
    // ForEach visits nothing.
    hi_ = -1.0;
    if (!data16 || rec.HasWaveData == 0 || count_ < 1) return false;
    if (segments_ < 1 || segments_ > model::kMaxSegments) return false;
    double segLo = 0.0;
    double segHi = 0.0;
    for (int s = 0; s < segments_; ++s) {
        const model::SamplingSegment& seg = rec.Sampling.Segments[s];
        if (!std::isfinite(seg.Interval) || seg.Interval <= 0.0) return false;
        if (seg.FirstPoint < 0 || seg.FirstPoint > seg.LastPoint) return false;
        if (seg.FirstPoint >= count_) return false;
        // Position of the last point of the segment that the row really holds.
        const std::int32_t last = std::min(seg.LastPoint, count_ - 1);
        // With FirstPoint 0, FirstPos 0, Interval 2 and 101 points held, a LastPoint of 150 is cut
        // to 100, so the segment ends at 200 or at a smaller LastPos.
        const double end = std::min<double>(seg.LastPos, seg.FirstPos + (last - seg.FirstPoint) * seg.Interval);
        if (s == 0) segLo = seg.FirstPos;
        segHi = end;
    }
    lo_ = std::max<double>(rec.StartPos, segLo);
    hi_ = std::min<double>(rec.EndPos, segHi);
    return lo_ <= hi_;
}

TracePoint TracePoints::Make(std::int32_t index, double pos) const {
    const std::uint16_t raw = data_[index];
    return TracePoint{pos, raw / 1000.0, raw >= kFullScaleLevel};
}

TracePoint TracePoints::At(std::int32_t pos) const {
    const std::int32_t index = model::PosToPointIndex(*rec_, pos);
    // The position of that index, from the segment that holds it.
    double at = pos;
    for (int s = 0; s < segments_; ++s) {
        const model::SamplingSegment& seg = rec_->Sampling.Segments[s];
        if (index >= seg.FirstPoint && index <= seg.LastPoint) {
            at = seg.FirstPos + (index - seg.FirstPoint) * seg.Interval;
            break;
        }
    }
    return Make(index, at);
}

int TracePoints::CountIn(double a, double b) const {
    int n = 0;
    ForEach(a, b, [&n](const TracePoint&) { ++n; });
    return n;
}

std::optional<Line> FitLine(const TracePoints& t, double a, double b, double origin) {
    int n = 0;
    double sx = 0.0;
    double sy = 0.0;
    t.ForEach(a, b, [&](const TracePoint& p) {
        ++n;
        sx += p.pos - origin;
        sy += p.db;
    });
    if (n < 2) return std::nullopt;
    const double mx = sx / n;
    const double my = sy / n;
    double sxx = 0.0;
    double sxy = 0.0;
    t.ForEach(a, b, [&](const TracePoint& p) {
        const double dx = p.pos - origin - mx;
        sxx += dx * dx;
        sxy += dx * (p.db - my);
    });
    // Written as a negation so that a NaN sum is refused too.
    if (!(sxx > 0.0)) return std::nullopt;
    const double slope = sxy / sxx;
    // mx is measured from origin, so this is the level at origin. Points (10, 5) and (20, 4) with
    // origin 10 give mx 5, my 4.5, slope -0.1 and level 5.
    return Line{origin, my - slope * mx, slope};
}

std::optional<Line> LineThrough(const TracePoint& p, const TracePoint& q, double origin) {
    if (p.pos == q.pos) return std::nullopt;
    const double slope = (q.db - p.db) / (q.pos - p.pos);
    return Line{origin, p.db + slope * (origin - p.pos), slope};
}

}  // namespace lossmeter
