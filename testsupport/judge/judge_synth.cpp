#include "testsupport/judge/judge_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "testsupport/judge/table_rows.h"

using testsupport::SynthEvent;

namespace judge {

namespace {

// A technician's tolerances over what the noise allows: an event's loss
// 0.05 dB or a tenth of it, a reflectance 2 dB, the total 0.1 dB; the end
// half a pulse.
constexpr double kLossTolDb = 0.05, kLossTolPart = 0.10;
constexpr double kReflTolDb = 2.0;
// A peak's height is read to a technician's 0.05 dB, as a step is: on a
// low peak that alone moves its reflectance by more than 2 dB.
constexpr double kHeightTolDb = 0.05;
constexpr double kTotalTolDb = 0.10;
// A figure stands clear of the noise at three of its errors.
constexpr double kClear = 3.0;
// A point shows the fibre's own line where what lies over the backscatter
// (a reflection's tail, a recovery) adds less than this (dB).
constexpr double kOnLineDb = 0.01;
// A trace a dB over the fibre before an event never shows that fibre.
constexpr double kHiddenFibreDb = 1.0;
// The shaped trace's step: a pulse of backscatter seen through a receiver
// averaging a quarter pulse more.
constexpr double kStepPulses = 1.25;
constexpr double kInf = std::numeric_limits<double>::infinity();

void Add(Verdict& v, const std::string& why) {
    v.right = false;
    v.why += (v.why.empty() ? "" : "; ") + why;
}

std::string DbOrNone(double db) { return std::isnan(db) ? std::string("none") : Db(db); }

bool ReflectiveKind(int kind) { return kind == kReflective || kind == kSaturated || kind == kGroup; }

// The reflectance (dB) a peak `h` dB over the backscatter gives at the
// pulse's backscatter `btau` (dB), and how fast it changes with h.
double ReflOfHeight(double h, double btau) { return btau + 10.0 * std::log10(std::pow(10.0, h / 5.0) - 1.0); }
double ReflPerHeight(double h) {
    const double x = std::pow(10.0, h / 5.0);
    return h <= 0 ? kInf : 2.0 * x / (x - 1.0);
}

}  // namespace

SynthTruth::SynthTruth(const SynthCase& cs) : c(cs) {
    spec = SpecOf(c, startDb);
    ceilingDb = CeilingDb(c, startDb);
    pulseKm = testsupport::PulseKm(spec);
    pointKm = testsupport::KmPerPoint(spec);
    auto slot = std::make_unique<model::TraceSlot>();
    BuildClean(c, *slot);
    points = slot->Rec.PointCount;
    clean.resize(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i)
        clean[static_cast<std::size_t>(i)] = slot->Data16[static_cast<std::size_t>(i)] / 1000.0;
    // The same fibre and steps without any reflection: where the trace lies
    // on it, nothing but the fibre shows.
    testsupport::SynthSpec bare = spec;
    for (SynthEvent& e : bare.events) e.reflectanceDb = 0.0;
    bare.endReflectanceDb = 0.0;
    testsupport::BuildSyntheticTrace(bare, *slot);
    readable.assign(static_cast<std::size_t>(points), 0);
    const int end = c.fibreKm > 0 ? std::min(points, PointAt(c.fibreKm)) : 0;
    for (int i = 0; i < end; ++i)
        readable[static_cast<std::size_t>(i)] =
            std::fabs(clean[static_cast<std::size_t>(i)] - slot->Data16[static_cast<std::size_t>(i)] / 1000.0) <=
            kOnLineDb;
    // A step and a change of attenuation take a pulse and a quarter to
    // show: no line is read across them.
    auto blank = [&](double km) {
        for (int i = std::max(0, PointAt(km)); i <= std::min(end - 1, PointAt(km + kStepPulses * pulseKm)); ++i)
            readable[static_cast<std::size_t>(i)] = 0;
    };
    for (const SynthEvent& e : c.events)
        if (e.lossDb != 0.0) blank(e.km);
    for (const testsupport::AttenChange& a : c.attenChanges) blank(a.km);
}

int SynthTruth::PointAt(double km) const { return static_cast<int>(std::lround(km / pointKm)); }

double SynthTruth::Level(double km) const {
    double l = startDb - testsupport::FibreFallDb(spec, std::min(km, c.fibreKm));
    for (const SynthEvent& e : c.events)
        if (e.km <= km && e.km < c.fibreKm) l -= e.lossDb;
    return l;
}

double SynthTruth::PointSigma(double db) {
    // The receiver's noise power is the floor's: relative to the signal's
    // power it is 10^(-(db - floor)/5), 2.17 times that in dB; the levels'
    // counts of 0.001 dB add their own.
    const double n = 2.1715 * std::pow(10.0, -(db - kFloorDb) / 5.0);
    return std::sqrt(n * n + 1e-6 / 12.0);
}

double SynthTruth::NoiseBias(double db) { return std::min(1.0, 1.086 * std::pow(10.0, -2.0 * (db - kFloorDb) / 5.0)); }

double SynthTruth::LineLevel(int a, int b, int at) const {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    for (int i = std::max(0, a); i < std::min(b, points); ++i) {
        if (!readable[static_cast<std::size_t>(i)]) continue;
        const double y = clean[static_cast<std::size_t>(i)];
        sx += i;
        sy += y;
        sxx += i * static_cast<double>(i);
        sxy += i * y;
        ++n;
    }
    if (n < 2) return NAN;
    const double d = n * sxx - sx * sx;
    if (d <= 0) return sy / n;
    const double slope = (n * sxy - sx * sy) / d;
    return (sy - slope * sx) / n + slope * at;
}

double SynthTruth::LineVar(int a, int b, int at) const {
    double w = 0, wx = 0, wxx = 0;
    int n = 0;
    for (int i = std::max(0, a); i < std::min(b, points); ++i) {
        if (!readable[static_cast<std::size_t>(i)]) continue;
        const double s = PointSigma(clean[static_cast<std::size_t>(i)]);
        const double wi = 1.0 / (s * s);
        w += wi;
        wx += wi * i;
        wxx += wi * i * static_cast<double>(i);
        ++n;
    }
    if (n < 2) return kInf;
    const double mean = wx / w, sxx = wxx - wx * mean;
    if (sxx <= 0) return kInf;
    return 1.0 / w + (at - mean) * (at - mean) / sxx;
}

Verdict JudgeSynth(const SynthTruth& truth, const model::TraceRecord& r, const ThresholdSet& t) {
    Verdict v;
    const SynthCase& c = truth.c;
    const testsupport::SynthSpec& s = truth.spec;
    const double ior = s.ior;
    const double pulseKm = truth.pulseKm;
    const double pointKm = truth.pointKm;
    const double spliceDb = (t.splice ? t.splice : r.SpliceThreshold) / 1000.0;
    const double reflDb = (t.refl ? t.refl : r.ReflThreshold) / 1000.0;
    const double endDb = (t.end ? t.end : r.EndThreshold) / 1000.0;
    const double btau = s.backscatterCoefDb + 10.0 * std::log10(static_cast<double>(s.pulseNs));
    auto level = [&](double km) { return truth.Level(km); };
    std::vector<Row> found = RowsOf(r, ior);
    const double endTol = std::max({0.5 * pulseKm, 0.002, 1.5 * pointKm});
    const bool hasEnd = r.FiberEndPos != model::kNoValue;
    const double endKm = hasEnd ? PositionToKm(r.FiberEndPos, ior) : NAN;
    const double panelKm = 0.5 * pulseKm + 2 * pointKm;  // a listed event this near the start is the panel's

    if (c.fibreKm <= 0) {
        // No fibre: the front panel's event alone, the fibre ending there.
        const double tol = 1.5 * pulseKm + 0.002 + 2 * pointKm;
        if (!hasEnd || endKm > tol) Add(v, "end " + (hasEnd ? Km(endKm) : "none") + ", want the front panel");
        for (const Row& f : found)
            if (f.kind != kEnd && f.km > tol) Add(v, "event at " + Km(f.km) + " with no fibre");
        return v;
    }

    // The planted events, with the fibre's stretches their neighbours (the
    // next event, a change of attenuation, the fibre's ends) leave either
    // side for lines.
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
    std::vector<double> bounds = {0.0, c.fibreKm};
    for (const Planted& p : planted) bounds.push_back(p.km);
    for (const testsupport::AttenChange& a : c.attenChanges)
        if (a.km < c.fibreKm) bounds.push_back(a.km);
    std::sort(bounds.begin(), bounds.end());
    auto before = [&](double km) {
        double b = 0.0;
        for (double x : bounds)
            if (x < km - 1e-9) b = x;
        return b;
    };
    auto after = [&](double km) {
        for (double x : bounds)
            if (x > km + 1e-9) return x;
        return c.fibreKm;
    };
    // The variance of the fibre's level just before `km` and just past it
    // (through a stretch [km, to]), from the lines either side.
    auto varBefore = [&](double km) {
        const int at = truth.PointAt(km);
        return truth.LineVar(truth.PointAt(before(km)), at, at);
    };
    auto varAfter = [&](double km) {
        const int at = truth.PointAt(km);
        return truth.LineVar(at, truth.PointAt(after(km)), at);
    };
    // Readable fibre before a point: the trace shows the line it steps from.
    auto shown = [&](double km) {
        int n = 0;
        for (int i = std::max(0, truth.PointAt(before(km))); i < std::min(truth.PointAt(km), truth.points); ++i)
            n += truth.readable[static_cast<std::size_t>(i)];
        return n >= 2;
    };
    // Where the fibre first shows past the front panel's reflection and
    // what follows it (its tail, the receiver's recovery).
    double fibreFrom = c.fibreKm;
    for (int i = 0; i < truth.points; ++i)
        if (truth.readable[static_cast<std::size_t>(i)]) {
            fibreFrom = i * pointKm;
            break;
        }
    // The peak a reflection at `km` stands to without the receiver's
    // ceiling, and whether the ceiling clips it (1), leaves it (-1), or
    // lies within the noise of its top (0).
    auto peakTop = [&](double km) {
        double top = -kInf;
        for (int i = std::max(0, truth.PointAt(km)); i <= std::min(truth.points - 1, truth.PointAt(km + pulseKm)); ++i)
            top = std::max(top, truth.clean[static_cast<std::size_t>(i)]);
        return top;
    };
    auto clipState = [&](double km) {
        const double top = peakTop(km), noise = kClear * SynthTruth::PointSigma(truth.ceilingDb) + 0.002;
        return top >= truth.ceilingDb + noise ? 1 : top <= truth.ceilingDb - noise ? -1 : 0;
    };
    // A reflection's reading: want `refl` where its peak stands h over a
    // level of variance `var`; nothing asked where the peak stands under
    // three of its errors.
    auto judgeRefl = [&](const std::string& what, double refl, double km, double listed, double var) {
        const double base = level(km - 1e-6);
        const double h = testsupport::PeakHeightDb(refl, s.backscatterCoefDb, s.pulseNs);
        const int topPoints = std::max(1, static_cast<int>(0.75 * pulseKm / pointKm));
        const double sigmaH =
            std::sqrt(std::pow(SynthTruth::PointSigma(base + h), 2) / topPoints + (std::isfinite(var) ? var : 0.0) +
                      std::pow(SynthTruth::PointSigma(base), 2) / topPoints);
        const int clip = clipState(km);
        if (clip > 0) {
            // Clipped: the listed figure is a bound, at least what the
            // ceiling gives and no more than the truth.
            const double bound = ReflOfHeight(
                truth.ceilingDb - (truth.clean[static_cast<std::size_t>(std::max(0, truth.PointAt(km) - 1))]), btau);
            const double tol = kReflTolDb + ReflPerHeight(truth.ceilingDb - base) * (kClear * sigmaH + kHeightTolDb);
            if (std::isnan(listed) || listed < bound - tol || listed > refl + tol)
                Add(v,
                    what + " reflectance " + DbOrNone(listed) + ", want a bound from " + Db(bound) + " to " + Db(refl));
            return;
        }
        if (h < kClear * sigmaH) return;
        const double tol = kReflTolDb + ReflPerHeight(h) * (kClear * sigmaH + kHeightTolDb);
        if (clip == 0 && !std::isnan(listed) && listed <= refl + tol) return;
        // The trace shows the peak over its fibre's line as the pulse sees
        // it (at the start, where the pulse enters the fibre, not quite on
        // the backscatter): a reading between that and the truth is right.
        const bool front = km <= 0.0;
        double line = front ? truth.LineLevel(truth.PointAt(fibreFrom), truth.PointAt(after(0.0)), 0)
                            : truth.LineLevel(truth.PointAt(before(km)), truth.PointAt(km), truth.PointAt(km));
        const double shownH = peakTop(km) - (std::isnan(line) ? base : line);
        const double shown = shownH > 0 ? ReflOfHeight(shownH, btau) : refl;
        const double lo = std::min(refl, shown) - tol, hi = std::max(refl, shown) + tol;
        if (std::isnan(listed) || listed < lo || listed > hi)
            Add(v, what + " reflectance " + DbOrNone(listed) + ", want " + Db(refl));
    };
    // A loss's tolerance: a technician's, and three of its errors from the
    // noise over the lines either side, and the low lines the noise leaves
    // where the trace behind stands near it.
    auto lossTol = [&](double loss, double var, double afterKm) {
        return std::max(kLossTolDb, kLossTolPart * std::fabs(loss)) +
               (std::isfinite(var) ? kClear * std::sqrt(var) : 0.0) + SynthTruth::NoiseBias(level(afterKm));
    };

    // Where the fibre ends: at the first event past the front panel's dead
    // zone whose loss reaches the end threshold, else where the backscatter
    // stops. Where the backscatter reaches the noise before its end,
    // anywhere from where it stands 3 dB over the noise on. An event whose
    // loss lies within its tolerance of the threshold may end the fibre or
    // not.
    double wantEnd = c.fibreKm;
    const Planted* endEvent = nullptr;
    std::vector<const Planted*> mayEnd;
    for (const Planted& p : planted) {
        if (p.km < fibreFrom) continue;
        const double tol = lossTol(p.loss, varBefore(p.km) + varAfter(p.km), p.km);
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
    // The end's own figures: an event's loss where an event ends the
    // fibre, its kind (reflective or not) and reflectance; no end shows a
    // gain.
    for (const Row& f : found) {
        if (f.kind == kEnd && f.lossDb < 0.0) Add(v, "end's loss " + Db(f.lossDb) + ": a gain");
        if (f.kind != kEnd || !hasEnd || std::fabs(f.km - wantEnd) > endTol) continue;
        if (endEvent) {
            const double var = varBefore(endEvent->km) + varAfter(endEvent->km);
            if (std::isfinite(var) && (std::isnan(f.lossDb) || std::fabs(f.lossDb - endEvent->loss) >
                                                                   lossTol(endEvent->loss, var, endEvent->km)))
                Add(v, "end's loss " + DbOrNone(f.lossDb) + ", want " + Db(endEvent->loss));
        }
        const double refl = endEvent ? endEvent->refl : c.endReflDb;
        if (refl == 0.0) {
            if (!std::isnan(f.reflDb)) Add(v, "non-reflective end listed with reflectance " + Db(f.reflDb));
        } else {
            judgeRefl("end's", refl, wantEnd, f.reflDb, varBefore(wantEnd));
        }
    }

    const double posTol = std::max({pulseKm, 0.002, 2 * pointKm});
    for (std::size_t a = 0; a < planted.size();) {
        std::size_t b = a + 1;
        while (b < planted.size() && planted[b].km - planted[b - 1].km < 2.0 * pulseKm) ++b;
        if (planted[a].km >= wantEnd - 0.5 * pulseKm) break;
        // The cluster's loss is read between the lines its neighbours
        // leave either side; a member is found where the fibre shows before
        // the cluster.
        const double var = varBefore(planted[a].km) + varAfter(planted[b - 1].km);
        const bool seen = planted[a].km >= fibreFrom && shown(planted[a].km);
        double loss = 0;
        bool must = false, ghosts = true;
        std::vector<bool> mustAlone, byRefls;
        for (std::size_t k = a; k < b; ++k) {
            const Planted& p = planted[k];
            loss += p.loss;
            const bool byLoss =
                std::fabs(p.loss) >= 1.2 * spliceDb + 0.02 && std::fabs(p.loss) - kClear * std::sqrt(var) >= spliceDb;
            // A clipped reflection is listed whatever the reflectance
            // threshold: its reflectance is known only to lie over a bound.
            const bool clipped = p.refl != 0.0 && clipState(p.km) > 0;
            const bool byRefl = p.refl != 0.0 && (p.refl >= -reflDb + 2.0 || clipped);
            mustAlone.push_back((byLoss || (byRefl && !p.ghost)) && seen);
            byRefls.push_back(byRefl);
            must = must || mustAlone.back();
            ghosts = ghosts && p.ghost;
        }
        const double lo = planted[a].km - posTol, hi = planted[b - 1].km + posTol;
        double sum = 0;
        std::vector<const Row*> hits;
        for (Row& f : found)
            if (!f.used && f.kind != kEnd && f.km >= lo && f.km <= hi && (c.panel == Panel::None || f.km > panelKm)) {
                f.used = true;
                hits.push_back(&f);
                if (!std::isnan(f.lossDb)) sum += f.lossDb;
            }
        if (hits.empty()) {
            if (must) Add(v, "missed " + Db(loss) + " at " + Km(planted[a].km));
            a = b;
            continue;
        }
        if (planted[a].km < fibreFrom) {
            // Inside the front panel's dead zone: its loss may go to the
            // panel's event; only the total must hold it.
            a = b;
            continue;
        }
        // Members lying over a pulse before the first event listed for the
        // cluster are not in its loss: they are left out of the table (their
        // loss goes to the fibre's), or missed where they must be found.
        const auto [firstHitAt, lastHitAt] =
            std::minmax_element(hits.begin(), hits.end(), [](const Row* x, const Row* y) { return x->km < y->km; });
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
        // The loss, within three of its errors (the noise over the lines
        // either side) of the truth.
        const double tol = lossTol(loss, var, planted[b - 1].km);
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
        if (std::isfinite(var) && std::fabs(sum - loss) > tol) {
            if (last == b || std::fabs(sum - lossNear) > tolNear) {
                Add(v, "loss " + Db(sum) + " for " + what);
            } else {
                for (std::size_t k = last; k < b; ++k)
                    if (mustAlone[k - a]) Add(v, "missed " + Db(planted[k].loss) + " at " + Km(planted[k].km));
            }
        }
        // The kind and the reflectance.
        bool shownReflective = false;
        for (const Row* f : hits) shownReflective = shownReflective || ReflectiveKind(f->kind);
        if (reflective && !shownReflective) Add(v, "reflection shown as non-reflective: " + what);
        if (!reflective && b - first == 1 && planted[first].refl == 0.0 && shownReflective)
            Add(v, "non-reflective event shown as reflective: " + what);
        for (const Row* f : hits) {
            // Saturated only where the receiver's ceiling clips a member.
            bool mayClip = false;
            for (std::size_t k = first; k < b; ++k)
                mayClip = mayClip || (planted[k].refl != 0.0 && clipState(planted[k].km) >= 0);
            if (f->kind == kSaturated && !mayClip) Add(v, "unclipped reflection shown as saturated: " + what);
        }
        if (b - first == 1 && hits.size() == 1 && planted[first].refl != 0.0) {
            const Planted& p = planted[first];
            const Row& f = *hits[0];
            const int clip = clipState(p.km);
            if (clip > 0 && f.kind != kSaturated)
                Add(v, "saturated reflection of " + Db(p.refl) + " at " + Km(p.km) + " shown as " +
                           (std::isnan(f.reflDb) ? std::string("unsaturated") : Db(f.reflDb)));
            else if (ReflectiveKind(f.kind) || reflective)
                judgeRefl("event at " + Km(p.km) + ":", p.refl, p.km, f.reflDb, varBefore(p.km));
        }
        a = b;
    }

    // The front panel: listed where its reflection clears the threshold or
    // the receiver's ceiling clips it (then as saturated, its reflectance a
    // bound); an unclipped one never saturated.
    if (c.panel != Panel::None) {
        const double panelRefl = c.panel == Panel::Weak ? c.weakPanelDb : -14.0;
        const int clip = clipState(0.0);
        const Row* panel = nullptr;
        for (Row& f : found)
            if (!f.used && f.kind != kEnd && f.km <= panelKm) {
                if (!panel) panel = &f;
                f.used = true;
            }
        if (!panel) {
            if (clip > 0)
                Add(v, "the clipped front panel not listed");
            else if (panelRefl >= -reflDb + 2.0)
                Add(v, "the front panel of " + Db(panelRefl) + " not listed");
        } else if (clip > 0 && panel->kind != kSaturated) {
            Add(v, "the clipped front panel shown as " +
                       (std::isnan(panel->reflDb) ? std::string("unsaturated") : Db(panel->reflDb)));
        } else if (clip < 0 && panel->kind == kSaturated) {
            Add(v, "the unclipped front panel shown as saturated");
        } else if (clip < 0) {
            judgeRefl("the front panel's", panelRefl, 0.0, panel->reflDb, 0.0);
        }
    }

    // No event where the case has none: none in a recovery, none past the
    // end, no step or reflection anywhere the trace does not have.
    for (const Row& f : found) {
        if (f.used || f.kind == kEnd) continue;
        if (f.km > wantEnd + endTol)
            Add(v, "event past the end at " + Km(f.km));
        else
            Add(v, "phantom " + (std::isnan(f.lossDb) ? std::string("event") : Db(f.lossDb)) + " at " + Km(f.km));
    }

    // The total: the trace's fall from its start to the end, listed or not.
    const double endAt = hasEnd ? std::clamp(endKm, endFrom, wantEnd) : wantEnd;
    const double fall = truth.startDb - level(endAt - 1e-9);
    // The fall's tolerance from the start to just before `km`: a
    // technician's, the two levels' noise and the floor's bias there.
    const double varStart = truth.LineVar(0, truth.PointAt(after(0.0)), 0);
    auto fallTol = [&](double km) {
        const double varAt = varBefore(km);
        return kTotalTolDb +
               kClear * std::sqrt((std::isfinite(varAt) ? varAt : 0.0) + (std::isfinite(varStart) ? varStart : 0.0)) +
               SynthTruth::NoiseBias(level(km - 1e-9));
    };
    const double tol = fallTol(endAt);
    // A loss inside the front panel's dead zone that the trace never shows
    // the fibre before (the event rises out of the panel's fall, or its
    // recovery, before the trace comes within a dB of that fibre) is in no
    // reading of the trace: the total may leave it out.
    double hidden = 0;
    for (const Planted& p : planted) {
        if (p.km >= fibreFrom || p.loss == 0.0) continue;
        const int a = truth.PointAt(pulseKm), b = truth.PointAt(p.km);
        double lowest = kInf;
        for (int i = a; i <= b && i < truth.points; ++i)
            lowest = std::min(lowest, truth.clean[static_cast<std::size_t>(i)]);
        if (!(lowest <= level(p.km - 1e-9) + kHiddenFibreDb)) hidden += p.loss;
    }
    // Each event's cumulative loss: the fall from the start to just before
    // it (the planted event it stands for, within its position's
    // tolerance). The first one off is named.
    for (const Row& f : found) {
        if (std::isnan(f.cumDb) || f.km <= fibreFrom || f.km >= endAt - endTol) continue;
        // A row standing for several planted events (one listed for a
        // group) may hold the fall before any of them.
        double lo = kInf, hi = -kInf, tolAt = 0;
        for (const Planted& p : planted)
            if (std::fabs(p.km - f.km) <= posTol) {
                lo = std::min(lo, p.km);
                hi = std::max(hi, p.km);
            }
        if (lo > hi) lo = hi = f.km;
        for (double x : {lo, hi}) tolAt = std::max(tolAt, fallTol(x));
        const double wantLo = truth.startDb - level(lo - 1e-9), wantHi = truth.startDb - level(hi - 1e-9);
        const auto off = [&](double cut) { return f.cumDb + cut < wantLo - tolAt || f.cumDb + cut > wantHi + tolAt; };
        if (off(0.0) && (hidden == 0.0 || off(hidden))) {
            Add(v, "cumulative loss " + Db(f.cumDb) + " at " + Km(f.km) + ", want " + Db(wantLo) +
                       (wantHi > wantLo ? " to " + Db(wantHi) : std::string()));
            break;
        }
    }
    // A total that cannot be told from none (a fibre of a few metres, all
    // in the front panel's recovery) may be left unmeasured.
    if (r.TotalLoss == model::kNoValue) {
        if (fall - hidden > tol) Add(v, "total not measured, want " + Db(fall));
    } else if (std::fabs(r.TotalLoss / 1000.0 - fall) > tol &&
               (hidden == 0.0 || std::fabs(r.TotalLoss / 1000.0 - (fall - hidden)) > tol))
        Add(v, "total " + Db(r.TotalLoss / 1000.0) + ", want " + Db(fall));
    return v;
}

}  // namespace judge
