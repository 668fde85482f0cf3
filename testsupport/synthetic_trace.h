// Synthetic OTDR traces with known events, for tests and benchmarks.
#pragma once

#include <cstdint>
#include <vector>

#include "model/workspace.h"

namespace testsupport {

struct SynthEvent {
    double km = 0.0;             // event position from the trace start
    double lossDb = 0.0;         // one-way step of the backscatter (negative = gainer)
    double reflectanceDb = 0.0;  // 0 = non-reflective, else e.g. -45.0
};

struct SynthSpec {
    double ior = 1.4677;
    std::int32_t pointStep = 98;  // positions per point (about 1 m)
    std::int32_t pointCount = 12000;
    std::int32_t pulseNs = 100;
    std::int32_t wavelength = 1550;
    double backscatterCoefDb = -80.0;  // for a 1 ns pulse
    double startLevelDb = 60.0;        // backscatter level at the start, on the 0..65 dB axis
    double attenDbPerKm = 0.2;
    double fiberEndKm = 10.0;         // 0 or less = no end inside the trace
    double endReflectanceDb = -14.0;  // Fresnel reflection at the end (0 = none)
    double noiseFloorDb = 20.0;       // level after the end
    double noiseSigmaDb = 0.0;        // Gaussian noise on every point
    unsigned seed = 1;
    // As an instrument shows it: every step takes a pulse to follow and the
    // receiver's bandwidth rounds the edges and leaves a short decay after
    // each reflection. Off: ideal steps and flat-topped reflections.
    bool pulseShaped = false;
    // The receiver's recovery after a strong end reflection: from a pulse
    // past the end on, a tail starting endRecoveryDb on the level axis and
    // falling endRecoveryDbPerKm, added to the trace in linear power
    // (endRecoveryDb 0 = none).
    double endRecoveryDb = 0.0;
    double endRecoveryDbPerKm = 20.0;
    std::vector<SynthEvent> events;
};

// One-way distance in km to a record position (100 ps round-trip units).
std::int32_t KmToPosition(double km, double ior);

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

// A flat trace for drawing tests in the current slot: 10,001 points 10
// positions apart in one sampling segment, all at level 20000, the view
// starting at position 10000, markers in two-marker mode.
void SetFlatTrace(model::Workspace& ws);

}  // namespace testsupport
