#include "testsupport/search_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "libs/analysis/analysis.h"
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

// Technician's tolerances. Events: 0.05 dB and a tenth of the loss, more
// where noise scatters the trace; positions within a pulse. Total: 0.1 dB
// and 3 %. End: half a pulse or 2 m.
constexpr double kLossTolDb = 0.05, kLossTolPart = 0.10;
constexpr double kTotalTolDb = 0.10, kTotalTolPart = 0.03;
// A loss no one would take for noise where the trace is clean.
constexpr double kPhantomDb = 0.3;
// Real traces: a total or end is off by more than 0.5 dB and 5 %, or by
// more than two pulses and 50 m.
constexpr double kRealTotalTolDb = 0.5, kRealTotalTolPart = 0.05;
constexpr double kRealEndTolKm = 0.05;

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
        if (g < c.fibreKm) s.events.push_back({g, 0.0, -50.0});
    std::sort(s.events.begin(), s.events.end(), [](const SynthEvent& a, const SynthEvent& b) { return a.km < b.km; });
    return s;
}

bool Clips(const SynthCase& c) { return c.panel == Panel::Clipped || c.panel == Panel::Saturated; }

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
        testsupport::AddRecovery(slot, s, testsupport::PointOf(s, 1.25 * pulseKm), top, (top - start + 6.0) / r);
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
    bool used = false;
};

std::vector<Found> FoundEvents(const model::TraceRecord& r, double ior) {
    std::vector<Found> out;
    for (int i = 0; i < r.EventCount; ++i) {
        const model::EventEntry& e = r.Events[i];
        out.push_back(
            {PosToKm(e.Position[0], ior), e.SpliceLoss == kNoValue ? NAN : e.SpliceLoss / 1000.0, e.EventType});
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

// Judges one search of a synthetic case at threshold set `t`.
Verdict JudgeSynth(const SynthCase& c, const SynthSpec& s, double startDb, const model::TraceRecord& r,
                   const ThresholdSet& t) {
    Verdict v;
    const double ior = s.ior;
    const double pulseKm = testsupport::PulseKm(s);
    const double pointKm = testsupport::KmPerPoint(s);
    const double spliceDb = (t.splice ? t.splice : r.SpliceThreshold) / 1000.0;
    const double reflDb = (t.refl ? t.refl : r.ReflThreshold) / 1000.0;
    const double endDb = (t.end ? t.end : r.EndThreshold) / 1000.0;
    // The backscatter's level and the noise's scatter (dB) at a distance.
    auto level = [&](double km) {
        double l = startDb - c.attenDbPerKm * km;
        for (const SynthEvent& e : c.events)
            if (e.km <= km) l -= e.lossDb;
        return l;
    };
    auto sigma = [&](double km) { return 2.17 * std::pow(10.0, -(level(km) - kFloorDb) / 5.0); };
    std::vector<Found> found = FoundEvents(r, ior);
    const double endTol = std::max({0.5 * pulseKm, 0.002, 1.5 * pointKm});
    const bool hasEnd = r.FiberEndPos != kNoValue;
    const double endKm = hasEnd ? PosToKm(r.FiberEndPos, ior) : NAN;
    const double zone = PanelZoneKm(c);

    if (c.fibreKm <= 0) {
        // No fibre: the front panel's event alone, the fibre ending there.
        const double tol = 1.5 * pulseKm + 0.002 + 2 * pointKm;
        if (endDb < 20.0) {
            if (!hasEnd || endKm > tol) Add(v, "end " + (hasEnd ? Km(endKm) : "none") + ", want the front panel");
            for (const Found& f : found)
                if (f.type != analysis::kFiberEnd && f.km > tol) Add(v, "event at " + Km(f.km) + " with no fibre");
        }
        return v;
    }

    // The end, where its step reaches the end threshold; else never more
    // than two pulses early.
    const bool judgeEnd = c.marginDb >= endDb + 1.0;
    if (judgeEnd && (!hasEnd || std::fabs(endKm - c.fibreKm) > endTol))
        Add(v, "end " + (hasEnd ? Km(endKm) : "none") + ", want " + Km(c.fibreKm));
    else if (!judgeEnd && hasEnd && endKm < c.fibreKm - 2.0 * pulseKm - 0.002)
        Add(v, "end early at " + Km(endKm) + ", want " + Km(c.fibreKm));

    // Planted events closer than two pulses are one cluster: found as one
    // or more events whose losses add up to theirs.
    struct Planted {
        double km, loss, refl;
        bool ghost;
    };
    std::vector<Planted> planted;
    for (const SynthEvent& e : c.events) planted.push_back({e.km, e.lossDb, e.reflectanceDb, false});
    for (double g : c.ghostKm)
        if (g < c.fibreKm) planted.push_back({g, 0.0, -50.0, true});
    std::sort(planted.begin(), planted.end(), [](const Planted& a, const Planted& b) { return a.km < b.km; });
    const double posTol = std::max({pulseKm, 0.002, 2 * pointKm});
    const double mustFrom = c.panel == Panel::Saturated ? zone
                            : c.panel == Panel::None    ? 0.5 * pulseKm
                                                        : c.mustFindPulses * pulseKm;
    double total = c.attenDbPerKm * c.fibreKm;
    for (std::size_t a = 0; a < planted.size();) {
        std::size_t b = a + 1;
        while (b < planted.size() && planted[b].km - planted[b - 1].km < 2.0 * pulseKm) ++b;
        double loss = 0;
        bool must = false;
        for (std::size_t k = a; k < b; ++k) {
            const Planted& p = planted[k];
            loss += p.loss;
            const bool byLoss = std::fabs(p.loss) >= 1.2 * spliceDb + 0.02;
            const bool byRefl = !p.ghost && p.refl != 0.0 && p.refl >= -reflDb + 2.0;
            must = must || ((byLoss || byRefl) && p.km >= mustFrom);
        }
        if (planted[a].km < c.fibreKm) total += loss;
        if (planted[a].km < mustFrom) {
            // Inside the front panel's dead zone: its loss may go to the
            // panel's event; only the total must hold it.
            a = b;
            continue;
        }
        const double lo = planted[a].km - posTol, hi = planted[b - 1].km + posTol;
        double sum = 0;
        int n = 0;
        for (Found& f : found)
            if (!f.used && f.type != analysis::kFiberEnd && f.km >= lo && f.km <= hi) {
                f.used = true;
                ++n;
                if (!std::isnan(f.lossDb)) sum += f.lossDb;
            }
        const std::string what = Db(loss) + " at " + Km(planted[a].km);
        if (n == 0 && must) Add(v, "missed " + what);
        const double tol = kLossTolDb + kLossTolPart * std::fabs(loss) + sigma(planted[a].km);
        if (n > 0 && std::fabs(sum - loss) > tol) Add(v, "loss " + Db(sum) + " for " + what);
        a = b;
    }

    // No event of its own inside the saturated panel's recovery, and no
    // loss where there is none.
    for (const Found& f : found) {
        if (f.used || f.type == analysis::kFiberEnd) continue;
        const bool inPanel = f.km <= zone;
        if (inPanel && c.panel == Panel::Saturated && f.km > 1.5 * pulseKm + 0.002)
            Add(v, "event inside the front panel's recovery at " + Km(f.km));
        else if (!inPanel && f.km < c.fibreKm - pulseKm && !std::isnan(f.lossDb) &&
                 std::fabs(f.lossDb) >= std::max(kPhantomDb, 3.0 * sigma(f.km)))
            Add(v, "phantom " + Db(f.lossDb) + " at " + Km(f.km));
        else if (f.km > c.fibreKm + endTol)
            Add(v, "event past the end at " + Km(f.km));
    }

    // The total: the fibre's and every loss in it, listed or not.
    if (judgeEnd) {
        const double tol = kTotalTolDb + kTotalTolPart * total + 2.0 * sigma(c.fibreKm);
        // A total that cannot be told from none (a fibre of a few metres,
        // all in the front panel's recovery) may be left unmeasured.
        if (r.TotalLoss == kNoValue) {
            if (total > tol) Add(v, "total not measured, want " + Db(total));
        } else if (std::fabs(r.TotalLoss / 1000.0 - total) > tol)
            Add(v, "total " + Db(r.TotalLoss / 1000.0) + ", want " + Db(total));
    }
    return v;
}

struct Slot {
    Slot() { Register(); }
    void Register() { tracestore::d_SetAddr5183(0, &slot->Rec, slot->Data16.data(), slot->Data32.data()); }
    analysis::SearchRequest Request() const { return {1, 0}; }
    std::unique_ptr<model::TraceSlot> slot = std::make_unique<model::TraceSlot>();
};

}  // namespace

CaseResult RunSynth(const SynthCase& c) {
    CaseResult out{c.id, c.cls, {}};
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
        out.bySet.push_back(JudgeSynth(c, spec, startDb, s.slot->Rec, t));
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

}  // namespace

std::vector<std::string> Families() {
    return {"ends-nopanel", "ends-weak", "ends-clipped", "ends-saturated", "angled",   "behind",
            "links",        "pairs",     "ghosts",       "nofibre",        "shortsat", "spans"};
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
    return {};
}

std::vector<CaseResult> RunFamily(const std::string& family) {
    std::vector<CaseResult> out;
    for (const SynthCase& c : Cases(family)) out.push_back(RunSynth(c));
    return out;
}

// ---- Real traces ----

namespace {

struct StoredEvent {
    double pos;
    std::int32_t loss, rl;
    int number;
};

// Which of a file's stored figures its own trace bears out. Some files
// store an end where their trace plainly goes on as fibre (a span's end
// set at the junction to a receive cable), an end on a trace of noise
// alone (a table, events and all, left from another measurement), or a total that differs
// from the cumulative loss their own table gives at their end; such a
// figure says nothing of the search and is not judged.
struct BorneOut {
    bool end = true, total = true, events = true;
};
BorneOut StoredFiguresBorneOut(model::TraceRecord& rec, const std::uint16_t* y) {
    using namespace analysis::detail;
    BorneOut out;
    Trace t;
    if (!t.Open(&rec, y, true)) return out;
    const int n = t.Count();
    const RunningSums& S = t.Sums();
    const int p = std::max(1, static_cast<int>(std::lround(t.PulsePoints())));
    const int w = std::max(16, 2 * p);
    // Noise alone: nowhere does the trace stand 3 dB above its median, and
    // from one point to the next it jumps by half a dB on average.
    std::vector<std::uint16_t> levels(y, y + n);
    std::nth_element(levels.begin(), levels.begin() + n / 2, levels.end());
    const double median = levels[static_cast<std::size_t>(n / 2)];
    double top = -1e300, jumps = 0;
    for (int a = 0; a + w <= n; a += w / 2) top = std::max(top, MeanLevel(S, n, a, a + w - 1));
    for (int i = 1; i < n; ++i) jumps += std::abs(static_cast<int>(y[i]) - static_cast<int>(y[i - 1]));
    if (top - median < 3000.0 && jumps / (n - 1) > 500.0) return {false, false, false};
    if (rec.FiberEndPos == kNoValue) return out;
    // The fibre goes on past the stored end: over 200 m (32 pulses at
    // least) from four pulses past it, or from up to 600 m further (a
    // connector close past the end may take the first of it), the trace
    // stands within 1.5 dB of its level before the end and falls no faster
    // than fibre (1 dB/km).
    const double ior = rec.IOR > 0 ? rec.IOR / 1e6 : 1.4677;
    const double pointsPerKm = KmToPosition(1.0, ior) / t.Spacing();
    const int e = t.NearestIndex(rec.FiberEndPos);
    const int len = std::max(32 * p, static_cast<int>(0.2 * pointsPerKm));
    const int before0 = e - std::max(8 * p, 32);
    const double before = before0 >= 0 ? MeanLevel(S, n, before0, e - p) : 0;
    for (int k = 0, from = e + 4 * p; before0 >= 0 && k <= 6 && from + len <= n; ++k, from += len / 2) {
        const Line l = FitLine(S, from, from + len - 1);
        if (l.At(from) >= before - 1500.0 && -l.slope * pointsPerKm <= 1000.0) return {false, false};
    }
    for (int i = 0; i < rec.EventCount; ++i) {
        const model::EventEntry& x = rec.Events[i];
        if (x.Position[0] != rec.FiberEndPos || x.CumLoss == kNoValue || rec.TotalLoss <= 0) continue;
        const double d = std::abs(rec.TotalLoss - x.CumLoss);
        if (d > kRealTotalTolDb * 1000.0 && d > kRealTotalTolPart * std::abs(rec.TotalLoss)) out.total = false;
    }
    return out;
}

Verdict JudgeReal(const model::TraceRecord& stored, const model::TraceRecord& r, const ThresholdSet& t,
                  const BorneOut& borne) {
    Verdict v;
    const double ior = stored.IOR > 0 ? stored.IOR / 1e6 : 1.4677;
    const std::int32_t splice = t.splice ? t.splice : (stored.SpliceThreshold > 0 ? stored.SpliceThreshold : 200);
    const std::int32_t refl = t.refl ? t.refl : (stored.ReflThreshold > 0 ? stored.ReflThreshold : 55000);
    const bool judgeEnd = t.end == 0 || t.end == 3000;
    const double pulsePos = 10.0 * stored.PulseWidth;
    if (judgeEnd && borne.end && stored.FiberEndPos != kNoValue) {
        const double tol = std::max(2.0 * pulsePos, static_cast<double>(KmToPosition(kRealEndTolKm, ior)));
        if (r.FiberEndPos == kNoValue || std::fabs(static_cast<double>(r.FiberEndPos) - stored.FiberEndPos) > tol) {
            Add(v, "end " + (r.FiberEndPos == kNoValue ? std::string("none") : Km(PosToKm(r.FiberEndPos, ior))) +
                       ", stored " + Km(PosToKm(stored.FiberEndPos, ior)));
            v.off = true;
        }
    }
    if (judgeEnd && borne.total && stored.TotalLoss > 0 && stored.TotalLoss <= 100000) {
        const double want = stored.TotalLoss / 1000.0;
        const double got = r.TotalLoss == kNoValue ? NAN : r.TotalLoss / 1000.0;
        const double d = std::fabs(got - want);
        if (std::isnan(got) || (d > kRealTotalTolDb && d > kRealTotalTolPart * want)) {
            Add(v, "total " + (std::isnan(got) ? std::string("not measured") : Db(got)) + ", stored " + Db(want));
            v.off = true;
        }
    }
    // The stored events the set's thresholds plainly list (not added by a
    // user, before the stored end) are found again.
    const double tol = std::max(2.0 * stored.PointStep, 2.0 * pulsePos);
    std::vector<bool> used(static_cast<std::size_t>(std::max<int>(r.EventCount, 0)), false);
    for (int i = 0; borne.events && i < stored.EventCount; ++i) {
        const model::EventEntry& e = stored.Events[i];
        if (e.Reserved2[1] == 'A' || e.EventType == analysis::kFiberEnd) continue;
        if (stored.FiberEndPos != kNoValue && e.Position[0] > stored.FiberEndPos) continue;
        const bool byLoss = e.SpliceLoss != kNoValue && std::abs(e.SpliceLoss) >= 1.2 * splice + 20;
        const bool byRefl = e.ReturnLoss != kNoValue && e.ReturnLoss > 0 && e.ReturnLoss <= refl - 2000;
        if (!byLoss && !byRefl) continue;
        int best = -1;
        double bestD = 0;
        for (int k = 0; k < r.EventCount; ++k) {
            const double d = static_cast<double>(r.Events[k].Position[0]) - e.Position[0];
            if (used[static_cast<std::size_t>(k)] || d < -tol || d > 3.0 * tol) continue;
            if (best < 0 || std::fabs(d) < bestD) {
                best = k;
                bestD = std::fabs(d);
            }
        }
        if (best < 0)
            Add(v, "missed stored event " + std::to_string(i + 1) + " at " + Km(PosToKm(e.Position[0], ior)));
        else
            used[static_cast<std::size_t>(best)] = true;
    }
    return v;
}

bool IsTrace(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return ext == ".sor" || ext == ".dat";
}

bool RunReal(const fs::path& file, const std::string& id, const fs::path& work, CaseResult& out) {
    tracestore::d_ini_commem();
    Slot s;
    if (!ReadTraceFile(file, work, *s.slot)) return false;
    model::TraceRecord& r = s.slot->Rec;
    if (analysis::a_SearchRecallIni(s.Request()) != analysis::kOk) return false;
    const auto stored = std::make_unique<model::TraceRecord>(r);
    const BorneOut borne = StoredFiguresBorneOut(*stored, s.slot->Data16.data());
    out.id = id;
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
        out.bySet.push_back(JudgeReal(*stored, r, t, borne));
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
