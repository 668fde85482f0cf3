#include "testsupport/judge/judge_real.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "testsupport/judge/table_rows.h"

namespace judge {

namespace {

using model::kNoValue;

// A technician's tolerances: a loss within 0.05 dB or a tenth of it (or
// three of the trace's errors where it reads it less well), a reflectance
// within 2 dB, a total within 0.1 dB, an end within half a pulse (three
// points, 5 m at least).
constexpr double kLossTolDb = 0.05, kLossTolPart = 0.10, kErrors = 3.0;
constexpr double kReflTolDb = 2.0;
constexpr double kTotalTolDb = 0.1;
constexpr double kEndTolKm = 0.005;
// A peak from this height (dB) gives its reflectance; lower, only within
// several dB.
constexpr double kMeasurablePeakDb = 1.0;
// The most an apparent gainer can be: fibres of different backscatter
// either side of a splice.
constexpr double kMostGainerDb = 0.45;
// No reflection sends back more light than reached it.
constexpr double kMostReflectanceDb = 0.0;
// The weakest backscatter coefficient (dB, 1 ns) of fibres in use.
constexpr double kLeastCoefDb = -84.0;
// Stored reflectances implying backscatter coefficients further apart than
// this (dB) fix none.
constexpr double kCoefSpreadDb = 1.0;

void Add(Verdict& v, const std::string& why) {
    v.right = false;
    v.why += (v.why.empty() ? "" : "; ") + why;
}

// A fall read as a range: "0.123 dB", "0.1 dB to 0.2 dB", "0.1 dB to more".
std::string FallText(double lo, double hi) {
    return lo == hi ? Db(lo) : Db(lo) + " to " + (std::isinf(hi) ? "more" : Db(hi));
}

double LossTol(double loss, double errDb) {
    return std::max({kLossTolDb, kLossTolPart * std::fabs(loss), std::isnan(errDb) ? 0.0 : kErrors * errDb});
}

}  // namespace

void RealJudge::HoldLeftOut(Fall& f) const {
    // The loss of a connection at the zero offset the trace cannot read:
    // the stored one, which it does not refute; without one the fall is
    // bounded below only.
    if (f.leftOut < 0 || !f.Read()) return;
    for (const StoredEvent& s : events_)
        if (s.point == f.leftOut && rec_->Events[s.index].SpliceLoss != kNoValue) {
            f.lo += rec_->Events[s.index].SpliceLoss / 1000.0;
            f.hi += rec_->Events[s.index].SpliceLoss / 1000.0;
            return;
        }
    f.hi = std::numeric_limits<double>::infinity();
}

bool RealJudge::Open(const model::TraceRecord& rec, const std::uint16_t* y) {
    rec_ = &rec;
    if (!tr_.Open(rec, y)) return false;
    const int p = tr_.Pulse();
    if (tr_.NoiseAlone()) {
        noiseAlone_ = true;
        if (rec.EventCount > 0 || rec.FiberEndPos != kNoValue)
            notes_.push_back("the trace is noise alone: none of the stored figures is judged");
        return true;
    }
    const int count = std::clamp<int>(rec.EventCount, 0, model::kMaxEvents);
    for (int i = 0; i < count; ++i) points_.push_back(tr_.Index(rec.Events[i].Position[0]));
    std::sort(points_.begin(), points_.end());
    points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
    // The stored end, unless the trace goes on past it as fibre and steps
    // there by less than the file's end threshold.
    if (rec.FiberEndPos != kNoValue) {
        const int e = tr_.Index(rec.FiberEndPos);
        const Step step = tr_.StepAt(e, points_);
        const double endDb = (rec.EndThreshold > 0 ? rec.EndThreshold : 3000) / 1000.0;
        endAtNoise_ = !tr_.FibreGoesOnPast(e);
        if (!endAtNoise_ && step.Read() && step.db < endDb - LossTol(endDb, step.errDb))
            notes_.push_back("stored end at " + Km(tr_.Km(rec.FiberEndPos)) + ": the trace goes on past it as fibre, " +
                             "stepping " + Db(step.db));
        else
            endPos_ = rec.FiberEndPos;
    }
    for (int i = 0; i < count; ++i) {
        const model::EventEntry& e = rec.Events[i];
        if (!std::isnan(endPos_) && e.Position[0] > endPos_) continue;
        // Two stored events on one point of the trace are one event to it.
        const int point = tr_.Index(e.Position[0]);
        if (std::any_of(events_.begin(), events_.end(), [&](const StoredEvent& o) { return o.point == point; }))
            continue;
        StoredEvent s;
        s.index = i;
        s.point = point;
        s.end = e.EventType == kEnd;
        s.peak = tr_.PeakAt(s.point, points_, s.end);
        const std::string at = "stored event " + std::to_string(i + 1) + " at " + Km(tr_.Km(e.Position[0]));
        const Step step = s.point > 4 * p ? tr_.StepAt(s.point, points_) : Step{};
        s.step = step.db;
        s.lossErr = step.errDb;
        if (e.SpliceLoss != kNoValue && !s.end && s.point > 4 * p) {
            const double loss = e.SpliceLoss / 1000.0;
            if (step.Read()) {
                s.lossErr = step.errDb;
                if (std::fabs(step.db - loss) > LossTol(loss, step.errDb)) {
                    notes_.push_back(at + ": stored loss " + Db(loss) + ", the trace steps " + Db(step.db));
                    s.loss = step.db;
                } else
                    s.loss = loss;
            }
        }
        events_.push_back(s);
    }
    // The backscatter coefficient: the file's, or the one its own table's
    // reflectances imply against the peaks the trace shows at their events,
    // where most of them agree. (A reader fills a stored height from the
    // reflectance with some coefficient: it fixes none.)
    if (rec.BackscatterCoef > 0)
        coef_ = -rec.BackscatterCoef / 1000.0;
    else {
        std::vector<double> implied;
        for (const StoredEvent& s : events_) {
            const model::EventEntry& e = rec.Events[s.index];
            if (e.ReturnLoss != kNoValue && e.ReturnLoss > 0 && !s.peak.clipped && s.peak.heightDb >= kMeasurablePeakDb)
                implied.push_back(CoefficientOf(-e.ReturnLoss / 1000.0, s.peak.heightDb, rec.PulseWidth));
        }
        if (!implied.empty()) {
            std::nth_element(implied.begin(), implied.begin() + implied.size() / 2, implied.end());
            const double mid = implied[implied.size() / 2];
            const auto agree = std::count_if(implied.begin(), implied.end(),
                                             [&](double c) { return std::fabs(c - mid) <= 0.5 * kCoefSpreadDb; });
            if (2 * agree > static_cast<std::ptrdiff_t>(implied.size())) coef_ = mid;
        }
    }
    // The stored reflectances, where the trace's peaks bear them out.
    for (StoredEvent& s : events_) {
        const model::EventEntry& e = rec.Events[s.index];
        const std::string at = "stored event " + std::to_string(s.index + 1) + " at " + Km(tr_.Km(e.Position[0]));
        if (e.ReturnLoss != kNoValue && e.ReturnLoss > 0) {
            const double refl = -e.ReturnLoss / 1000.0;
            if (std::isnan(coef_))
                notes_.push_back(at + ": stored reflectance " + Db(refl) +
                                 ", and neither the file's coefficient nor its table fixes the backscatter");
            else if (s.peak.clipped || std::isnan(s.peak.heightDb) || s.peak.heightDb < kMeasurablePeakDb)
                s.refl = refl;
            else {
                const double seen = ReflectanceOfPeak(s.peak.heightDb, coef_, rec.PulseWidth);
                s.seen = seen;
                if (std::fabs(seen - refl) > 2.0 * kReflTolDb) {
                    notes_.push_back(at + ": stored reflectance " + Db(refl) + ", the trace's peak gives " + Db(seen));
                    s.refl = seen;
                } else
                    s.refl = refl;
            }
        }
    }
    // The stored total, where the trace's fall from the zero offset to the
    // stored end bears it out.
    if (!std::isnan(endPos_) && rec.TotalLoss != kNoValue && rec.TotalLoss > 0 && rec.TotalLoss <= 100000) {
        const double stored = rec.TotalLoss / 1000.0;
        Fall f = tr_.FallBetween(tr_.Index(std::max(0, rec.ZeroOffset)), tr_.Index(endPos_), points_);
        HoldLeftOut(f);
        if (f.Read() && (stored < f.lo - kTotalTolDb || stored > f.hi + kTotalTolDb))
            notes_.push_back("stored total " + Db(stored) + ": the trace falls " + Db(f.lo) + " to " +
                             (std::isinf(f.hi) ? std::string("more") : Db(f.hi)) +
                             " from the zero offset to the stored end");
        else
            total_ = stored;
    }
    return true;
}

Verdict RealJudge::Judge(const model::TraceRecord& r, const ThresholdSet& t) const {
    Verdict v;
    if (noiseAlone_) return v;
    const model::TraceRecord& rec = *rec_;
    const double ior = rec.IOR > 0 ? rec.IOR / 1e6 : 1.4677;
    const bool own = t.splice == 0 && t.refl == 0 && t.end == 0;
    // The file's own thresholds, or the search's defaults where it stores
    // none.
    const auto ownOr = [](std::int32_t v, std::int32_t fallback) { return v > 0 ? v : fallback; };
    const std::int32_t fileEndThreshold = ownOr(rec.EndThreshold, 3000);
    const double splice = (own ? ownOr(rec.SpliceThreshold, 200) : t.splice) / 1000.0;
    const double reflDb = -(own ? ownOr(rec.ReflThreshold, 55000) : t.refl) / 1000.0;  // a reflectance threshold
    const double endDb = (own ? fileEndThreshold : t.end) / 1000.0;
    const bool fileEnd = own || t.end == fileEndThreshold;
    const int p = tr_.Pulse(), count = std::clamp<int>(r.EventCount, 0, model::kMaxEvents);
    const bool hasEnd = r.FiberEndPos != kNoValue;
    const double endTol = std::max({0.5 * 10.0 * rec.PulseWidth, 3.0 * rec.PointStep, kEndTolKm / tr_.Km(1.0)});
    const double matchTol = std::max(2.0 * rec.PointStep, 2.0 * 10.0 * rec.PulseWidth);

    // The points the trace's fibre is read between: the stored events' and
    // the table's (a found one within two pulses of a stored one, its dead
    // zone, is that one).
    // Each stored point takes the nearest table event within two pulses of
    // it (its dead zone); every other table event is a point of its own.
    std::vector<int> at(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) at[static_cast<std::size_t>(k)] = tr_.Index(r.Events[k].Position[0]);
    std::vector<int> pointOf = at;
    for (int s : points_) {
        int best = -1;
        for (int k = 0; k < count; ++k) {
            const int d = std::abs(at[static_cast<std::size_t>(k)] - s);
            if (d <= 2 * p + 2 && (best < 0 || d < std::abs(at[static_cast<std::size_t>(best)] - s))) best = k;
        }
        if (best >= 0) pointOf[static_cast<std::size_t>(best)] = s;
    }
    std::vector<int> breaks = points_;
    breaks.insert(breaks.end(), pointOf.begin(), pointOf.end());
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());

    // The end this set's end threshold gives: the first event past the
    // launch whose step reaches it (one within its tolerance may end the
    // fibre or not), else where the trace meets the noise: the stored end
    // where the trace bears it out, else the judge's own.
    double want = NAN, wantStart = NAN;  // the end, and where the trace leaves the fibre there
    std::string wantWhy;
    // The events' steps: the stored ones' as read (the stored loss where
    // the trace bears it out), the table's others read here.
    // Events whose step lies within its tolerance of the threshold, or
    // which the trace does not show, may end the fibre.
    std::vector<double> mayEnd;
    for (int q : breaks) {
        if (q <= 4 * p) continue;
        const StoredEvent* s = nullptr;
        for (const StoredEvent& o : events_)
            if (o.point == q) s = &o;
        double loss = NAN, err = NAN;
        if (s) {
            loss = s->end || std::isnan(s->loss) ? s->step : s->loss;
            err = s->lossErr;
        } else {
            const Step st = tr_.StepAt(q, breaks);
            loss = st.db;
            err = st.errDb;
        }
        const double pos = s ? rec.Events[s->index].Position[0] : tr_.PositionOf(q);
        if (std::isnan(loss)) {
            mayEnd.push_back(pos);
            continue;
        }
        const double tol = LossTol(loss, err);
        if (loss >= endDb + tol) {
            want = pos;
            wantStart = tr_.PositionOf(tr_.EventStart(q, breaks));
            wantWhy = " (the trace steps " + Db(loss) + " there, reaching the end threshold)";
            break;
        }
        if (loss >= endDb - tol) mayEnd.push_back(pos);
    }
    if (std::isnan(want) && !std::isnan(endPos_) && (fileEnd || endAtNoise_)) want = endPos_;
    if (std::isnan(want)) {
        const int e = tr_.NoiseEnd(breaks);
        if (e >= 0) want = tr_.PositionOf(e);
    }
    bool endRight = std::isnan(want);
    if (!std::isnan(want) && hasEnd) {
        endRight = std::fabs(r.FiberEndPos - want) <= endTol ||
                   (!std::isnan(wantStart) && std::fabs(r.FiberEndPos - wantStart) <= endTol);
        for (double m : mayEnd) endRight = endRight || (m < want + endTol && std::fabs(r.FiberEndPos - m) <= endTol);
    }
    if (!endRight) {
        Add(v, "end " + (hasEnd ? Km(tr_.Km(r.FiberEndPos)) : std::string("none")) + ", the trace ends at " +
                   Km(tr_.Km(want)) + wantWhy);
        v.off = true;
    }
    // The total is read to the end where the table's is right, else to the
    // trace's.
    const double endAt = hasEnd && endRight ? r.FiberEndPos : want;

    // The total: the stored one where the trace bears it out and the set
    // ends where the file does, else the trace's fall from the zero offset
    // to the end.
    const double got = r.TotalLoss == kNoValue ? NAN : r.TotalLoss / 1000.0;
    if (!std::isnan(endAt) && count > 0) {
        const bool storedEnd = !std::isnan(endPos_) && std::fabs(endAt - endPos_) <= endTol;
        double lo = NAN, hi = NAN;
        Fall f = tr_.FallBetween(tr_.Index(std::max(0, rec.ZeroOffset)), tr_.Index(endAt), breaks);
        HoldLeftOut(f);
        lo = f.lo;
        hi = f.hi;
        // The stored total (which the trace bore out) stands beside the
        // trace's own reading where that is bounded.
        if (storedEnd && !std::isnan(total_)) {
            const bool bounded = f.Read() && !std::isinf(f.hi);
            lo = bounded ? std::min(total_, f.lo) : total_;
            hi = bounded ? std::max(total_, f.hi) : total_;
        }
        // A total left out is wrong where the trace plainly falls.
        if (!std::isnan(lo) &&
            (std::isnan(got) ? lo > kTotalTolDb : got < lo - kTotalTolDb || got > hi + kTotalTolDb)) {
            const std::string fall = FallText(lo, hi);
            Add(v, "total " + (std::isnan(got) ? std::string("not measured") : Db(got)) +
                       (storedEnd && !std::isnan(total_) ? ", stored " : ", the trace falls ") + fall);
            v.off = true;
        }
    }

    // Each event's cumulative loss: the trace's fall from the fibre's start
    // (the trace's first point, a launch cord before the zero offset
    // included) to the event, its own step left out. The first one off is
    // named.
    if (!std::isnan(endAt))
        for (int k = 0; k < count; ++k) {
            const model::EventEntry& f = r.Events[k];
            const int q = pointOf[static_cast<std::size_t>(k)];
            if (f.CumLoss == kNoValue || q <= 4 * p || f.Position[0] >= endAt - endTol) continue;
            Fall fall = tr_.FallBetween(0, q, breaks);
            HoldLeftOut(fall);
            const double cum = f.CumLoss / 1000.0;
            if (fall.Read() && (cum < fall.lo - kTotalTolDb || cum > fall.hi + kTotalTolDb)) {
                Add(v, "cumulative loss " + Db(cum) + " at " + Km(tr_.Km(f.Position[0])) + ", the trace falls " +
                           FallText(fall.lo, fall.hi));
                break;
            }
        }

    // The stored events up to the end: each the set's thresholds list found
    // again, with the loss and reflectance the trace bears out.
    std::vector<bool> used(static_cast<std::size_t>(count), false);
    for (const StoredEvent& s : events_) {
        const model::EventEntry& e = rec.Events[s.index];
        const bool isEnd = !std::isnan(endAt) && std::fabs(e.Position[0] - endAt) <= endTol;
        if (!std::isnan(endAt) && e.Position[0] > endAt + endTol) break;
        const std::string at = "stored event " + std::to_string(s.index + 1) + " at " + Km(tr_.Km(e.Position[0]));
        // Required: a loss standing three of its errors clear of the
        // splice threshold, or a reflection over the reflectance threshold.
        const bool byLoss = !std::isnan(s.loss) && s.point > 4 * p &&
                            std::fabs(s.loss) - kErrors * (std::isnan(s.lossErr) ? 0.0 : s.lossErr) >= splice;
        const bool reflects = !std::isnan(s.refl) && (s.peak.clipped || s.refl >= reflDb + kReflTolDb);
        int best = -1;
        double bestD = 0;
        for (int k = 0; k < count; ++k) {
            const double d = static_cast<double>(r.Events[k].Position[0]) - e.Position[0];
            if (used[static_cast<std::size_t>(k)] || d < -matchTol || d > 3.0 * matchTol) continue;
            if (r.Events[k].EventType == kEnd && !isEnd && !s.end) continue;
            bool nearerStored = false;
            for (const StoredEvent& o : events_)
                nearerStored =
                    nearerStored || (o.index != s.index && std::fabs(static_cast<double>(r.Events[k].Position[0]) -
                                                                     rec.Events[o.index].Position[0]) < std::fabs(d));
            if (nearerStored) continue;
            if (best < 0 || std::fabs(d) < bestD) {
                best = k;
                bestD = std::fabs(d);
            }
        }
        if (best < 0) {
            if ((byLoss || reflects) && !s.end) Add(v, "missed " + at);
            continue;
        }
        used[static_cast<std::size_t>(best)] = true;
        const model::EventEntry& f = r.Events[best];
        if (!std::isnan(s.loss) && byLoss && f.EventType != kEnd) {
            const double l = f.SpliceLoss == kNoValue ? NAN : f.SpliceLoss / 1000.0;
            if (std::isnan(l) || std::fabs(l - s.loss) > LossTol(s.loss, s.lossErr))
                Add(v, "loss " + (std::isnan(l) ? std::string("none") : Db(l)) + " for " + at + " of " + Db(s.loss));
        }
        const double fr = f.ReturnLoss == kNoValue ? NAN : -f.ReturnLoss / 1000.0;
        if (reflects && s.peak.clipped && f.EventType != kSaturated && f.EventType != kEnd)
            Add(v, "saturated " + at + " shown unsaturated");
        else if (reflects && (!isEnd || f.EventType == kEnd)) {
            if (std::isnan(fr))
                Add(v, isEnd ? at + ", a reflective end, listed non-reflective, stored " + Db(s.refl)
                             : "no reflectance for " + at + " of " + Db(s.refl));
            // Within the tolerance of the stored reflectance the trace bears
            // out, or of the trace's own peak.
            else if (s.peak.clipped ? fr < s.refl - kReflTolDb
                                    : std::fabs(fr - s.refl) > kReflTolDb && !(std::fabs(fr - s.seen) <= kReflTolDb))
                Add(v,
                    "reflectance " + Db(fr) + " for " + at + " of " + Db(s.refl) + (s.peak.clipped ? " or more" : ""));
        }
    }

    // Every event of the table: the trace shows it (a step within its
    // tolerance, or a peak), its reflectance is the trace's peak's where
    // the backscatter is fixed, and no reflectance and no gain is beyond
    // what light allows.
    for (int k = 0; k < count; ++k) {
        const model::EventEntry& f = r.Events[k];
        const double l = f.SpliceLoss == kNoValue ? NAN : f.SpliceLoss / 1000.0;
        const double fr = f.ReturnLoss == kNoValue ? NAN : -f.ReturnLoss / 1000.0;
        const std::string at = Km(tr_.Km(f.Position[0]));
        if (!std::isnan(fr) && fr > kMostReflectanceDb)
            Add(v, "reflectance " + Db(fr) + " at " + at + ": more light back than sent");
        if (f.EventType == kEnd && !std::isnan(l) && l < 0) Add(v, "end's loss " + Db(l) + ": a gain");
        if (f.EventType != kEnd && !std::isnan(l) && l < -kMostGainerDb) Add(v, "gainer " + Db(l) + " at " + at);
        const int q = pointOf[static_cast<std::size_t>(k)];
        if (q <= 3 * p) continue;
        const Peak pk = tr_.PeakAt(q, breaks, f.EventType == kEnd);
        // The end's kind (whatever the fibre's backscatter, where the file
        // does not fix it) and its reflectance.
        if (f.EventType == kEnd) {
            if (!std::isnan(pk.heightDb) && pk.heightDb >= kMeasurablePeakDb) {
                const double least =
                    ReflectanceOfPeak(pk.heightDb, std::isnan(coef_) ? kLeastCoefDb : coef_, rec.PulseWidth);
                if (least >= reflDb + kReflTolDb && std::isnan(fr))
                    Add(v, "end at " + at + " listed non-reflective, its peak gives " + Db(least) + " or more");
            }
            if (!std::isnan(pk.heightDb) && !std::isnan(coef_) && pk.heightDb >= kMeasurablePeakDb) {
                const double seen = ReflectanceOfPeak(pk.heightDb, coef_, rec.PulseWidth);
                if (!std::isnan(fr) && (pk.clipped ? fr < seen - kReflTolDb : std::fabs(fr - seen) > kReflTolDb))
                    Add(v, "end's reflectance " + Db(fr) + " at " + at + ", its peak gives " + Db(seen) +
                               (pk.clipped ? " or more" : ""));
            }
            continue;
        }
        // Reflectances the stored table left unjudged.
        if (!std::isnan(fr) && !std::isnan(coef_) && !used[static_cast<std::size_t>(k)] && !std::isnan(pk.heightDb) &&
            pk.heightDb >= kMeasurablePeakDb) {
            const double seen = ReflectanceOfPeak(pk.heightDb, coef_, rec.PulseWidth);
            if (pk.clipped ? fr < seen - kReflTolDb : std::fabs(fr - seen) > kReflTolDb)
                Add(v, "reflectance " + Db(fr) + " at " + at + ", its peak gives " + Db(seen) +
                           (pk.clipped ? " or more" : ""));
        }
        if (used[static_cast<std::size_t>(k)]) continue;
        if (!std::isnan(pk.heightDb) && pk.heightDb >= 0.5) continue;
        const Step st = tr_.StepAt(q, breaks);
        if (!st.Read()) continue;
        const double listed = std::isnan(l) ? 0.0 : l;
        if (std::fabs(st.db - listed) > std::max({kLossTolDb, 0.5 * std::fabs(listed), kErrors * st.errDb}))
            Add(v, "event " + (std::isnan(l) ? std::string("") : Db(l) + " ") + "at " + at +
                       " the trace does not show (it steps " + Db(st.db) + ")");
    }
    (void)ior;
    return v;
}

}  // namespace judge
