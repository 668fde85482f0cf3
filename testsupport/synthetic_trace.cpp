/*
 * Builds artificial fibre traces in a slot: BuildSyntheticTrace fills the record, works out ideal
 * levels in dB, lays the reflections over them and stores 16-bit levels of 0.001 dB. The functions
 * that add noise, recoveries, spikes, clipping or quantising then reshape those stored levels in
 * place, so a trace has to be built first. Each pass rounds and clamps to 0..65 dB again, which
 * makes the order of calls matter. Level and linear power are tied by level = 5 log10(power):
 * light is summed in power, fibre loss subtracted in dB.
 */
#include "testsupport/synthetic_trace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "model/point_rows.h"

namespace testsupport {

// One position is 1.5e-5 / ior km, so 10 km at an index of 1.4677 gives 978467.
std::int32_t KmToPosition(double km, double ior) {
    return static_cast<std::int32_t>(std::llround(km * 1e5 * ior / 1.5));
}

// The changes must be sorted by distance, since the walk stops at the first one at or past `km`.
// With 0.2 dB/km and a change to 0.3 at 5 km, 10 km gives 1.0 + 1.5 = 2.5 dB.
double FibreFallDb(const SynthSpec& s, double km) {
    if (s.attenChanges.empty()) return s.attenDbPerKm * km;
    double fall = 0.0, at = 0.0, rate = s.attenDbPerKm;
    for (const AttenChange& c : s.attenChanges) {
        if (c.km >= km) break;
        fall += rate * (c.km - at);
        at = c.km;
        rate = c.dbPerKm;
    }
    return fall + rate * (km - at);
}

// The coefficient is for 1 ns, so the pulse raises it by 10 log10(ns): -80 dB at 100 ns becomes
// -60 dB. A reflectance of -45 dB then stands 5 log10(10^1.5 + 1) = 7.57 dB over the backscatter.
// The pulse must be longer than zero.
double PeakHeightDb(double reflectanceDb, double backscatterCoefDb, std::int32_t pulseNs) {
    const double btau = backscatterCoefDb + 10.0 * std::log10(static_cast<double>(pulseNs));
    return 5.0 * std::log10(std::pow(10.0, (reflectanceDb - btau) / 10.0) + 1.0);
}

void BuildSyntheticTrace(const SynthSpec& spec, model::TraceSlot& slot) {
    model::TraceRecord& r = slot.Rec;
    model::EmptyRecord(r);
    const std::int32_t n = std::clamp(spec.pointCount, 2, model::kPointRowLength);
    r.Wavelength = spec.wavelength;
    r.ActualWavelength = spec.wavelength * 1000;
    r.IOR = static_cast<std::int32_t>(std::llround(spec.ior * 1e6));
    r.PointStep = spec.pointStep;
    r.PointCount = n;
    r.StartPos = 0;
    // n points span n - 1 steps, so this is the position of the last point, not one past it.
    r.EndPos = (n - 1) * spec.pointStep;
    r.AcqRange = r.EndPos;
    r.PulseWidth = spec.pulseNs;
    r.PulseWidthCount = 1;
    r.PulseWidths[0] = {spec.pulseNs, spec.pointStep, n};
    // The record keeps the coefficient as a positive number of 0.001 dB: -80 dB becomes 80000.
    r.BackscatterRef = static_cast<std::int32_t>(std::llround(-spec.backscatterCoefDb * 1000));
    r.BackscatterCoef = r.BackscatterRef;
    r.SpliceThreshold = 50;
    r.ReflThreshold = 60000;
    r.EndThreshold = 3000;
    // The end is left unrecorded although the spec knows it, as are the events.
    r.FiberEndPos = model::kNoValue;
    r.HasWaveData = 1;
    r.FileKind = 5;
    r.SingleModeFiber = spec.multimode ? 0 : 1;
    r.AnalysisMode = 1;
    r.Sampling.SegmentCount = 1;
    r.Sampling.Segments[0] = {static_cast<double>(spec.pointStep), 0, n - 1, 0, r.EndPos};
    r.SmpStart = 0;
    r.SmpEnd = r.EndPos;
    r.SmpRes = spec.pointStep;

    // Kilometres per point and the pulse's length in points.
    const double kmPerPoint = spec.pointStep * 1.5 / spec.ior * 1e-5;
    // Light goes out and back, hence the half: 100 ns at 1.4677 covers about 10.2 m, which is 10
    // points at the default step of about 1 m. At least one point is kept so that a short pulse
    // still shows its reflections.
    const double pulseKm = spec.pulseNs * 1e-9 * 299792458.0 / spec.ior / 2.0 * 1e-3;
    const int pulsePoints = std::max(1, static_cast<int>(std::lround(pulseKm / kmPerPoint)));

    std::vector<double> level(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double km = i * kmPerPoint;
        double db = spec.startLevelDb - FibreFallDb(spec, km);
        for (const SynthEvent& e : spec.events)
            if (km >= e.km) db -= e.lossDb;
        // Replaces the level instead of lowering it, so attenuation and events past the end have
        // no effect.
        if (spec.fiberEndKm > 0 && km >= spec.fiberEndKm) db = spec.noiseFloorDb;
        level[static_cast<std::size_t>(i)] = db;
    }
    auto addPeak = [&](double km, double reflectanceDb) {
        if (reflectanceDb == 0.0) return;
        const int first = static_cast<int>(std::lround(km / kmPerPoint));
        if (first < 0 || first >= n) return;
        // Taken one point ahead of the event, where its own loss has not yet lowered the level. An
        // event at point 0 has nothing before it and uses point 0 itself.
        const double before = level[static_cast<std::size_t>(std::max(0, first - 1))];
        const double top = before + PeakHeightDb(reflectanceDb, spec.backscatterCoefDb, spec.pulseNs);
        for (int i = first; i < std::min(n, first + pulsePoints); ++i)
            level[static_cast<std::size_t>(i)] = std::max(level[static_cast<std::size_t>(i)], top);
    };
    if (spec.pulseShaped) {
        // In linear power: the backscatter is the fibre's seen through a
        // pulse-long window, a reflection a pulse-long rectangle over the
        // level before it, and the receiver averages over a quarter pulse
        // more. Both windows are causal, so every event starts where it lies.
        std::vector<double> p(static_cast<std::size_t>(n)), q(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            p[static_cast<std::size_t>(i)] = std::pow(10.0, level[static_cast<std::size_t>(i)] / 5.0);
        // Running mean over the last w points: at i = w the oldest value leaves the sum. The first
        // points divide by i + 1, so the start of the trace is not darkened by a half-filled
        // window.
        auto window = [n](const std::vector<double>& in, std::vector<double>& out, int w) {
            double sum = 0;
            for (int i = 0; i < n; ++i) {
                sum += in[static_cast<std::size_t>(i)];
                if (i >= w) sum -= in[static_cast<std::size_t>(i - w)];
                out[static_cast<std::size_t>(i)] = sum / std::min(i + 1, w);
            }
        };
        window(p, q, pulsePoints);
        auto addPower = [&](double km, double reflectanceDb) {
            if (reflectanceDb == 0.0) return;
            const int first = static_cast<int>(std::lround(km / kmPerPoint));
            if (first < 0 || first >= n) return;
            const double before = q[static_cast<std::size_t>(std::max(0, first - 1))];
            // Adding this to `before` gives `before` times 10^(height / 5), the full peak height
            // in dB. Reflections that overlap add up here, whereas addPeak keeps the higher one.
            const double extra =
                before *
                (std::pow(10.0, PeakHeightDb(reflectanceDb, spec.backscatterCoefDb, spec.pulseNs) / 5.0) - 1.0);
            for (int i = first; i < std::min(n, first + pulsePoints); ++i) q[static_cast<std::size_t>(i)] += extra;
        };
        for (const SynthEvent& e : spec.events) addPower(e.km, e.reflectanceDb);
        if (spec.fiberEndKm > 0) addPower(spec.fiberEndKm, spec.endReflectanceDb);
        // The reflections went in after the pulse window, so only this shorter one rounds them. A
        // pulse under 4 points gives a window of 1, which changes nothing.
        window(q, p, std::max(1, pulsePoints / 4));
        for (int i = 0; i < n; ++i)
            level[static_cast<std::size_t>(i)] = 5.0 * std::log10(p[static_cast<std::size_t>(i)]);
    } else {
        for (const SynthEvent& e : spec.events) addPeak(e.km, e.reflectanceDb);
        if (spec.fiberEndKm > 0) addPeak(spec.fiberEndKm, spec.endReflectanceDb);
    }

    std::mt19937 rng(spec.seed);
    // The distribution needs a positive sigma even when no noise is drawn, hence the 1.0. Its
    // algorithm is left to each standard library, so these points may differ between libraries,
    // unlike those of AddReceiverNoise.
    std::normal_distribution<double> noise(0.0, spec.noiseSigmaDb > 0 ? spec.noiseSigmaDb : 1.0);
    for (int i = 0; i < n; ++i) {
        double db = level[static_cast<std::size_t>(i)];
        if (spec.noiseSigmaDb > 0) db += noise(rng);
        // The clamp also keeps the value within 16 bits: 65 dB is 65000, under 65535.
        const long v = std::lround(std::clamp(db, 0.0, 65.0) * 1000.0);
        slot.Data16[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(v);
    }
    model::RowWritten(slot.Data16.data(), static_cast<std::size_t>(n));
    // Clears what a longer trace may have left in the slot behind the last point.
    std::fill(slot.Data16.begin() + n, slot.Data16.end(), 0);
    std::fill(slot.Data32.begin(), slot.Data32.end(), 0);
}

// Receiver noise: a fixed noise power at the level `floorDb` added to the
// backscatter in linear units, so that the trace grows noisy as it nears
// the floor and the floor itself is a band of noise. The normal deviates are
// sums of twelve uniform ones taken straight from the generator, whose
// sequence the language fixes, so that every library gives the same points.
void AddReceiverNoise(model::TraceSlot& slot, double floorDb, unsigned seed) {
    std::mt19937 rng(seed);
    // Twelve uniform values have a mean of 6 and a variance of 1, so taking 6 off gives a unit
    // deviate that stays within -6..6. The 0.5 centres each draw exactly on one half.
    auto gauss = [&rng] {
        double sum = 0.0;
        for (int k = 0; k < 12; ++k) sum += (static_cast<double>(rng()) + 0.5) / 4294967296.0;
        return sum - 6.0;
    };
    const double floorPower = std::pow(10.0, floorDb / 5.0);
    for (int i = 0; i < slot.Rec.PointCount; ++i) {
        std::uint16_t& y = slot.Data16[static_cast<std::size_t>(i)];
        double power = std::pow(10.0, y / 5000.0) + floorPower * gauss();
        // A strong negative deviate can push the power below zero, where the logarithm fails. The
        // limit lies 6.5 dB under the floor.
        power = std::max(power, 0.05 * floorPower);
        y = static_cast<std::uint16_t>(std::lround(std::clamp(5.0 * std::log10(power), 0.0, 65.0) * 1000.0));
    }
    model::RowWritten(slot.Data16.data(), static_cast<std::size_t>(std::max(slot.Rec.PointCount, 0)));
}

double KmPerPoint(const SynthSpec& s) { return s.pointStep * 1.5 / s.ior * 1e-5; }
// Rounds as the builder does when it places a reflection, so both name the same point. The result
// is not checked against the trace's length.
int PointOf(const SynthSpec& s, double km) { return static_cast<int>(std::lround(km / KmPerPoint(s))); }
double PulseKm(const SynthSpec& s) { return s.pulseNs * 1e-9 * 299792458.0 / s.ior / 2.0 * 1e-3; }

void MarkRowWritten(model::TraceSlot& slot) {
    // A negative count would turn into a huge size.
    model::RowWritten(slot.Data16.data(), static_cast<std::size_t>(std::max(slot.Rec.PointCount, 0)));
}

namespace {

// The sum of two levels (dB) in linear power.
double PowerSum(double a, double b) { return 5.0 * std::log10(std::pow(10.0, a / 5.0) + std::pow(10.0, b / 5.0)); }

}  // namespace

// At `from` the added level is exactly `startDb`. Being a sum of powers it never lowers the trace:
// two equal levels give 1.5 dB more.
void AddRecovery(model::TraceSlot& slot, const SynthSpec& s, int from, double startDb, double dbPerKm) {
    MapLevels(slot, [&](int i, double db) {
        return i < from ? db : PowerSum(db, startDb - dbPerKm * (i - from) * KmPerPoint(s));
    });
}

void AddGainRecovery(model::TraceSlot& slot, const SynthSpec& s, int from, double dbPerKm) {
    MapLevels(slot, [&](int i, double db) { return i < from ? db : db - dbPerKm * (i - from) * KmPerPoint(s); });
}

void AddSpike(model::TraceSlot& slot, int point, double overDb) {
    MapLevels(slot, [point, overDb](int i, double db) { return i == point ? db + overDb : db; });
}

// Anything added later can rise over the top again, so clip after the raising steps.
void Clip(model::TraceSlot& slot, double topDb) {
    MapLevels(slot, [topDb](int, double db) { return std::min(db, topDb); });
}

// `q` must be positive. With q = 100, 13 dB is a power of 398, rounds to 4 steps and comes back as
// 13.01 dB; the two-step minimum holds the lowest level at 11.5 dB.
void Quantise(model::TraceSlot& slot, double q) {
    MapLevels(slot, [q](int, double db) {
        return 5.0 * std::log10(std::max(2.0, std::round(std::pow(10.0, db / 5.0) / q)) * q);
    });
}

void AddReflectionRecovery(model::TraceSlot& slot, const SynthSpec& s, int from, const ReflectionRecovery& rec) {
    // The slow fall's rate eases linearly from 3 r to r over its length, r
    // chosen so that it falls slowDb in all.
    const double late = rec.slowDb / (2.0 * rec.slowKm);
    // Both `fastKm` and `slowKm` are divisors and must not be zero. With the defaults r is 10
    // dB/km, and halfway through the slow stretch the tail has fallen 10 * (0.45 - 0.075) = 3.75
    // of its 6 dB.
    MapLevels(slot, [&](int i, double db) {
        if (i < from) return db;
        const double d = (i - from) * KmPerPoint(s);
        double tail = rec.topDb - rec.fastDb * std::min(d, rec.fastKm) / rec.fastKm;
        if (d > rec.fastKm) {
            const double x = std::min(d - rec.fastKm, rec.slowKm);
            tail -= late * (3.0 * x - x * x / rec.slowKm);
        }
        if (d > rec.fastKm + rec.slowKm) tail -= rec.lateDbPerKm * (d - rec.fastKm - rec.slowKm);
        // The recovery is the receiver's response to the reflection: it
        // adds to the backscatter behind it, but never rises over the top
        // that drove it where it meets the reflection's own fall.
        return std::min(PowerSum(db, tail), std::max(db, rec.topDb));
    });
}

// Sets just these fields and leaves the rest of the record as it was. The whole row is filled,
// beyond the 10,001 points too.
void SetFlatTrace(model::Workspace& ws) {
    model::TraceRecord& r = ws.CurWaveRec();
    r.StartPos = 0;
    r.EndPos = 100000;
    r.PointStep = 10;
    r.PointCount = 10001;
    r.MarkerMode = 1;
    r.Sampling.SegmentCount = 1;
    r.Sampling.Segments[0] = {10.0, 0, 10000, 0, 100000};
    r.ViewStart = 10000;
    r.SmpEnd = 100000;
    ws.Cur().Data16.fill(20000);
    model::RowWritten(ws.Cur().Data16.data(), ws.Cur().Data16.size());
}

}  // namespace testsupport
