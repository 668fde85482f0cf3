#include "libs/lossmeter/lossmeter.h"

#include <cmath>
#include <optional>

#include "model/marker_grid.h"
#include "model/rounding.h"
#include "libs/lossmeter/trace_points.h"
#include "libs/tracestore/tracestore.h"

namespace lossmeter {
namespace {

using model::kNoValue;

// Marker indexes.
constexpr int kStar = 0;
constexpr int kX1 = 1;
constexpr int kX2 = 2;
constexpr int kX3 = 3;
constexpr int kX4 = 4;
constexpr int kV = 5;

// Round-trip time of one position unit, ns.
constexpr double kNsPerPosition = 0.1;

bool Known(std::int32_t pos) { return pos != kNoValue; }

// dB to the 0.001 dB word; a number the word cannot hold is no value.
std::int32_t ToMilliDb(double db) {
    const double v = db * 1000.0;
    if (!(std::fabs(v) < 2e9)) return kNoValue;
    return model::RoundToInt32(v);
}

// Whether X1 at `left` stands as far from "*" at `right` as the grid of step
// `gridStep` (on the record's data points) lets a user put it: a grid step
// or more before it, or on the last grid point before it, which lies nearer
// where "*" itself is off the grid (held at an event's start). X1 after that
// point stands where the grid had no room for it.
bool ApartOnTheGrid(std::int32_t left, std::int32_t right, double gridStep, std::int32_t pointStep) {
    if (static_cast<double>(right) - left >= gridStep) return true;
    if (!(gridStep > 0.0)) return false;
    std::int32_t last = model::SnapToMarkerGrid(right, gridStep, pointStep);
    for (int i = 0; i < 3 && last >= right; ++i) last = model::SnapToMarkerGrid(last - gridStep, gridStep, pointStep);
    return last < right && left <= last;
}

// Backscatter coefficient for a 1 ns pulse in dB (negative); nothing when the
// record carries none.
std::optional<double> BackscatterDb(const model::TraceRecord& rec) {
    if (rec.BackscatterCoef <= 0) return std::nullopt;
    return -rec.BackscatterCoef / 1000.0;
}

// The backscatter line over the section [a, b] by the loss technique: the
// least-squares line through its points (LSA), or the line through the
// levels at its two ends (2PA). Both need two points inside the section.
std::optional<Line> SectionLine(const TracePoints& t, int method, std::int32_t a, std::int32_t b, double origin) {
    if (!Known(a) || !Known(b) || a >= b) return std::nullopt;
    if (!t.Inside(a) || !t.Inside(b)) return std::nullopt;
    if (method == kLossLSA) return FitLine(t, a, b, origin);
    if (t.CountIn(a, b) < 2) return std::nullopt;
    return LineThrough(t.At(a), t.At(b), origin);
}

// Return loss in dB of a peak of height h dB over the backscatter:
// R = B + 10 log10(pulse) + 10 log10(10^(h/5) - 1), return loss = -R.
std::optional<double> ReturnLossDb(double heightDb, const model::TraceRecord& rec) {
    const std::optional<double> bns = BackscatterDb(rec);
    if (!bns || rec.PulseWidth <= 0) return std::nullopt;
    const double excess = std::pow(10.0, heightDb / 5.0) - 1.0;
    if (!(excess > 0.0) || !std::isfinite(excess)) return std::nullopt;
    const double reflectance =
        *bns + 10.0 * std::log10(static_cast<double>(rec.PulseWidth)) + 10.0 * std::log10(excess);
    return -reflectance;
}

}  // namespace

int MeasSpliceReturn(int lossMethod, const std::int32_t markers[6], model::TraceRecord& rec,
                     model::SpliceResultBlock& result) {
    const tracestore::Registration* reg = tracestore::RegisteredRecord(&rec);
    if (!reg || !markers) return kNotRegistered;
    // The markers may lie inside the record; take them before writing.
    std::int32_t m[6];
    for (int i = 0; i < 6; ++i) m[i] = markers[i];
    const int method = lossMethod == kLossLSA ? kLossLSA : kLoss2PA;

    std::int32_t splice = kNoValue;
    std::int32_t returnLoss = kNoValue;
    std::int16_t bound = 0;
    std::int32_t height = kNoValue;
    std::int32_t lossX1X2 = kNoValue;
    std::int32_t lossX3X4 = kNoValue;

    TracePoints t;
    const bool usable = t.Load(rec, reg->Data16);
    if (usable) {
        const std::int32_t star = m[kStar];
        const double origin = Known(star) ? star : 0.0;
        const std::optional<Line> before = SectionLine(t, method, m[kX1], m[kX2], origin);
        const std::optional<Line> after = SectionLine(t, method, m[kX3], m[kX4], origin);
        if (before) lossX1X2 = ToMilliDb(before->At(m[kX1]) - before->At(m[kX2]));
        if (after) lossX3X4 = ToMilliDb(after->At(m[kX3]) - after->At(m[kX4]));

        const bool starIn = Known(star) && t.Inside(star);
        // Splice loss: the step between the two backscatter lines at "*".
        if (before && after && starIn && m[kX2] <= star && star <= m[kX3])
            splice = ToMilliDb(before->At(star) - after->At(star));

        // Reflection: the highest point from "*" to V over the backscatter
        // line before the event, taken at "*". A peak that reaches full
        // scale or runs past the end of the data gives only a bound.
        const std::int32_t v = m[kV];
        if (before && starIn && m[kX2] <= star && Known(v) && v >= star) {
            std::optional<TracePoint> peak;
            t.ForEach(star, v, [&peak](const TracePoint& p) {
                if (!peak || p.db > peak->db) peak = p;
            });
            if (peak) {
                const double h = peak->db - before->At(star);
                height = ToMilliDb(h);
                if (const std::optional<double> rl = ReturnLossDb(h, rec)) returnLoss = ToMilliDb(*rl);
                if (peak->saturated || v > t.Last()) bound = 1;
            }
        }
    }

    result.SpliceLoss = splice;
    result.ReturnLoss = returnLoss;
    result.BoundFlag = bound;
    result.Height = height;
    result.LossX1X2 = lossX1X2;
    result.LossX3X4 = lossX3X4;
    return usable ? kOk : kNoPoints;
}

int MeasLossTORL(int lossMethod, const std::int32_t markers[6], model::TraceRecord& rec, model::LossResultBlock& result,
                 double gridStep) {
    const tracestore::Registration* reg = tracestore::RegisteredRecord(&rec);
    if (!reg || !markers) return kNotRegistered;
    const std::int32_t left = markers[kX1];
    const std::int32_t right = markers[kStar];
    const int method = lossMethod == kLossLSA ? kLossLSA : kLoss2PA;

    std::int32_t distance = kNoValue;
    if (Known(left) && Known(right)) {
        const std::int64_t d = static_cast<std::int64_t>(right) - left;
        if (d > INT32_MIN && d < kNoValue) distance = static_cast<std::int32_t>(d);
    }
    std::int32_t loss = kNoValue;
    std::int16_t torlState = 0;
    std::int32_t torl = kNoValue;

    TracePoints t;
    const bool usable = t.Load(rec, reg->Data16);
    if (usable) {
        const std::optional<Line> line = SectionLine(t, method, left, right, Known(left) ? left : 0.0);
        if (line) {
            const double ref = line->At(left);
            if (ApartOnTheGrid(left, right, gridStep, rec.PointStep)) loss = ToMilliDb(ref - line->At(right));

            // Total optical return loss of [X1, "*"] for the power launched at
            // X1. A trace level y stands for the power 10^(y/5), so the
            // backscatter of a 1 ns slice at one-way loss A from X1 returns
            // 10^(B/10) 10^(-2A/10) with 10^(-2A/10) = 10^((y - ref)/5). The
            // trace integrated over round-trip time (trapezoids, in ns) thus
            // sums the fibre's backscatter and, with each peak's excess over
            // it, the reflections.
            if (const std::optional<double> bns = BackscatterDb(rec)) {
                constexpr double kLn10Over5 = 0.46051701859880914;  // ln(10) / 5
                double sum = 0.0;
                bool saturated = false;
                bool first = true;
                double prevPos = 0.0;
                double prevPower = 0.0;
                t.ForEach(left, right, [&](const TracePoint& p) {
                    if (p.saturated) saturated = true;
                    const double power = std::exp((p.db - ref) * kLn10Over5);
                    if (!first) sum += 0.5 * (p.pos - prevPos) * kNsPerPosition * (prevPower + power);
                    first = false;
                    prevPos = p.pos;
                    prevPower = power;
                });
                const double ratio = std::pow(10.0, *bns / 10.0) * sum;
                if (ratio > 0.0 && std::isfinite(ratio)) {
                    torl = ToMilliDb(-10.0 * std::log10(ratio));
                    if (torl != kNoValue) torlState = saturated ? 2 : 1;
                }
            }
        }
    }

    result.Distance = distance;
    result.Loss = loss;
    result.TORLState = torlState;
    result.TORL = torl;
    return usable ? kOk : kNoPoints;
}

}  // namespace lossmeter
