#include "testsupport/judge/synth_case.h"

#include <algorithm>
#include <cmath>

using testsupport::SynthEvent;
using testsupport::SynthSpec;

namespace judge {

namespace {

constexpr double kIor = 1.4677;

double PulseKmOf(int pulseNs, double ior) { return pulseNs * 1e-9 * 299792458.0 / ior / 2.0 * 1e-3; }

bool Clips(const SynthCase& c) { return c.panel == Panel::Clipped || c.panel == Panel::Saturated || c.clipsTop; }

// How far the saturated panel's recovery reaches (km): it falls from the
// top to the backscatter over `r` and fades under it within 1.9 r.
double RecoveryKm(const SynthCase& c) {
    const double pulseKm = PulseKmOf(c.pulseNs, kIor);
    return std::min(std::max(0.01, pulseKm), c.fibreKm > 0 ? 0.25 * c.fibreKm : pulseKm);
}

}  // namespace

SynthCase FibreCase(Panel panel, double km, int pulseNs, double endReflDb, double marginDb, unsigned seed) {
    SynthCase c;
    c.panel = panel;
    c.fibreKm = km;
    c.pulseNs = pulseNs;
    c.endReflDb = endReflDb;
    c.marginDb = marginDb;
    c.seed = seed;
    return c;
}

double CasePulseKm(int pulseNs) { return PulseKmOf(pulseNs, kIor); }

SynthSpec SpecOf(const SynthCase& c, double& startDb) {
    SynthSpec s;
    s.pulseShaped = true;
    s.pulseNs = c.pulseNs;
    s.attenDbPerKm = c.attenDbPerKm;
    s.attenChanges = c.attenChanges;
    s.wavelength = c.wavelength;
    s.multimode = c.multimode;
    s.backscatterCoefDb = c.backscatterCoefDb;
    s.seed = c.seed;
    const double pulseKm = PulseKmOf(c.pulseNs, s.ior);
    double span = c.fibreKm + std::max({0.25 * c.fibreKm, 6.0 * pulseKm, 0.1});
    if (c.endRecovery) span = std::max(span, c.fibreKm + 1.0 + 4.0 * pulseKm);
    for (double g : c.ghostKm) span = std::max(span, g + 4.0 * pulseKm + 0.1);
    if (c.fibreKm <= 0) span = std::max(0.5, 20.0 * pulseKm);
    const double stepKm = c.pointKm > 0 ? c.pointKm : std::max({pulseKm / 16.0, span / 30000.0, 0.00012});
    s.pointStep = std::max(1, static_cast<int>(std::lround(stepKm * 1e5 * s.ior / 1.5)));
    s.pointCount = std::min(40000, static_cast<int>(span / testsupport::KmPerPoint(s)) + 2);
    double losses = 0;
    for (const SynthEvent& e : c.events)
        if (e.km < c.fibreKm) losses += e.lossDb;
    startDb = kFloorDb + c.marginDb + testsupport::FibreFallDb(s, c.fibreKm) + losses;
    s.startLevelDb = startDb;
    s.fiberEndKm = c.fibreKm > 0 ? c.fibreKm : 0.0005;
    s.endReflectanceDb = c.fibreKm > 0 ? c.endReflDb : 0.0;
    s.noiseFloorDb = -10.0;
    if (c.panel == Panel::Weak) s.events.push_back({0.0, 0.0, c.weakPanelDb});
    if (c.panel == Panel::Clipped || c.panel == Panel::Saturated) s.events.push_back({0.0, 0.0, -14.0});
    for (const SynthEvent& e : c.events) s.events.push_back(e);
    for (double g : c.ghostKm)
        if (g < c.fibreKm) s.events.push_back({g, 0.0, c.ghostReflDb});
    std::sort(s.events.begin(), s.events.end(), [](const SynthEvent& a, const SynthEvent& b) { return a.km < b.km; });
    return s;
}

double CeilingDb(const SynthCase& c, double startDb) { return Clips(c) ? startDb + kClipOverDb : kAxisTopDb; }

void BuildClean(const SynthCase& c, model::TraceSlot& slot) {
    double start = 0;
    const SynthSpec s = SpecOf(c, start);
    testsupport::BuildSyntheticTrace(s, slot);
    const double pulseKm = testsupport::PulseKm(s);
    const double top = start + kClipOverDb;
    if (c.panel == Panel::Saturated) {
        const double r = RecoveryKm(c);
        const int held = testsupport::PointOf(s, 1.25 * pulseKm);
        testsupport::AddRecovery(slot, s, held, top, (top - start + 6.0) / r);
        // The receiver stays at its top from the pulse's top until its
        // recovery starts: no real receiver falls to the backscatter while
        // held at its ceiling.
        testsupport::MapLevels(slot, [&](int i, double db) { return i < held ? std::max(db, top) : db; });
    }
    if (c.endRecovery && c.fibreKm > 0) {
        const double level = kFloorDb + c.marginDb;
        testsupport::ReflectionRecovery rec;
        rec.topDb = std::min(level + testsupport::PeakHeightDb(c.endReflDb, s.backscatterCoefDb, s.pulseNs),
                             Clips(c) ? top : kAxisTopDb);
        const double slowStart = std::min(level - 6.0, kFloorDb + 7.0);
        rec.fastDb = std::max(3.0, rec.topDb - slowStart);
        rec.fastKm = std::max(0.02, 0.2 * pulseKm);
        rec.slowKm = std::max(0.3, 3.0 * pulseKm);
        testsupport::AddReflectionRecovery(slot, s, testsupport::PointOf(s, c.fibreKm + pulseKm), rec);
    }
    for (double g : c.ghostKm)
        if (g >= c.fibreKm) {
            const int a = testsupport::PointOf(s, g), b = testsupport::PointOf(s, g + pulseKm);
            testsupport::MapLevels(slot, [&](int i, double db) {
                return i >= a && i <= b
                           ? 5.0 * std::log10(std::pow(10.0, db / 5.0) + std::pow(10.0, (kFloorDb + c.ghostDb) / 5.0))
                           : db;
            });
        }
    for (double km : c.recoveryAfterKm) {
        // The receiver held at its top by a strong reflection: 8 dB down in
        // 20 m, then a fall easing from three times the case's rate (15 to
        // 40 dB/km) to that rate until it lies 10 dB under the backscatter,
        // and on at that rate: real receivers' tails fall 35 to 65 dB/km
        // in their first 100 m and 12 to 25 dB/km from 200 to 600 m.
        double level = start - testsupport::FibreFallDb(s, km);
        for (const SynthEvent& e : c.events)
            if (e.km <= km) level -= e.lossDb;
        testsupport::ReflectionRecovery rec;
        rec.topDb = top;
        rec.fastDb = 8.0;
        rec.fastKm = 0.02;
        rec.slowDb = std::max(1.0, top - 8.0 - (level - 10.0));
        rec.slowKm = rec.slowDb / (2.0 * c.recoveryDbPerKm);
        rec.lateDbPerKm = c.recoveryDbPerKm;
        testsupport::AddReflectionRecovery(slot, s, testsupport::PointOf(s, km + pulseKm), rec);
    }
    if (c.launchRise) {
        // No front reflection: the first pulse's points rise from below as
        // the pulse enters the fibre (backscatter growing with the length
        // of fibre it lights).
        const int rise = std::max(1, testsupport::PointOf(s, pulseKm));
        testsupport::MapLevels(
            slot, [&](int i, double db) { return i >= rise ? db : db + 5.0 * std::log10((i + 0.5) / rise); });
    }
}

void Build(const SynthCase& c, model::TraceSlot& slot) {
    double start = 0;
    const SynthSpec s = SpecOf(c, start);
    BuildClean(c, slot);
    for (double km : c.spikeKm) testsupport::AddSpike(slot, testsupport::PointOf(s, km), c.spikeDb);
    testsupport::AddReceiverNoise(slot, kFloorDb, c.seed);
    if (c.quantised) testsupport::Quantise(slot, 0.78125);
    if (Clips(c)) testsupport::Clip(slot, CeilingDb(c, start));
}

}  // namespace judge
