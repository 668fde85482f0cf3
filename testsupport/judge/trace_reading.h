// The judge's own reading of a trace from its points (0.001 dB, higher =
// more power) and its record's sampling: the noise, least-squares lines
// over the fibre between events (each point weighted by the noise at its
// level), the steps between them with their errors, the peaks over them,
// the receiver's ceiling, and where the trace meets the noise. It shares
// nothing with the event search.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "model/trace_record.h"

namespace judge {

// A weighted least-squares line over points [a, b]: its level (0.001 dB)
// at point x, and the error of that level.
struct Line {
    int a = 0, b = -1;
    double mid = 0, level = NAN, slope = 0;  // slope per point
    double levelVar = 0, slopeVar = 0;       // (0.001 dB)^2
    double rms = 0;                          // the points' spread about it (0.001 dB)
    // A first line after an event, falling faster than the line after it,
    // whose points cannot tell a straight fibre from a recovery easing
    // onto that line.
    bool mayEase = false;
    bool Ok() const { return b > a && !std::isnan(level); }
    double At(double x) const { return level + slope * (x - mid); }
    double ErrAt(double x) const { return std::sqrt(levelVar + slopeVar * (x - mid) * (x - mid)); }
};

// A loss (dB) at a point: the fall from the fibre's line before it to the
// line after it, and its error (dB, one standard deviation). NaN where the
// trace has no fibre line on one side.
struct Step {
    double db = NAN, errDb = NAN;
    bool Read() const { return !std::isnan(db); }
};

// A peak over the fibre's line before it: its height (dB), whether its top
// reaches the receiver's ceiling (the height is then a lower bound), and
// its width at half its height (points).
struct Peak {
    double heightDb = NAN;
    bool clipped = false;
    int width = 0;
};

// A fall (dB) over a stretch of the trace, read as fibre lines and the
// steps between them: a range where part of the stretch shows no fibre
// (a recovery, an event's dead zone) and its rate is known only to lie
// within fibre's.
struct Fall {
    double lo = NAN, hi = NAN;
    // A connection at the start whose loss the fall should hold and does
    // not read (no fibre shows before it): its point, else -1.
    int leftOut = -1;
    bool Read() const { return !std::isnan(lo); }
};

class TraceReading {
public:
    // Reads the trace; false where it has too few points.
    bool Open(const model::TraceRecord& rec, const std::uint16_t* y);

    int Count() const { return n_; }
    // Points a pulse spans (one at least).
    int Pulse() const { return p_; }
    double KmPerPoint() const { return kmPerPoint_; }
    // The point of a record position (the record's sampling table), and
    // back; kilometres of a record position.
    int Index(double pos) const;
    double PositionOf(int i) const;
    double Km(double pos) const;
    double Level(int i) const { return y_[i]; }

    // The noise: its level (0.001 dB), and a point's spread (0.001 dB) at
    // level `level`: a fixed noise power over the backscatter's.
    double Floor() const { return floor_; }
    double NoiseAt(double level) const;
    // The receiver's ceiling (0.001 dB): the trace's top where it shows as
    // one (at the axis's top, or reached by two reflections apart), else
    // infinite.
    double Ceiling() const { return ceiling_; }
    // The fastest a fibre of the trace's wavelength falls (dB/km).
    double SteepestFibreDbPerKm() const;
    // Noise alone: the trace never stands clear of its noise.
    bool NoiseAlone() const;

    // The weighted least-squares line over points [a, b].
    Line Fit(int a, int b) const;
    // The fibre's lines over points [a, b], split where the trace steps or
    // bends (a pulse long at least, and two where split); with `afterEvent`,
    // lines at its start falling faster than fibre are the receiver's
    // recovery or an event's tail and left out.
    std::vector<Line> FibreLines(int a, int b, bool afterEvent) const;

    // The events' points (sorted) set the stretches of fibre: each from
    // past an event's dead zone to a pulse before the next.
    // The loss at event point `q` (one of `events`).
    Step StepAt(int q, const std::vector<int>& events) const;
    // The peak at point q over the fibre before it; at the fibre's `end`,
    // the highest of the reflections there before the trace leaves the
    // fibre's level.
    Peak PeakAt(int q, const std::vector<int>& events, bool end = false) const;
    // The fall from point `from` to point `to` over the fibre between the
    // events: the first line carried back to `from`, the last on to `to`.
    Fall FallBetween(int from, int to, const std::vector<int>& events) const;
    // Whether fibre goes on past point e: a line clear of the noise over
    // four pulses from two pulses past it on.
    bool FibreGoesOnPast(int e) const;
    // Where the trace meets the noise: where it leaves the fibre's last
    // line (the events' points, sorted, part the fibre); -1 where it shows
    // no fibre or ends on fibre.
    int NoiseEnd(const std::vector<int>& events) const;
    // Where the trace leaves the fibre's line before event point q (a
    // pulse or two before it, or q where it shows no line there).
    int EventStart(int q, const std::vector<int>& events) const;

private:
    struct Sums {
        double w = 0, wx = 0, wy = 0, wxx = 0, wxy = 0, wyy = 0;
    };
    Sums Between(int a, int b) const;
    void SplitInto(int a, int b, std::vector<Line>& out, int depth) const;
    // The first point from `from` on where the trace leaves line l; -1 none.
    int LeavesLine(const Line& l, int from) const;
    // The stretch of fibre after event k of `events` (or from the start
    // when k < 0): its first and last points.
    void Stretch(int k, const std::vector<int>& events, int& a, int& b) const;

    const model::TraceRecord* rec_ = nullptr;
    const std::uint16_t* y_ = nullptr;
    int n_ = 0, p_ = 1;
    double kmPerPoint_ = 0, floor_ = 0, floorPower_ = 0, ceiling_ = 0;
    double corr_ = 1;         // points whose noise moves together
    std::vector<Sums> sums_;  // prefix sums: sums_[i] over points [0, i)
    // Prefix counts of the points at the receiver's bottom (the lowest
    // level, where the trace holds it): no light over the noise there.
    std::vector<int> atBottom_;
};

// Reflectance (dB) of a peak `heightDb` over backscatter of coefficient
// `coefDb` (for 1 ns) with a pulse of `pulseNs`.
double ReflectanceOfPeak(double heightDb, double coefDb, int pulseNs);
// The backscatter coefficient a reflectance and its peak imply.
double CoefficientOf(double reflDb, double heightDb, int pulseNs);

}  // namespace judge
