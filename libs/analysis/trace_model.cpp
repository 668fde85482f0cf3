// The fibre's model of a stretch of trace: lines, the features between
// them, and the receiver's recovery.
#include "libs/analysis/trace_model.h"

#include <algorithm>
#include <cmath>

#include "libs/analysis/search_internal.h"

namespace analysis::detail {
namespace {

constexpr int kMultimodeNm = 1000;     // below: the 850 nm window, multimode
constexpr int kSecondWindowNm = 1400;  // below: the 1300 nm window, multimode at its steepest
constexpr double kFirstWindowFall = 3.5;
constexpr double kSecondWindowFall = 1.5;
constexpr double kSingleModeFall = 0.5;
constexpr double kPositionsPerKm = 97900.0;  // record positions in a kilometre of fibre

constexpr double kSigmas = 3.0;         // errors a difference must stand clear of
constexpr int kNoiseBlock = 64;         // points a block of the noise's variance is read over
constexpr int kLeastBlocks = 4;         // fewest blocks the variance's growth is read from
constexpr double kVarianceShare = 0.1;  // the constant part is at least this share of the least block's
constexpr int kHalves = 2;
constexpr int kQuarters = 4;
constexpr int kLeastFallPoints = 3;           // fewest points an end's fall is fitted on,
constexpr int kFewestFallPoints = 2;          // and fewest it falls over from the fibre's level
constexpr double kFallTopShare = 5.0 / 6.0;   // the fall's top, smoothed by the receiver, left out
constexpr double kFallFootShare = 1.0 / 6.0;  // and its foot
constexpr double kFallReachPulses = 2.0;      // the fall reaches the floor within two pulses of the fibre's level
constexpr double kBendShare = 0.25;           // a straight fall's halves differ in slope by less than a quarter

// The sums of one stretch's points, for a line weighted by stretch.
struct Sums {
    double w = 0, wx = 0, wxx = 0, wy = 0, wxy = 0, wyy = 0;
};

// Whether a stretch too short for a line of its own before the fibre
// line `after` is a recovery easing onto it: it stands above the line and
// its own fall across it, against the line's, takes in half of that
// height or more. Fibre before a step lies flat at its level; a recovery
// falls onto the line with no corner.
bool EasesOnto(Trace& t, const Line& head, const Line& after) {
    if (head.Count() < kQuarters) return false;
    const double c = 0.5 * (head.a + head.b);
    const double above = MeanLevel(t.Sums(), t.Count(), head.a, head.b) - after.At(c);
    const double fall = (after.slope - head.slope) * (head.Count() - 1);
    return above > 0 && fall >= above / kHalves;
}

}  // namespace

double SteepestFibreDbPerKm(int wavelengthNm) {
    if (wavelengthNm > 0 && wavelengthNm < kMultimodeNm) return kFirstWindowFall;
    if (wavelengthNm <= 0 || wavelengthNm < kSecondWindowNm) return kSecondWindowFall;
    return kSingleModeFall;
}

double RecoveryFall(const Trace& t) {
    return kRecoveryFallFactor * SteepestFibreDbPerKm(t.Rec().Wavelength) * kDb * t.Spacing() / kPositionsPerKm;
}

Line FitWeighted(Trace& t, int a, int b) {
    const RunningSums& s = t.Sums();
    const int m = b - a + 1;
    const int blocks = m / kNoiseBlock;
    if (blocks < kLeastBlocks) return FitLine(s, a, b);
    // Each block's variance about its own line and its level.
    struct Block {
        int a, b;
        double var, u;
    };
    std::vector<Block> bl;
    bl.reserve(static_cast<std::size_t>(blocks));
    const double top = t.MaxLevel();
    for (int k = 0; k < blocks; ++k) {
        const int x = a + k * kNoiseBlock, y = k + 1 == blocks ? b : x + kNoiseBlock - 1;
        const Line l = FitLine(s, x, y);
        // A noise power fixed against the backscatter's: its share of the
        // variance grows tenfold for every 5 dB the level falls.
        const double u = std::pow(kDecade, 2.0 * (top - l.y0) / kLevelDbPerDecade);
        bl.push_back({x, y, std::max(0.0, l.rss) / (l.Count() - 2), u});
    }
    // var = c + g u, least squares over the blocks.
    double su = 0, sv = 0, suu = 0, suv = 0, least = bl[0].var;
    for (const Block& k : bl) {
        su += k.u;
        sv += k.var;
        suu += k.u * k.u;
        suv += k.u * k.var;
        least = std::min(least, k.var);
    }
    const double nb = static_cast<double>(bl.size());
    const double det = nb * suu - su * su;
    if (!(det > 0)) return FitLine(s, a, b);
    const double g = (nb * suv - su * sv) / det;
    if (!(g > 0)) return FitLine(s, a, b);
    const double c = std::max((sv - g * su) / nb, kVarianceShare * least);
    double wMax = 0;
    for (const Block& k : bl) wMax = std::max(wMax, 1.0 / (c + g * k.u));
    // The weighted sums, x centred on the stretch.
    const double xc = 0.5 * (a + b);
    Sums z;
    for (const Block& k : bl) {
        const double w = 1.0 / (c + g * k.u) / wMax;
        const auto ia = static_cast<std::size_t>(k.a), ib = static_cast<std::size_t>(k.b) + 1;
        const double n = k.b - k.a + 1;
        const double sy = static_cast<double>(s.s1[ib] - s.s1[ia]);
        const double sxy = static_cast<double>(s.s2[ib] - s.s2[ia]) - xc * sy;
        const double syy = static_cast<double>(s.s3[ib] - s.s3[ia]);
        // Sums of x - xc and its square over the block.
        const double mid = 0.5 * (k.a + k.b) - xc;
        const double sx = n * mid, sxx = n * mid * mid + n * (n * n - 1.0) / 12.0;
        z.w += w * n;
        z.wx += w * sx;
        z.wxx += w * sxx;
        z.wy += w * sy;
        z.wxy += w * sxy;
        z.wyy += w * syy;
    }
    // Scaled so that the weights add up to the point count: the line's
    // scatter then reads as the noise of a point of unit weight.
    const double scale = m / z.w;
    Line l;
    l.a = a;
    l.b = b;
    l.ok = true;
    const double x0 = z.wx / z.w;
    l.x0 = xc + x0;
    l.y0 = z.wy / z.w;
    l.sxx = scale * (z.wxx - z.w * x0 * x0);
    const double sxy = scale * (z.wxy - x0 * z.wy);
    l.slope = sxy / l.sxx;
    l.rss = scale * (z.wyy - z.w * l.y0 * l.y0) - l.slope * sxy;
    return l;
}

bool IsRecovery(Trace& t, const Line& head, const Line* after) {
    if (head.Count() < kQuarters) return false;
    const double ef = t.ErrorFactor();
    const double se = head.SlopeSe() * ef;
    // Faster than any fibre of the wavelength, and clearly faster than the
    // steepest fibre there is.
    const bool tooFast =
        head.slope < -RecoveryFall(t) && head.slope + kSigmas * se < -RecoveryFall(t) / kRecoveryFallFactor;
    if (!after) return tooFast;
    if (after->Count() < kQuarters) return false;
    // Above the fibre behind it and falling faster: a recovery only adds a
    // fading excess to the backscatter.
    const double c = 0.5 * (head.a + head.b);
    const double s2 = after->Count() > 2 ? std::max(0.0, after->rss) / (after->Count() - 2) : 0.0;
    const double above = MeanLevel(t.Sums(), t.Count(), head.a, head.b) - after->At(c);
    const double aboveSd = std::sqrt(s2 / head.Count() + after->VarAt(c)) * ef;
    const double faster = after->slope - head.slope;
    const double fasterSd = std::hypot(se, after->SlopeSe() * ef);
    if (!(above > kSigmas * aboveSd && faster > kSigmas * fasterSd)) return false;
    if (tooFast) return true;
    return Eases(t, head, faster);
}

bool Eases(Trace& t, const Line& head, double faster) {
    // A recovery's fall eases as its excess fades; a fibre's line is
    // straight. Where the halves' slopes clearly differ by less than half
    // the fall it has over the fibre behind, the stretch is fibre.
    const int mid = head.a + head.Count() / kHalves;
    const Line first = FitLine(t.Sums(), head.a, mid - 1), second = FitLine(t.Sums(), mid, head.b);
    const double eases = second.slope - first.slope;
    if (eases + kSigmas * std::hypot(first.SlopeSe(), second.SlopeSe()) * t.ErrorFactor() < faster / kHalves)
        return false;
    // It eases all along: a fibre bending to a gentler one late in the
    // stretch eases between its halves too, but its first two thirds fall
    // alike, where a recovery's first falls clearly faster.
    const int third = head.Count() / 3;
    if (third < kQuarters) return true;
    const Line t1 = FitLine(t.Sums(), head.a, head.a + third - 1),
               t2 = FitLine(t.Sums(), head.a + third, head.a + 2 * third - 1);
    return t2.slope - t1.slope + kSigmas * std::hypot(t1.SlopeSe(), t2.SlopeSe()) * t.ErrorFactor() >= faster / 3.0;
}

int RecoveryEnd(Trace& t, int x, int y, int minPoints) {
    for (;;) {
        const int q = (y - x + 1) / kQuarters;
        if (q < minPoints) return x;
        // Against the rest, and against the next quarter, where the trace
        // goes on: a line over all the rest takes in the slopes of the
        // fibres further on, and a steeper first fibre lies above it as a
        // recovery does, but goes on straight into the next quarter.
        const Line head = FitLine(t.Sums(), x, x + q - 1);
        const Line rest = FitLine(t.Sums(), x + q, y), next = FitLine(t.Sums(), x + q, x + 2 * q - 1);
        if (!IsRecovery(t, head, &rest) || !IsRecovery(t, head, &next)) return x;
        x += q;
    }
}

TraceModel::TraceModel(Trace& t, const std::vector<Span>& features, int a, int b, int minPoints, int leastPoints) {
    auto add = [&](int x, int y) {
        if (y - x + 1 < leastPoints) return;
        FibrePiece p;
        p.a = x;
        p.b = y;
        p.own = y - x + 1 >= minPoints;
        p.line = p.own ? FitWeighted(t, x, y) : FitLine(t.Sums(), x, y);
        pieces.push_back(p);
    };
    int x = a;
    for (const Span& sp : features) {
        if (sp.last < x) continue;
        if (sp.first > b) break;
        add(x, sp.first - 1);
        x = sp.last + 1;
    }
    add(x, b);
    // A recovery is no fibre: a first line that falls as one (against the
    // next line, or alone faster than any fibre) goes with all before it,
    // and the first line's own start while it still recovers.
    auto isOwn = [](const FibrePiece& p) { return p.own; };
    auto firstOwn = std::find_if(pieces.begin(), pieces.end(), isOwn);
    while (firstOwn != pieces.end()) {
        const auto next = std::find_if(firstOwn + 1, pieces.end(), isOwn);
        if (!IsRecovery(t, firstOwn->line, nullptr) &&
            (next == pieces.end() || !IsRecovery(t, firstOwn->line, &next->line)))
            break;
        pieces.erase(pieces.begin(), firstOwn + 1);
        firstOwn = std::find_if(pieces.begin(), pieces.end(), isOwn);
    }
    if (firstOwn == pieces.end()) {
        pieces.clear();
        return;
    }
    if (const int past = RecoveryEnd(t, firstOwn->a, firstOwn->b, minPoints); past != firstOwn->a) {
        firstOwn->a = past;
        firstOwn->line = FitWeighted(t, past, firstOwn->b);
    }
    std::size_t from = 0;
    const std::size_t own = static_cast<std::size_t>(firstOwn - pieces.begin());
    for (std::size_t k = 0; k < own; ++k)
        if (IsRecovery(t, pieces[k].line, &firstOwn->line) || EasesOnto(t, pieces[k].line, firstOwn->line))
            from = k + 1;
    pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(from));
    // A short stretch takes the slope of the nearest line, with its
    // points' scatter.
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        FibrePiece& p = pieces[k];
        if (p.own) continue;
        const FibrePiece* near = nullptr;
        for (std::size_t d = 1; !near && d < pieces.size(); ++d) {
            if (k + d < pieces.size() && pieces[k + d].own)
                near = &pieces[k + d];
            else if (k >= d && pieces[k - d].own)
                near = &pieces[k - d];
        }
        const Line& l = near->line;
        const int n = p.b - p.a + 1;
        const double s2 = l.Count() > 2 ? std::max(0.0, l.rss) / (l.Count() - 2) : 0.0;
        p.line.x0 = 0.5 * (p.a + p.b);
        p.line.y0 = MeanLevel(t.Sums(), t.Count(), p.a, p.b);
        p.line.slope = l.slope;
        p.line.sxx = l.sxx;
        p.line.rss = s2 * (n - 2);
    }
}

FibreSlope JoinedSlope(Trace& t, const std::vector<Line>& lines, std::size_t k, int step) {
    const double ef = t.ErrorFactor();
    double w = 0, ws = 0;
    for (std::size_t j = k; j < lines.size(); j += static_cast<std::size_t>(step)) {
        const double se = lines[j].SlopeSe();
        if (!(se > 0) || lines[j].Sigma() > lines[k].Sigma()) break;
        const double v = se * se;
        if (w > 0 && std::fabs(lines[j].slope - ws / w) > kSigmas * std::sqrt(v + 1.0 / w) * ef) break;
        w += 1.0 / v;
        ws += lines[j].slope / v;
    }
    if (!(w > 0)) return {lines[k].slope, 0.0};
    return {ws / w, 1.0 / w};
}

EndFall ReadEndFall(Trace& t, int from, int last, double before, double floorLevel) {
    EndFall f;
    const int n = std::min(t.Count(), last + 1);
    const double top = before + kMostFibreGain;
    int a = std::max(from, 0);
    while (a < n && t.Level(a) > top) ++a;
    // Into the floor within two pulses: else fibre long enough for a line
    // of its own lies before the fall.
    const int reach =
        std::min(n, a + static_cast<int>(std::ceil(kFallReachPulses * t.PulsePoints())) + kLeastFallPoints);
    int b = a;
    while (b < reach && t.Level(b) > floorLevel) ++b;
    if (b >= reach || b - a < kFewestFallPoints) return f;
    // Power against the highest point's, so that the sums stay in range.
    // The band falls clear of the floor: a top already in the noise is no
    // fibre's.
    const double ref = t.Level(a);
    if (ref + kLevelDbPerDecade * std::log10(kFallFootShare) < floorLevel) return f;
    std::vector<double> x, y;
    for (int i = a; i < b; ++i) {
        const double p = std::pow(kDecade, (t.Level(i) - ref) / kLevelDbPerDecade);
        if (p > kFallTopShare || p < kFallFootShare) continue;
        x.push_back(i);
        y.push_back(p);
    }
    // The line over points [u, v) of the band.
    struct PowerLine {
        double x0 = 0, y0 = 0, k = 0, sxx = 0, rss = 0;
    };
    const auto fit = [&](std::size_t u, std::size_t v) {
        PowerLine l;
        const double m = static_cast<double>(v - u);
        for (std::size_t j = u; j < v; ++j) {
            l.x0 += x[j] / m;
            l.y0 += y[j] / m;
        }
        double sxy = 0, syy = 0;
        for (std::size_t j = u; j < v; ++j) {
            l.sxx += (x[j] - l.x0) * (x[j] - l.x0);
            sxy += (x[j] - l.x0) * (y[j] - l.y0);
            syy += (y[j] - l.y0) * (y[j] - l.y0);
        }
        l.k = l.sxx > 0 ? sxy / l.sxx : 0.0;
        l.rss = std::max(0.0, syy - l.k * sxy);
        return l;
    };
    // A fall over the pulse holds the band's share of its points: three at
    // least, fewer only where the pulse is a few points long, and then too
    // few for a line of their own: the fall drops the highest point's power
    // over the pulse.
    const std::size_t m = x.size();
    const auto least = static_cast<std::size_t>(
        std::clamp(static_cast<int>((kFallTopShare - kFallFootShare) * t.PulsePoints()), 1, kLeastFallPoints));
    if (m < least) return f;
    PowerLine l = fit(0, m);
    if (m < static_cast<std::size_t>(kLeastFallPoints)) l.k = -1.0 / t.PulsePoints();
    if (!(l.k < 0)) return f;
    const double kSd = m > 2 ? std::sqrt(l.rss / static_cast<double>(m - 2) / l.sxx) : 0.0;
    // Straight: a receiver's recovery, falling as a fading excess, eases
    // from the first half of the band to the second.
    if (m >= 2 * static_cast<std::size_t>(kLeastFallPoints)) {
        const PowerLine h1 = fit(0, m / 2), h2 = fit(m / 2, m);
        if (std::fabs(h1.k - h2.k) > kBendShare * -l.k + kSigmas * kSd * std::sqrt(2.0)) return f;
    }
    // The fibre's level where the fall starts: no fibre behind stands
    // higher than the one before by more than a backscatter difference.
    const double pulse = t.PulsePoints();
    f.start = l.x0 - l.y0 / l.k - pulse;
    f.level = ref + kLevelDbPerDecade * std::log10(-l.k * pulse);
    // The fall takes the pulse, no longer: a slower one (the receiver
    // recovering, fibre) holds points of the band before its start.
    if (f.level > top || x.front() < f.start) return f;
    f.levelSd = kLevelDbPerDecade / std::log(kDecade) * kSd / -l.k * t.ErrorFactor();
    f.ok = true;
    return f;
}

}  // namespace analysis::detail
