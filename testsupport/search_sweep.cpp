#include "testsupport/search_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "libs/analysis/analysis.h"
#include "libs/analysis/search_internal.h"
#include "libs/analysis/trace_access.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "model/workspace.h"
#include "testsupport/sample_files.h"

namespace fs = std::filesystem;
using model::kNoValue;
using testsupport::KmToPosition;
using testsupport::SynthEvent;
using testsupport::SynthSpec;

namespace sweep {

const std::vector<ThresholdSet>& ThresholdSets() {
    // The trace's own, the search's defaults, three a user may type, and
    // the extremes the measurement settings accept (most and least
    // sensitive).
    static const std::vector<ThresholdSet> sets = {{"own", 0, 0, 0, false},
                                                   {"0.2/55/3", 200, 55000, 3000, true},
                                                   {"0.5/40/3", 500, 40000, 3000, true},
                                                   {"1.0/45/3", 1000, 45000, 3000, true},
                                                   {"2.0/30/3", 2000, 30000, 3000, true},
                                                   {"0.01/60/1", 10, 60000, 1000, false},
                                                   {"9/20/99", 9000, 20000, 99000, false}};
    return sets;
}

namespace {

// The receiver's noise level (dB on the trace's axis) of every synthetic
// trace, and its top where a strong reflection clips it (over the
// backscatter at the start).
constexpr double kFloorDb = 4.0;
constexpr double kClipOverDb = 10.0;

// A technician's tolerances. An event's loss: 0.05 dB or a tenth of it,
// where the trace stands 6 dB over the noise; its reflectance: 2 dB; the
// total: 0.1 dB of the trace's fall to the end; the end: half a pulse.
constexpr double kLossTolDb = 0.05, kLossTolPart = 0.10;
// Nearer the noise than this (dB) a loss cannot be read to its tolerance:
// there it need not be found, and where found its tolerance widens.
constexpr double kClearOfNoiseDb = 6.0;
constexpr double kHiddenFibreDb = 1.0;   // a trace a dB over the fibre before an event never shows that fibre
constexpr double kCeilingLevels = 10.0;  // levels (0.001 dB) a point may lie under the receiver's ceiling and be on it
constexpr int kClipShowsPoints = 3;      // points at the ceiling from which a clipped top shows
constexpr double kReflTolDb = 2.0;
// A reflectance is read from a peak of at least this height (dB): a lower
// one gives it only within several dB.
constexpr double kMeasurablePeakDb = 1.0;
constexpr double kTotalTolDb = 0.10;
// The most an apparent gainer can be: fibres of different backscatter
// either side of a splice.
constexpr double kMostGainerDb = 0.45;
// Real traces: a total against the stored one or the trace's fall, an end
// against the stored one (half a pulse, three points or this).
constexpr double kRealTotalTolDb = 0.1, kRealTotalTolPart = 0.03;
constexpr double kRealEndTolKm = 0.005;

double PulseKmOf(int pulseNs, double ior) { return pulseNs * 1e-9 * 299792458.0 / ior / 2.0 * 1e-3; }
double PosToKm(double pos, double ior) { return pos * 1.5 / (ior * 1e5); }

std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

const char* PanelName(Panel p) {
    switch (p) {
    case Panel::None: return "nopanel";
    case Panel::Weak: return "weak";
    case Panel::Clipped: return "clipped";
    case Panel::Saturated: return "saturated";
    }
    return "?";
}

std::string EndName(double refl, bool recovery) {
    if (refl == 0.0) return "nr";
    return "r" + Num(-refl) + (recovery ? "rec" : "");
}

// The synthetic trace a case is built from: levels placed so that the
// backscatter lies marginDb over the floor where the fibre ends.
SynthSpec SpecOf(const SynthCase& c, double& startDb) {
    SynthSpec s;
    s.pulseShaped = true;
    s.pulseNs = c.pulseNs;
    s.attenDbPerKm = c.attenDbPerKm;
    s.seed = c.seed;
    const double pulseKm = PulseKmOf(c.pulseNs, s.ior);
    double span = c.fibreKm + std::max({0.25 * c.fibreKm, 6.0 * pulseKm, 0.1});
    if (c.endRecovery) span = std::max(span, c.fibreKm + 1.0 + 4.0 * pulseKm);
    for (double g : c.ghostKm) span = std::max(span, g + 4.0 * pulseKm + 0.1);
    if (c.fibreKm <= 0) span = std::max(0.5, 20.0 * pulseKm);
    const double stepKm = std::max({pulseKm / 16.0, span / 30000.0, 0.00012});
    s.pointStep = std::max(1, static_cast<int>(std::lround(stepKm * 1e5 * s.ior / 1.5)));
    s.pointCount = std::min(40000, static_cast<int>(span / testsupport::KmPerPoint(s)) + 2);
    double losses = 0;
    for (const SynthEvent& e : c.events)
        if (e.km < c.fibreKm) losses += e.lossDb;
    startDb = kFloorDb + c.marginDb + c.attenDbPerKm * c.fibreKm + losses;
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

bool PanelClips(const SynthCase& c) { return c.panel == Panel::Clipped || c.panel == Panel::Saturated; }
// Whether the receiver's top lies kClipOverDb over the start level.
bool Clips(const SynthCase& c) { return PanelClips(c) || c.clipsTop; }

// How far the saturated panel's recovery reaches (km): it falls from the
// top to the backscatter over `r` and fades under it within 1.9 r.
double RecoveryKm(const SynthCase& c) {
    const double pulseKm = PulseKmOf(c.pulseNs, 1.4677);
    return std::min(std::max(0.01, pulseKm), c.fibreKm > 0 ? 0.25 * c.fibreKm : pulseKm);
}
double PanelZoneKm(const SynthCase& c) {
    const double pulseKm = PulseKmOf(c.pulseNs, 1.4677);
    if (c.panel == Panel::Saturated) return 1.25 * pulseKm + 1.9 * RecoveryKm(c) + 0.002;
    return 1.5 * pulseKm + 0.002;
}

}  // namespace

void Build(const SynthCase& c, model::TraceSlot& slot) {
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
                             Clips(c) ? top : 65.0);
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
        double level = start - c.attenDbPerKm * km;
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
    testsupport::AddReceiverNoise(slot, kFloorDb, c.seed);
    if (c.quantised) testsupport::Quantise(slot, 0.78125);
    if (Clips(c)) testsupport::Clip(slot, top);
}

namespace {

// Sets a threshold set on the record (the own set leaves it as it is).
void Apply(model::TraceRecord& r, const ThresholdSet& t) {
    if (t.splice == 0 && t.refl == 0 && t.end == 0) return;
    r.SpliceThreshold = t.splice;
    r.ReflThreshold = t.refl;
    r.EndThreshold = t.end;
}

struct Found {
    double km;
    double lossDb;  // NaN: none
    int type;
    double reflDb;  // NaN: none
    bool used = false;
};

std::vector<Found> FoundEvents(const model::TraceRecord& r, double ior) {
    std::vector<Found> out;
    for (int i = 0; i < r.EventCount; ++i) {
        const model::EventEntry& e = r.Events[i];
        out.push_back({PosToKm(e.Position[0], ior), e.SpliceLoss == kNoValue ? NAN : e.SpliceLoss / 1000.0, e.EventType,
                       e.ReturnLoss == kNoValue ? NAN : -e.ReturnLoss / 1000.0});
    }
    return out;
}

void Add(Verdict& v, const std::string& why) {
    v.right = false;
    v.why += (v.why.empty() ? "" : "; ") + why;
}

std::string Km(double km) {
    char b[32];
    if (std::fabs(km) < 1.0)
        std::snprintf(b, sizeof b, "%.1f m", km * 1000.0);
    else
        std::snprintf(b, sizeof b, "%.3f km", km);
    return b;
}

std::string Db(double db) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f dB", db);
    return b;
}

// Judges one search of a synthetic case at threshold set `t`: every figure
// the table shows.
Verdict JudgeSynth(const SynthCase& c, const SynthSpec& s, double startDb, const model::TraceRecord& r,
                   const ThresholdSet& t, const std::uint16_t* points) {
    Verdict v;
    const double ior = s.ior;
    const double pulseKm = testsupport::PulseKm(s);
    const double pointKm = testsupport::KmPerPoint(s);
    const double pulsePoints = std::max(1.0, pulseKm / pointKm);
    const double spliceDb = (t.splice ? t.splice : r.SpliceThreshold) / 1000.0;
    const double reflDb = (t.refl ? t.refl : r.ReflThreshold) / 1000.0;
    const double endDb = (t.end ? t.end : r.EndThreshold) / 1000.0;
    // The backscatter's level just past a distance, and the noise's scatter
    // (dB) of one point and of a loss measured over a few pulses there.
    auto level = [&](double km) {
        double l = startDb - c.attenDbPerKm * std::min(km, c.fibreKm);
        for (const SynthEvent& e : c.events)
            if (e.km <= km && e.km < c.fibreKm) l -= e.lossDb;
        return l;
    };
    auto sigma = [&](double km) { return 2.17 * std::pow(10.0, -(level(km) - kFloorDb) / 5.0); };
    auto lossNoise = [&](double km) { return 3.0 * sigma(km) * std::sqrt(2.0 / std::min(pulsePoints * 4.0, 400.0)); };
    std::vector<Found> found = FoundEvents(r, ior);
    const double endTol = std::max({0.5 * pulseKm, 0.002, 1.5 * pointKm});
    const bool hasEnd = r.FiberEndPos != kNoValue;
    const double endKm = hasEnd ? PosToKm(r.FiberEndPos, ior) : NAN;
    const double zone = PanelZoneKm(c);
    const double top = Clips(c) ? startDb + kClipOverDb : 65.0;

    if (c.fibreKm <= 0) {
        // No fibre: the front panel's event alone, the fibre ending there.
        const double tol = 1.5 * pulseKm + 0.002 + 2 * pointKm;
        if (!hasEnd || endKm > tol) Add(v, "end " + (hasEnd ? Km(endKm) : "none") + ", want the front panel");
        for (const Found& f : found)
            if (f.type != analysis::kFiberEnd && f.km > tol) Add(v, "event at " + Km(f.km) + " with no fibre");
        return v;
    }

    // Planted events closer than two pulses are one cluster: found as one
    // or more events whose losses add up to theirs.
    struct Planted {
        double km, loss, refl;
        bool ghost;
    };
    std::vector<Planted> planted;
    for (const SynthEvent& e : c.events)
        if (e.km < c.fibreKm) planted.push_back({e.km, e.lossDb, e.reflectanceDb, false});
    for (double g : c.ghostKm)
        if (g < c.fibreKm) planted.push_back({g, 0.0, c.ghostReflDb, true});
    std::sort(planted.begin(), planted.end(), [](const Planted& a, const Planted& b) { return a.km < b.km; });
    const double mustFrom = c.panel == Panel::Saturated ? zone
                            : c.panel == Panel::None    ? 0.5 * pulseKm
                                                        : c.mustFindPulses * pulseKm;

    // Where the fibre ends: at the first event past the front panel whose
    // loss reaches the end threshold, else where the backscatter stops.
    // Where the backscatter reaches the noise before its end, anywhere from
    // where it stands 3 dB over the noise on.
    // An event whose loss lies within its tolerance of the threshold may
    // end the fibre or not.
    double wantEnd = c.fibreKm;
    const Planted* endEvent = nullptr;
    std::vector<const Planted*> mayEnd;
    for (const Planted& p : planted) {
        if (p.km < mustFrom) continue;
        const double tol = std::max(kLossTolDb, kLossTolPart * p.loss);
        if (p.loss >= endDb + tol) {
            wantEnd = p.km;
            endEvent = &p;
            break;
        }
        if (p.loss >= endDb - tol) mayEnd.push_back(&p);
    }
    double endFrom = wantEnd;
    if (!endEvent && c.marginDb < 3.0) {
        endFrom = 0;
        while (endFrom < c.fibreKm && level(endFrom) - kFloorDb > 3.0) endFrom += pointKm;
    }
    for (const Planted* p : mayEnd)
        if (hasEnd && std::fabs(endKm - p->km) <= endTol) {
            endFrom = wantEnd = p->km;
            endEvent = p;
        }
    if (!hasEnd || endKm < endFrom - endTol || endKm > wantEnd + endTol)
        Add(v, "end " + (hasEnd ? Km(endKm) : "none") + ", want " + Km(wantEnd));
    // The end's own figures: a break's loss, an end's reflectance; and no
    // end shows a gain.
    for (const Found& f : found) {
        if (f.type == analysis::kFiberEnd && f.lossDb < 0.0) Add(v, "end's loss " + Db(f.lossDb) + ": a gain");
        if (f.type != analysis::kFiberEnd || !hasEnd || std::fabs(f.km - wantEnd) > endTol) continue;
        if (endEvent && level(wantEnd) - kFloorDb >= 6.0 &&
            (std::isnan(f.lossDb) ||
             std::fabs(f.lossDb - endEvent->loss) > std::max(kLossTolDb, kLossTolPart * endEvent->loss)))
            Add(v, "end's loss " + (std::isnan(f.lossDb) ? std::string("none") : Db(f.lossDb)) + ", want " +
                       Db(endEvent->loss));
        const double refl = endEvent ? endEvent->refl : c.endReflDb;
        const double h = refl == 0.0 ? 0.0 : testsupport::PeakHeightDb(refl, s.backscatterCoefDb, s.pulseNs);
        if (h >= kMeasurablePeakDb && !std::isnan(f.reflDb) && level(wantEnd - 0.001) + h < top - 0.5 &&
            std::fabs(f.reflDb - refl) > kReflTolDb)
            Add(v, "end's reflectance " + Db(f.reflDb) + ", want " + Db(refl));
    }

    const double posTol = std::max({pulseKm, 0.002, 2 * pointKm});
    for (std::size_t a = 0; a < planted.size();) {
        std::size_t b = a + 1;
        while (b < planted.size() && planted[b].km - planted[b - 1].km < 2.0 * pulseKm) ++b;
        if (planted[a].km >= wantEnd - 0.5 * pulseKm) break;
        double loss = 0;
        bool must = false, ghosts = true;
        std::vector<bool> mustAlone, byRefls;
        for (std::size_t k = a; k < b; ++k) {
            const Planted& p = planted[k];
            loss += p.loss;
            // A loss counts where the trace after it stands clear of the
            // noise: nearer, the noise hides a small step.
            const bool byLoss = std::fabs(p.loss) >= 1.2 * spliceDb + 0.02 && level(p.km) - kFloorDb >= kClearOfNoiseDb;
            const bool byRefl = p.refl != 0.0 && p.refl >= -reflDb + 2.0;
            mustAlone.push_back((byLoss || (byRefl && !p.ghost)) && p.km >= mustFrom);
            byRefls.push_back(byRefl);
            must = must || mustAlone.back();
            ghosts = ghosts && p.ghost;
        }
        if (planted[a].km < mustFrom) {
            // Inside the front panel's dead zone: its loss may go to the
            // panel's event; only the total must hold it.
            a = b;
            continue;
        }
        const double lo = planted[a].km - posTol, hi = planted[b - 1].km + posTol;
        double sum = 0;
        std::vector<const Found*> hits;
        for (Found& f : found)
            if (!f.used && f.type != analysis::kFiberEnd && f.km >= lo && f.km <= hi) {
                f.used = true;
                hits.push_back(&f);
                if (!std::isnan(f.lossDb)) sum += f.lossDb;
            }
        if (hits.empty()) {
            if (must) Add(v, "missed " + Db(loss) + " at " + Km(planted[a].km));
            a = b;
            continue;
        }
        // Members lying over a pulse before the first event listed for the
        // cluster are not in its loss: they are left out of the table (their
        // loss goes to the fibre's), or missed where they must be found.
        const auto [firstHitAt, lastHitAt] =
            std::minmax_element(hits.begin(), hits.end(), [](const Found* x, const Found* y) { return x->km < y->km; });
        const double firstHit = (*firstHitAt)->km, lastHit = (*lastHitAt)->km;
        std::size_t first = a;
        while (first + 1 < b && planted[first].km < firstHit - posTol) {
            if (mustAlone[first - a]) Add(v, "missed " + Db(planted[first].loss) + " at " + Km(planted[first].km));
            ++first;
        }
        if (first > a) {
            loss = 0;
            for (std::size_t k = first; k < b; ++k) loss += planted[k].loss;
        }
        bool reflective = false;
        for (std::size_t k = first; k < b; ++k) reflective = reflective || byRefls[k - a];
        const std::string what = Db(loss) + " at " + Km(planted[first].km);
        if (ghosts) {
            a = b;
            continue;
        }
        // The loss, where the trace stands clear of the noise.
        const double after = level(planted[b - 1].km);
        double tol = std::max(kLossTolDb, kLossTolPart * std::fabs(loss));
        if (after - kFloorDb < kClearOfNoiseDb) tol += sigma(planted[b - 1].km);
        // Members lying over a pulse behind the last event listed for the
        // cluster may have been told apart from it and left out of the
        // table under the threshold (their loss goes to the fibre's): the
        // listed loss then holds the members up to it only. One that must
        // be found on its own is missed then.
        std::size_t last = b;
        while (last > first + 1 && planted[last - 1].km > lastHit + posTol) --last;
        double lossNear = 0;
        for (std::size_t k = first; k < last; ++k) lossNear += planted[k].loss;
        const double tolNear = tol - std::max(kLossTolDb, kLossTolPart * std::fabs(loss)) +
                               std::max(kLossTolDb, kLossTolPart * std::fabs(lossNear));
        if (std::fabs(sum - loss) > tol) {
            if (last == b || std::fabs(sum - lossNear) > tolNear) {
                Add(v, "loss " + Db(sum) + " for " + what);
            } else {
                for (std::size_t k = last; k < b; ++k)
                    if (mustAlone[k - a]) Add(v, "missed " + Db(planted[k].loss) + " at " + Km(planted[k].km));
            }
        }
        // The kind and the reflectance.
        bool shownReflective = false;
        for (const Found* f : hits)
            shownReflective = shownReflective || f->type == analysis::kReflective || f->type == analysis::kSaturated ||
                              f->type == analysis::kGroup;
        if (reflective && !shownReflective) Add(v, "reflection shown as non-reflective: " + what);
        if (!reflective && b - first == 1 && planted[first].refl == 0.0 && shownReflective)
            Add(v, "non-reflective event shown as reflective: " + what);
        if (b - first == 1 && hits.size() == 1 && planted[first].refl != 0.0 && reflective) {
            const Planted& p = planted[first];
            const Found& f = *hits[0];
            const double h = testsupport::PeakHeightDb(p.refl, s.backscatterCoefDb, s.pulseNs);
            const bool clipped = level(p.km - 0.001) + h >= top - 0.5;
            if (clipped && f.type != analysis::kSaturated)
                Add(v, "saturated reflection of " + Db(p.refl) + " at " + Km(p.km) + " shown as " +
                           (std::isnan(f.reflDb) ? std::string("unsaturated") : Db(f.reflDb)));
            else if (!clipped && h >= kMeasurablePeakDb &&
                     (std::isnan(f.reflDb) || std::fabs(f.reflDb - p.refl) > kReflTolDb))
                Add(v, "reflectance " + (std::isnan(f.reflDb) ? std::string("none") : Db(f.reflDb)) + " for " +
                           Db(p.refl) + " at " + Km(p.km));
        }
        a = b;
    }

    // The front panel's reflection where it clips: listed, as saturated.
    // Clipping shows only where the receiver stays at its ceiling for a few
    // points: at the shortest pulses a clipped top of a point or two looks
    // as an unclipped panel's does, and nothing is asked of it then.
    int atCeiling = 0;
    while (atCeiling < r.PointCount && points[atCeiling] + kCeilingLevels >= top * 1000.0) ++atCeiling;
    if (PanelClips(c) && atCeiling >= kClipShowsPoints) {
        const Found* panel = nullptr;
        for (const Found& f : found)
            if (!f.used && f.type != analysis::kFiberEnd && f.km <= 0.5 * pulseKm + 2 * pointKm) panel = &f;
        if (!panel)
            Add(v, "the clipped front panel not listed");
        else if (panel->type != analysis::kSaturated)
            Add(v, "the clipped front panel shown as " +
                       (std::isnan(panel->reflDb) ? std::string("unsaturated") : Db(panel->reflDb)));
    }

    // No event where there is none: none inside the saturated panel's
    // recovery, none past the end, no step or reflection the trace does not
    // have.
    for (const Found& f : found) {
        if (f.used || f.type == analysis::kFiberEnd) continue;
        const bool inPanel = f.km <= zone;
        const bool reflectiveKind = f.type == analysis::kReflective || f.type == analysis::kSaturated;
        if (inPanel && c.panel == Panel::Saturated && f.km > 1.5 * pulseKm + 0.002)
            Add(v, "event inside the front panel's recovery at " + Km(f.km));
        else if (!inPanel && f.km < wantEnd - pulseKm &&
                 (reflectiveKind ||
                  (!std::isnan(f.lossDb) && std::fabs(f.lossDb) >= std::max(kLossTolDb, lossNoise(f.km)))))
            Add(v, "phantom " + (std::isnan(f.lossDb) ? std::string("event") : Db(f.lossDb)) + " at " + Km(f.km));
        else if (f.km > wantEnd + endTol)
            Add(v, "event past the end at " + Km(f.km));
    }

    // The total: the trace's fall from its start to the end, listed or not.
    const double fall = startDb - level(hasEnd ? std::clamp(endKm, endFrom, wantEnd) - 1e-9 : wantEnd - 1e-9);
    const double tol = kTotalTolDb + (c.marginDb < 6.0 ? lossNoise(wantEnd) : 0.0);
    // A loss inside the front panel's dead zone that the trace never shows
    // the fibre before (the event rises out of the panel's fall, or its
    // recovery, before the trace comes within a dB of that fibre) is in no
    // reading of the trace: the total may leave it out.
    double hidden = 0;
    for (const Planted& p : planted) {
        if (p.km >= mustFrom || p.loss == 0.0) continue;
        const int a = testsupport::PointOf(s, pulseKm), b = testsupport::PointOf(s, p.km);
        double lowest = INFINITY;
        for (int i = a; i <= b && i < r.PointCount; ++i) lowest = std::min(lowest, points[i] / 1000.0);
        if (!(lowest <= level(p.km - 1e-9) + kHiddenFibreDb)) hidden += p.loss;
    }
    // A total that cannot be told from none (a fibre of a few metres, all
    // in the front panel's recovery) may be left unmeasured.
    if (r.TotalLoss == kNoValue) {
        if (fall - hidden > tol) Add(v, "total not measured, want " + Db(fall));
    } else if (std::fabs(r.TotalLoss / 1000.0 - fall) > tol &&
               (hidden == 0.0 || std::fabs(r.TotalLoss / 1000.0 - (fall - hidden)) > tol))
        Add(v, "total " + Db(r.TotalLoss / 1000.0) + ", want " + Db(fall));
    return v;
}

struct Slot {
    Slot() { Register(); }
    void Register() { tracestore::d_SetAddr5183(0, &slot->Rec, slot->Data16.data(), slot->Data32.data()); }
    analysis::SearchRequest Request() const { return {1, 0}; }
    std::unique_ptr<model::TraceSlot> slot = std::make_unique<model::TraceSlot>();
};

}  // namespace

CaseResult RunSynth(const SynthCase& c, const Alter& alter) {
    CaseResult out{c.id, c.cls, {}, {}};
    tracestore::d_ini_commem();
    Slot s;
    Build(c, *s.slot);
    double startDb = 0;
    const SynthSpec spec = SpecOf(c, startDb);
    const auto built = std::make_unique<model::TraceRecord>(s.slot->Rec);
    for (const ThresholdSet& t : ThresholdSets()) {
        s.slot->Rec = *built;
        Apply(s.slot->Rec, t);
        if (analysis::a_ReSearchExec(0, s.Request()) != analysis::kOk) {
            Verdict v;
            Add(v, "search failed");
            out.bySet.push_back(v);
            continue;
        }
        if (alter) alter(s.slot->Rec);
        out.bySet.push_back(JudgeSynth(c, spec, startDb, s.slot->Rec, t, s.slot->Data16.data()));
    }
    return out;
}

// ---- The cases ----

namespace {
constexpr double kIor = 1.4677;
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

namespace {

// Adds a case to `out`; the caller sets what else it has.
SynthCase& Make(std::vector<SynthCase>& out, std::string id, std::string cls, Panel panel, double km, int pulseNs,
                double endReflDb, double marginDb, unsigned seed) {
    SynthCase& c = out.emplace_back(FibreCase(panel, km, pulseNs, endReflDb, marginDb, seed));
    c.id = std::move(id);
    c.cls = std::move(cls);
    return c;
}

// Fibre ends of every kind behind each front panel, 30 m to 120 km at 3 ns
// to 20 us, over a deep and a shallow floor.
std::vector<SynthCase> Ends(Panel panel) {
    struct Fibre {
        double km;
        int pulseNs;
    };
    std::vector<SynthCase> out;
    const Fibre fibres[] = {{0.03, 3},   {0.062, 10},  {0.2, 30},      {1.0, 10},    {2.0, 100},
                            {10.0, 300}, {40.0, 1000}, {120.0, 10000}, {80.0, 20000}};
    struct End {
        double refl;
        bool recovery;
    };
    const End ends[] = {{0.0, false}, {-45.0, false}, {-14.0, false}, {-14.0, true}};
    unsigned n = 0;
    for (const Fibre& f : fibres)
        for (const End& e : ends)
            for (double margin : {8.0, 20.0}) {
                const std::string end = EndName(e.refl, e.recovery);
                Make(out,
                     std::string("ends/") + PanelName(panel) + "/" + Num(f.km) + "km/" + Num(f.pulseNs) + "ns/" + end +
                         "/m" + Num(margin),
                     std::string("ends ") + PanelName(panel) + " " + end, panel, f.km, f.pulseNs, e.refl, margin,
                     1 + n++ % 3)
                    .endRecovery = e.recovery;
            }
    return out;
}

// An angled launch (no front reflection) and a non-reflective end, over
// three floors.
std::vector<SynthCase> Angled() {
    std::vector<SynthCase> out;
    for (double km : {0.1, 0.5, 2.0, 5.0, 20.0})
        for (int pulse : {10, 100, 1000})
            for (double margin : {6.0, 12.0, 20.0})
                for (unsigned seed : {1u, 2u}) {
                    Make(out, "angled/" + Num(km) + "km/" + Num(pulse) + "ns/m" + Num(margin) + "/s" + Num(seed),
                         "angled nr m" + Num(margin), Panel::None, km, pulse, 0.0, margin, seed);
                }
    return out;
}

// One event 1.2 to 10 pulses behind the front panel's reflection.
std::vector<SynthCase> BehindPanel() {
    struct Kind {
        const char* name;
        double loss, refl;
    };
    const Kind kinds[] = {{"s0.5", 0.5, 0.0}, {"s0.1", 0.1, 0.0}, {"r45", 0.3, -45.0}};
    std::vector<SynthCase> out;
    for (Panel panel : {Panel::Weak, Panel::Clipped})
        for (int pulse : {100, 1000})
            for (double at : {1.2, 1.4, 1.5, 1.7, 2.0, 3.0, 5.0, 10.0})
                for (const Kind& k : kinds)
                    for (unsigned seed : {1u, 2u}) {
                        const char* bucket = at < 1.3 ? "1.2" : at < 1.6 ? "1.4-1.5" : at <= 3.0 ? "1.7-3" : "5-10";
                        Make(out,
                             std::string("behind/") + PanelName(panel) + "/" + Num(pulse) + "ns/" + k.name + "@" +
                                 Num(at) + "/s" + Num(seed),
                             std::string("behind ") + PanelName(panel) + " " + k.name + " @" + bucket, panel,
                             pulse >= 1000 ? 40.0 : 10.0, pulse, -14.0, 15.0, seed)
                            .events = {{at * PulseKmOf(pulse, kIor), k.loss, k.refl}};
                    }
    return out;
}

// Splices, gainers and reflections mid-fibre, well apart.
std::vector<SynthCase> Links() {
    struct Kind {
        const char* name;
        std::vector<SynthEvent> events;  // km filled in
    };
    const Kind kinds[] = {
        {"splices", {{0, 0.05, 0}, {0, 0.1, 0}, {0, 0.2, 0}, {0, 0.5, 0}, {0, 1.0, 0}}},
        {"gainers", {{0, -0.15, 0}, {0, 0.3, 0}, {0, -0.4, 0}, {0, 0.15, 0}}},
        {"reflections", {{0, 0.3, -45.0}, {0, 0.5, -30.0}, {0, 0.1, -55.0}, {0, 0.8, -40.0}}},
    };
    std::vector<SynthCase> out;
    for (Panel panel : {Panel::None, Panel::Weak, Panel::Clipped, Panel::Saturated})
        for (int pulse : {10, 100, 1000})
            for (double margin : {8.0, 20.0})
                for (unsigned seed : {1u, 2u})
                    for (const Kind& k : kinds) {
                        const double gap = std::max(0.3, 25.0 * PulseKmOf(pulse, kIor));
                        SynthCase& c =
                            Make(out,
                                 std::string("links/") + PanelName(panel) + "/" + Num(pulse) + "ns/" + k.name + "/m" +
                                     Num(margin) + "/s" + Num(seed),
                                 std::string("links ") + PanelName(panel) + " " + k.name, panel,
                                 gap * (static_cast<double>(k.events.size()) + 1.0), pulse, -45.0, margin, seed);
                        c.events = k.events;
                        for (std::size_t i = 0; i < c.events.size(); ++i) c.events[i].km = gap * (i + 1.0);
                    }
    return out;
}

// Two events half a pulse to five pulses apart.
std::vector<SynthCase> Pairs() {
    struct Kind {
        const char* name;
        SynthEvent a, b;
    };
    const Kind kinds[] = {{"ss", {0, 0.3, 0}, {0, 0.3, 0}},
                          {"rr", {0, 0.2, -45.0}, {0, 0.2, -45.0}},
                          {"rs", {0, 0.3, -40.0}, {0, 0.3, 0}}};
    std::vector<SynthCase> out;
    for (int pulse : {30, 100, 1000})
        for (double sep : {0.5, 1.0, 1.5, 2.0, 3.0, 5.0})
            for (const Kind& k : kinds)
                for (unsigned seed : {1u, 2u}) {
                    const double pulseKm = PulseKmOf(pulse, kIor);
                    const double km = std::max(2.0, 100.0 * pulseKm);
                    const char* bucket = sep < 1.5 ? "<1.5" : sep <= 2.0 ? "1.5-2" : "3-5";
                    SynthCase& c =
                        Make(out, "pairs/" + Num(pulse) + "ns/" + k.name + "/" + Num(sep) + "p/s" + Num(seed),
                             std::string("pairs ") + k.name + " " + bucket + " pulses", Panel::Weak, km, pulse, -45.0,
                             15.0, seed);
                    c.events = {k.a, k.b};
                    c.events[0].km = 0.5 * km;
                    c.events[1].km = 0.5 * km + sep * pulseKm;
                }
    return out;
}

// Ghosts: in the fibre (of a strong connector a third of the way along,
// at two thirds), and past the end (of a strong end, at twice its length).
std::vector<SynthCase> Ghosts() {
    std::vector<SynthCase> out;
    for (Panel panel : {Panel::Weak, Panel::Clipped})
        for (int pulse : {30, 100, 1000})
            for (bool past : {false, true})
                for (unsigned seed : {1u, 2u}) {
                    const double km = std::max(3.0, 60.0 * PulseKmOf(pulse, kIor));
                    SynthCase& c = Make(out,
                                        std::string("ghosts/") + PanelName(panel) + "/" + Num(pulse) + "ns/" +
                                            (past ? "past" : "in") + "/s" + Num(seed),
                                        std::string("ghosts ") + (past ? "past the end" : "in the fibre"), panel, km,
                                        pulse, -14.0, 15.0, seed);
                    if (past) {
                        c.ghostKm = {2.0 * km};
                    } else {
                        c.events = {{km / 3.0, 0.3, -20.0}};
                        c.ghostKm = {2.0 * km / 3.0};
                    }
                }
    return out;
}

// No fibre behind the front panel.
std::vector<SynthCase> NoFibre() {
    std::vector<SynthCase> out;
    for (Panel panel : {Panel::Weak, Panel::Clipped, Panel::Saturated})
        for (int pulse : {10, 50, 100, 1000})
            for (unsigned seed : {1u, 2u, 3u}) {
                Make(out, std::string("nofibre/") + PanelName(panel) + "/" + Num(pulse) + "ns/s" + Num(seed),
                     std::string("no fibre ") + PanelName(panel), panel, 0.0, pulse, 0.0, 15.0, seed);
            }
    return out;
}

// Long spans whose front panel, splices and end all lie under the
// search's default thresholds: a panel of -56 dB, small splices and
// gainers every 10 km, and a weak or no reflection at the end.
std::vector<SynthCase> Spans() {
    std::vector<SynthCase> out;
    for (double km : {60.0, 110.0})
        for (int pulse : {1000, 3000, 10000})
            for (double refl : {0.0, -56.0})
                for (double margin : {8.0, 15.0}) {
                    SynthCase& c = Make(
                        out,
                        "spans/" + Num(km) + "km/" + Num(pulse) + "ns/" + EndName(refl, false) + "/m" + Num(margin),
                        "spans quiet " + EndName(refl, false), Panel::Weak, km, pulse, refl, margin,
                        1 + static_cast<unsigned>(out.size() % 3));
                    c.weakPanelDb = -56.0;
                    for (double at = 10.0; at < km - 5.0; at += 10.0)
                        c.events.push_back({at, static_cast<int>(at) % 20 == 0 ? -0.04 : 0.12, 0.0});
                }
    return out;
}

// A fibre of 30 to 150 m at 50 to 160 ns behind a saturated front panel,
// its backscatter a dozen dB over a floor of coarse counts, its end's
// reflection weak, with and without the receiver's long recovery after it.
std::vector<SynthCase> ShortSaturated() {
    std::vector<SynthCase> out;
    for (double m : {30.0, 62.0, 100.0, 150.0})
        for (int pulse : {50, 80, 160})
            for (double refl : {-45.0, -54.0})
                for (bool rec : {false, true})
                    for (unsigned seed : {1u, 2u}) {
                        SynthCase& c = Make(
                            out,
                            "shortsat/" + Num(m) + "m/" + Num(pulse) + "ns/" + EndName(refl, rec) + "/s" + Num(seed),
                            std::string("short saturated ") + (rec ? "end recovery" : "no recovery"), Panel::Saturated,
                            m * 1e-3, pulse, refl, 12.0, seed);
                        c.endRecovery = rec;
                        c.attenDbPerKm = 0.35;
                        c.quantised = true;
                    }
    return out;
}

// A non-reflective break of 3.5 to 5.5 dB mid-fibre, the fibre going on
// behind it, and a 0.3 dB splice further on (at 3 ns to 10 us).
std::vector<SynthCase> Breaks() {
    std::vector<SynthCase> out;
    for (int pulse : {3, 30, 300, 1000, 3000, 10000})
        for (double loss : {3.5, 4.5, 5.5})
            for (unsigned seed : {1u, 2u}) {
                const double pulseKm = PulseKmOf(pulse, kIor);
                const double km = std::max(2.0, 60.0 * pulseKm);
                SynthCase& c = Make(out, "breaks/" + Num(pulse) + "ns/" + Num(loss) + "dB/s" + Num(seed),
                                    "break and splice behind", Panel::Weak, km, pulse, 0.0, 15.0, seed);
                c.events = {{0.4 * km, loss, 0.0}, {0.4 * km + std::max(0.2 * km, 10.0 * pulseKm), 0.3, 0.0}};
            }
    return out;
}

// A PON: a feeder, a -50 dB connector, a 1x8 (10 dB) or 1x32 (16.5 dB)
// splitter, a drop and a reflective end.
std::vector<SynthCase> Pons() {
    std::vector<SynthCase> out;
    for (int pulse : {10, 100, 300, 1000})
        for (double split : {10.0, 16.5})
            for (double feeder : {3.0, 15.0})
                for (unsigned seed : {1u, 2u}) {
                    const double drop = std::max(0.3, 10.0 * PulseKmOf(pulse, kIor));
                    SynthCase& c = Make(out,
                                        "pon/" + Num(pulse) + "ns/1x" + (split < 12 ? "8" : "32") + "/f" + Num(feeder) +
                                            "/s" + Num(seed),
                                        std::string("pon 1x") + (split < 12 ? "8" : "32"), Panel::Weak, feeder + drop,
                                        pulse, -45.0, 12.0, seed);
                    c.attenDbPerKm = 0.35;
                    c.events = {{0.5 * feeder, 0.3, -50.0}, {feeder, split, 0.0}};
                }
    return out;
}

// A -14 dB reflection mid-fibre that holds the receiver at its top, its
// recovery (8 dB in 20 m, then easing to 15 to 40 dB/km), and a 0.3 dB splice 2 km
// behind.
std::vector<SynthCase> SaturatingReflections() {
    std::vector<SynthCase> out;
    for (Panel panel : {Panel::None, Panel::Weak})
        for (int pulse : {30, 100, 300, 1000})
            for (double rate : {15.0, 40.0})
                for (unsigned seed : {1u, 2u}) {
                    SynthCase& c = Make(out,
                                        std::string("satrefl/") + PanelName(panel) + "/" + Num(pulse) + "ns/" +
                                            Num(rate) + "dBkm/s" + Num(seed),
                                        "saturating reflection mid-fibre", panel, 8.0, pulse, -45.0, 15.0, seed);
                    c.clipsTop = true;
                    c.events = {{3.0, 0.5, -14.0}, {5.0, 0.3, 0.0}};
                    c.recoveryAfterKm = {3.0};
                    c.recoveryDbPerKm = rate;
                }
    return out;
}

// Spans of 100 to 150 km at 3 to 10 us whose end lies in the noise.
std::vector<SynthCase> NoisySpans() {
    std::vector<SynthCase> out;
    for (double km : {100.0, 125.0, 150.0})
        for (int pulse : {3000, 10000})
            for (double margin : {-2.0, 2.0})
                for (unsigned seed : {1u, 2u}) {
                    SynthCase& c = Make(
                        out, "noisyspans/" + Num(km) + "km/" + Num(pulse) + "ns/m" + Num(margin) + "/s" + Num(seed),
                        "span ending in the noise", Panel::Weak, km, pulse, 0.0, margin, seed);
                    c.weakPanelDb = -50.0;
                    for (double at = 20.0; at < km - 10.0; at += 20.0) c.events.push_back({at, 0.1, 0.0});
                }
    return out;
}

// Ghosts at twice a strong connector's distance: at 1.5 times the length
// past a non-reflective end, or inside the fibre three pulses before a
// -60 dB end.
std::vector<SynthCase> MultipleGhosts() {
    std::vector<SynthCase> out;
    for (Panel panel : {Panel::Weak, Panel::Clipped})
        for (int pulse : {30, 100, 1000})
            for (bool past : {true, false})
                for (unsigned seed : {1u, 2u, 3u}) {
                    const double pulseKm = PulseKmOf(pulse, kIor);
                    const double km = std::max(3.0, 40.0 * pulseKm);
                    SynthCase& c = Make(out,
                                        std::string("ghostmult/") + PanelName(panel) + "/" + Num(pulse) + "ns/" +
                                            (past ? "past" : "in") + "/s" + Num(seed),
                                        std::string("ghost ") + (past ? "1.5x past a nr end" : "before a -60 dB end"),
                                        panel, km, pulse, past ? 0.0 : -60.0, 15.0, seed);
                    const double ghost = past ? 1.5 * km : km - 3.0 * pulseKm;
                    c.events = {{0.5 * ghost, 0.3, -20.0}};
                    c.ghostKm = {ghost};
                }
    return out;
}

// An angled launch whose first pulse's points rise from below the fibre,
// and a non-reflective end.
std::vector<SynthCase> RisingLaunch() {
    std::vector<SynthCase> out;
    for (double km : {0.5, 1.0, 2.0, 5.0, 20.0})
        for (int pulse : {10, 100, 1000})
            for (double margin : {8.0, 20.0})
                for (unsigned seed : {1u, 2u}) {
                    Make(out, "rising/" + Num(km) + "km/" + Num(pulse) + "ns/m" + Num(margin) + "/s" + Num(seed),
                         "angled launch rising", Panel::None, km, pulse, 0.0, margin, seed)
                        .launchRise = true;
                }
    return out;
}

}  // namespace

std::vector<std::string> Families() {
    return {"ends-nopanel", "ends-weak", "ends-clipped", "ends-saturated", "angled",    "behind",
            "links",        "pairs",     "ghosts",       "nofibre",        "shortsat",  "spans",
            "breaks",       "pon",       "satrefl",      "noisyspans",     "ghostmult", "rising"};
}

std::vector<SynthCase> Cases(const std::string& family) {
    if (family == "ends-nopanel") return Ends(Panel::None);
    if (family == "ends-weak") return Ends(Panel::Weak);
    if (family == "ends-clipped") return Ends(Panel::Clipped);
    if (family == "ends-saturated") return Ends(Panel::Saturated);
    if (family == "angled") return Angled();
    if (family == "behind") return BehindPanel();
    if (family == "links") return Links();
    if (family == "pairs") return Pairs();
    if (family == "ghosts") return Ghosts();
    if (family == "nofibre") return NoFibre();
    if (family == "shortsat") return ShortSaturated();
    if (family == "spans") return Spans();
    if (family == "breaks") return Breaks();
    if (family == "pon") return Pons();
    if (family == "satrefl") return SaturatingReflections();
    if (family == "noisyspans") return NoisySpans();
    if (family == "ghostmult") return MultipleGhosts();
    if (family == "rising") return RisingLaunch();
    return {};
}

std::vector<CaseResult> RunFamily(const std::string& family) {
    std::vector<CaseResult> out;
    for (const SynthCase& c : Cases(family)) out.push_back(RunSynth(c));
    return out;
}

// ---- Real traces ----

namespace {

using analysis::detail::FitLine;
using analysis::detail::Line;
using analysis::detail::MeanLevel;

// A real trace's own levels, read the way a technician reads them off the
// screen: least-squares lines over the fibre either side of a point, the
// noise's level, the top of the receiver.
class TraceReading {
public:
    bool Open(model::TraceRecord& rec, const std::uint16_t* y) {
        if (!t_.Open(&rec, y, true)) return false;
        n_ = t_.Count();
        y_ = y;
        S_ = &t_.Sums();
        p_ = std::max(1, static_cast<int>(std::lround(t_.PulsePoints())));
        top_ = t_.MaxLevel();
        ef_ = t_.ErrorFactor();
        // The noise: the median of the trace's last twentieth (at least 64
        // points), or of what lies four pulses past the stored end.
        int from = n_ - std::max(64, n_ / 20);
        if (rec.FiberEndPos != kNoValue) {
            const int e = t_.NearestIndex(rec.FiberEndPos) + 4 * p_;
            if (e + 64 <= n_) from = std::min(from, e);
        }
        from = std::clamp(from, 0, n_ - 1);
        std::vector<std::uint16_t> tail(y + from, y + n_);
        std::nth_element(tail.begin(), tail.begin() + tail.size() / 2, tail.end());
        floor_ = tail[tail.size() / 2];
        return true;
    }
    int Count() const { return n_; }
    int Pulse() const { return p_; }
    int Index(double pos) const { return t_.NearestIndex(pos); }
    double PointsPerKm(double ior) const { return KmToPosition(1.0, ior) / t_.Spacing(); }
    // The fibre's level (0.001 dB) at point i, extrapolated from the line
    // over the stretch from the previous event at `lo` (its first third
    // left to that event's tail) to a pulse before i, or over the stretch
    // from i (its first third, two pulses at least, left to i's tail) to a
    // pulse before the next event at `hi`. NaN where too few points.
    double Before(int i, int lo) const { return Fit(std::max(0, lo + (i - lo) / 3), i - p_, i); }
    double After(int i, int hi) const {
        hi = std::min(hi, n_);
        return Fit(i + std::max(2 * p_, (hi - i) / 3), hi - p_, i);
    }
    // The step at point i between its neighbours at lo and hi (0.001 dB).
    double Step(int i, int lo, int hi) const { return Before(i, lo) - After(i, hi); }
    // How far the trace stands over the noise at point i (0.001 dB).
    double OverNoise(int i) const { return MeanLevel(*S_, n_, i - p_, i + p_) - floor_; }
    // The highest point about i (a pulse before it to two after, and the
    // receiver's few points of rise) over the fibre's level before it
    // (0.001 dB).
    double Peak(int i, int lo) const {
        int m = 0;
        for (int k = std::max(0, i - std::max(p_, 4)); k <= std::min(n_ - 1, i + 2 * p_ + 8); ++k)
            m = std::max<int>(m, y_[k]);
        const double b = Before(i, lo);
        return std::isnan(b) ? NAN : m - b;
    }
    // Clipped: three points or more at the trace's very top, and more than
    // a pulse's worth: an unclipped reflection's top lasts its pulse, and
    // a quiet trace rounds it to one level.
    bool Clipped(int i) const {
        int held = 0;
        for (int k = std::max(0, i - std::max(p_, 4)); k <= std::min(n_ - 1, i + 2 * p_ + 8); ++k)
            held += y_[k] == top_ ? 1 : 0;
        return held >= 3 && held > p_;
    }
    // The fibre goes on past point e: over 200 m (32 pulses at least)
    // from four pulses past it, or from up to 600 m further, the trace
    // stands within 1.5 dB of its level before e and falls no faster than
    // fibre (1 dB/km).
    bool GoesOnPast(int e, double ior) const {
        const double perKm = PointsPerKm(ior);
        const int len = std::max(32 * p_, static_cast<int>(0.2 * perKm));
        const int before0 = e - std::max(8 * p_, 32);
        if (before0 < 0) return false;
        const double before = MeanLevel(*S_, n_, before0, e - p_);
        for (int k = 0, from = e + 4 * p_; k <= 6 && from + len <= n_; ++k, from += len / 2) {
            const Line l = FitLine(*S_, from, from + len - 1);
            if (l.At(from) >= before - 1500.0 && -l.slope * perKm <= 1000.0) return true;
        }
        return false;
    }
    // Noise alone: nowhere does the trace stand 3 dB above its median, and
    // from one point to the next it jumps by half a dB on average.
    bool NoiseAlone() const {
        std::vector<std::uint16_t> levels(y_, y_ + n_);
        std::nth_element(levels.begin(), levels.begin() + n_ / 2, levels.end());
        const double median = levels[static_cast<std::size_t>(n_ / 2)];
        double high = -1e300, jumps = 0;
        const int w = std::max(16, 2 * p_);
        for (int a = 0; a + w <= n_; a += w / 2) high = std::max(high, MeanLevel(*S_, n_, a, a + w - 1));
        for (int i = 1; i < n_; ++i) jumps += std::abs(static_cast<int>(y_[i]) - static_cast<int>(y_[i - 1]));
        return high - median < 3000.0 && jumps / (n_ - 1) > 500.0;
    }

    // The first stretch of fibre past the launch at `start` (points
    // [a, b], before `next`): from the first point two pulses past the
    // launch's peak from which the trace falls no faster than fibre (1
    // dB/km, 0.03 dB at least) over the next window (4 pulses, 32 points
    // at least) and past the receiver's slow recovery, to a pulse before
    // `next` (all of it: its line is carried back to the start, which a
    // few windows' slope, their noise and the recovery's fading excess,
    // would carry too steeply), or where the trace lies over 1 dB lower
    // over the next window than over the last, a dB more than it fell into
    // this one (a step closes the launch's tail, level or still
    // recovering, which only ever flattens: the stretch ends before it).
    // Where the receiver still
    // recovers from the panel up to `next`, the window whose trace falls
    // slowest: the panel's top and recovery are no fibre (`recovering` is
    // then set).
    std::pair<int, int> FirstFibre(int start, int next, double perKm, bool* recovering = nullptr) const {
        const int w = std::max(4 * p_, 32);
        const double most = std::max(30.0, 1000.0 * w / perKm);
        int peak = start;
        for (int k = start; k < std::min(n_, start + 4 * p_ + 8); ++k)
            if (y_[k] > y_[peak]) peak = k;
        int flattest = -1;
        double flat = 1e300;
        for (int i = peak + 2 * p_; i + 2 * w < std::min(n_, next); i += std::max(1, p_ / 2)) {
            const double here = MeanLevel(*S_, n_, i, i + w - 1);
            const double d = here - MeanLevel(*S_, n_, i + w, i + 2 * w - 1);
            if (d > 1000.0 && i - w >= peak + 2 * p_ && d - (MeanLevel(*S_, n_, i - w, i - 1) - here) > 1000.0)
                return {i - w, i + w / 2};
            if (d <= most) {
                const int a = PastRecovery(i, next - p_, w);
                return {a, next - p_};
            }
            if (i - w >= peak + 2 * p_ && d < flat) {
                flat = d;
                flattest = i;
            }
        }
        if (recovering) *recovering = true;
        if (flattest >= 0) return {flattest, std::min(next - p_, flattest + 2 * w - 1)};
        return {peak + 2 * p_, std::min(next - p_, peak + 2 * p_ + w)};
    }
    // The first point of stretch [x, y] past the receiver's slow recovery,
    // which may read as fibre over a few pulses (the search's own reading:
    // a quarter is left out while it recovers against the rest's line).
    int PastRecovery(int x, int y, int least) const { return analysis::detail::PastSlowRecovery(t_, x, y, least); }
    // The mean level over points [a, b].
    double Mean(int a, int b) const { return MeanLevel(*S_, n_, a, b); }
    // The line over points [a, b] at point `at`; NaN where too few.
    double Fit(int a, int b, int at) const {
        if (b - a + 1 < std::max(4, p_ / 2)) return NAN;
        return FitLine(*S_, a, b).At(at);
    }
    // The fibre's level at point `at` from points [a, b]: their line with
    // its slope held between `steepest` and flat (no fibre gains), as the
    // noise's slow wander tilts a line over a few pulses; NaN where too few.
    double FibreAt(int a, int b, int at, double steepest = -std::numeric_limits<double>::infinity()) const {
        if (b - a + 1 < std::max(4, p_ / 2)) return NAN;
        const double slope = std::clamp(FitLine(*S_, a, b).slope, steepest, 0.0);
        return MeanLevel(*S_, n_, a, b) + slope * (at - 0.5 * (a + b));
    }
    // The slope of that line (0.001 dB per point); NaN where too few.
    double Slope(int a, int b) const { return b - a + 1 < std::max(4, p_ / 2) ? NAN : FitLine(*S_, a, b).slope; }
    mutable analysis::detail::Trace t_;  // its sums and noise figure are filled on first use
    const std::uint16_t* y_ = nullptr;
    const analysis::detail::RunningSums* S_ = nullptr;
    int n_ = 0, p_ = 1, top_ = 0;
    double floor_ = 0, ef_ = 1;
};

struct StoredEvent {
    int index;     // in the stored table
    int point;     // on the trace
    double loss;   // dB; NaN: none or not borne out
    double refl;   // dB; NaN: none or not borne out
    bool clipped;  // its peak held at the receiver's top
};

// What the file stores, each figure kept only where the trace bears it
// out; each left out is listed with why.
struct Stored {
    double endPos = NAN;
    double total = NAN;  // dB
    // The trace's fall (dB) from the zero offset to the stored end, where
    // it and the file's own table both show the stored total too small.
    double fall = NAN;
    std::vector<StoredEvent> events;
    std::vector<std::string> excluded;
};

double ReflectanceOfPeak(const model::TraceRecord& rec, double heightDb) {
    const double coef = rec.BackscatterCoef > 0 ? -rec.BackscatterCoef / 1000.0 : -80.0;
    const double btau = coef + 10.0 * std::log10(std::max(1, static_cast<int>(rec.PulseWidth)));
    return btau + 10.0 * std::log10(std::max(1e-9, std::pow(10.0, heightDb / 5.0) - 1.0));
}

// The trace's fall (dB) from its start to point e: the fibre's level
// just past the launch's tail, carried back to the start no faster than
// fibre falls (1 dB/km: a receiver still recovering there falls faster,
// and no recovery is fibre), less its level just before e (from a line
// over up to 16 pulses, 64 points at least, on fibre past the launch, that
// does not rise),
// each clear of the events at firstAfter and lastBefore. With
// recoveryToEnd, where the receiver recovers from the panel all the way
// to the end (no event between), none of that stretch is fibre (the trace
// falls faster than fibre from the flattest window on): the level just
// before firstAfter is carried back at 1 dB/km. Where it recovers up to
// the first of several events (`points`, the events listed), its last
// window, which a recovery only raises, bounds the fibre's level there:
// carried back at the fibre's own attenuation, read on the longest
// stretch between the events (its last two thirds). A startLevel given
// replaces the level at the start.
double FallTo(const TraceReading& tr, double ior, int start, int firstAfter, int e, int lastBefore,
              const std::vector<int>& points, bool recoveryToEnd = false, double startLevel = NAN) {
    const int p = tr.Pulse(), w = std::max(16 * p, 64);
    const double perKm = tr.PointsPerKm(ior);
    bool recovering = false;
    auto [a0, a1] = tr.FirstFibre(start, firstAfter, perKm, &recovering);
    if (a1 > e - p && e - p > a0) a1 = e - p;
    const bool toEvent = firstAfter < e - p && a1 >= firstAfter - p && tr.Slope(a0, a1) < -1000.0 / perKm;
    recovering = recovering && recoveryToEnd && firstAfter < tr.Count() && firstAfter >= e - p &&
                 tr.Slope(a0, firstAfter - p) < -1000.0 / perKm;
    if (recovering) {
        a1 = firstAfter - p;
        a0 = std::max(a0, a1 - std::max(4 * p, 32) + 1);
    }
    double slope = recovering ? -1000.0 / perKm : std::max(tr.Slope(a0, a1), -1000.0 / perKm);
    double a = recovering ? tr.Fit(a0, a1, a1) - slope * (a1 - start) : tr.Fit(a0, a1, a0) - slope * (a0 - start);
    if (!std::isnan(startLevel))
        a = startLevel;
    else if (toEvent) {
        std::vector<int> at{firstAfter, e};
        for (int q : points)
            if (q > firstAfter && q < e) at.push_back(q);
        std::sort(at.begin(), at.end());
        int longest = 0;
        for (std::size_t k = 1; k < at.size(); ++k)
            if (at[k] - at[k - 1] > at[longest + 1] - at[longest]) longest = static_cast<int>(k) - 1;
        const int q0 = at[static_cast<std::size_t>(longest)], q1 = at[static_cast<std::size_t>(longest) + 1];
        const double fibre = tr.Slope(q0 + (q1 - q0) / 3, q1 - p);
        if (fibre <= 0 && fibre >= -1000.0 / perKm) {
            const int lo = std::max(a0, a1 - std::max(4 * p, 32) + 1);
            slope = fibre;
            a = tr.Mean(lo, a1) - slope * (0.5 * (lo + a1) - start);
        }
    }
    const int b1 = e - p;
    const double b = tr.FibreAt(std::max({lastBefore + 2 * p, b1 - w, a0}), b1, e);
    return (a - b) / 1000.0;
}

// The trace's fall (dB) from the zero offset at point `from` to the end
// at point e, the events at `points`: from the fibre clear of the zero
// offset's reflection (four pulses), carried back to it. Where the zero
// offset lies inside the fibre, a connection at it (an event from half a
// pulse before it to four pulses past it) starts the counted fibre and
// its loss counts, as the total counts it: the level there is then the
// fibre's before that event (a line over up to 16 pulses ending a pulse
// before it, its slope held to fibre's), carried on to the zero offset. `connection` tells which.
double FallFromZero(const TraceReading& tr, double ior, int from, const std::vector<int>& points, int e,
                    bool recoveryToEnd, bool* connection = nullptr) {
    const int p = tr.Pulse(), start = tr.Index(0);
    int firstAfter = tr.Count(), lastBefore = from, at = -1, before = start;
    for (int q : points) {
        if (q > from + 4 * p && q < firstAfter) firstAfter = q;
        if (q < e - p && q > lastBefore) lastBefore = q;
        if (q >= from - p / 2 && q <= from + 4 * p)
            at = at < 0 ? q : std::min(at, q);
        else if (q < from && q > before)
            before = q;
    }
    double level = NAN;
    if (from > start && at >= 0) {
        const int b1 = std::min(from, at) - p, a1 = std::max(before + 2 * p, b1 - std::max(16 * p, 64));
        if (b1 - a1 + 1 >= std::max(4 * p, 32)) level = tr.FibreAt(a1, b1, from, -1000.0 / tr.PointsPerKm(ior));
    }
    if (connection) *connection = !std::isnan(level);
    return FallTo(tr, ior, from, firstAfter, e, lastBefore, points, recoveryToEnd, level);
}

// The span a total counts, from the zero offset to the end at point e:
// the trace's fall over it and the file's own table over it (its
// sections, a share of one the zero offset cuts, and the losses of the
// events inside, with the trace's `steps` where it shows the stored one
// wrong), each with the connection at the zero offset where it counts.
struct TableSpan {
    double fall = NAN, table = 0;  // dB
};
TableSpan FromZeroOffset(const model::TraceRecord& rec, const TraceReading& tr, double ior,
                         const std::vector<int>& points, int e, const std::vector<double>& steps) {
    TableSpan out;
    const double zero = std::max(0, rec.ZeroOffset);
    const int from = tr.Index(zero), p = tr.Pulse();
    bool connection = false;
    out.fall = FallFromZero(tr, ior, from, points, e, false, &connection);
    const int first = connection ? from - p / 2 : from + 4 * p + 1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const model::EventEntry& ev = rec.Events[i];
        if (points[i] < first || points[i] > e + p) continue;
        if (ev.SectionLoss != kNoValue && ev.SectionLength > 0)
            out.table += ev.SectionLoss / 1000.0 * std::clamp((ev.Position[0] - zero) / ev.SectionLength, 0.0, 1.0);
        if (points[i] < e - p && ev.SpliceLoss != kNoValue)
            out.table += std::isnan(steps[i]) ? ev.SpliceLoss / 1000.0 : steps[i];
    }
    return out;
}

Stored ReadStored(const model::TraceRecord& rec, const TraceReading& tr, double ior) {
    Stored out;
    const int p = tr.Pulse();
    if (tr.NoiseAlone()) {
        if (rec.EventCount > 0 || rec.FiberEndPos != kNoValue)
            out.excluded.push_back("the trace is noise alone: none of the stored figures is judged");
        return out;
    }
    std::vector<int> points;
    for (int i = 0; i < rec.EventCount; ++i) points.push_back(tr.Index(rec.Events[i].Position[0]));
    const int start = tr.Index(0);
    // The trace's steps (dB) in place of the stored losses it shows wrong.
    std::vector<double> steps(points.size(), NAN);
    if (rec.FiberEndPos != kNoValue) {
        const int e = tr.Index(rec.FiberEndPos);
        if (tr.GoesOnPast(e, ior))
            out.excluded.push_back("stored end at " + Km(PosToKm(rec.FiberEndPos, ior)) +
                                   ": the trace goes on past it as fibre");
        else
            out.endPos = rec.FiberEndPos;
    }
    // A stored end still on a fall faster than fibre (5 dB/km over eight
    // pulses before it), behind a saturated reflection past the launch
    // beyond which the trace shows no fibre, lies on the receiver's
    // recovery from that reflection: the reflection is the end the trace
    // shows.
    int endEvent = -1;
    if (!std::isnan(out.endPos)) {
        const int e = tr.Index(out.endPos);
        for (int i = rec.EventCount - 1; i >= 0; --i) {
            const model::EventEntry& ev = rec.Events[i];
            if (ev.EventType == analysis::kFiberEnd || ev.Position[0] >= out.endPos) continue;
            const int q = points[static_cast<std::size_t>(i)];
            const double slope = tr.Slope(std::max(q + p, e - 8 * p), e - p);
            if (q > start + 4 * p && tr.Clipped(q) && !tr.GoesOnPast(q, ior) && -slope * tr.PointsPerKm(ior) > 5000.0) {
                out.excluded.push_back("stored end at " + Km(PosToKm(out.endPos, ior)) +
                                       ": it lies on the receiver's recovery behind the saturated reflection at " +
                                       Km(PosToKm(ev.Position[0], ior)) + ", past which the trace shows no fibre");
                out.endPos = ev.Position[0];
                endEvent = i;
            }
            break;
        }
    }
    for (int i = 0; i < rec.EventCount; ++i) {
        const model::EventEntry& e = rec.Events[i];
        if (e.Reserved2[1] == 'A' || e.EventType == analysis::kFiberEnd || i == endEvent) continue;
        if (!std::isnan(out.endPos) && e.Position[0] > out.endPos) continue;
        const int q = points[static_cast<std::size_t>(i)];
        const int prev = i > 0 ? points[static_cast<std::size_t>(i - 1)] : start;
        const int next = i + 1 < rec.EventCount ? points[static_cast<std::size_t>(i + 1)] : tr.Count();
        StoredEvent s{i, q, NAN, NAN, tr.Clipped(q)};
        const std::string at = "stored event " + std::to_string(i + 1) + " at " + Km(PosToKm(e.Position[0], ior));
        // A loss is measurable with fibre either side (four pulses clear of
        // its neighbours) standing 6 dB over the noise.
        if (e.SpliceLoss != kNoValue && q - prev >= 4 * p && next - q >= 4 * p && tr.OverNoise(q + 3 * p) >= 6000.0) {
            const double step = tr.Step(q, prev + 2 * p, next - p) / 1000.0;
            const double loss = e.SpliceLoss / 1000.0;
            if (!std::isnan(step) && std::fabs(step - loss) > std::max(0.1, 0.25 * std::fabs(loss))) {
                out.excluded.push_back(at + ": stored loss " + Db(loss) + ", the trace steps " + Db(step));
                steps[static_cast<std::size_t>(i)] = step;
            } else
                s.loss = loss;
        }
        if (e.ReturnLoss != kNoValue && e.ReturnLoss > 0 && !s.clipped && q - prev >= 3 * p) {
            const double h = tr.Peak(q, prev + 2 * p) / 1000.0;
            const double refl = -e.ReturnLoss / 1000.0;
            const double seen = std::isnan(h) || h <= 0 ? NAN : ReflectanceOfPeak(rec, h);
            // A reflectance is the peak over the backscatter of the fibre's
            // coefficient: without one in the file, the instrument's own,
            // which the trace does not show, sets it within the 3 dB that
            // fibres span.
            if (rec.BackscatterCoef <= 0)
                out.excluded.push_back(at + ": stored reflectance " + Db(refl) +
                                       ", and the file gives no backscatter coefficient");
            else if (!std::isnan(seen) && std::fabs(seen - refl) > 4.0)
                out.excluded.push_back(at + ": stored reflectance " + Db(refl) + ", the trace's peak gives " +
                                       Db(seen));
            else
                s.refl = refl;
        }
        out.events.push_back(s);
    }
    if (!std::isnan(out.endPos) && rec.TotalLoss > 0 && rec.TotalLoss <= 100000) {
        const int e = tr.Index(out.endPos);
        int firstAfter = tr.Count(), lastBefore = start;
        for (int q : points) {
            if (q > start + p && q < firstAfter) firstAfter = q;
            if (q < e - p && q > lastBefore) lastBefore = q;
        }
        // Left out only where the trace's fall plainly differs (1 dB and a
        // quarter): a launch's slow tail leaves the reading of the start
        // uncertain by some tenths.
        const double fall = FallTo(tr, ior, start, firstAfter, e, lastBefore, points);
        const double stored = rec.TotalLoss / 1000.0;
        const double tol = std::max(kRealTotalTolDb, kRealTotalTolPart * stored);
        const TableSpan span = FromZeroOffset(rec, tr, ior, points, e, steps);
        if (!std::isnan(fall) && std::fabs(fall - stored) > std::max(1.0, 0.25 * stored))
            out.excluded.push_back("stored total " + Db(stored) + ": the trace falls " + Db(fall) +
                                   " to the stored end");
        // A stored total that leaves out part of the loss: the trace falls
        // more from the zero offset, and the file's own sections and losses
        // (the trace's steps for those it shows wrong) add up to more.
        else if (span.fall > stored + tol && span.table > stored + tol) {
            out.excluded.push_back("stored total " + Db(stored) + ": the trace falls " + Db(span.fall) +
                                   " from the zero offset to the stored end, the file's table gives " + Db(span.table));
            out.fall = span.fall;
        } else if (std::any_of(steps.begin(), steps.end(), [](double x) { return !std::isnan(x); }) &&
                   std::fabs(span.table - stored) > tol) {
            // A stored total that holds stored losses the trace shows wrong:
            // with the trace's steps in their place the file's own table
            // adds up to another total. The trace's fall judges it.
            out.excluded.push_back("stored total " + Db(stored) +
                                   ": it holds stored losses the trace shows wrong; with the trace's steps the "
                                   "file's table gives " +
                                   Db(span.table) + ", the trace falls " + Db(span.fall) +
                                   " from the zero offset to the stored end");
            out.fall = span.fall;
        } else
            out.total = stored;
    }
    return out;
}

// Whether the trace bears out a found event of `lossDb` at point q: a
// reflection's peak, or a step within 0.05 dB or half of the loss.
bool TraceShows(const TraceReading& tr, int q, int lo, int hi, double lossDb) {
    const double peak = tr.Peak(q, lo);
    if (!std::isnan(peak) && peak >= 500.0) return true;
    const double step = tr.Step(q, lo, hi) / 1000.0;
    return std::isnan(step) || std::fabs(step - lossDb) <= std::max(kLossTolDb, 0.5 * std::fabs(lossDb));
}

Verdict JudgeReal(const model::TraceRecord& rec, const TraceReading& tr, const Stored& st, const model::TraceRecord& r,
                  const ThresholdSet& t) {
    Verdict v;
    const double ior = rec.IOR > 0 ? rec.IOR / 1e6 : 1.4677;
    const std::int32_t splice = t.splice ? t.splice : (rec.SpliceThreshold > 0 ? rec.SpliceThreshold : 200);
    const std::int32_t refl = t.refl ? t.refl : (rec.ReflThreshold > 0 ? rec.ReflThreshold : 55000);
    const int p = tr.Pulse();
    const bool hasEnd = r.FiberEndPos != kNoValue;
    const int start = tr.Index(0);
    const double endTol = std::max(
        {0.5 * 10.0 * rec.PulseWidth, 3.0 * rec.PointStep, static_cast<double>(KmToPosition(kRealEndTolKm, ior))});
    // A stored event past the launch whose loss the trace bears out and
    // which reaches the set's end threshold ends the fibre there; one within
    // the loss tolerance of the threshold may end it or not.
    const double endDb = (t.end ? t.end : (rec.EndThreshold > 0 ? rec.EndThreshold : 3000)) / 1000.0;
    const StoredEvent* endsAt = nullptr;
    if (!std::isnan(st.endPos))
        for (const StoredEvent& s : st.events) {
            if (std::isnan(s.loss) || s.point <= start + 4 * p) continue;
            const double lossTol = std::max(kLossTolDb, kLossTolPart * s.loss);
            const bool may = s.loss >= endDb - lossTol && s.loss < endDb + lossTol;
            if (s.loss >= endDb + lossTol ||
                (may && hasEnd && std::fabs(r.FiberEndPos - rec.Events[s.index].Position[0]) <= endTol)) {
                endsAt = &s;
                break;
            }
        }
    const double storedEnd = endsAt ? rec.Events[endsAt->index].Position[0] : st.endPos;
    // The end: the stored one where the trace bears it out; else the trace
    // must not go on past the end found.
    if (!std::isnan(storedEnd)) {
        if (!hasEnd || std::fabs(r.FiberEndPos - storedEnd) > endTol) {
            Add(v, "end " + (hasEnd ? Km(PosToKm(r.FiberEndPos, ior)) : std::string("none")) + ", stored " +
                       Km(PosToKm(storedEnd, ior)) + (endsAt ? " (a stored event reaching the end threshold)" : ""));
            v.off = true;
        }
    } else if (hasEnd && tr.GoesOnPast(tr.Index(r.FiberEndPos), ior)) {
        Add(v, "end at " + Km(PosToKm(r.FiberEndPos, ior)) + " where the trace goes on as fibre");
        v.off = true;
    }
    // The total: the stored one where the trace bears it out; else the
    // trace's own fall to the end found, from the zero offset where it
    // lies inside the fibre.
    const double got = r.TotalLoss == kNoValue ? NAN : r.TotalLoss / 1000.0;
    double want = endsAt ? NAN : std::isnan(st.total) ? st.fall : st.total;
    if (std::isnan(want) && hasEnd && r.EventCount > 0) {
        const int e = tr.Index(r.FiberEndPos), zero = tr.Index(std::max(0, rec.ZeroOffset));
        int firstAfter = tr.Count(), lastBefore = start;
        std::vector<int> points;
        for (const model::TraceRecord* t : {&r, &rec})
            for (int i = 0; i < t->EventCount; ++i) {
                const int q = tr.Index(t->Events[i].Position[0]);
                points.push_back(q);
                if (q > start + p && q < firstAfter) firstAfter = q;
                if (q < e - p && q > lastBefore) lastBefore = q;
            }
        want = zero > start && zero < e - p ? FallFromZero(tr, ior, zero, points, e, true)
                                            : FallTo(tr, ior, start, firstAfter, e, lastBefore, points, true);
    }
    if (!std::isnan(want) && want > 0.05) {
        const double tol = std::max(kRealTotalTolDb, kRealTotalTolPart * want);
        if (std::isnan(got) || std::fabs(got - want) > tol) {
            Add(v, "total " + (std::isnan(got) ? std::string("not measured") : Db(got)) +
                       (std::isnan(st.total) || endsAt ? ", the trace falls " : ", stored ") + Db(want));
            v.off = true;
        }
    }
    // The stored events: those the set's thresholds list found again, each
    // found one with the stored loss and reflectance where measurable.
    const double tol = std::max(2.0 * rec.PointStep, 2.0 * 10.0 * rec.PulseWidth);
    std::vector<bool> used(static_cast<std::size_t>(std::max<int>(r.EventCount, 0)), false);
    for (const StoredEvent& s : st.events) {
        if (endsAt && s.index > endsAt->index) break;
        const bool isEnd = endsAt && s.index == endsAt->index;
        const model::EventEntry& e = rec.Events[s.index];
        // Where the file's own end is not borne out, a stored event past
        // which the trace shows no fibre is the fibre's end, whatever kind
        // the file gives it.
        const bool endsFibre =
            e.EventType == analysis::kFiberEnd || (std::isnan(st.endPos) && !tr.GoesOnPast(s.point, ior));
        const bool byLoss = e.SpliceLoss != kNoValue && std::abs(e.SpliceLoss) >= 1.2 * splice + 20;
        const bool byRefl = e.ReturnLoss != kNoValue && e.ReturnLoss > 0 && e.ReturnLoss <= refl - 2000;
        int best = -1;
        double bestD = 0;
        for (int k = 0; k < r.EventCount; ++k) {
            const double d = static_cast<double>(r.Events[k].Position[0]) - e.Position[0];
            if (used[static_cast<std::size_t>(k)] || d < -tol || d > 3.0 * tol) continue;
            if (r.Events[k].EventType == analysis::kFiberEnd && !endsFibre && !isEnd) continue;
            // A found event belongs to the stored event nearest it: two
            // stored events a few pulses apart each claim their own.
            bool nearerStored = false;
            for (const StoredEvent& o : st.events)
                nearerStored =
                    nearerStored || (o.index != s.index && std::fabs(static_cast<double>(r.Events[k].Position[0]) -
                                                                     rec.Events[o.index].Position[0]) < std::fabs(d));
            if (nearerStored) continue;
            if (best < 0 || std::fabs(d) < bestD) {
                best = k;
                bestD = std::fabs(d);
            }
        }
        const std::string at = "stored event " + std::to_string(s.index + 1) + " at " + Km(PosToKm(e.Position[0], ior));
        if (best < 0) {
            if (byLoss || byRefl) Add(v, "missed " + at);
            continue;
        }
        used[static_cast<std::size_t>(best)] = true;
        const model::EventEntry& f = r.Events[best];
        if (!std::isnan(s.loss) && (byLoss || byRefl)) {
            const double l = f.SpliceLoss == kNoValue ? NAN : f.SpliceLoss / 1000.0;
            if (std::isnan(l) || std::fabs(l - s.loss) > std::max(kLossTolDb, kLossTolPart * std::fabs(s.loss)))
                Add(v, "loss " + (std::isnan(l) ? std::string("none") : Db(l)) + " for " + at + " of " + Db(s.loss));
        }
        if (byRefl && s.clipped && f.EventType != analysis::kSaturated)
            Add(v, "saturated " + at + " shown unsaturated");
        else if (byRefl && !std::isnan(s.refl)) {
            const double fr = f.ReturnLoss == kNoValue ? NAN : -f.ReturnLoss / 1000.0;
            if (std::isnan(fr) || std::fabs(fr - s.refl) > kReflTolDb)
                Add(v, "reflectance " + (std::isnan(fr) ? std::string("none") : Db(fr)) + " for " + at + " of " +
                           Db(s.refl));
        }
    }
    // Events found where the file stores none: each borne out by the trace,
    // no gainer beyond what backscatter differences give.
    const double endPos = !std::isnan(storedEnd) ? storedEnd : hasEnd ? r.FiberEndPos : 1e18;
    for (int k = 0; k < r.EventCount; ++k) {
        const model::EventEntry& f = r.Events[k];
        if (f.EventType == analysis::kFiberEnd && f.SpliceLoss != kNoValue && f.SpliceLoss < 0)
            Add(v, "end's loss " + Db(f.SpliceLoss / 1000.0) + ": a gain");
        if (f.EventType == analysis::kFiberEnd) continue;
        const double l = f.SpliceLoss == kNoValue ? NAN : f.SpliceLoss / 1000.0;
        const std::string at = Km(PosToKm(f.Position[0], ior));
        if (!std::isnan(l) && l < -kMostGainerDb) Add(v, "gainer " + Db(l) + " at " + at);
        if (used[static_cast<std::size_t>(k)] || f.Position[0] > endPos - 2.0 * 10.0 * rec.PulseWidth) continue;
        const int q = tr.Index(f.Position[0]);
        if (q < start + 3 * p) continue;
        int lo = start, hi = tr.Count();
        for (int i = 0; i < r.EventCount; ++i) {
            const int o = tr.Index(r.Events[i].Position[0]);
            if (o < q && o > lo) lo = o;
            if (o > q && o < hi) hi = o;
        }
        if (!TraceShows(tr, q, lo + 2 * p, hi - p, std::isnan(l) ? 0.0 : l))
            Add(v,
                "event " + (std::isnan(l) ? std::string("") : Db(l) + " ") + "at " + at + " the trace does not show");
    }
    return v;
}

bool IsTrace(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return ext == ".sor" || ext == ".dat";
}

bool RunReal(const fs::path& file, const std::string& id, const fs::path& work, CaseResult& out,
             const Alter& alter = {}, const Alter& alterStored = {}) {
    tracestore::d_ini_commem();
    Slot s;
    if (!ReadTraceFile(file, work, *s.slot)) return false;
    model::TraceRecord& r = s.slot->Rec;
    if (analysis::a_SearchRecallIni(s.Request()) != analysis::kOk) return false;
    const auto stored = std::make_unique<model::TraceRecord>(r);
    if (alterStored) alterStored(*stored);
    TraceReading reading;
    if (!reading.Open(*stored, s.slot->Data16.data())) return false;
    const double ior = stored->IOR > 0 ? stored->IOR / 1e6 : 1.4677;
    const Stored st = ReadStored(*stored, reading, ior);
    out.id = id;
    out.notes = st.excluded;
    // The real traces of a folder by the folder that holds each.
    out.cls = id.substr(0, id.find('/'));
    if (out.cls == "real") out.cls += " " + file.parent_path().filename().string();
    for (const ThresholdSet& t : ThresholdSets()) {
        r = *stored;
        if (analysis::a_SearchRecallIni(s.Request()) != analysis::kOk) return false;
        Apply(r, t);
        r.FixedEvents = 0;
        if (analysis::a_ReSearchExec(0, s.Request()) != analysis::kOk) {
            Verdict v;
            Add(v, "search failed");
            out.bySet.push_back(v);
            continue;
        }
        if (alter) alter(r);
        out.bySet.push_back(JudgeReal(*stored, reading, st, r, t));
    }
    return true;
}

struct WorkDir {
    WorkDir() : path(fs::temp_directory_path() / ("search_sweep_" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    ~WorkDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

}  // namespace

std::vector<CaseResult> RunRealFolder(const fs::path& dir, const std::string& prefix, bool recursive) {
    std::vector<std::pair<fs::path, std::string>> files;
    std::error_code ec;
    if (recursive) {
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && IsTrace(e.path()))
                files.emplace_back(e.path(), fs::relative(e.path(), dir).generic_string());
    } else {
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file() && IsTrace(e.path())) files.emplace_back(e.path(), e.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    WorkDir work;
    std::vector<CaseResult> out;
    for (const auto& [file, rel] : files) {
        CaseResult c;
        if (RunReal(file, prefix + "/" + rel, work.path, c)) out.push_back(std::move(c));
    }
    return out;
}

bool RunRealFile(const fs::path& file, const std::string& id, CaseResult& out, const Alter& alter,
                 const Alter& alterStored) {
    WorkDir work;
    return RunReal(file, id, work.path, out, alter, alterStored);
}

std::vector<CaseResult> RunSamples() {
    WorkDir work;
    std::vector<CaseResult> out;
    for (const fs::path& file : testsupport::SampleTraces({".sor", ".dat"})) {
        const bool own = file.parent_path() == testsupport::SamplesDir();
        CaseResult c;
        if (RunReal(file, std::string(own ? "samples/" : "extra/") + file.filename().string(), work.path, c))
            out.push_back(std::move(c));
    }
    return out;
}

fs::path RealTracesDir() {
    const char* dir = std::getenv("QL_REAL_TRACES");
    return dir && *dir ? fs::path(dir) : fs::path();
}

bool ReadTraceFile(const fs::path& file, const fs::path& work, model::TraceSlot& slot) {
    const fs::path copy = work / ("trace" + file.extension().string());
    std::error_code ec;
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    model::TraceRecord& r = slot.Rec;
    model::EmptyRecord(r);
    std::snprintf(r.FileDir, sizeof r.FileDir, "%s/", work.string().c_str());
    std::snprintf(r.FileName, sizeof r.FileName, "%s", copy.filename().string().c_str());
    return tracefile::DataFileRead(r) == 0 && r.HasWaveData != 0 && r.PointCount > 1;
}

// ---- The baseline and the figures ----

std::string Marks(const CaseResult& r) {
    std::string m;
    for (const Verdict& v : r.bySet) m += v.right ? 'R' : 'W';
    return m;
}

Baseline ReadBaseline(const fs::path& file) {
    Baseline b;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        if (tab != std::string::npos) b[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return b;
}

bool WriteBaseline(const fs::path& file, const std::vector<CaseResult>& results) {
    Baseline b = ReadBaseline(file);
    for (const CaseResult& r : results) b[r.id] = Marks(r);
    std::ofstream out(file, std::ios::trunc);
    out << "# The event search's sweep: each case, right (R) or wrong (W) at each threshold set\n# sets:";
    for (const ThresholdSet& t : ThresholdSets()) out << ' ' << t.name;
    out << "\n";
    for (const auto& [id, marks] : b) out << id << '\t' << marks << '\n';
    return static_cast<bool>(out);
}

std::vector<std::string> TurnedWrong(const Baseline& base, const std::vector<CaseResult>& results) {
    std::vector<std::string> out;
    for (const CaseResult& r : results) {
        const auto it = base.find(r.id);
        if (it == base.end()) continue;
        for (std::size_t k = 0; k < r.bySet.size() && k < it->second.size(); ++k)
            if (it->second[k] == 'R' && !r.bySet[k].right)
                out.push_back(r.id + " [" + ThresholdSets()[k].name + "]: " + r.bySet[k].why);
    }
    return out;
}

std::string FiguresTable(const std::vector<CaseResult>& results) {
    const auto& sets = ThresholdSets();
    struct Row {
        int cases = 0;
        std::vector<int> right, off;
    };
    std::vector<std::string> order;
    std::map<std::string, Row> rows;
    for (const CaseResult& r : results) {
        auto [it, fresh] = rows.try_emplace(r.cls);
        if (fresh) {
            order.push_back(r.cls);
            it->second.right.assign(sets.size(), 0);
            it->second.off.assign(sets.size(), 0);
        }
        ++it->second.cases;
        for (std::size_t k = 0; k < r.bySet.size() && k < sets.size(); ++k) {
            it->second.right[k] += r.bySet[k].right ? 1 : 0;
            it->second.off[k] += r.bySet[k].off ? 1 : 0;
        }
    }
    std::ostringstream o;
    char b[64];
    std::snprintf(b, sizeof b, "%-40s", "class (cases)");
    o << b;
    for (const ThresholdSet& t : sets) {
        std::snprintf(b, sizeof b, " %10s", t.name);
        o << b;
    }
    o << "\n";
    for (const std::string& cls : order) {
        const Row& row = rows[cls];
        std::snprintf(b, sizeof b, "%-40s", (cls + " (" + std::to_string(row.cases) + ")").c_str());
        o << b;
        for (std::size_t k = 0; k < sets.size(); ++k) {
            std::snprintf(b, sizeof b, " %6d/%-3d", row.right[k], row.cases);
            o << b;
        }
        o << "\n";
    }
    return o.str();
}

}  // namespace sweep
