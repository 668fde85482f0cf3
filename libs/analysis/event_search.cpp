#include "libs/analysis/event_search.h"

#include <algorithm>
#include <cmath>

#include "model/rounding.h"
#include "libs/tracestore/tracestore.h"

namespace analysis::detail {
namespace {

using model::kNoValue;

constexpr double kDetectSigmas = 5.0;  // detector threshold in noise deviations
constexpr double kLossSigmas = 3.0;    // a loss must stand this far above its error
constexpr int kAxisTop = 65000;        // top of the level axis: a clipped peak

// A stretch of points where the slope leaves the backscatter slope, all
// with one sign.
struct Run {
    int rs, re, arg;
    double dev;  // deviation at arg
};

struct Region {
    int rs, re;
    int rises;
    double dev;  // strongest deviation
    int arg;
};

struct Scratch {
    std::vector<double> slope, tmp, blockMed, blockSig, alpha, sig;
    std::vector<Run> runs;
};

Scratch& Tls() {
    thread_local Scratch s;
    return s;
}

// Slope in 0.001 dB per point of the least-squares line over [i-h, i+h].
void Slopes(const RunningSums& S, int n, int h, std::vector<double>& out) {
    out.resize(static_cast<std::size_t>(n));
    const std::int64_t* s1 = S.s1.data();
    const std::int64_t* s2 = S.s2.data();
    auto one = [&](int i) {
        const int a = std::max(0, i - h), b = std::min(n - 1, i + h);
        const int m = b - a + 1;
        const double sy = static_cast<double>(s1[b + 1] - s1[a]);
        const double sxy = static_cast<double>(s2[b + 1] - s2[a]) - 0.5 * (a + b) * sy;
        const double sxx = m * (static_cast<double>(m) * m - 1.0) / 12.0;
        return m >= 2 ? sxy / sxx : 0.0;
    };
    const int lo = std::min(h, n), hi = std::max(lo, n - h);
    for (int i = 0; i < lo; ++i) out[static_cast<std::size_t>(i)] = one(i);
    const int m = 2 * h + 1;
    const double inv = 12.0 / (m * (static_cast<double>(m) * m - 1.0));
    for (int i = lo; i < hi; ++i) {
        const int a = i - h, b = i + h;
        const double sy = static_cast<double>(s1[b + 1] - s1[a]);
        const double sxy = static_cast<double>(s2[b + 1] - s2[a]) - static_cast<double>(i) * sy;
        out[static_cast<std::size_t>(i)] = sxy * inv;
    }
    for (int i = hi; i < n; ++i) out[static_cast<std::size_t>(i)] = one(i);
}

double Median(std::vector<double>& v) {
    if (v.empty()) return 0.0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// The backscatter slope (median) and the detector's noise (scaled median
// absolute deviation) of each block of points, then made robust against the
// events inside a block: the slope as the median of three neighbours, the
// noise as the smallest of five.
int BlockStats(const std::vector<double>& v, int n, int block, int stride, Scratch& sc) {
    const int nb = std::max(1, n / block);
    sc.blockMed.assign(static_cast<std::size_t>(nb), 0.0);
    sc.blockSig.assign(static_cast<std::size_t>(nb), 0.0);
    for (int b = 0; b < nb; ++b) {
        // Neighbouring detector values overlap; every stride-th one is
        // enough for the block's median and spread.
        const int a = b * block, e = (b == nb - 1) ? n : a + block;
        sc.tmp.clear();
        for (int i = a; i < e; i += stride) sc.tmp.push_back(v[static_cast<std::size_t>(i)]);
        const double med = Median(sc.tmp);
        for (double& x : sc.tmp) x = std::fabs(x - med);
        sc.blockMed[static_cast<std::size_t>(b)] = med;
        sc.blockSig[static_cast<std::size_t>(b)] = 1.4826 * Median(sc.tmp);
    }
    sc.alpha.resize(static_cast<std::size_t>(nb));
    sc.sig.resize(static_cast<std::size_t>(nb));
    for (int b = 0; b < nb; ++b) {
        double m3[3];
        int k = 0;
        for (int j = std::max(0, b - 1); j <= std::min(nb - 1, b + 1); ++j)
            m3[k++] = sc.blockMed[static_cast<std::size_t>(j)];
        std::sort(m3, m3 + k);
        sc.alpha[static_cast<std::size_t>(b)] = (k == 2) ? 0.5 * (m3[0] + m3[1]) : m3[k / 2];
        double s = sc.blockSig[static_cast<std::size_t>(b)];
        for (int j = std::max(0, b - 2); j <= std::min(nb - 1, b + 2); ++j)
            s = std::min(s, sc.blockSig[static_cast<std::size_t>(j)]);
        sc.sig[static_cast<std::size_t>(b)] = s;
    }
    return nb;
}

// Runs of points whose slope deviates from the backscatter slope by more
// than the threshold; a change of sign starts a new run.
// Only the first n points are looked at (the whole trace by default).
void FindRuns(Trace& t, int h, double devMin, Scratch& sc, std::vector<Run>& runs, int n = -1) {
    if (n < 0) n = t.Count();
    Slopes(t.Sums(), n, h, sc.slope);
    const int block = std::max(64, 8 * h + 8);
    const int nb = BlockStats(sc.slope, n, block, std::clamp(h / 2, 1, block / 32), sc);
    const double w = 2.0 * h + 1.0;
    // Rounding the levels to 0.001 dB alone moves the slope by about this.
    const double sigFloor = 2.0 / std::sqrt(w * (w * w - 1.0));
    runs.clear();
    bool in = false;
    Run r{};
    const double* slope = sc.slope.data();
    for (int b = 0; b < nb; ++b) {
        const int first = b * block, last = (b == nb - 1) ? n : first + block;
        const double alpha = sc.alpha[static_cast<std::size_t>(b)];
        const double thr = std::max(kDetectSigmas * std::max(sc.sig[static_cast<std::size_t>(b)], sigFloor), devMin);
        for (int i = first; i < last; ++i) {
            const double d = slope[i] - alpha;
            const bool over = std::fabs(d) > thr;
            if (!over && !in) continue;
            if (in && (!over || (d > 0) != (r.dev > 0))) {
                runs.push_back(r);
                in = false;
            }
            if (over) {
                if (!in) {
                    r = {i, i, i, d};
                    in = true;
                } else {
                    r.re = i;
                    if (std::fabs(d) > std::fabs(r.dev)) {
                        r.dev = d;
                        r.arg = i;
                    }
                }
            }
        }
    }
    if (in) runs.push_back(r);
}

// Joins runs closer than gap points into regions. A fall that follows a
// rise across a top standing well above the level before the rise (a
// clipped or wide reflection) joins it however long the top is, up to the
// reach given.
std::vector<Region> Group(Trace& t, const std::vector<Run>& runs, int gap, int topReach) {
    std::vector<Region> out;
    bool lastNegative = true;
    int riseStart = -1;
    for (const Run& r : runs) {
        bool join = !out.empty() && r.rs - out.back().re <= gap;
        if (!join && !out.empty() && r.dev < 0 && !lastNegative && riseStart > 0 && r.rs - out.back().re <= topReach) {
            const double before = t.Level(riseStart - 1);
            const double top = MeanLevel(t.Sums(), t.Count(), out.back().re + 1, r.rs - 1);
            join = top - before >= 1000.0;
        }
        if (!join) {
            out.push_back({r.rs, r.re, 0, r.dev, r.arg});
            lastNegative = true;
        } else {
            Region& g = out.back();
            g.re = std::max(g.re, r.re);
            if (std::fabs(r.dev) > std::fabs(g.dev)) {
                g.dev = r.dev;
                g.arg = r.arg;
            }
        }
        if (r.dev > 0 && lastNegative) {
            ++out.back().rises;
            riseStart = r.rs;
        }
        lastNegative = r.dev < 0;
    }
    return out;
}

int FineHalfWidth(const Trace& t) { return std::max(1, static_cast<int>(std::lround(t.PulsePoints() / 2))); }

// Slope in 0.001 dB per point of the least-squares line over [i-h, i+h]
// (clamped to the trace).
double SlopeAt(const RunningSums& S, int n, int i, int h) {
    const int a = std::max(0, i - h), b = std::min(n - 1, i + h);
    const int m = b - a + 1;
    if (m < 2) return 0.0;
    const double sy = static_cast<double>(S.s1[static_cast<std::size_t>(b) + 1] - S.s1[static_cast<std::size_t>(a)]);
    const double sxy = static_cast<double>(S.s2[static_cast<std::size_t>(b) + 1] - S.s2[static_cast<std::size_t>(a)]) -
                       0.5 * (a + b) * sy;
    return sxy / (m * (static_cast<double>(m) * m - 1.0) / 12.0);
}

// The events inside one detected region. The detector's window is a pulse
// long, so events less than about two pulses apart share a region; on a
// window of half a pulse each shows as a stretch of its own, where the
// trace returns towards the backscatter slope between them. A region is
// cut between two such stretches unless they are the rise and the fall of
// one reflection, and inside one stretch of a single sign at a clear dip
// between two peaks more than a pulse apart (two steps whose transitions
// touch). alpha is the backscatter slope and sigma the detector's noise
// at the fine scale there. Pieces are returned in order; a region that
// shows no clear parts is one piece.
struct Piece {
    int first, last;
    bool rise;            // holds a rising edge
    bool narrow = false;  // cut from the piece before at a valley of a few points
};

// Where a reflection inside [first, last] begins to rise out of the level
// between it and the event before (which ends at prevLast): back from its
// peak for as long as the trace stays clearly above that level.
int RiseStart(Trace& t, int prevLast, int first, int last) {
    const int n = t.Count();
    const RunningSums& S = t.Sums();
    const int hp = std::max(0, static_cast<int>(std::lround(t.PulsePoints() / 6)));
    int peak = first;
    double top = -1e300, gap = 0;
    for (int j = first; j <= last; ++j) {
        const double v = MeanLevel(S, n, j - hp, j + hp);
        if (v > top) {
            top = v;
            peak = j;
        }
    }
    gap = MeanLevel(S, n, prevLast + 1, std::max(prevLast + 1, first - 1));
    const double clear = gap + std::max(30.0, 0.1 * (top - gap));
    int k = peak;
    while (k - 1 > prevLast && t.Level(k - 1) > clear) --k;
    return std::clamp(k, prevLast + 2, std::max(prevLast + 2, peak));
}

void SplitRegion(Trace& t, int rs, int re, int h1, double alpha, double sigma, double pointSigma,
                 std::vector<Piece>& out) {
    out.clear();
    const int n = t.Count();
    const double p = t.PulsePoints();
    const int hs = std::max(1, static_cast<int>(std::lround(p / 4)));
    if (hs >= h1 || re - rs + 1 < 2 * static_cast<int>(p)) {
        out.push_back({rs, re, false});
        return;
    }
    const double ws = 2.0 * hs + 1.0, w1 = 2.0 * h1 + 1.0;
    const double sigFloor = 2.0 / std::sqrt(ws * (ws * ws - 1.0));
    // The detector's noise scaled to this window, or the point noise of
    // the fibre right before the region where that is larger (the noise
    // grows along the trace faster than the detector's blocks follow).
    const double sig = std::max({sigma * std::pow(w1 / ws, 1.5),
                                 pointSigma * std::sqrt(12.0 / (ws * (ws * ws - 1.0))) * t.ErrorFactor(), sigFloor});
    const double thr = 4.0 * sig, clear = 6.0 * sig;
    const RunningSums& S = t.Sums();
    struct Sub {
        int rs, re;
        bool up;
        double top;
    };
    thread_local std::vector<Sub> subs;
    subs.clear();
    const int minApart = std::max(2, static_cast<int>(std::lround(1.25 * p)));
    bool in = false;
    Sub cur{};
    // Peak-valley tracking inside a stretch of one sign.
    double peakV = 0, valleyV = 0;
    int peakI = 0, valleyI = -1;
    for (int i = rs; i <= re + 1; ++i) {
        const double d = i <= re ? SlopeAt(S, n, i, hs) - alpha : 0.0;
        const bool over = std::fabs(d) > thr;
        const bool up = d > 0;
        if (in && (!over || up != cur.up)) {
            subs.push_back(cur);
            in = false;
        }
        if (!over) continue;
        const double v = std::fabs(d);
        if (!in) {
            cur = {i, i, up, v};
            in = true;
            peakV = v;
            peakI = i;
            valleyI = -1;
            continue;
        }
        cur.re = i;
        cur.top = std::max(cur.top, v);
        if (valleyI < 0) {
            if (v > peakV) {
                peakV = v;
                peakI = i;
            } else if (v < 0.7 * peakV) {
                valleyV = v;
                valleyI = i;
            }
        } else if (v < valleyV) {
            valleyV = v;
            valleyI = i;
        } else if (valleyV <= 0.7 * v && v >= clear && peakV >= clear && i - peakI >= minApart) {
            // A second peak: the stretch before the valley is one step.
            Sub first = cur;
            first.re = valleyI - 1;
            first.top = peakV;
            subs.push_back(first);
            cur = {valleyI + 1, i, up, v};
            peakV = v;
            peakI = i;
            valleyI = -1;
        }
    }
    // Stretches too weak to stand out at this scale go with their
    // neighbours; the fall right after a rise is the same reflection's.
    bool lastUp = false, backStrong = false;
    for (const Sub& sb : subs) {
        const bool strong = sb.top >= clear;
        if (!out.empty() && (!strong || !backStrong || (!sb.up && lastUp))) {
            out.back().last = sb.re;
            out.back().rise = out.back().rise || (sb.up && strong);
        } else {
            out.push_back({sb.rs, sb.re, sb.up && strong});
        }
        if (strong) {
            lastUp = sb.up;
            backStrong = true;
        }
    }
    if (out.empty()) {
        out.push_back({rs, re, false});
        return;
    }
    // A cut holds only where the trace has come back down towards the
    // level before the region: ripples on a reflection's top or fall are
    // no second event.
    if (out.size() > 1) {
        const int hp = std::max(0, static_cast<int>(std::lround(p / 6)));
        // At the trace's start (the front panel) there is no level before:
        // the front reflection must fall clearly, by 3 dB or more, to the
        // level between.
        const bool front = rs < 2 * hs + 2;
        const double base = front ? 0.0 : MeanLevel(S, n, rs - 2 * hs - 2, rs - 1);
        const double pointNoise = std::max(sigma * std::sqrt(w1 * (w1 * w1 - 1.0) / 12.0), pointSigma);
        const double levelSigma = pointNoise / std::sqrt(2.0 * hp + 1.0);
        std::size_t k = 0;
        double top = -1e300;
        for (int j = out[0].first; j <= out[0].last; ++j) top = std::max(top, MeanLevel(S, n, j - hp, j + hp));
        for (std::size_t m = 1; m < out.size(); ++m) {
            // The valley on the smoothed trace, and on two neighbouring
            // points with a wider noise allowance: between two reflections
            // less than a pulse and a half apart it lasts a few points (two
            // give the level between them).
            double valley = 1e300, pointValley = 1e300;
            for (int j = std::max(out[k].first, out[k].last - hs); j <= out[m].first; ++j) {
                valley = std::min(valley, MeanLevel(S, n, j - hp, j + hp));
                if (j + 1 < n)
                    pointValley = std::min(pointValley, static_cast<double>(std::max(t.Level(j), t.Level(j + 1))));
            }
            const double clearOf = base + 0.3 * std::max(0.0, top - base);
            const bool wide = front ? top - valley >= 3000.0 : valley <= clearOf + 2.0 * levelSigma;
            const bool narrow = !front && !wide && pointValley <= clearOf - 3.0 * pointNoise;
            const bool back = wide || narrow;
            out[m].narrow = narrow;
            if (back) {
                out[++k] = out[m];
                top = -1e300;
            } else {
                out[k].last = out[m].last;
                out[k].rise = out[k].rise || out[m].rise;
            }
            for (int j = out[m].first; j <= out[m].last; ++j) top = std::max(top, MeanLevel(S, n, j - hp, j + hp));
        }
        out.resize(k + 1);
    }
    out.front().first = rs;
    out.back().last = re;
    // The stretches reach half a window past the transitions; where a gap
    // lies between two pieces, part of that goes back to the gap.
    for (std::size_t k = 1; k < out.size(); ++k) {
        if (out[k].first - out[k - 1].last > 1) {
            out[k - 1].last = std::max(out[k - 1].first, out[k - 1].last - hs / 2);
            out[k].first = std::min(out[k].last, out[k].first + hs / 2);
        }
    }
    // Pieces that touch keep two points apart, for a level to measure
    // between them: at a narrow valley its lowest two points, where the
    // trace comes closest to the fibre between the two.
    for (std::size_t k = 1; k < out.size(); ++k) {
        if (out[k].first <= out[k - 1].last + 2) {
            int mid = (out[k - 1].last + out[k].first) / 2;
            if (out[k].narrow) {
                const int lo = std::max(out[k - 1].first + 1, out[k - 1].last - hs);
                const int hi = std::min(out[k].last - 2, out[k].first + hs);
                int low = 1 << 30;
                for (int j = lo; j <= hi; ++j)
                    if (t.Level(j) + t.Level(j + 1) < low) {
                        low = t.Level(j) + t.Level(j + 1);
                        mid = j;
                    }
            }
            out[k - 1].last = std::max(out[k - 1].first, mid - 1);
            out[k].first = std::min(out[k].last, mid + 2);
        }
    }
}

// The first point in [from, to] where the trace leaves the least-squares
// line fitted over [la, lb] by a clear part of the event's own size;
// fallback when the line cannot be fitted or nothing leaves it.
int RefineStart(Trace& t, int la, int lb, int from, int to, int fallback) {
    const int n = t.Count();
    from = std::max(from, 0);
    to = std::min(to, n - 1);
    if (lb - la + 1 < 3 || la < 0 || from > to) return fallback;
    const Line l = FitLine(t.Sums(), la, lb);
    const double noise = std::max(4.0 * l.Sigma(), 10.0);
    double up = 0, down = 0;
    for (int j = from; j <= to; ++j) {
        const double d = t.Level(j) - l.At(j);
        up = std::max(up, d);
        down = std::max(down, -d);
    }
    const bool upSig = up > noise, downSig = down > noise;
    const double thrUp = std::max(noise, 0.25 * up), thrDown = std::max(noise, 0.25 * down);
    for (int j = from; j <= to; ++j) {
        const double d = t.Level(j) - l.At(j);
        const bool rising = upSig && d > thrUp;
        if (!rising && !(downSig && -d > thrDown)) continue;
        // Back to where the departure begins: the trace stays on the same
        // side of the line, beyond the noise, all the way to the crossing.
        const double sign = rising ? 1.0 : -1.0;
        const double low = std::max(1.5 * l.Sigma(), 0.05 * (rising ? up : down));
        int k = j;
        while (k - 1 > lb && sign * (t.Level(k - 1) - l.At(k - 1)) > low) --k;
        return k;
    }
    return fallback;
}

// The point in [a, b] that best splits the trace into two lines (the
// change point), each fitted over up to w points on its side.
int ChangePoint(Trace& t, int a, int b, int w) {
    const int n = t.Count();
    int best = (a + b) / 2;
    double bestRss = -1;
    for (int k = std::max(a, 2); k <= std::min(b, n - 2); ++k) {
        const Line l = FitLine(t.Sums(), std::max(0, k - w), k - 1);
        const Line r = FitLine(t.Sums(), k, std::min(n - 1, k + w - 1));
        const double rss = l.rss + r.rss;
        if (bestRss < 0 || rss < bestRss) {
            bestRss = rss;
            best = k;
        }
    }
    return best;
}

// The level noise floor from the end of the trace, when the last points
// are noise rather than backscatter: flat within their own scatter, or
// scattered far more than the quietest stretch of the trace.
struct NoiseFloor {
    bool valid = false;
    double level = 0;  // the level the trace is in the noise at or below
    int start = -1;    // first point from which the trace stays in the noise
    double slope = 0;  // backscatter slope of the trace before it, 0.001 dB per point
};

NoiseFloor FindNoiseFloor(Trace& t, Scratch& sc) {
    NoiseFloor nf;
    const int n = t.Count();
    if (n < 64) return nf;
    const RunningSums& s = t.Sums();
    // The quietest block of the trace: its scatter and its level.
    const int block = std::clamp(n / 64, 32, 512);
    double quiet = 1e300, quietLevel = 0, topLevel = -1e300;
    for (int a = 0; a + block <= n; a += block) {
        topLevel = std::max(topLevel, MeanLevel(s, n, a, a + block - 1));
        // A block of one repeated level is clipped, not quiet.
        const Line q = FitLine(s, a, a + block - 1);
        if (q.Sigma() > 0 && q.Sigma() < quiet) {
            quiet = q.Sigma();
            quietLevel = q.y0;
        }
    }
    // The shortest stretch at the end that looks like noise.
    bool found = false, flat = false;
    double sigma = 0, spread = 0, median = 0, mean = 0;
    for (int div : {64, 32, 16}) {
        const int tail = std::clamp(n / div, 32, 4000);
        const Line l = FitLine(s, n - tail, n - 1);
        sigma = l.Sigma();
        mean = l.y0;
        const double drop = -l.slope * (tail - 1);
        flat = drop <= std::max(4.0 * sigma * std::sqrt(12.0 / tail), 20.0);
        sc.tmp.assign(t.Levels() + (n - tail), t.Levels() + n);
        median = Median(sc.tmp);
        for (double& x : sc.tmp) x = std::fabs(x - median);
        spread = 1.4826 * Median(sc.tmp);
        // A trace that is mostly noise has its quietest block in the noise:
        // a tail of wide scatter well below the trace's top is the floor too.
        if (spread >= std::max(5.0 * quiet, 100.0) || (flat && mean <= quietLevel - 3000.0) ||
            (spread >= 500.0 && median <= topLevel - 10000.0)) {
            found = true;
            break;
        }
    }
    if (!found) {
        // No floor: the backscatter slope over the whole trace.
        sc.tmp.clear();
        for (int a = 0; a + block <= n; a += block) sc.tmp.push_back(FitLine(s, a, a + block - 1).slope);
        nf.slope = Median(sc.tmp);
        nf.start = n;
        return nf;
    }
    const int w = std::max(16, static_cast<int>(std::lround(2 * t.PulsePoints())));
    const double scatter = flat ? sigma : spread;
    nf.level = (flat ? mean : median) + std::max(300.0, 3.0 * scatter / std::sqrt(static_cast<double>(w)));
    // The trace must first stand clearly above the floor (backscatter), and
    // then stay at or below it.
    bool signal = false;
    for (int i = 0; i + w <= n; i += std::max(1, w / 4)) {
        const double m = MeanLevel(s, n, i, i + w - 1);
        if (!signal) {
            signal = m > nf.level + 1000.0;
            continue;
        }
        if (m <= nf.level && MeanLevel(s, n, i, std::min(n - 1, i + 4 * w)) <= nf.level) {
            nf.start = i;
            break;
        }
    }
    nf.valid = signal;
    if (nf.start < 0) nf.start = n;
    // The backscatter slope: median of the block slopes before the noise.
    sc.tmp.clear();
    for (int a = 0; a + block <= std::min(nf.start, n); a += block)
        sc.tmp.push_back(FitLine(s, a, a + block - 1).slope);
    nf.slope = Median(sc.tmp);
    return nf;
}

// Whether the trace between two points is backscatter: long enough, above
// the noise floor and at least at the given level where it begins, and
// falling about as the fibre does, with a slope known well enough to tell
// (a short stretch of a spiky recovery tail fits any slope).
bool IsBackscatter(Trace& t, const NoiseFloor& nf, int a, int b, double minLevel) {
    const int minLen = std::max(3 * t.TransitionPoints(), 24);
    if (b - a + 1 < minLen) return false;
    const Line l = FitLine(t.Sums(), a, b);
    if (l.y0 <= nf.level || l.At(a) < minLevel) return false;
    const double se = l.Sigma() / std::sqrt(l.sxx);
    if (4.0 * se > std::max(10.0 * std::fabs(nf.slope), 1.0)) return false;
    return std::fabs(l.slope - nf.slope) <= std::max({std::fabs(nf.slope), 4.0 * se, 0.05});
}

// The point k in [from, to] where a step best explains the trace over up
// to w points on each side (at least m, all inside [a, b]): the fibre's
// line over the window, with the level moved by a step from k on. The gain
// of such a step over the line alone is what the step explains of the
// scatter; only steps in the given direction (-1 down, +1 up) count. -1
// when there is no room or no such step.
int BestStep(Trace& t, int a, int b, int m, int w, int from, int to, double direction) {
    const RunningSums& s = t.Sums();
    const std::int64_t* s1 = s.s1.data();
    const std::int64_t* s2 = s.s2.data();
    int best = -1;
    double bestGain = 0;
    for (int k = std::max(a + m, from); k + m - 1 <= b && k <= to; ++k) {
        const int la = std::max(a, k - w), rb = std::min(b, k + w - 1);
        const double nAll = rb - la + 1, nStep = rb - k + 1;
        const double xMean = 0.5 * (la + rb);
        const double sy = static_cast<double>(s1[rb + 1] - s1[la]);
        const double yMean = sy / nAll;
        const double sxx = nAll * (nAll * nAll - 1.0) / 12.0;
        const double sxy = static_cast<double>(s2[rb + 1] - s2[la]) - xMean * sy;
        // The step's indicator, less its own line over the window.
        const double hx = nStep * (0.5 * (k + rb) - xMean);
        const double bh = hx / sxx;
        const double hh = nStep - nStep * nStep / nAll - bh * bh * sxx;
        if (hh <= 1e-9) continue;
        const double hy = static_cast<double>(s1[rb + 1] - s1[k]) - nStep * yMean - bh * sxy;
        const double step = hy / hh;
        if (step * direction <= 0) continue;
        const double gain = hy * hy / hh;
        if (gain > bestGain) {
            bestGain = gain;
            best = k;
        }
    }
    return best;
}

// Places a non-reflective event where the backscatter starts to leave its
// line, as instruments report it. A detector may fire on the noise next to
// a small step and leave the event off its place; the step itself is the
// best step near the detection, between the neighbours. The trace takes
// about a pulse to follow a step, so the step's start is the first point
// from which the smoothed trace stays off the line before it by a clear
// part of the step or, where the noise hides that, half a pulse before the
// step's middle.
void PlaceStep(Trace& t, Event& e, int a, int b) {
    const int p = std::max(1, static_cast<int>(std::lround(t.PulsePoints())));
    const int m = std::max(t.TransitionPoints(), 8);
    const int reach = 4 * t.TransitionPoints();
    const int cp = BestStep(t, a, b, m, std::max(reach, 32), e.start - reach, e.start + reach, e.loss > 0 ? -1.0 : 1.0);
    if (cp < 0) return;
    const RunningSums& s = t.Sums();
    const int n = t.Count();
    int start = std::max(a + 1, cp - (p + 1) / 2);
    const int lb = cp - p - 1, la = std::max(a, lb - std::max(4 * t.TransitionPoints(), 32) + 1);
    if (lb - la + 1 >= 8) {
        const Line left = FitLine(s, la, lb);
        const Line right = FitLine(s, cp, std::min(b, cp + std::max(4 * t.TransitionPoints(), 32) - 1));
        const double step = left.At(cp) - right.At(cp);  // > 0 a loss, < 0 a gain
        const int h = std::max(1, p / 4);
        const double noise = left.Sigma() * t.ErrorFactor() / std::sqrt(2.0 * h + 1.0);
        const double sign = step >= 0 ? 1.0 : -1.0;
        const double thr = std::max(3.0 * noise, 0.25 * std::fabs(step));
        if (right.ok && left.ok && thr <= 0.5 * std::fabs(step)) {
            auto off = [&](int j) { return sign * (left.At(j) - MeanLevel(s, n, j - h, j + h)); };
            if (off(cp) > thr) {
                // The run up to the step's middle that stays clearly off the
                // line, then back to where the departure begins, within half
                // a pulse (the trace takes about a pulse to follow a step).
                int j = cp;
                while (j - 1 > lb && off(j - 1) > thr) --j;
                const double low = std::max(2.5 * noise, 0.1 * std::fabs(step));
                int k = j;
                while (k - 1 > lb && k > j - (p + 1) / 2 && off(k - 1) > low) --k;
                start = k;
            }
        }
    }
    e.start = std::clamp(start, a + 1, cp);
    e.end = std::clamp(std::max(cp + (cp - e.start), e.start + t.TransitionPoints() - 1), e.start, std::min(b, n - 1));
}

// The end of the receiver's recovery after a reflection: from `from` on,
// the first point where a line over the next w points falls as the fibre
// does (slope within its own noise of the backscatter slope). Before that
// the trace is still settling: falling faster than the fibre, or climbing
// back from an undershoot below the level before the event (base). A climb
// above that level is a new reflection and ends the recovery. Points are
// stepped a fraction of the window at a time, so the cost stays linear.
int RecoveryEnd(Trace& t, int from, int limit, int w, double fibreSlope, double base) {
    const RunningSums& s = t.Sums();
    const double ef = t.ErrorFactor();
    const int step = std::max(1, w / 8);
    int j = from;
    while (j + w / 2 - 1 <= limit) {
        // The last window ends at the limit: a recovery that lasts to it
        // runs into the noise.
        const Line l = FitLine(s, j, std::min(limit, j + w - 1));
        const double se = l.Sigma() / std::sqrt(l.sxx) * ef;
        const double tol = std::max({4.0 * se, 0.5 * std::fabs(fibreSlope), 0.02});
        const double d = l.slope - fibreSlope;
        const bool falling = d < -tol;
        const bool climbing = d > tol && l.At(j + w - 1) < base;
        if (!falling && !climbing) break;
        j += step;
    }
    return std::min(j, limit);
}

// Separate rising edges inside an event: the lightly smoothed trace climbs
// a clear height above the level before the event (base), after having
// come back down near it. A recovery that climbs back from an undershoot
// stays below the base and is no rise of its own.
int CountRises(Trace& t, const Event& e, double base, double clear) {
    const RunningSums& s = t.Sums();
    const int n = t.Count();
    const int hp = std::max(0, static_cast<int>(std::lround(t.PulsePoints() / 6)));
    int rises = 0;
    bool armed = true;
    for (int j = e.start; j <= e.end; ++j) {
        const double v = MeanLevel(s, n, j - hp, j + hp) - base;
        if (armed && v > clear) {
            ++rises;
            armed = false;
        } else if (!armed && v < 0.5 * clear) {
            armed = true;
        }
    }
    return std::max(rises, 1);
}

enum class Verdict { Report, Barrier, Drop };

// An event is reported when its loss or its reflection reaches the
// thresholds; a clear feature below them still bounds its neighbours'
// ranges; anything else is noise.
Verdict Judge(const Trace& t, const Event& e, const Thresholds& thr) {
    const bool clearLoss = e.lossOk && std::fabs(e.loss) >= kLossSigmas * e.lossErr && std::fabs(e.loss) >= 10.0;
    const bool lossPass = clearLoss && std::fabs(e.loss) >= thr.splice;
    bool reflPass = false;
    if (e.peakOk) {
        const std::int32_t rl = ReturnLossOfHeight(t.Rec(), e.height);
        reflPass = rl != kNoValue && rl <= thr.refl;
    }
    if (lossPass || reflPass) return Verdict::Report;
    return (clearLoss || e.peakOk) ? Verdict::Barrier : Verdict::Drop;
}

// Measures every event between its neighbours; no range reaches into the
// noise floor from before it.
void MeasureOne(Trace& t, std::vector<Event>& ev, std::size_t i, int noiseStart) {
    const int n = t.Count();
    int next = i + 1 < ev.size() ? ev[i + 1].start : n;
    if (ev[i].start < noiseStart) next = std::min(next, noiseStart);
    MeasureEvent(t, ev[i], i > 0 ? ev[i - 1].end : -1, next, next == noiseStart && noiseStart < n);
}

void MeasureAll(Trace& t, std::vector<Event>& ev, int noiseStart) {
    for (std::size_t i = 0; i < ev.size(); ++i) MeasureOne(t, ev, i, noiseStart);
}

std::int16_t KindOf(const Event& e) {
    if (e.rises >= 2 && e.peakOk) return 5;
    if (e.peakOk) return e.saturated ? 2 : 1;
    if (e.lossOk && e.loss < 0) return 3;
    return 0;
}

double DefaultBackscatter(std::int32_t wavelength) {
    struct {
        int nm;
        double db;
    } const table[] = {{1310, -79.5}, {1550, -81.0}, {1625, -80.5}};
    double best = -80.0;
    int dist = 101;
    for (const auto& e : table)
        if (std::abs(wavelength - e.nm) < dist) {
            dist = std::abs(wavelength - e.nm);
            best = e.db;
        }
    return best;
}

double BackscatterDb(const model::TraceRecord& rec) {
    return rec.BackscatterCoef > 0 ? -rec.BackscatterCoef / 1000.0 : DefaultBackscatter(rec.Wavelength);
}

bool Valid(std::int32_t v) { return v != kNoValue; }

// Whether the reflection of a table entry clipped, judged on the data
// between the event point and its right range.
bool EntrySaturated(Trace& t, const model::EventEntry& e, int globalMax) {
    if (!t.HasPoints()) return e.EventType == 2;
    const int a = t.NearestIndex(e.Position[0]);
    int b = t.NearestIndex(e.Position[3]) - 1;
    if (b < a) b = std::min(t.Count() - 1, a + t.TransitionPoints());
    int top = 0, run = 0, best = 0;
    for (int j = a; j <= b; ++j) top = std::max(top, t.Level(j));
    for (int j = a; j <= b; ++j) {
        run = t.Level(j) == top ? run + 1 : 0;
        best = std::max(best, run);
    }
    if (top >= kAxisTop) return true;
    const Line l = FitLine(t.Sums(), std::max(0, a - 64), std::max(0, a - 1));
    return top == globalMax && best >= 3 && l.Sigma() >= 3.0;
}

}  // namespace

Thresholds EffectiveThresholds(const model::TraceRecord& rec, const tracestore::SearchWork* work) {
    Thresholds d;
    auto pick = [&](std::int32_t recValue, std::int32_t stored, std::int32_t def) {
        if (recValue > 0) return recValue;
        if (work && work->Valid && stored > 0) return stored;
        return def;
    };
    Thresholds t;
    t.splice = pick(rec.SpliceThreshold, work ? work->SpliceThreshold : 0, d.splice);
    t.refl = pick(rec.ReflThreshold, work ? work->ReflThreshold : 0, d.refl);
    t.end = pick(rec.EndThreshold, work ? work->EndThreshold : 0, d.end);
    return t;
}

std::int32_t ReturnLossOfHeight(const model::TraceRecord& rec, double height) {
    if (!(height > 0)) return kNoValue;
    const double pulse = rec.PulseWidth > 0 ? rec.PulseWidth : 1.0;
    const double btau = BackscatterDb(rec) + 10.0 * std::log10(pulse);
    const double h = height / 1000.0;
    const double r = btau + 10.0 * std::log10(std::pow(10.0, h / 5.0) - 1.0);
    return model::RoundToInt32(-r * 1000.0);
}

RangeRoom CleanRoom(int prevEnd, int start, int end, int nextStart, int n, int frontEnd) {
    RangeRoom r{};
    if (frontEnd >= 0 && start > 0) prevEnd = std::max(prevEnd, std::min(frontEnd, start - 1));
    // One point of guard before the event where there is room for it.
    r.leftFirst = std::max(prevEnd + 1, 0);
    r.leftLast = start - 2;
    if (r.leftLast - prevEnd < 2) r.leftLast = start - 1;
    r.rightFirst = end + 1;
    r.rightLast = std::min(nextStart - 2, n - 1);
    if (r.rightLast - r.rightFirst < 1) r.rightLast = std::min(nextStart - 1, n - 1);
    return r;
}

void MeasureEvent(Trace& t, Event& e, int prevEnd, int nextStart, bool floorNext) {
    const int n = t.Count();
    e.start = std::clamp(e.start, 0, n - 1);
    e.end = std::clamp(std::max(e.end, e.start), 0, n - 1);
    const RangeRoom room = CleanRoom(prevEnd, e.start, e.end, nextStart, n, FrontPanelEnd(t));
    e.la = room.leftFirst;
    e.lb = room.leftLast;
    e.ra = room.rightFirst;
    e.rb = room.rightLast;
    const RunningSums& s = t.Sums();
    // Right behind another event (not the front panel) a short range still
    // gives the level between the two, with the fibre's slope from the
    // other side.
    const int frontEnd = FrontPanelEnd(t);
    const int minLeft = (prevEnd >= 0 && prevEnd > frontEnd) ? 2 : kMinRangePoints;
    e.left = (e.lb - e.la + 1 >= minLeft) ? FitLine(s, e.la, e.lb) : Line{};
    e.right = (e.rb - e.ra + 1 >= 2) ? FitLine(s, e.ra, e.rb) : Line{};
    const double x = e.start;
    e.lossOk = e.left.ok && e.right.ok;
    e.loss = e.lossOk ? e.left.At(x) - e.right.At(x) : 0.0;
    e.lossErr = 0.0;
    if (e.lossOk) {
        // The point noise on either side, judged by the larger of the two
        // (a short range may look quieter than the fibre is).
        auto var = [](const Line& l) { return l.Count() > 2 ? std::max(0.0, l.rss) / (l.Count() - 2) : -1.0; };
        const double s2 = std::max(var(e.left), var(e.right));
        auto valueVar = [&](const Line& l) {
            return s2 < 0 ? 1e30 : s2 * (1.0 / l.Count() + (x - l.x0) * (x - l.x0) / l.sxx);
        };
        auto slopeVar = [&](const Line& l) { return s2 < 0 || l.Count() < 3 ? 1e30 : s2 / l.sxx; };
        double best = valueVar(e.left) + valueVar(e.right);
        // A short range far from the event point extrapolates poorly; with
        // the other side's slope (the same fibre) it may do better.
        auto shared = [&](const Line& own, const Line& other, double& value) {
            value = own.y0 + other.slope * (x - own.x0);
            return (s2 < 0 ? 1e30 : s2 / own.Count()) + (x - own.x0) * (x - own.x0) * slopeVar(other);
        };
        // Only where the two slopes agree within their errors: a fibre that
        // attenuates differently after the event, or a small feature in a
        // long range, would carry its slope across the event.
        const double slopeDiff = std::fabs(e.left.slope - e.right.slope);
        const double slopeErr = std::sqrt(slopeVar(e.left) + slopeVar(e.right)) * t.ErrorFactor();
        const bool sameFibre = slopeDiff <= 3.0 * slopeErr;
        // A range shorter than a pulse between close events holds no slope
        // worth the name: it gives its level, the other side the slope.
        const int shortRange = std::max(kMinRangePoints, static_cast<int>(std::lround(t.PulsePoints())));
        const bool rightShort = e.right.Count() < shortRange && e.left.Count() >= shortRange;
        const bool leftShort = e.left.Count() < shortRange && e.right.Count() >= shortRange;
        if (rightShort || leftShort) best = 1e300;
        double r = 0, l = 0;
        const double vr =
            (sameFibre && !leftShort) || rightShort ? shared(e.right, e.left, r) + valueVar(e.left) : 1e300;
        const double vl =
            (sameFibre && !rightShort) || leftShort ? shared(e.left, e.right, l) + valueVar(e.right) : 1e300;
        if (vr < best) {
            best = vr;
            e.loss = e.left.At(x) - r;
        }
        if (vl < best) {
            best = vl;
            e.loss = l - e.right.At(x);
        }
        e.lossErr = std::sqrt(best) * t.ErrorFactor();
    }

    // The peak of the lightly smoothed trace inside the event.
    const int hp = std::max(0, static_cast<int>(std::lround(t.PulsePoints() / 6)));
    double top = -1e300;
    int rawTop = 0, flat = 0, run = 0;
    e.peak = e.start;
    for (int j = e.start; j <= e.end; ++j) {
        const double v = MeanLevel(s, n, j - hp, j + hp);
        if (v > top) {
            top = v;
            e.peak = j;
        }
        if (t.Level(j) > rawTop) rawTop = t.Level(j);
    }
    for (int j = e.start; j <= e.end; ++j) {
        run = t.Level(j) == rawTop ? run + 1 : 0;
        flat = std::max(flat, run);
    }
    const bool hasLeft = e.left.ok, hasRight = e.right.ok;
    const double base = hasLeft ? e.left.At(x) : hasRight ? e.right.At(x) : t.Level(e.start);
    double sides = base;
    // A right range of a few points squeezed before the noise floor may
    // still lie on the reflection's fall: it does not judge the peak.
    const bool rightJudges =
        !floorNext || e.right.Count() >= std::max(kMinRangePoints, static_cast<int>(std::lround(t.PulsePoints())));
    if (hasLeft && hasRight && rightJudges) sides = std::max(e.left.At(x), e.right.At(x));
    e.sigma = (hasLeft && e.left.Count() > 2) ? e.left.Sigma() : hasRight ? e.right.Sigma() : 0.0;
    e.height = top - base;
    // The peak is a smoothed level: its noise is that of a mean.
    const double topNoise = e.sigma * t.ErrorFactor() / std::sqrt(2.0 * hp + 1.0);
    e.peakOk = top - sides > std::max(5.0 * std::min(e.sigma, topNoise), 20.0);
    e.saturated = rawTop >= kAxisTop;
    if (!e.saturated && flat >= 3 && e.sigma >= 3.0) e.saturated = rawTop >= t.MaxLevel();
}

std::vector<Event> MeasureAtPoints(Trace& t, const std::vector<int>& starts) {
    const int n = t.Count();
    const std::size_t count = starts.size();
    std::vector<Event> ev(count);
    const std::vector<Span> regions = DetectRegions(t);
    for (std::size_t k = 0; k < count; ++k) {
        ev[k].start = std::clamp(starts[k], 0, n - 1);
        ev[k].end = TransitionEnd(t, regions, ev[k].start);
    }
    for (std::size_t k = 0; k < count; ++k) {
        Event& x = ev[k];
        const int prevEnd = k > 0 ? std::min(ev[k - 1].end, x.start - 1) : -1;
        const int nextStart = k + 1 < count ? std::max(ev[k + 1].start, x.start + 1) : n;
        x.end = std::min(x.end, std::max(x.start, nextStart - 1));
        MeasureEvent(t, x, prevEnd, nextStart);
    }
    return ev;
}

bool MeasureWithMarkers(Trace& t, Event& e, const int idx[6]) {
    const int n = t.Count();
    const int star = idx[0], x1 = idx[1], x2 = idx[2], x3 = idx[3], x4 = idx[4];
    for (int k = 0; k < 6; ++k)
        if (idx[k] < 0 || idx[k] >= n) return false;
    if (!(x1 < x2 && x2 < star && star < x3 && x3 < x4)) return false;
    e.start = star;
    e.end = x3 - 1;
    MeasureEvent(t, e, -1, n);
    const RunningSums& s = t.Sums();
    e.la = x1;
    e.lb = x2;
    e.ra = x3;
    e.rb = x4;
    e.left = FitLine(s, x1, x2);
    e.right = FitLine(s, x3, x4);
    const double x = star;
    e.lossOk = true;
    e.loss = e.left.At(x) - e.right.At(x);
    e.lossErr = std::sqrt(e.left.VarAt(x) + e.right.VarAt(x)) * t.ErrorFactor();
    const double base = e.left.At(x);
    const double sides = std::max(base, e.right.At(x));
    // The peak height against the given left range.
    double peakLevel = -1e300;
    const int hp = std::max(0, static_cast<int>(std::lround(t.PulsePoints() / 6)));
    for (int j = star; j <= e.end; ++j) peakLevel = std::max(peakLevel, MeanLevel(s, n, j - hp, j + hp));
    e.sigma = e.left.Count() > 2 ? e.left.Sigma() : e.right.Sigma();
    e.height = peakLevel - base;
    const double topNoise = e.sigma * t.ErrorFactor() / std::sqrt(2.0 * hp + 1.0);
    e.peakOk = peakLevel - sides > std::max(5.0 * std::min(e.sigma, topNoise), 20.0);
    return true;
}

std::vector<Event> SearchEvents(Trace& t, const Thresholds& thr, SearchFeatures* features) {
    // Detected before the search takes the scratch rows.
    FrontPanelEnd(t);
    Scratch& sc = Tls();
    const int n = t.Count();
    const int tr = t.TransitionPoints();
    const int h1 = FineHalfWidth(t);

    const NoiseFloor nf = FindNoiseFloor(t, sc);
    // Fine scale: resolves neighbouring events and finds reflections.
    FindRuns(t, h1, 0.4 * thr.splice / (2.0 * h1 + 1.0), sc, sc.runs);
    const std::vector<Region> fine = Group(t, sc.runs, std::max(2, h1), 4 * tr);
    std::vector<Event> cand;
    cand.reserve(fine.size() + 16);
    int prevEnd = -1;
    std::vector<Piece> pieces;
    {
        const int block = std::max(64, 8 * h1 + 8);
        const int nb = static_cast<int>(sc.alpha.size());
        for (const Region& g : fine) {
            const std::size_t bi = static_cast<std::size_t>(std::clamp(g.rs / block, 0, nb - 1));
            // Only the part before the noise floor is cut.
            const int last = nf.valid ? std::min(g.re, nf.start - 1) : g.re;
            if (last - g.rs < 2) {
                pieces.assign(1, Piece{g.rs, g.re, false});
            } else {
                const int lb = g.rs - 1 - (h1 + 1) / 2;
                const int la = std::max(prevEnd + 1, lb - std::max(4 * tr, 32) + 1);
                const double pointSigma = lb - la >= 8 ? FitLine(t.Sums(), la, lb).Sigma() : 0.0;
                SplitRegion(t, g.rs, last, h1, sc.alpha[bi], sc.sig[bi], pointSigma, pieces);
                pieces.back().last = g.re;
            }
            const int lb = g.rs - 1 - (h1 + 1) / 2;
            const int la = std::max(prevEnd + 1, lb - std::max(4 * tr, 32) + 1);
            for (std::size_t k = 0; k < pieces.size(); ++k) {
                Event e;
                const Piece& pc = pieces[k];
                e.start = k == 0 ? RefineStart(t, la, lb, lb + 1, pc.last, g.rs)
                                 : (pc.rise ? RiseStart(t, pieces[k - 1].last, pc.first, pc.last) : pc.first);
                e.end = std::max(pc.last, e.start);
                e.rises = pieces.size() == 1 ? g.rises : (pc.rise ? 1 : 0);
                e.region = pieces.size() == 1 ? -1 : static_cast<int>(&g - fine.data());
                cand.push_back(e);
                prevEnd = e.end;
            }
        }
    }

    // Coarser scales: small steps that noise hides at the fine scale.
    std::vector<Event> extra;
    std::vector<Region> covered(fine.begin(), fine.end());
    for (const int h : {std::max(4 * h1, 8), std::max(16 * h1, 32)}) {
        if (2 * h + 1 > n / 4) break;
        FindRuns(t, h, 0.4 * thr.splice / (2.0 * h + 1.0), sc, sc.runs);
        const std::vector<Region> coarse = Group(t, sc.runs, h, 4 * tr);
        std::vector<Region> found;
        std::size_t k = 0;
        for (const Region& g : coarse) {
            while (k < covered.size() && covered[k].re + h < g.rs) ++k;
            bool near = false;
            for (std::size_t j = k; j < covered.size() && covered[j].rs - h <= g.re; ++j)
                if (covered[j].re + h >= g.rs) near = true;
            if (near) continue;
            const int cp = ChangePoint(t, g.rs, g.re, 4 * (2 * h + 1));
            Event e;
            e.start = RefineStart(t, std::max(0, cp - tr - 4 * tr), cp - tr, cp - tr + 1, cp + tr, cp);
            e.end = std::max(cp, e.start + tr - 1);
            e.rises = g.dev > 0 ? 1 : 0;
            extra.push_back(e);
            found.push_back({e.start, e.end, 0, g.dev, cp});
        }
        covered.insert(covered.end(), found.begin(), found.end());
        std::sort(covered.begin(), covered.end(), [](const Region& a, const Region& b) { return a.rs < b.rs; });
    }
    if (!extra.empty()) {
        cand.insert(cand.end(), extra.begin(), extra.end());
        std::sort(cand.begin(), cand.end(), [](const Event& a, const Event& b) { return a.start < b.start; });
    }
    // Overlapping candidates are one event.
    std::vector<Event> merged;
    merged.reserve(cand.size());
    for (const Event& e : cand) {
        if (!merged.empty() && e.start <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, e.end);
            merged.back().rises += e.rises;
        } else {
            merged.push_back(e);
        }
    }

    // Nothing is searched inside the noise floor.
    if (nf.valid) {
        // Inside the floor only a reflection standing well out of it counts
        // (the end of a fibre whose backscatter is lost in the noise).
        const int hs = std::max(1, static_cast<int>(std::lround(t.PulsePoints() / 8)));
        auto outstanding = [&](const Event& e) {
            for (int j = e.start; j <= e.end; ++j)
                if (MeanLevel(t.Sums(), n, j - hs, j + hs) >= nf.level + 3000.0) return true;
            return false;
        };
        merged.erase(std::remove_if(merged.begin(), merged.end(),
                                    [&](const Event& e) { return e.start >= nf.start + 2 * tr && !outstanding(e); }),
                     merged.end());
    }

    // Measure, drop what stays below the thresholds, measure the rest again
    // between their new neighbours.
    for (int round = 0; round < 8; ++round) {
        MeasureAll(t, merged, nf.valid ? nf.start : n);
        std::size_t before = merged.size();
        // The receiver's recovery after a reflection belongs to it: no
        // range reaches into it and nothing inside it is an event of its
        // own. Strong reflections recover slowly, so their recovery is also
        // judged over a longer window.
        for (std::size_t i = 0; i < merged.size(); ++i) {
            Event& e = merged[i];
            if (!e.peakOk || !e.left.ok || (nf.valid && e.start >= nf.start)) continue;
            // A reflection of its own stands out of the recovery: it ends it.
            int limit = nf.valid ? nf.start - 1 : n - 1;
            for (std::size_t k = i + 1; k < merged.size(); ++k)
                if (merged[k].peakOk) {
                    limit = std::min(limit, merged[k].start - 1);
                    break;
                }
            const double base = e.left.At(e.start);
            int w = std::max(tr / 2, 8);
            int end = RecoveryEnd(t, e.end + 1, limit, w, nf.slope, base);
            if (e.saturated || e.height >= 15000.0)
                for (const int wl : {std::max(8 * tr, 64), std::max(32 * tr, 256)}) {
                    w = wl;
                    end = RecoveryEnd(t, end, limit, w, nf.slope, base);
                }
            // A recovery that lasts into the noise belongs to the fibre's
            // end, which the end search decides.
            if (end <= e.end + 1) continue;
            if (end + w > limit || (nf.valid && MeanLevel(t.Sums(), n, end, end + tr) <= nf.level + thr.end)) continue;
            e.end = end - 1;
            while (i + 1 < merged.size() && merged[i + 1].start <= e.end) {
                e.end = std::max(e.end, merged[i + 1].end);
                merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            }
            e.rises = CountRises(t, e, base, std::max(1000.0, 0.25 * e.height));
        }
        if (merged.size() != before) continue;
        // The decaying tail after a reflection (its dead zone) belongs to
        // it: a stretch falling clearly faster than the fibre is no
        // backscatter to stop at.
        for (std::size_t i = 0; i + 1 < merged.size(); ++i) {
            Event& e = merged[i];
            const Event& nx = merged[i + 1];
            if (!e.peakOk || (nf.valid && nx.start >= nf.start)) continue;
            const int a = e.end + 1, b = nx.start - 1;
            // A gap of a point or two is a tail while the trace there stays
            // above the backscatter before the reflection; back at or below
            // it, the trace has returned between two events.
            bool tail =
                b < a || (b - a < 2 && (!e.left.ok || MeanLevel(t.Sums(), n, a, b) >
                                                          e.left.At(0.5 * (a + b)) + std::max(3.0 * e.sigma, 20.0)));
            if (b - a >= 2) {
                const Line l = FitLine(t.Sums(), a, b);
                const double se = l.Sigma() / std::sqrt(l.sxx) * t.ErrorFactor();
                tail = l.slope < nf.slope - std::max({2.0 * std::fabs(nf.slope), 4.0 * se, 0.05}) &&
                       l.At(b) > nx.left.At(b) - 1.0;
            }
            if (tail) {
                e.end = std::max(e.end, nx.end);
                merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                --i;
            }
        }
        if (merged.size() != before) continue;
        // A gainer within a pulse behind a clear loss, and less than half
        // of it, is the receiver settling after the fall (an undershoot the
        // trace climbs back from): it belongs to the loss, which is measured
        // on the fibre after both.
        const int settle = std::max(1, static_cast<int>(std::lround(t.PulsePoints())));
        for (std::size_t i = 0; i + 1 < merged.size(); ++i) {
            Event& e = merged[i];
            const Event& g = merged[i + 1];
            if (e.peakOk || g.peakOk || !e.lossOk || !g.lossOk || g.loss >= 0 || -g.loss >= 0.5 * e.loss ||
                g.start - e.end - 1 > settle || Judge(t, e, thr) != Verdict::Report)
                continue;
            e.end = std::max(e.end, g.end);
            merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            // Only this event's right range changes: measured again here,
            // without another round.
            MeasureOne(t, merged, i, nf.valid ? nf.start : n);
            --before;
        }
        for (Event& e : merged) {
            const Verdict v = Judge(t, e, thr);
            e.report = v == Verdict::Report;
            if (v == Verdict::Drop) e.rises = -1;
        }
        // A part of a split stretch that does not stand on its own goes
        // back to its neighbour from the same stretch.
        for (std::size_t i = 0; i < merged.size(); ++i) {
            Event& e = merged[i];
            if (e.rises >= 0 || e.region < 0) continue;
            if (i > 0 && merged[i - 1].region == e.region && merged[i - 1].end < e.start) {
                merged[i - 1].end = e.end;
            } else if (i + 1 < merged.size() && merged[i + 1].region == e.region) {
                merged[i + 1].start = e.start;
            }
        }
        merged.erase(std::remove_if(merged.begin(), merged.end(), [](const Event& e) { return e.rises < 0; }),
                     merged.end());
        if (merged.size() == before) break;
    }

    // The fibre end: the first event after which the loss reaches the end
    // threshold, or after which no backscatter comes before the noise floor.
    int endAt = -1;
    bool intoNoise = false;
    for (std::size_t i = 0; i < merged.size() && endAt < 0; ++i) {
        const Event& e = merged[i];
        if (e.report && e.lossOk && e.loss >= thr.end) {
            endAt = static_cast<int>(i);
        } else if (nf.valid) {
            bool backscatter = false;
            for (std::size_t j = i; j < merged.size() && !backscatter; ++j) {
                const int a = merged[j].end + 1;
                const int b = (j + 1 < merged.size() ? merged[j + 1].start : nf.start) - 1;
                // The backscatter before the event, where there is any, less
                // the end threshold: the level the fibre must come back to.
                const bool leftFibre = e.left.ok && e.left.Count() >= 3 * tr &&
                                       std::fabs(e.left.slope - nf.slope) <= std::max(std::fabs(nf.slope), 0.05);
                const double minLevel = leftFibre ? e.left.At(e.start) + nf.slope * (a - e.start) - thr.end : -1e300;
                backscatter = IsBackscatter(t, nf, a, std::min(b, nf.start - 1), minLevel);
                if (b >= nf.start - 1) break;
            }
            if (!backscatter) {
                // Of the events between the last backscatter and the noise,
                // the end is the first whose size (its reflection, its loss
                // or the fall after it) is half the largest among them or
                // more.
                std::vector<double>& drops = sc.tmp;
                drops.clear();
                double most = -1e300;
                for (std::size_t j = i; j < merged.size() && merged[j].start < nf.start; ++j) {
                    const Event& c = merged[j];
                    const double before = c.left.ok ? c.left.At(c.start) : t.Level(c.start);
                    double size = before - MeanLevel(t.Sums(), n, c.end + 1, c.end + std::max(16, 2 * tr));
                    if (c.peakOk) size = std::max(size, c.height);
                    if (c.lossOk) size = std::max(size, std::fabs(c.loss));
                    drops.push_back(size);
                    most = std::max(most, size);
                }
                endAt = static_cast<int>(i);
                for (std::size_t j = 0; j < drops.size(); ++j)
                    if (drops[j] >= 0.5 * most) {
                        endAt = static_cast<int>(i + j);
                        break;
                    }
                intoNoise = true;
            }
        }
    }
    // A reflection without a loss of its own that the end follows within
    // two pulses of clean fibre (the end's connector) starts the end.
    if (endAt > 0) {
        Event& p = merged[static_cast<std::size_t>(endAt) - 1];
        const Event& e = merged[static_cast<std::size_t>(endAt)];
        if (p.peakOk && p.report && !(p.lossOk && std::fabs(p.loss) >= thr.splice) &&
            e.start - p.end - 1 < std::max(2, static_cast<int>(std::lround(2 * t.PulsePoints())))) {
            p.end = e.end;
            p.rises += e.rises;
            merged.erase(merged.begin() + endAt);
            --endAt;
        }
    }
    // The end, or the last event when there is none, running into the noise
    // (a short fibre behind a long pulse, or an end at the launch junction):
    // the end is split off it at the last fall below the noise floor plus
    // the end threshold, or at the rise of its reflection just before. An
    // end found at the trace's start holds the front reflection too.
    const int ti = endAt >= 0 ? (endAt == 0 && merged[0].start <= tr ? 0 : -1) : static_cast<int>(merged.size()) - 1;
    if (nf.valid && ti >= 0 && merged[static_cast<std::size_t>(ti)].start < nf.start &&
        merged[static_cast<std::size_t>(ti)].end >= nf.start - 1) {
        merged.resize(static_cast<std::size_t>(ti) + 1);
        Event& g = merged.back();
        const int m = std::max(3, tr / 2);
        int j = -1;
        for (int i = std::min(n - 1, nf.start + tr); i > g.start; --i)
            if (MeanLevel(t.Sums(), n, i - m, i - 1) > nf.level + thr.end) {
                j = i;
                break;
            }
        if (j > g.start) {
            const int base = std::max(g.start, j - 2 * tr - 1);
            int k = j;
            for (int i = base + 1; i < j; ++i)
                if (t.Level(i) > t.Level(base) + thr.end) {
                    k = i;
                    break;
                }
            if (k - g.start > tr) {
                g.end = std::min(g.end, k - 1);
                Event e;
                e.start = k;
                e.end = std::min(n - 1, std::max(j, k + tr - 1));
                merged.push_back(e);
            } else {
                g.start = std::max(g.start, k);
            }
            endAt = static_cast<int>(merged.size()) - 1;
            intoNoise = true;
        }
    }
    if (endAt >= 0) {
        merged.resize(static_cast<std::size_t>(endAt) + 1);
    } else if (nf.valid && nf.start < n && (merged.empty() || nf.start > merged.back().end + 1)) {
        // The trace fades into the noise without a clear step.
        Event e;
        const int from = merged.empty() ? 0 : merged.back().end + 1;
        const int w = std::max(16, static_cast<int>(std::lround(2 * t.PulsePoints())));
        e.start =
            std::max(from, ChangePoint(t, std::max(from, nf.start - 2 * w), std::min(n - 1, nf.start + w), 2 * w));
        e.end = std::min(n - 1, e.start + tr - 1);
        merged.push_back(e);
        endAt = static_cast<int>(merged.size()) - 1;
        intoNoise = true;
    }
    // Non-reflective events to the start of their steps, between their
    // neighbours (reflections and the end keep the start of their rise).
    for (std::size_t i = 0; i < merged.size(); ++i) {
        Event& e = merged[i];
        if (!e.report || e.peakOk || !e.lossOk || (endAt >= 0 && i + 1 == merged.size())) continue;
        const int a = i > 0 ? merged[i - 1].end + 1 : 0;
        int b = i + 1 < merged.size() ? merged[i + 1].start - 1 : n - 1;
        if (nf.valid && e.start < nf.start) b = std::min(b, nf.start - 1);
        // Between close neighbours the search's own split holds: there is
        // no room for a step's lines on both sides.
        const int m = std::max(t.TransitionPoints(), 8);
        if (e.start - a < m || b - e.end < m) continue;
        PlaceStep(t, e, a, b);
    }
    // A non-reflective end: the first point where the trace falls the end
    // threshold below the backscatter line fitted before it (and under the
    // noise floor plus the threshold), searched from a few transitions
    // before the event on, so that noise around the step moves it little.
    if (endAt >= 0) {
        Event& e = merged.back();
        const int prev = merged.size() > 1 ? merged[merged.size() - 2].end + 1 + tr : 0;
        const int q = std::min(e.start - 2 * tr, (nf.valid ? nf.start : n) - 4 * tr);
        if (!e.peakOk && q - prev >= 3 * tr) {
            const Line fibre = FitLine(t.Sums(), std::max(prev, q - 64 * tr), q);
            const int a = std::max(prev, e.start - 4 * tr);
            const int b = std::min(n - 1, std::max(e.end, nf.valid ? nf.start : e.end) + 4 * tr);
            const int m = std::max(3, tr / 2);
            const double floorLevel = nf.valid ? nf.level + thr.end : 1e300;
            for (int j = a; j <= b; ++j) {
                const double limit = std::min(fibre.At(j) - thr.end, floorLevel);
                if (t.Level(j) < limit && MeanLevel(t.Sums(), n, j, j + m - 1) < limit) {
                    // The trace takes about a pulse to fall: back to where it
                    // starts to leave the fibre's line, within a pulse.
                    const int hp = std::max(0, static_cast<int>(std::lround(t.PulsePoints() / 6)));
                    const double low =
                        std::max(20.0, 3.0 * fibre.Sigma() * t.ErrorFactor() / std::sqrt(2.0 * hp + 1.0));
                    const int reach = static_cast<int>(std::ceil(1.2 * t.PulsePoints()));
                    int k = j;
                    while (k - 1 > std::max(prev, q - 1) && k > j - reach &&
                           fibre.At(k - 1) - MeanLevel(t.Sums(), n, k - 1 - hp, k - 1 + hp) > low)
                        --k;
                    e.start = k;
                    e.end = std::max(e.end, std::min(n - 1, j + tr - 1));
                    break;
                }
            }
        }
    }
    MeasureAll(t, merged, nf.valid ? nf.start : n);
    // Placed at the start of its step, an event is measured again: one that
    // now stays below the thresholds is not reported, though it still
    // bounds its neighbours' ranges.
    for (std::size_t i = 0; i < merged.size(); ++i) {
        Event& e = merged[i];
        if (e.report && !(endAt >= 0 && i + 1 == merged.size()) && Judge(t, e, thr) != Verdict::Report)
            e.report = false;
    }
    for (Event& e : merged) e.kind = KindOf(e);
    if (endAt >= 0) {
        // Past an end into the noise there is no backscatter to measure a
        // loss against.
        merged.back().kind = 4;
        merged.back().report = true;
        if (intoNoise && !(merged.back().lossOk && merged.back().loss >= thr.end)) merged.back().lossOk = false;
    }
    if (features) {
        features->all = merged;
        features->noiseStart = nf.valid ? nf.start : n;
    }
    // Features below the thresholds have done their part.
    merged.erase(std::remove_if(merged.begin(), merged.end(), [](const Event& e) { return !e.report; }), merged.end());

    // The table holds 99 events: the weakest go first, never the end.
    while (merged.size() > static_cast<std::size_t>(model::kMaxEvents)) {
        std::size_t weakest = 0;
        double w = 1e300;
        for (std::size_t i = 0; i + (endAt >= 0 ? 1 : 0) < merged.size(); ++i) {
            const double s = (merged[i].lossOk ? std::fabs(merged[i].loss) : 0.0) + (merged[i].peakOk ? 1e6 : 0.0);
            if (s < w) {
                w = s;
                weakest = i;
            }
        }
        merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(weakest));
        MeasureAll(t, merged, nf.valid ? nf.start : n);
    }
    return merged;
}

namespace {

// The stretches over the first n points.
std::vector<Span> RegionsUpTo(Trace& t, int n) {
    Scratch& sc = Tls();
    const int h1 = FineHalfWidth(t);
    FindRuns(t, h1, 0.0, sc, sc.runs, n);
    std::vector<Span> out;
    for (const Region& g : Group(t, sc.runs, std::max(2, h1), 4 * t.TransitionPoints())) out.push_back({g.rs, g.re});
    return out;
}

}  // namespace

std::vector<Span> DetectRegions(Trace& t) { return RegionsUpTo(t, t.Count()); }

int FrontPanelEnd(Trace& t) {
    if (t.frontPanelEnd_ >= -1) return t.frontPanelEnd_;
    const int n = t.Count();
    int end = -1;
    if (t.HasPoints()) {
        // The detector judges each point against the blocks around it, so
        // the start of the trace alone gives what the whole would there: a
        // prefix of whole blocks, unless the stretch reaches near its end.
        const int h1 = FineHalfWidth(t);
        const int block = std::max(64, 8 * h1 + 8);
        const int prefix = 24 * block;
        std::vector<Span> r;
        if (prefix < n) {
            r = RegionsUpTo(t, prefix);
            const bool clear = r.empty() || r.front().first > 1 ||
                               r.front().last + 4 * t.TransitionPoints() + std::max(2, h1) < prefix - 4 * block;
            if (!clear) r = DetectRegions(t);
        } else {
            r = DetectRegions(t);
        }
        // The stretch begins at the start, or the trace starts on the flat
        // (clipped) top of the reflection and the stretch is its fall.
        if (!r.empty()) {
            const Span& f = r.front();
            bool front = f.first <= 1;
            if (!front && f.first <= 2 * t.TransitionPoints()) {
                const double top = MeanLevel(t.Sums(), n, 0, f.first - 1);
                const double after = MeanLevel(t.Sums(), n, f.last + 1, f.last + t.TransitionPoints());
                front = f.last + 1 < n && top - after >= 1000.0;
            }
            if (front) {
                end = f.last;
                // An event close behind the front panel is no part of it.
                std::vector<Piece> pieces;
                const int block = std::max(64, 8 * h1 + 8);
                const Scratch& sc = Tls();
                const std::size_t bi =
                    static_cast<std::size_t>(std::clamp(f.first / block, 0, static_cast<int>(sc.alpha.size()) - 1));
                if (!sc.alpha.empty()) {
                    SplitRegion(t, f.first, f.last, h1, sc.alpha[bi], sc.sig[bi], 0.0, pieces);
                    end = pieces.front().last;
                }
            }
        }
    }
    t.frontPanelEnd_ = end;
    return end;
}

int TransitionEnd(Trace& t, const std::vector<Span>& regions, int idx) {
    const int tr = t.TransitionPoints();
    const auto it =
        std::lower_bound(regions.begin(), regions.end(), idx, [](const Span& s, int i) { return s.last < i; });
    if (it != regions.end() && it->first <= idx + tr) return std::max(it->last, idx);
    return std::min(t.Count() - 1, idx + tr - 1);
}

void FillEntry(Trace& t, const Event& e, model::EventEntry& out) {
    const int n = t.Count();
    out.Position[0] = t.PosOfIndex(e.start);
    out.SpliceLoss = e.lossOk ? model::RoundToInt32(e.loss) : kNoValue;
    out.SpliceError = e.lossOk ? model::RoundToInt32(e.lossErr) : kNoValue;
    out.EventType = e.kind;
    const bool reflects = (e.kind == 1 || e.kind == 2 || e.kind == 5) ? e.height > 0 : (e.kind == 4 && e.peakOk);
    out.Height = reflects ? model::RoundToInt32(e.height) : kNoValue;
    out.ReturnLoss = reflects ? ReturnLossOfHeight(t.Rec(), e.height) : kNoValue;
    out.AuxValue1 = kNoValue;
    out.AuxValue2 = kNoValue;

    // Marker set in index order "*", X1, X2, X3, X4, V, laid out
    // X1 < X2 < "*" < V < X3 < X4 wherever the trace leaves room.
    int x2 = e.left.ok ? e.lb : e.start - 1;
    int x1 = e.left.ok ? e.la : x2 - 1;
    int x3 = e.right.ok ? e.ra : std::max(e.end + 1, e.start + 2);
    int x4 = e.right.ok ? e.rb : x3 + 1;
    int v = e.peakOk ? e.peak : (e.start + x3) / 2;
    if (x3 - e.start >= 2) v = std::clamp(v, e.start + 1, x3 - 1);
    x2 = std::clamp(x2, 0, n - 1);
    x1 = std::clamp(std::min(x1, x2 - 1), 0, n - 1);
    x3 = std::clamp(x3, 0, n - 1);
    x4 = std::clamp(std::max(x4, x3 + 1), 0, n - 1);
    v = std::clamp(v, 0, n - 1);
    out.Position[1] = t.PosOfIndex(x1);
    out.Position[2] = t.PosOfIndex(x2);
    out.Position[3] = t.PosOfIndex(x3);
    out.Position[4] = t.PosOfIndex(x4);
    out.Position[5] = t.PosOfIndex(v);
}

std::int32_t MeasureSectionLoss(Trace& t, int i) {
    model::TraceRecord& rec = t.Rec();
    if (!t.HasPoints()) return kNoValue;
    const int n = t.Count();
    const model::EventEntry& cur = rec.Events[i];
    const double prevPos = i > 0 ? rec.Events[i - 1].Position[0] : t.PosAt(0);
    const double curPos = cur.Position[0];
    if (curPos <= prevPos) return 0;
    // A slope over fewer points than a few transitions is mostly the tail
    // of the event before: such a section takes a neighbour's attenuation.
    const int minPoints = std::max(2 * t.TransitionPoints(), 16);
    auto fit = [&](std::int32_t from, std::int32_t to, double lo, double hi, Line& out) {
        if (!(from < to && from >= lo && to <= hi)) return false;
        const int a = t.NearestIndex(from), b = t.NearestIndex(to);
        if (b - a + 1 < minPoints) return false;
        out = FitLine(t.Sums(), a, b);
        return true;
    };
    // The fibre's attenuation over the section: from the previous event's
    // right range start X3 (the first event: its own left range start X1,
    // after any dead zone before it) to this event's left range end X2.
    Line left;
    const std::int32_t from = i > 0 ? rec.Events[i - 1].Position[3] : cur.Position[1];
    if (!fit(from, cur.Position[2], prevPos, curPos, left)) {
        // Without a sound marker set: the data between the events less a
        // transition at each side, and never before the previous event's
        // right range (its tail).
        const int tr = t.TransitionPoints();
        int a = i > 0 ? t.NearestIndex(prevPos) + tr : FrontPanelEnd(t) + 1;
        if (i > 0 && rec.Events[i - 1].Position[3] > prevPos)
            a = std::max(a, t.NearestIndex(rec.Events[i - 1].Position[3]));
        a = std::clamp(a, 0, n - 1);
        const int b = std::clamp(t.NearestIndex(curPos) - 2, 0, n - 1);
        if (b - a + 1 < minPoints) return kNoValue;
        left = FitLine(t.Sums(), a, b);
    }
    return model::RoundToInt32(-left.slope * (t.IndexOf(curPos) - t.IndexOf(prevPos)));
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
            continue;
        }
        e.SectionLength = model::RoundToInt32(len);
        if (t.HasPoints()) e.SectionLoss = MeasureSectionLoss(t, i);
    }
    // Sections too short to fit take the attenuation of the nearest
    // measured section.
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
                    break;
                }
            }
            if (e.SectionLoss != kNoValue) break;
        }
    }
}

void ChainCumLoss(model::TraceRecord& rec) {
    double cum = 0;
    for (int i = 0; i < rec.EventCount; ++i) {
        model::EventEntry& e = rec.Events[i];
        if (i > 0 && Valid(rec.Events[i - 1].SpliceLoss)) cum += rec.Events[i - 1].SpliceLoss;
        if (Valid(e.SectionLoss) && Valid(e.SectionLength)) cum += e.SectionLoss;
        e.CumLoss = model::RoundToInt32(cum);
    }
}

double ZeroOffsetEventsFrom(const Trace& t, double zero) {
    return zero - 0.5 * std::max(1.0, t.PulsePoints()) * t.Spacing();
}

void ComputeTotals(Trace& t) {
    model::TraceRecord& rec = t.Rec();
    const int count = rec.EventCount;
    int end = -1;
    for (int i = 0; i < count && end < 0; ++i)
        if (rec.Events[i].EventType == 4) end = i;
    rec.FiberEndPos = end >= 0 ? rec.Events[end].Position[0] : kNoValue;

    // Total loss: at the fibre end, or to the last point of the trace.
    const double startPos = t.PosAt(0), lastPos = t.PosAt(t.Count() - 1);
    double endPos = lastPos;
    double total = 0;
    double tailSlope = 0;  // 0.001 dB per position after the last event
    if (end >= 0) {
        total = rec.Events[end].CumLoss;
        endPos = rec.Events[end].Position[0];
    } else if (count > 0) {
        const model::EventEntry& last = rec.Events[count - 1];
        total = last.CumLoss + (Valid(last.SpliceLoss) ? last.SpliceLoss : 0);
        if (t.HasPoints()) {
            const int a = std::clamp(t.NearestIndex(last.Position[3]), 0, t.Count() - 1);
            if (t.Count() - 1 - a >= 2 && last.Position[0] < lastPos) {
                const Line l = FitLine(t.Sums(), a, t.Count() - 1);
                tailSlope = -l.slope / t.Spacing();
                total += tailSlope * (lastPos - last.Position[0]);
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
    if (zero > startPos && zero < endPos) {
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
            if (Valid(nx.SectionLoss) && Valid(nx.SectionLength) && nx.SectionLength > 0)
                before += static_cast<double>(nx.SectionLoss) * std::min(1.0, (zero - from) / nx.SectionLength);
        } else {
            before += tailSlope * (zero - from);
        }
        total -= before;
    }
    rec.TotalLoss = model::RoundToInt32(total);

    // Total return loss: the reflections, each weakened by twice the loss
    // in front of it, plus the Rayleigh backscatter of the fibre up to the
    // end. A 1 ns pulse spans 10 position units, so each position unit of
    // fibre returns a tenth of the backscatter coefficient.
    const double b = std::pow(10.0, BackscatterDb(rec) / 10.0) * 0.1;
    auto section = [&](double len, double a0, double a1) {  // a in dB
        if (len <= 0) return 0.0;
        const double f0 = std::pow(10.0, -2 * a0 / 10), f1 = std::pow(10.0, -2 * a1 / 10);
        const double k = 2 * (a1 - a0) * std::log(10.0) / 10;
        return b * len * (std::fabs(k) < 1e-9 ? f0 : (f0 - f1) / k);
    };
    double p = 0;
    bool bound = false;
    const int gmax = t.HasPoints() ? t.MaxLevel() : 0;
    const double from = std::max(startPos, 0.0);
    double prevPos = from, prevLoss = 0;
    const int last = end >= 0 ? end : count - 1;
    for (int i = 0; i <= last; ++i) {
        const model::EventEntry& e = rec.Events[i];
        const double pos = e.Position[0];
        const double a = e.CumLoss / 1000.0;
        if (pos > prevPos) p += section(pos - prevPos, prevLoss, a);
        if (pos >= from && Valid(e.ReturnLoss)) {
            p += std::pow(10.0, -e.ReturnLoss / 10000.0) * std::pow(10.0, -2 * a / 10);
            // Only a peak that clipped gives a bound; a group of reflections
            // (the launch with its tail) gives one where it clipped.
            if (e.EventType == 2 || ((e.EventType == 4 || e.EventType == 5) && EntrySaturated(t, e, gmax)))
                bound = true;
        }
        prevPos = std::max(prevPos, pos);
        prevLoss = a + (Valid(e.SpliceLoss) && i < last ? e.SpliceLoss / 1000.0 : 0);
    }
    if (end < 0 && endPos > prevPos) p += section(endPos - prevPos, prevLoss, total / 1000.0);
    if (p > 0) {
        rec.TotalReturnLoss = model::RoundToInt32(-10.0 * std::log10(p) * 1000.0);
        rec.TORLFlag = bound ? 2 : 1;
    } else {
        rec.TotalReturnLoss = kNoValue;
        rec.TORLFlag = 0;
    }
}

}  // namespace analysis::detail
