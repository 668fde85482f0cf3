// The values derived from an event table: sections, cumulative losses and
// the totals.
#include "libs/analysis/analysis.h"
#include "libs/analysis/event_search.h"
#include "libs/analysis/search_internal.h"
#include "libs/analysis/search_trail.h"
#include "libs/analysis/table_marks.h"
#include "libs/analysis/trace_model.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/rounding.h"

namespace analysis::detail {
namespace {

using model::kNoValue;

// Judging the fibre's lines a level drop is taken between.
constexpr double kFibreSlopeSigmas = 3.0;  // slope errors a stretch may fall past fibre's steepest and count as fibre

// A stretch where a receiver still recovers is read over its last quarter,
// nearest the feature behind it: that mean bounds the fibre's level there.
constexpr int kRecoveringTailShare = 4;

// A step behind the front panel.
constexpr double kFlatFraction = 0.1;  // share of a step that points lying flat against it may stray by
constexpr int kBackPoints = 3;         // the mean of points fall .. fall + this past a corner must lie back on the line
constexpr double kBackCentre = kBackPoints / 2.0;  // centre of those points, from the first of them
constexpr double kFirstTwoCentre = 1.5;   // centre of the two points just past a fall, from the last fallen point
constexpr double kStepNoiseSigmas = 3.0;  // noise deviations a step, a rise or a flat pair is judged against
constexpr double kRecoveryGoesOn = 0.25;  // a fall past the panel this share of the one before it is its recovery

// The section's attenuation and its level drop.
constexpr double kNoFibreFallFactor = 4.0;  // a fall this many times the steepest of any fibre is no fibre's
constexpr int kMinSectionPoints = 16;       // fewest points a section's slope is fitted over
constexpr int kSectionTransitions = 2;      // and transitions: fewer is mostly the event before's tail
constexpr int kMinPanelRangePoints = 32;    // fewest points of a first range on fibre behind the front panel,
constexpr int kPanelRangeDivisor = 2;       // or of a transition divided by this, where that is more
constexpr double kShortFitSigmas = 4.0;     // slope errors a short range is judged with against fibre
constexpr int kHalves = 2;                  // the section's halves, then
constexpr int kOuterQuarters = 4;           // its outer quarters, are compared against the slope
constexpr int kRiseBasePoints = 4;          // points before a feature its rise is measured from
constexpr int kEventClearPoints = 2;        // points a section's fit keeps clear of the event ending it

// Events at the zero offset count from this many pulses before it.
constexpr double kZeroOffsetPulses = 0.5;

// The total return loss.
constexpr double kDbPerDecade = 10.0;       // dB in a power of ten
constexpr double kBackscatterPerPos = 0.1;  // share of the 1 ns backscatter coefficient one position unit returns
constexpr int kTorlMeasured = 1;            // TORLFlag: the total return loss is a value
constexpr int kTorlBound = 2;               // TORLFlag: a clipped peak makes it a bound

bool Valid(std::int32_t v) { return v != kNoValue; }

// Whether the reflection of a table entry clipped, judged on the data
// between the event point and its right range.
bool EntrySaturated(Trace& t, const model::EventEntry& e) {
    if (!t.HasPoints()) return e.EventType == kSaturated;
    const int a = t.NearestIndex(e.Position[0]);
    int b = t.NearestIndex(e.Position[kMarkX3]) - 1;
    if (b < a) b = std::min(t.Count() - 1, a + t.TransitionPoints());
    return HoldsCeiling(t, a, b);
}

// The level of line h at point fromIdx less that of line l at toIdx, with
// its standard error.
struct LevelDrop {
    double value = NAN, sd = 0;
    // Whether it differs clearly from a loss the slope of one line gives.
    bool Differs(double slopeLoss) const { return std::fabs(value - slopeLoss) > kLossSigmas * sd; }
};
LevelDrop Drop(Trace& t, const Line& h, const Line& l, double fromIdx, double toIdx) {
    fromIdx = SeenAt(t, fromIdx);
    toIdx = SeenAt(t, toIdx);
    return {h.At(fromIdx) - l.At(toIdx), std::sqrt(h.VarAt(fromIdx) + l.VarAt(toIdx)) * t.ErrorFactor()};
}

// The level drop over [a, b] from the backscatter's line at its start to
// its line at its end. A feature the detector sees inside (an event the
// table does not list, a recovery) is skipped: the first and the last
// stretches between features that fall as fibre can give the two lines, so
// that a step between them stays in the loss. No value with fewer than two
// such stretches. A neighbour's range given over either end (head, tail)
// gives the level there instead, its mean carried with the slope of the
// nearest such stretch (its own line where it is long enough for one): it
// is the level that neighbour's loss was measured
// against, and a feature between it and the stretch stays in the loss too.
LevelDrop DropOverFeatures(Trace& t, const std::vector<Span>& spans, int a, int b, double fromIdx, double toIdx,
                           int minPoints, Span head = {-1, -1}, Span tail = {-1, -1}, bool behindPanel = false,
                           bool headCounted = false, double endFloor = NAN) {
    fromIdx = SeenAt(t, fromIdx);
    toIdx = SeenAt(t, toIdx);
    const bool useHead = head.first >= 0 && head.first <= a && head.last > head.first;
    const bool useTail = tail.first >= 0 && tail.first <= b && tail.last >= b;
    if (useHead) a = std::max(a, head.last + 1);
    if (useTail) b = tail.first - 1;
    auto fibre = [&](int x, int y, Line& out) {
        if (y - x + 1 < minPoints) return false;
        out = FitLine(t.Sums(), x, y);
        return out.slope >= -SteepestFibreSlope(t) - kFibreSlopeSigmas * out.SlopeSe() * t.ErrorFactor();
    };
    Line first, second, last, past;
    std::vector<Line> lines;
    int stretches = 0;
    // A stretch before the first fibre that falls faster than fibre is a
    // receiver still recovering: it only adds to the backscatter, so its
    // last quarter bounds the fibre's level before the feature behind it
    // from above (a step there stays in the drop).
    Span recovering{-1, -1};
    auto takeOne = [&](int x, int y) {
        Line l;
        if (!fibre(x, y, l)) {
            if (stretches == 0 && recovering.first < 0 && y - x + 1 >= minPoints)
                recovering = {y - (y - x + 1) / kRecoveringTailShare, y};
            return;
        }
        if (stretches == 0) first = l;
        if (stretches == 1) second = l;
        lines.push_back(l);
        ++stretches;
        last = l;
    };
    // No fibre gains: a stretch that climbs clearly holds a gainer the
    // detector did not see, and is two stretches split at its best change
    // point, the step between them staying in the drop.
    auto take = [&](int x, int y) {
        const int count = y - x + 1;
        if (count >= 2 * minPoints) {
            const Line l = FitLine(t.Sums(), x, y);
            if (l.slope > kFibreSlopeSigmas * l.SlopeSe() * t.ErrorFactor()) {
                const int k = BestSplit(t.Sums(), x + minPoints, y - minPoints + 1, x, y, count, count).at;
                if (k > x) {
                    takeOne(x, k - 1);
                    takeOne(k, y);
                    return;
                }
            }
        }
        takeOne(x, y);
    };
    int x = a;
    for (const Span& sp : spans) {
        if (sp.last < x) continue;
        if (sp.first > b) break;
        take(x, sp.first - 1);
        x = sp.last + 1;
    }
    take(x, b);
    // The model of the stretch: its fibre pieces, a stretch a pulse long
    // between features giving the fibre's level there.
    std::optional<TraceModel> model;
    auto modelled = [&]() -> const TraceModel& {
        if (!model) model.emplace(t, spans, a, b, minPoints, t.PulsePointsAtLeast(kMinRangePoints));
        return *model;
    };
    // Fibre the model holds before the first line, not the receiver's
    // recovery: the receiver recovered before that line.
    auto fibreBeforeFirst = [&]() {
        const TraceModel& m = modelled();
        return !m.pieces.empty() && !m.pieces.front().own && m.pieces.front().b < first.a;
    };
    // Behind the front panel the first stretch may still hold the
    // receiver's slow recovery: its recovering quarters are left out; or the
    // whole of it where it falls faster than any fibre and recovers against
    // the next stretch. A faint tail of the recovery may outlast the whole
    // first stretch: it then falls clearly faster than the nearest fibre
    // stretch past it, its fall easing (a steeper fibre's line is
    // straight), and its last quarter, which a recovery only raises,
    // bounds the fibre's level there, carried back with that stretch's
    // slope (a step between the two stays in the drop). Not where the
    // model holds fibre before the first stretch: a recovery fades for
    // good, and the steps between that fibre and the line stay in the drop.
    bool carryPast = false;
    bool firstMoved = false;
    if (behindPanel && stretches > 0 && !useHead && recovering.first < 0) {
        const int from = RecoveryEnd(t, first.a, first.b, minPoints);
        if (from != first.a) {
            first = FitLine(t.Sums(), from, first.b);
            if (stretches == 1) last = first;
            firstMoved = true;
        } else if (stretches > 1 && first.slope < -SteepestFibreSlope(t) && IsRecovery(t, first, &second)) {
            first = second;
            firstMoved = true;
        }
        const int tailPoints = first.Count() / kRecoveringTailShare;
        for (std::size_t k = 1; k < lines.size() && past.Count() == 0; ++k)
            if (lines[k].Count() >= tailPoints) past = lines[k];
        const double faster = past.slope - first.slope;
        const double fasterSd = std::hypot(first.SlopeSe(), past.SlopeSe()) * t.ErrorFactor();
        if (past.Count() > 0 && past.slope <= 0 && faster > kFibreSlopeSigmas * fasterSd && tailPoints >= minPoints &&
            Eases(t, first, faster) && !fibreBeforeFirst()) {
            const Span tailSpan{first.b - tailPoints + 1, first.b};
            const double c = 0.5 * (tailSpan.first + tailSpan.last);
            const double carried =
                MeanLevel(t.Sums(), t.Count(), tailSpan.first, tailSpan.last) + past.slope * (fromIdx - c);
            if (carried < first.At(fromIdx)) {
                recovering = tailSpan;
                carryPast = true;
            }
        }
    }
    // Between a neighbour's range long enough for a line and the other's,
    // nothing but features (a reflection without loss, an echo): that
    // line's slope carries both levels.
    if (stretches == 0 && useHead && useTail && head.last - head.first + 1 >= minPoints) {
        first = last = FitLine(t.Sums(), head.first, head.last);
        stretches = 2;
    }
    // A stretch of fibre too short for a line of its own before the first
    // line, or past the last, still gives the fibre's level there (its
    // mean carried with the nearest line's slope): a step between it and
    // the line stays in the drop.
    const FibrePiece* shortHead = nullptr;
    const FibrePiece* shortTail = nullptr;
    if (stretches > 0 && ((!useHead && recovering.first < 0 && !firstMoved && !headCounted) || !useTail)) {
        if (!modelled().pieces.empty()) {
            const FibrePiece& f = model->pieces.front();
            const FibrePiece& l = model->pieces.back();
            if (!useHead && recovering.first < 0 && !firstMoved && !headCounted && !f.own && f.b < first.a)
                shortHead = &f;
            if (!useTail && !l.own && l.a > last.b) shortTail = &l;
        }
    }
    const int levels = stretches + (shortHead ? 1 : 0) + (shortTail ? 1 : 0);
    if (stretches == 0 || (levels < 2 && !useHead && !useTail && recovering.first < 0)) return LevelDrop{};
    // A range's level at idx: its mean carried with the slope of line l,
    // with the scatter of l's points (a recovering range always so: its
    // own slope is the receiver's).
    auto level = [&](const Span& r, const Line& l, double idx, double& var, bool ownLine = true) {
        const double k = r.last - r.first + 1, c = 0.5 * (r.first + r.last);
        if (ownLine && k >= minPoints) {
            // Long enough for a line of its own.
            const Line own = FitLine(t.Sums(), r.first, r.last);
            var = own.VarAt(idx);
            return own.At(idx);
        }
        const double s2 = l.Count() > 2 ? std::max(0.0, l.rss) / (l.Count() - 2) : 0.0;
        var = s2 * (1.0 / k + (idx - c) * (idx - c) / l.sxx);
        return MeanLevel(t.Sums(), t.Count(), r.first, r.last) + l.slope * (idx - c);
    };
    double fromVar = 0, toVar = 0;
    const bool useRecovering = !useHead && recovering.first >= 0;
    // A short stretch gives the level only where its step off the line
    // stands clear of the noise of its own points (which near the floor
    // grows past the line's): else the line's level is the better one.
    auto stepClear = [&](const FibrePiece* p, const Line& l) {
        if (!p) return false;
        const Line own = FitLine(t.Sums(), p->a, p->b);
        const double n = own.Count(), c = 0.5 * (p->a + p->b);
        const double s2 = std::max(0.0, own.rss) / (n - 2);
        return std::fabs(p->line.At(c) - l.At(c)) > kLossSigmas * std::sqrt(s2 / n + l.VarAt(c)) * t.ErrorFactor();
    };
    const Line& fromLine = stepClear(shortHead, first) ? shortHead->line : first;
    const Line& toLine = stepClear(shortTail, last) ? shortTail->line : last;
    const double from = useHead         ? level(head, first, fromIdx, fromVar)
                        : useRecovering ? level(recovering, carryPast ? past : first, fromIdx, fromVar, false)
                                        : fromLine.At(fromIdx);
    // A fibre end's fall into the floor (`endFloor`, its level), read
    // through the pulse, gives the level of the fibre it cuts off: its own
    // range too short for a line, standing clearly higher than fibre
    // behind a step can, lies on a reflection's fall before it.
    const EndFall tailFall = useTail && !std::isnan(endFloor)
                                 ? ReadEndFall(t, tail.first, t.Count() - 1, last.At(tail.first), endFloor)
                                 : EndFall{};
    double to = useTail ? level(tail, last, toIdx, toVar) : toLine.At(toIdx);
    if (const double cut = tailFall.level + last.slope * (toIdx - tailFall.start);
        tailFall.ok && to - cut > kMostFibreGain + kLossSigmas * std::hypot(tailFall.levelSd, std::sqrt(toVar))) {
        to = cut;
        toVar = tailFall.levelSd * tailFall.levelSd;
    }
    if (!useHead && !useRecovering) fromVar = fromLine.VarAt(fromIdx);
    if (!useTail) toVar = toLine.VarAt(toIdx);
    // Where the end lies past the last line, that line gives the fibre's
    // level at its centre, carried on with the slope of the fibre it lies
    // on (JoinedSlope): near the floor a line's own slope, over its noisy
    // points, would carry its level far off.
    if (!useTail && &toLine == &last && toIdx > last.b && !lines.empty() && last.a == lines.back().a &&
        last.b == lines.back().b) {
        const FibreSlope slope = JoinedSlope(t, lines, lines.size() - 1, -1);
        const double past = toIdx - last.x0;
        to = last.y0 + slope.value * past;
        toVar = last.VarAt(last.x0) + past * past * slope.var;
    }
    return {from - to, std::sqrt(fromVar + toVar) * t.ErrorFactor()};
}

// The points a step takes to fall through the pulse (and the receiver's
// averaging after it), with a point to spare each side.
int StepFallPoints(const Trace& t) { return static_cast<int>(std::lround(1.25 * t.PulsePoints())) + 2; }

// Where the front panel's reflection falls straight onto a step inside its
// detected stretch, with no fibre between the two: the first point in
// [1, last] on which the fall ends with a sharp corner. The trace falls
// onto it by more than the step it stands at over the fibre line l, the
// two points there lie flat against that step, nothing behind it rises,
// and the trace is back on l within the step's fall. A receiver
// recovering after the panel falls gradually onto the fibre, without such
// a corner, and one recovering slowly takes longer than a step to reach
// it. -1 where there is none.
int CornerInsidePanel(Trace& t, int last, const Line& l) {
    const int n = t.Count();
    const int reach = StepFallPoints(t);
    for (int j = 1; j <= last && j + reach + kBackPoints < n; ++j) {
        const double first = t.Level(j), second = t.Level(j + 1);
        const double step = 0.5 * (first + second) - l.At(j + 0.5);
        if (t.Level(j - 1) - first <= step) continue;
        // The first sharp corner decides: a later one lies on a step's own
        // fall or on a recovery.
        if (step <= 0 || std::fabs(first - second) > kFlatFraction * step) return -1;
        for (int k = j + 1; k < j + reach; ++k)
            if (t.Level(k) > first + kFlatFraction * step) return -1;
        const double back = MeanLevel(t.Sums(), n, j + reach, j + reach + kBackPoints) - l.At(j + reach + kBackCentre);
        return std::fabs(back) <= kFlatFraction * step ? j : -1;
    }
    return -1;
}

// The loss of a step between the front panel's fall and the fibre line l
// of section i: the level of the first points behind the panel less the
// fibre's line there. Zero unless the section starts at the panel, the
// detector sees a feature there (not the section's own event), the
// backscatter before it is too short for a line (a longer one is measured
// as fibre), those points lie flat as fibre does, and the step stands
// clear of the noise. The fibre's line is l, or l fitted again behind the
// feature where l takes in part of it (the section's range starting on
// the fibre right behind the panel, or on the step's fall), up to the next
// feature where the fibre before it holds a line; it is returned in
// `fibre`.
double HeadStep(Trace& t, int i, const Line& l, int minPoints, Line& fibre) {
    const model::TraceRecord& rec = t.Rec();
    const int n = t.Count();
    const int fitStart = l.a;
    int p = FrontPanelEnd(t);
    if (p < 0) return 0.0;
    if (i > 0) {
        // Only behind a listed panel (at the trace's start) that has no
        // loss of its own.
        const model::EventEntry& prev = rec.Events[i - 1];
        if (i > 1 || Valid(prev.SpliceLoss) || t.NearestIndex(prev.Position[0]) > 1) return 0.0;
    }
    // The panel's stretch may hold a step past the reflection's own fall.
    const int corner = CornerInsidePanel(t, p, l);
    bool fromPanel = false;
    if (corner > 0) {
        p = corner - 1;
    } else if (fitStart <= p + 2) {
        // Or the fit starts right behind the panel, before the feature.
        fromPanel = fitStart >= p + 1;
        if (!fromPanel) return 0.0;
    }
    // The step must stand clear of the least noise there can be (sd is at
    // least 1) with the two points flat against it; checked before the
    // detector runs, as most sections fail it and need no detection.
    double step = 0.5 * (t.Level(p + 1) + t.Level(p + 2)) - l.At(p + kFirstTwoCentre);
    if (kStepNoiseSigmas > kFlatFraction * std::fabs(step) ||
        std::fabs(t.Level(p + 1) - t.Level(p + 2)) > kFlatFraction * std::fabs(step))
        return 0.0;
    // The first point past the panel's fall the detector marks (behind a
    // corner: the step's fall), and the next feature's first point.
    int feature = -1, featureEnd = -1, next = -1;
    if (corner > 0) {
        feature = corner;
        featureEnd = corner + StepFallPoints(t) - 1;
    }
    for (const Span& sp : DetectRegions(t)) {
        if (sp.last <= p || (corner > 0 && sp.first <= featureEnd)) continue;
        if (feature >= 0) {
            next = sp.first;
            break;
        }
        feature = std::max(sp.first, p + 1);
        featureEnd = sp.last;
    }
    if (feature < 0 || feature - (p + 1) >= minPoints) return 0.0;
    fibre = l;
    if (fromPanel && feature <= fitStart) return 0.0;
    if (feature > fitStart || (corner > 0 && fitStart <= featureEnd)) {
        // The fit takes in the fibre before the feature, or part of the
        // step's fall: fitted again behind the feature, the fibre before
        // it (if any) giving its level.
        if (l.b - featureEnd < minPoints) return 0.0;
        // A step past the next feature would tilt the line: carried back
        // to the panel, the tilt reads as a step there.
        const int last = next > featureEnd + minPoints && next <= l.b ? next - 1 : l.b;
        fibre = FitLine(t.Sums(), featureEnd + 1, last);
        if (feature > p + 1) {
            if (fitStart > p + 1) return 0.0;
            const Line head = FitLine(t.Sums(), p + 1, feature - 1);
            if (head.Count() >= kMinRangePoints &&
                std::fabs(head.slope - fibre.slope) >
                    kFibreSlopeSigmas * head.SlopeSe() * t.ErrorFactor() + SteepestFibreSlope(t))
                return 0.0;
            const double mid = 0.5 * (p + feature);
            step = MeanLevel(t.Sums(), n, p + 1, feature - 1) + fibre.slope * (p + kFirstTwoCentre - mid) -
                   fibre.At(p + kFirstTwoCentre);
        } else {
            step = 0.5 * (t.Level(p + 1) + t.Level(p + 2)) - fibre.At(p + kFirstTwoCentre);
        }
        if (kStepNoiseSigmas > kFlatFraction * std::fabs(step)) return 0.0;
    }
    // The fibre line must begin right behind the feature: fibre between
    // the two could hold more.
    if (feature >= fibre.a || fibre.a - featureEnd > minPoints) return 0.0;
    // The feature must lie wholly before the section's own event.
    if (featureEnd >= t.NearestIndex(rec.Events[i].Position[0])) return 0.0;
    // The noise on the fibre just behind the feature.
    const int q = std::max(fibre.a, featureEnd + 1);
    if (q + minPoints > n) return 0.0;
    const Line local = FitLine(t.Sums(), q, q + minPoints - 1);
    const double sd = std::max(local.Sigma(), 1.0);
    // Rising past the panel's fall is a reflection's top, not backscatter;
    // so is the trace's highest level, the receiver still held there.
    if (t.Level(p + 1) > t.Level(p) + kStepNoiseSigmas * sd || t.Level(p + 1) + kStepNoiseSigmas * sd >= t.MaxLevel())
        return 0.0;
    // A receiver still recovering falls there too: the two points must lie
    // flat against the step, and the noise be small enough to tell. (Behind
    // a corner the step's own fall begins at once: the corner was judged
    // against the step.)
    const double flat = corner > 0
                            ? kFlatFraction * std::fabs(step)
                            : std::min(kStepNoiseSigmas * sd + SteepestFibreSlope(t), kFlatFraction * std::fabs(step));
    if (std::fabs(t.Level(p + 1) - t.Level(p + 2)) > flat || kStepNoiseSigmas * sd > kFlatFraction * std::fabs(step))
        return 0.0;
    // Nor may the trace past the panel go on falling as it fell into p,
    // clearly faster than fibre: that is a receiver recovering from a panel
    // that held it at its top, its fall easing, not a step's level (past a
    // panel's fall the trace lies flat).
    if (corner < 0) {
        const int k = std::max(kMinRangePoints, t.TransitionPoints() / 2);
        if (p - k + 1 >= 0 && p + k < n) {
            const Line into = FitLine(t.Sums(), p - k + 1, p), past = FitLine(t.Sums(), p + 1, p + k);
            if (past.slope < -SteepestFibreSlope(t) - kStepNoiseSigmas * past.SlopeSe() * t.ErrorFactor() &&
                past.slope <= kRecoveryGoesOn * into.slope)
                return 0.0;
        }
    }
    return step;
}

}  // namespace

// The loss of the fibre section before event i, from the table's markers
// and the data.
std::int32_t MeasureSectionLoss(Trace& t, int i) {
    model::TraceRecord& rec = t.Rec();
    if (!t.HasPoints()) return kNoValue;
    const int n = t.Count();
    const model::EventEntry& cur = rec.Events[i];
    const double prevPos = i > 0 ? rec.Events[i - 1].Position[0] : t.PosAt(0);
    const double curPos = cur.Position[0];
    if (curPos <= prevPos) {
        NoteSection(i, "SectionLoss: no fibre before the event");
        return 0;
    }
    // A slope over fewer points than a few transitions is mostly the tail
    // of the event before: such a section takes a neighbour's attenuation.
    const int minPoints = std::max(kSectionTransitions * t.TransitionPoints(), kMinSectionPoints);
    // The table's first event with its left range past the front panel's
    // recovery has that range on fibre, the panel's tail left out: a short
    // fibre behind the panel is measured on it from half a transition on.
    const int tr = t.TransitionPoints();
    const bool rangeBehindPanel =
        i == 0 && cur.Position[kMarkX1] > prevPos && t.NearestIndex(cur.Position[kMarkX1]) > FrontPanelEnd(t);
    const int rangePoints = rangeBehindPanel ? std::max(kMinPanelRangePoints, tr / kPanelRangeDivisor) : minPoints;
    auto fit = [&](std::int32_t from, std::int32_t to, double lo, double hi, Line& out) {
        if (!(from < to && from >= lo && to <= hi)) return false;
        const int a = t.NearestIndex(from), b = t.NearestIndex(to);
        if (b - a + 1 < rangePoints) return false;
        out = FitLine(t.Sums(), a, b);
        if (b - a + 1 >= minPoints) return true;
        // Shorter than a few transitions, its slope must be known better
        // than fibre's steepest fall, and fall as fibre can: one falling
        // faster is the receiver still recovering, one rising no fibre at
        // all, and one known no better cannot tell the two apart.
        const double se = out.SlopeSe() * t.ErrorFactor();
        const double steepest = SteepestFibreSlope(t);
        return kShortFitSigmas * se <= steepest && out.slope >= -steepest - kShortFitSigmas * se &&
               out.slope <= kShortFitSigmas * se;
    };
    // The fibre's attenuation over the section: from the previous event's
    // right range start X3 (the first event: its own left range start X1,
    // after any dead zone before it) to this event's left range end X2.
    Line left;
    const std::int32_t from = i > 0 ? rec.Events[i - 1].Position[kMarkX3] : cur.Position[kMarkX1];
    // Before the fibre's end the fibre stops where the detector sees the
    // end begin, where the end's left range reaches past that (an end
    // placed where the trace leaves its line, into the first part of a long
    // pulse's fall) and the fibre before holds a line.
    std::int32_t to = cur.Position[kMarkX2];
    bool fitted = false;
    if (cur.EventType == kFiberEnd) {
        const int at = t.NearestIndex(curPos);
        for (const Span& sp : DetectRegions(t))
            if (sp.first <= at && sp.last >= at) {
                const std::int32_t before = t.PosOfIndex(std::max(sp.first - 1, 0));
                fitted = sp.first - 1 < t.NearestIndex(to) && fit(from, before, prevPos, curPos, left);
                if (fitted) to = before;
                break;
            }
    }
    if (!fitted) fitted = fit(from, to, prevPos, curPos, left);
    if (!fitted) {
        // Without a sound marker set: the data between the events less a
        // transition at each side, and never before the previous event's
        // right range (its tail).
        int a = i > 0 ? t.NearestIndex(prevPos) + tr : FrontPanelEnd(t) + 1;
        // The table's first event, where the front panel is not reported,
        // has its left range start past the panel's recovery: the section
        // before it is measured from there.
        if (i == 0 && cur.Position[kMarkX1] > prevPos) a = std::max(a, t.NearestIndex(cur.Position[kMarkX1]));
        if (i > 0 && rec.Events[i - 1].Position[kMarkX3] > prevPos)
            a = std::max(a, t.NearestIndex(rec.Events[i - 1].Position[kMarkX3]));
        a = std::clamp(a, 0, n - 1);
        const int b = std::clamp(t.NearestIndex(curPos) - kEventClearPoints, 0, n - 1);
        fitted = b - a + 1 >= minPoints;
        if (fitted) {
            left = FitLine(t.Sums(), a, b);
        }
    }
    // Behind a clipped front panel listed without a loss of its own, the
    // panel's right range may reach so far into the receiver's recovery
    // that no line is left before this event: the section is then measured
    // as the first one is, from this event's own left range.
    if (!fitted && i == 1 && rec.Events[0].EventType == kSaturated && !Valid(rec.Events[0].SpliceLoss) &&
        t.NearestIndex(rec.Events[0].Position[0]) == 0) {
        const model::EventEntry panel = rec.Events[0];
        rec.Events[0] = rec.Events[1];
        const std::int32_t first = MeasureSectionLoss(t, 0);
        rec.Events[0] = panel;
        return first;
    }
    // A trace falling faster than any fibre of the wavelength over the
    // section is the receiver still recovering (from the front panel, or
    // the reflection before the section), not fibre: no attenuation to
    // measure there.
    if (fitted && left.slope < -kNoFibreFallFactor * SteepestFibreSlope(t)) fitted = false;
    const double length = t.IndexOf(curPos) - t.IndexOf(prevPos);
    double slopeLoss = fitted ? -left.slope * length : NAN;
    // Its error: the slope's over the whole section (none known for a
    // bound).
    auto slopeError = [&](const Line& l) { return l.SlopeSe() * t.ErrorFactor() * length; };
    double slopeSd = fitted ? slopeError(left) : NAN;
    // A section that starts at the front panel, with a feature the table
    // does not list (below the thresholds) between the panel's fall and the
    // slope's fit, too close behind the panel for a fibre line of its own:
    // the level just behind the panel against the fibre line extrapolated
    // back gives that feature's loss, which stays in the section.
    Line fibre;
    const double headStep = fitted ? HeadStep(t, i, left, minPoints, fibre) : 0.0;
    if (headStep != 0.0 && fibre.a != left.a) {
        left = fibre;
        slopeLoss = -left.slope * length;
        slopeSd = slopeError(left);
    }
    // The section's fibre read from the model of the line's stretch: a
    // receiver's recovery at its start is no fibre, the line past it gives
    // the slope (a recovery only steepens a falling line: one that rises,
    // or falls slower past the start, holds a step the detector does not
    // see). A line that recovers all the way, and the features the detector
    // sees in it leaving nothing but recovery, holds no line of fibre: the
    // fibre under it falls no faster than the steepest fibre of the
    // wavelength, its bound. The receiver recovers only behind a
    // reflection: the front panel's, or the previous event's.
    const bool behindReflection = i == 0 || Valid(rec.Events[i - 1].ReturnLoss);
    if (!std::isnan(slopeLoss) && headStep == 0.0 && behindReflection && left.slope < 0) {
        const int points = std::min(rangePoints, left.Count());
        const TraceModel m(t, {}, left.a, left.b, points, points);
        if (m.pieces.empty() && TraceModel(t, DetectRegions(t), left.a, left.b, points, points).pieces.empty()) {
            NoteSection(i, "SectionLoss: a recovery all the way, read as the steepest fibre's fall at most");
            return model::RoundToInt32(RecoveryFall(t) / kRecoveryFallFactor * length);
        }
        if (!m.pieces.empty() && m.pieces.front().a != left.a) {
            const Line& fibreLine = m.pieces.front().line;
            if (fibreLine.slope <= 0 && fibreLine.slope > left.slope) {
                slopeLoss = -fibreLine.slope * length;
                slopeSd = slopeError(fibreLine);
            }
        }
    }
    if (!std::isnan(slopeLoss)) slopeLoss += headStep;
    // The loss is the level difference from the section's start to its
    // end: an event that the table does not list (below the thresholds, or
    // taken out) keeps its loss in the section. Measured from the previous
    // event's right range start X3 (the first section: from the backscatter
    // behind the front panel) to this event's left range end X2.
    {
        int a = i > 0 ? t.NearestIndex(rec.Events[i - 1].Position[kMarkX3]) : FrontPanelEnd(t) + 1;
        if (i > 0) a = std::max(a, t.NearestIndex(prevPos) + tr);
        a = std::clamp(a, 0, n - 1);
        const int b = std::clamp(std::min(t.NearestIndex(to), t.NearestIndex(curPos) - kEventClearPoints), 0, n - 1);
        // The detector is asked only where the two halves of the section,
        // or its outer quarters (an event right at the middle spoils the
        // halves' lines), disagree with its slope: something lies inside.
        const double fromIdx = t.IndexOf(prevPos), toIdx = t.IndexOf(curPos);
        bool inside = std::isnan(slopeLoss);
        for (const int part : {kHalves, kOuterQuarters}) {
            const int len = (b - a + 1) / part;
            if (inside || len < minPoints) break;
            inside = Drop(t, FitLine(t.Sums(), a, a + len - 1), FitLine(t.Sums(), b - len + 1, b), fromIdx, toIdx)
                         .Differs(slopeLoss);
        }
        // Neighbours whose ranges leave a gap between them were bounded by
        // a feature the table does not list.
        const bool gap = i > 0 && cur.Position[kMarkX1] > rec.Events[i - 1].Position[kMarkX4];
        if (gap) inside = true;
        // A reflection the detector sees between the previous event and its
        // right range (the range placed past it) marks an event the table
        // does not list. Where the previous event has no loss of its own
        // (the front panel) that event's loss is counted nowhere else: the
        // level drop is then taken from just past the previous event. (A
        // receiver's recovery there only falls.)
        auto reflectionBetween = [&](int lo, int hi) {
            for (const Span& sp : DetectRegions(t)) {
                if (sp.first <= lo + kRiseBasePoints || sp.last >= hi) continue;
                int top = 0;
                for (int j = sp.first; j <= sp.last; ++j) top = std::max(top, t.Level(j));
                if (top >= MeanLevel(t.Sums(), n, sp.first - kRiseBasePoints, sp.first - 1) + kDb) return true;
            }
            return false;
        };
        int from = a;
        if (i > 0 && !Valid(rec.Events[i - 1].SpliceLoss)) {
            const int a0 = std::clamp(t.NearestIndex(prevPos) + tr, 0, n - 1);
            if (a - a0 >= minPoints && reflectionBetween(a0, a)) {
                from = a0;
                inside = true;
            }
        }
        // So does one between the section's start and the left range of
        // the table's first event (the range placed past it).
        if (const int x1 = t.NearestIndex(cur.Position[kMarkX1]);
            i == 0 && !inside && x1 - a >= minPoints && reflectionBetween(a, x1))
            inside = true;
        // The levels the neighbours' losses were measured against: the
        // previous event's right range where it ends at such a gap, and this
        // event's left range where it is too short for a line. Behind an
        // event without a loss (the front panel) its range is the level the
        // section starts from where it is too short for a line, unless a
        // step right behind the panel is counted already.
        auto points = [&](const model::EventEntry& e, int from, int to) {
            return t.NearestIndex(e.Position[to]) - t.NearestIndex(e.Position[from]) + 1;
        };
        Span head{-1, -1}, tail{-1, -1};
        if (gap) {
            const model::EventEntry& prev = rec.Events[i - 1];
            if (Valid(prev.SpliceLoss) || (headStep == 0.0 && points(prev, kMarkX3, kMarkX4) < minPoints))
                head = {t.NearestIndex(prev.Position[kMarkX3]), t.NearestIndex(prev.Position[kMarkX4])};
        }
        if (points(cur, kMarkX1, kMarkX2) < minPoints)
            tail = {t.NearestIndex(cur.Position[kMarkX1]), t.NearestIndex(cur.Position[kMarkX2])};
        // A step the slope's fit takes in only in part: the levels differ
        // clearly from what the slope gives.
        // The first section, or the one behind a listed panel without a
        // loss of its own, starts where the receiver may still recover.
        const bool behindPanel =
            i == 0 || (i == 1 && !Valid(rec.Events[0].SpliceLoss) && t.NearestIndex(rec.Events[0].Position[0]) <= 1);
        // This event's left range starts where the search's own feature
        // before it (one under the thresholds, not listed) bounded it: that
        // feature splits the section too where the detector sees none.
        LevelDrop d;
        if (inside) {
            // (The floor first: finding it may redo the detector's rows.)
            const NoiseFloor nf =
                cur.EventType == kFiberEnd && tail.first >= 0 ? FindNoiseFloor(t, Tls()) : NoiseFloor{};
            const double endFloor = nf.valid ? nf.level : NAN;
            const std::vector<Span>& detected = DetectRegions(t);
            const int bound = t.NearestIndex(cur.Position[kMarkX1]) - 1;
            const bool unseen = bound > from && bound < b &&
                                std::none_of(detected.begin(), detected.end(),
                                             [&](const Span& sp) { return sp.first <= bound && sp.last >= from; });
            std::vector<Span> withBound;
            if (unseen) {
                const Span split{bound, bound};
                withBound = detected;
                withBound.insert(std::lower_bound(withBound.begin(), withBound.end(), split,
                                                  [](const Span& x, const Span& y) { return x.first < y.first; }),
                                 split);
            }
            d = DropOverFeatures(t, unseen ? withBound : detected, from, b, fromIdx, toIdx, minPoints, head, tail,
                                 behindPanel, headStep != 0.0, endFloor);
        }
        // Where the two agree the one known better holds: a slope read
        // near the noise and carried over a long section is known worse
        // than the levels at its ends.
        if (!std::isnan(d.value) && (std::isnan(slopeLoss) || d.Differs(slopeLoss) || d.sd < slopeSd)) {
            NoteSection(i, "SectionLoss: the level's drop over the detected features (DropOverFeatures)");
            return model::RoundToInt32(d.value + headStep);
        }
    }
    NoteSection(i, std::isnan(slopeLoss) ? "SectionLoss: no line to read (shared from a neighbour)"
                                         : "SectionLoss: the fibre's line over the section");
    return std::isnan(slopeLoss) ? kNoValue : model::RoundToInt32(slopeLoss);
}

void ComputeSections(Trace& t, int from, int to) {
    model::TraceRecord& rec = t.Rec();
    const int count = rec.EventCount;
    from = std::max(from, 0);
    to = std::min(to, count - 1);
    for (int i = from; i <= to; ++i) {
        model::EventEntry& e = rec.Events[i];
        const double prevPos = i > 0 ? rec.Events[i - 1].Position[0] : t.PosAt(0);
        const double len = e.Position[0] - prevPos;
        if (len <= 0) {
            e.SectionLength = 0;
            e.SectionLoss = 0;
            NoteSection(i, "ComputeSections: no fibre before the event");
            continue;
        }
        e.SectionLength = model::RoundToInt32(len);
        if (t.HasPoints()) e.SectionLoss = MeasureSectionLoss(t, i);
    }
    // Sections too short to fit take the attenuation of the nearest
    // measured section.
    ShareUnmeasuredSections(rec, from, to);
}

void ShareUnmeasuredSections(model::TraceRecord& rec, int from, int to) {
    const int count = rec.EventCount;
    from = std::max(from, 0);
    to = std::min(to, count - 1);
    for (int i = from; i <= to; ++i) {
        model::EventEntry& e = rec.Events[i];
        if (e.SectionLoss != kNoValue || e.SectionLength <= 0) continue;
        for (int d = 1; d < count; ++d) {
            for (int j : {i - d, i + d}) {
                if (j < 0 || j >= count) continue;
                const model::EventEntry& o = rec.Events[j];
                if (o.SectionLoss != kNoValue && o.SectionLength > 0 && o.SectionLength != kNoValue) {
                    e.SectionLoss =
                        model::RoundToInt32(static_cast<double>(o.SectionLoss) * e.SectionLength / o.SectionLength);
                    NoteSection(i, "ShareUnmeasuredSections: the nearest measured section's attenuation");
                    break;
                }
            }
            if (e.SectionLoss != kNoValue) break;
        }
    }
}

void ChainCumLoss(model::TraceRecord& rec) {
    // Past a section of fibre whose loss could not be measured the
    // cumulative loss is not known either: it is left unset, never counted
    // as a section without loss.
    double cum = 0;
    bool known = true;
    for (int i = 0; i < rec.EventCount; ++i) {
        model::EventEntry& e = rec.Events[i];
        if (i > 0 && Valid(rec.Events[i - 1].SpliceLoss)) cum += rec.Events[i - 1].SpliceLoss;
        if (Valid(e.SectionLength) && e.SectionLength > 0) {
            if (Valid(e.SectionLoss))
                cum += e.SectionLoss;
            else
                known = false;
        }
        e.CumLoss = known ? model::RoundToInt32(cum) : kNoValue;
    }
}

double ZeroOffsetEventsFrom(const Trace& t, double zero) {
    return zero - kZeroOffsetPulses * std::max(1.0, t.PulsePoints()) * t.Spacing();
}

void ComputeTotals(Trace& t) {
    model::TraceRecord& rec = t.Rec();
    const int count = rec.EventCount;
    int end = -1;
    for (int i = 0; i < count && end < 0; ++i)
        if (rec.Events[i].EventType == kFiberEnd) end = i;
    rec.FiberEndPos = end >= 0 ? rec.Events[end].Position[0] : kNoValue;

    // Total loss: at the fibre end, or to the last point of the trace.
    const double startPos = t.PosAt(0), lastPos = t.PosAt(t.Count() - 1);
    double endPos = lastPos;
    double total = 0;
    double tailSlope = 0;  // 0.001 dB per position after the last event
    // Unset where a section of the fibre could not be measured.
    bool measured = true;
    const char* why = "ComputeTotals: one line over the whole trace";
    const char* whyZero = nullptr;
    if (end >= 0) {
        why = "ComputeTotals: the end's cumulative loss (the sections and events before it)";
        total = rec.Events[end].CumLoss;
        measured = Valid(rec.Events[end].CumLoss);
        endPos = rec.Events[end].Position[0];
    } else if (count > 0) {
        const model::EventEntry& last = rec.Events[count - 1];
        why = "ComputeTotals: no end: the last event's cumulative loss and its own";
        measured = Valid(last.CumLoss);
        total = last.CumLoss + (Valid(last.SpliceLoss) ? last.SpliceLoss : 0);
        if (t.HasPoints()) {
            const int a = std::clamp(t.NearestIndex(last.Position[kMarkX3]), 0, t.Count() - 1);
            if (t.Count() - 1 - a >= 2 && last.Position[0] < lastPos) {
                const Line l = FitLine(t.Sums(), a, t.Count() - 1);
                tailSlope = -l.slope / t.Spacing();
                total += tailSlope * (lastPos - last.Position[0]);
                why =
                    "ComputeTotals: no end: the last event's cumulative loss and its own, and the line past it to the "
                    "last point";
            }
        }
    } else if (t.HasPoints()) {
        const Line l = FitLine(t.Sums(), 0, t.Count() - 1);
        tailSlope = -l.slope / t.Spacing();
        total = tailSlope * (lastPos - startPos);
    }
    // Counted from the zero offset where it lies inside the fibre: the loss
    // of the fibre before it, and of the events before it, is left out.
    const double zero = rec.ZeroOffset;
    if (measured && zero > startPos && zero < endPos) {
        const double eventsFrom = ZeroOffsetEventsFrom(t, zero);
        double before = 0;
        int k = -1;
        for (int i = 0; i < count && rec.Events[i].Position[0] < eventsFrom; ++i) k = i;
        if (k >= 0) {
            const model::EventEntry& e = rec.Events[k];
            before = e.CumLoss + (Valid(e.SpliceLoss) ? e.SpliceLoss : 0);
        }
        const double from = k >= 0 ? rec.Events[k].Position[0] : startPos;
        if (k + 1 < count) {
            const model::EventEntry& nx = rec.Events[k + 1];
            // The section's share before the zero offset: the fibre's fall
            // there where the trace gives a line over it (an event the
            // table does not list past the zero stays in the total), or
            // the level drop to the zero offset where features the detector
            // sees before it (events the table does not list) make it
            // differ clearly; else its loss spread evenly.
            const int a = k >= 0 ? t.NearestIndex(rec.Events[k].Position[kMarkX3]) : FrontPanelEnd(t) + 1;
            const int b = t.NearestIndex(eventsFrom);
            const int minPoints = std::max(kSectionTransitions * t.TransitionPoints(), kMinSectionPoints);
            const Line l = t.HasPoints() && a >= 0 && b - a + 1 >= minPoints ? FitLine(t.Sums(), a, b) : Line{};
            if (l.ok && Valid(nx.SectionLoss) && l.slope <= 0) {
                double share = -l.slope / t.Spacing() * (zero - from);
                const LevelDrop d =
                    DropOverFeatures(t, DetectRegions(t), a, b, t.IndexOf(from), t.IndexOf(zero), minPoints);
                whyZero = "less the fibre's line before the zero offset";
                if (!std::isnan(d.value) && d.Differs(share)) {
                    share = d.value;
                    whyZero = "less the level's drop to the zero offset (DropOverFeatures)";
                }
                before += std::min(static_cast<double>(nx.SectionLoss), share);
            } else if (Valid(nx.SectionLoss) && Valid(nx.SectionLength) && nx.SectionLength > 0) {
                before += static_cast<double>(nx.SectionLoss) * std::min(1.0, (zero - from) / nx.SectionLength);
                whyZero = "less the section's loss spread evenly before the zero offset";
            } else {
                whyZero = "less the events before the zero offset";
            }
        } else {
            before += tailSlope * (zero - from);
            whyZero = "less the line's fall before the zero offset";
        }
        total -= before;
    }
    rec.TotalLoss = measured ? model::RoundToInt32(total) : kNoValue;
    if (SearchTrail* trail = TrailSink()) {
        trail->total = measured ? why : "ComputeTotals: unset: a section before the end could not be measured";
        trail->totalZero = measured ? whyZero : nullptr;
    }

    // Total return loss: the reflections, each weakened by twice the loss
    // in front of it, plus the Rayleigh backscatter of the fibre up to the
    // end. A 1 ns pulse spans 10 position units, so each position unit of
    // fibre returns a tenth of the backscatter coefficient.
    const double b = std::pow(10.0, BackscatterDb(t) / kDbPerDecade) * kBackscatterPerPos;
    auto section = [&](double len, double a0, double a1) {  // a in dB
        if (len <= 0) return 0.0;
        const double f0 = std::pow(10.0, -2 * a0 / kDbPerDecade), f1 = std::pow(10.0, -2 * a1 / kDbPerDecade);
        const double k = 2 * (a1 - a0) * std::log(10.0) / kDbPerDecade;
        return b * len * (std::fabs(k) < 1e-9 ? f0 : (f0 - f1) / k);
    };
    double p = 0;
    bool bound = false;
    const double from = std::max(startPos, 0.0);
    double prevPos = from, prevLoss = 0;
    const int last = end >= 0 ? end : count - 1;
    for (int i = 0; i <= last; ++i) {
        const model::EventEntry& e = rec.Events[i];
        const double pos = e.Position[0];
        // Where the loss up to the event is not known, none is added.
        const double a = Valid(e.CumLoss) ? e.CumLoss / kDb : prevLoss;
        if (pos > prevPos) p += section(pos - prevPos, prevLoss, a);
        if (pos >= from && Valid(e.ReturnLoss)) {
            p += std::pow(10.0, -e.ReturnLoss / (kDbPerDecade * kDb)) * std::pow(10.0, -2 * a / kDbPerDecade);
            // Only a peak that clipped gives a bound; a group of reflections
            // (the launch with its tail) gives one where it clipped.
            if (e.EventType == kSaturated ||
                ((e.EventType == kFiberEnd || e.EventType == kGroup) && EntrySaturated(t, e)))
                bound = true;
        }
        prevPos = std::max(prevPos, pos);
        prevLoss = a + (Valid(e.SpliceLoss) && i < last ? e.SpliceLoss / kDb : 0);
    }
    if (end < 0 && endPos > prevPos) p += section(endPos - prevPos, prevLoss, measured ? total / kDb : prevLoss);
    if (p > 0) {
        rec.TotalReturnLoss = model::RoundToInt32(-kDbPerDecade * std::log10(p) * kDb);
        rec.TORLFlag = bound ? kTorlBound : kTorlMeasured;
    } else {
        rec.TotalReturnLoss = kNoValue;
        rec.TORLFlag = 0;
    }
}

}  // namespace analysis::detail
