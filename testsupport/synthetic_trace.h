// Synthetic OTDR traces with known events, for tests and benchmarks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/workspace.h"

namespace testsupport {

struct SynthEvent {
    double km = 0.0;             // event position from the trace start
    double lossDb = 0.0;         // one-way step of the backscatter (negative = gainer)
    double reflectanceDb = 0.0;  // 0 = non-reflective, else e.g. -45.0
};

// The fibre's attenuation from `km` on (a fibre may change it anywhere,
// without an event).
struct AttenChange {
    double km = 0.0;
    double dbPerKm = 0.2;
};

struct SynthSpec {
    double ior = 1.4677;
    std::int32_t pointStep = 98;  // positions per point (about 1 m)
    std::int32_t pointCount = 12000;
    std::int32_t pulseNs = 100;
    std::int32_t wavelength = 1550;
    double backscatterCoefDb = -80.0;       // for a 1 ns pulse
    double startLevelDb = 60.0;             // backscatter level at the start, on the 0..65 dB axis
    double attenDbPerKm = 0.2;              // from the start to the first change
    std::vector<AttenChange> attenChanges;  // in order of distance
    bool multimode = false;
    double fiberEndKm = 10.0;         // 0 or less = no end inside the trace
    double endReflectanceDb = -14.0;  // Fresnel reflection at the end (0 = none)
    double noiseFloorDb = 20.0;       // level after the end
    double noiseSigmaDb = 0.0;        // Gaussian noise on every point
    unsigned seed = 1;
    // As an instrument shows it: every step takes a pulse to follow and the
    // receiver's bandwidth rounds the edges and leaves a short decay after
    // each reflection. Off: ideal steps and flat-topped reflections.
    bool pulseShaped = false;
    std::vector<SynthEvent> events;
};

// One-way distance in km to a record position (100 ps round-trip units).
std::int32_t KmToPosition(double km, double ior);

// The fibre's fall (dB) from the start to `km`, stretch by stretch.
double FibreFallDb(const SynthSpec& s, double km);

// Peak height in dB above the backscatter for a reflectance and pulse width.
double PeakHeightDb(double reflectanceDb, double backscatterCoefDb, std::int32_t pulseNs);

// Fills the slot's record header, sampling table and 16-bit levels (0.001 dB,
// higher = more power, clipped to 0..65 dB). Events are not written into the
// record's event table; the analysis is expected to find them.
void BuildSyntheticTrace(const SynthSpec& spec, model::TraceSlot& slot);

// Receiver noise: a fixed noise power at the level `floorDb` added to the
// backscatter in linear units, so that the trace grows noisy near the floor
// and the floor itself is a band of noise. The same seed gives the same
// points with every standard library.
void AddReceiverNoise(model::TraceSlot& slot, double floorDb, unsigned seed);

// Kilometres per point of the synthetic trace, the point nearest `km`, and the
// pulse's length in fibre (km).
double KmPerPoint(const SynthSpec& s);
int PointOf(const SynthSpec& s, double km);
double PulseKm(const SynthSpec& s);

// Shaping of a built trace as a receiver shows it, level by level (dB).

// Marks the slot's levels as written (after a change in place).
void MarkRowWritten(model::TraceSlot& slot);

// Replaces every level (dB) of the slot's trace by f(point, level).
template <class F>
void MapLevels(model::TraceSlot& slot, F f) {
    for (int i = 0; i < slot.Rec.PointCount; ++i) {
        std::uint16_t& y = slot.Data16[static_cast<std::size_t>(i)];
        y = static_cast<std::uint16_t>(std::lround(std::clamp(f(i, y / 1000.0), 0.0, 65.0) * 1000.0));
    }
    MarkRowWritten(slot);
}

// Adds, in linear power, the receiver's recovery after a strong
// reflection: from point `from` on a level falling `dbPerKm` from
// `startDb`.
void AddRecovery(model::TraceSlot& slot, const SynthSpec& s, int from, double startDb, double dbPerKm);

// Lowers every level from point `from` on by `dbPerKm` for each kilometre
// past it: a receiver whose gain comes back slowly after a reflection that
// held it at its top, so that the whole fibre behind falls faster than any
// fibre does.
void AddGainRecovery(model::TraceSlot& slot, const SynthSpec& s, int from, double dbPerKm);

// Raises one point by `overDb`: a spike of the receiver's electronics, one
// sample wide whatever the pulse.
void AddSpike(model::TraceSlot& slot, int point, double overDb);

// Holds every level at `topDb` or below: the receiver's saturation.
void Clip(model::TraceSlot& slot, double topDb);

// Quantises every level's linear power to steps of `q` (at least two): a
// receiver's counts at the bottom of its range.
void Quantise(model::TraceSlot& slot, double q);

// The receiver's long recovery after a strong reflection, added in linear
// power from point `from` (the reflection's tail): a fast fall of `fastDb`
// from `topDb` over `fastKm`, then a slow one of `slowDb` over `slowKm`
// whose rate eases to a third of its first (30 to 10 dB/km for 6 dB over
// 300 m), then `lateDbPerKm` on into the floor.
struct ReflectionRecovery {
    double topDb = 0.0;
    double fastDb = 10.0, fastKm = 0.02;
    double slowDb = 6.0, slowKm = 0.3;
    double lateDbPerKm = 10.0;
};
void AddReflectionRecovery(model::TraceSlot& slot, const SynthSpec& s, int from, const ReflectionRecovery& rec);

// A flat trace for drawing tests in the current slot: 10,001 points 10
// positions apart in one sampling segment, all at level 20000, the view
// starting at position 10000, markers in two-marker mode.
void SetFlatTrace(model::Workspace& ws);

}  // namespace testsupport
