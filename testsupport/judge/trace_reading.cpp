#include "testsupport/judge/trace_reading.h"

#include <algorithm>
#include <limits>

namespace judge {

namespace {

constexpr double kLightKmPerNs = 299792458.0 * 1e-12;  // km per ns in vacuum
constexpr double kLeastSpread = 5.0;                   // a point's spread never read below 0.005 dB
constexpr double kMostSpread = 3000.0;                 // nor above 3 dB (deep in the noise)
// A split of a stretch into two lines is kept where it lowers the points'
// weighted squares by this many of their variances (more than chance
// gives by far).
constexpr double kSplitChi2 = 40.0;
// Over the noise by this much (0.001 dB) at least, the trace shows fibre.
constexpr double kClearOfNoise = 500.0;
// A point this close (0.001 dB) to the receiver's ceiling is on it; the
// axis's top.
constexpr double kAtCeiling = 10.0, kAxisTop = 65535.0;
// A receiver held at its ceiling shows no noise: its points lie within
// this much (0.001 dB) of the top.
constexpr double kHeldAtCeiling = 3.0;
// A fibre's points scatter about its line by the noise, a few times the
// noise's spread at most where the receiver's noise wanders.
constexpr double kScatterOfFibre = 5.0;
// Past a stretch that falls faster than fibre (an event's tail, a
// receiver's recovery), fibre shows again only this far over the noise.
constexpr double kClearOfRecovery = 3000.0;
// Below the fibre's level by this much (0.001 dB), the trace has left it.
constexpr double kFallenFromFibre = 3000.0;
// A fibre's attenuation wanders along a cable by this much (dB/km).
constexpr double kFibreWander = 0.02;
// The most a gainer lifts the fibre (dB): backscatter differing either
// side of a splice.
constexpr double kMostGainDb = 0.45;

double Median(std::vector<double> v) {
    if (v.empty()) return NAN;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// The spread (one standard deviation) of values from their median
// absolute deviation.
double RobustSpread(const std::vector<double>& v) {
    const double m = Median(v);
    std::vector<double> d;
    d.reserve(v.size());
    for (double x : v) d.push_back(std::fabs(x - m));
    return 1.4826 * Median(d);
}

}  // namespace

double ReflectanceOfPeak(double heightDb, double coefDb, int pulseNs) {
    const double btau = coefDb + 10.0 * std::log10(std::max(1, pulseNs));
    return btau + 10.0 * std::log10(std::max(1e-9, std::pow(10.0, heightDb / 5.0) - 1.0));
}

double CoefficientOf(double reflDb, double heightDb, int pulseNs) {
    return reflDb - 10.0 * std::log10(std::max(1, pulseNs)) -
           10.0 * std::log10(std::max(1e-9, std::pow(10.0, heightDb / 5.0) - 1.0));
}

bool TraceReading::Open(const model::TraceRecord& rec, const std::uint16_t* y) {
    rec_ = &rec;
    y_ = y;
    n_ = std::clamp<int>(rec.PointCount, 0, model::kPointRowLength);
    if (n_ < 16) return false;
    const double ior = rec.IOR > 0 ? rec.IOR / 1e6 : 1.4677;
    const double interval = rec.Sampling.SegmentCount > 0 && rec.Sampling.Segments[0].Interval > 0
                                ? rec.Sampling.Segments[0].Interval
                                : std::max(1, static_cast<int>(rec.PointStep));
    kmPerPoint_ = interval * 1.5 / (ior * 1e5);
    const double pulseKm = std::max(0, static_cast<int>(rec.PulseWidth)) * kLightKmPerNs / ior / 2.0;
    p_ = std::max(1, static_cast<int>(std::lround(pulseKm / kmPerPoint_)));
    // The receiver's ceiling: the trace's top where it shows as one, at the
    // axis's top or held by two reflections apart; else none is read. A
    // receiver at its ceiling holds it while the light over it lasts (half
    // a pulse at least): two rounded tops that happen to reach one level
    // show none, nor tops that follow the fibre's slope.
    const double top = *std::max_element(y, y + n_);
    const int held = std::max(2, p_ / 2);
    int reaches = 0;
    for (int i = 0, last = -1000000, run = 0; i < n_; ++i) {
        run = y[i] >= top - kHeldAtCeiling ? run + 1 : 0;
        if (run == held) {
            if (i - last > 2 * p_ + 8) ++reaches;
            last = i;
        } else if (run > held)
            last = i;
    }
    ceiling_ = top >= kAxisTop - kAtCeiling || reaches >= 2 ? top : std::numeric_limits<double>::infinity();
    // The noise: the mean power of the trace's last twentieth (64 points
    // at least; a receiver may hold its bottom counts at one level), and
    // its spread in that power (a fixed noise power).
    const int from = std::max(0, n_ - std::max(64, n_ / 20));
    const double ref = *std::min_element(y + from, y + n_);
    double sum = 0, sum2 = 0;
    for (int i = from; i < n_; ++i) {
        const double pw = std::pow(10.0, (y[i] - ref) / 5000.0);
        sum += pw;
        sum2 += pw * pw;
    }
    const double mean = sum / (n_ - from);
    floor_ = ref + 5000.0 * std::log10(mean);
    floorPower_ = std::max(1e-3, std::sqrt(std::max(0.0, sum2 / (n_ - from) - mean * mean)) / mean);
    // How many neighbouring points' noise moves together: the spread of
    // second differences four pulses apart (past the receiver's memory)
    // against that of neighbours, where the trace stands clear of the noise.
    std::vector<double> d1, dk;
    const int k = 4 * std::max(2, p_);
    for (int i = 0; i + 2 * k < n_; ++i) {
        if (y[i] < floor_ + 6000.0 || y[i + 2 * k] < floor_ + 6000.0) continue;
        d1.push_back(static_cast<double>(y[i]) - 2.0 * y[i + 1] + y[i + 2]);
        dk.push_back(static_cast<double>(y[i]) - 2.0 * y[i + k] + y[i + 2 * k]);
    }
    const double s1 = RobustSpread(d1), sk = RobustSpread(dk);
    corr_ = d1.size() > 64 && s1 > 0 ? std::clamp(sk * sk / (s1 * s1) / 1.5, 1.0, 4.0 * p_) : std::max(1.0, p_ / 2.0);
    // The receiver's bottom: its lowest level, held over half a pulse
    // (the span a pulse's light covers), where no light stands over the
    // noise.
    const double bottom = *std::min_element(y, y + n_);
    const int rests = std::max(2, p_ / 2);
    std::vector<char> low(static_cast<std::size_t>(n_), 0);
    for (int i = 0, run = 0; i <= n_; ++i) {
        if (i < n_ && y[i] <= bottom + kAtCeiling) {
            ++run;
            continue;
        }
        if (run >= rests) std::fill(low.begin() + (i - run), low.begin() + i, 1);
        run = 0;
    }
    atBottom_.assign(static_cast<std::size_t>(n_) + 1, 0);
    for (int i = 0; i < n_; ++i)
        atBottom_[static_cast<std::size_t>(i) + 1] =
            atBottom_[static_cast<std::size_t>(i)] + low[static_cast<std::size_t>(i)];
    // Prefix sums of the weighted points.
    // Each point weighted by the noise at the trace's level about it (not
    // at its own, which would favour the points the noise lifts).
    std::vector<double> run(static_cast<std::size_t>(n_) + 1, 0.0);
    for (int i = 0; i < n_; ++i) run[static_cast<std::size_t>(i) + 1] = run[static_cast<std::size_t>(i)] + y[i];
    const int h = std::max(4, p_);
    sums_.assign(static_cast<std::size_t>(n_) + 1, Sums{});
    for (int i = 0; i < n_; ++i) {
        const int lo = std::max(0, i - h), hi = std::min(n_ - 1, i + h);
        const double about =
            (run[static_cast<std::size_t>(hi) + 1] - run[static_cast<std::size_t>(lo)]) / (hi - lo + 1);
        const double s = NoiseAt(about), w = 1.0 / (s * s), x = i, v = y[i];
        Sums t = sums_[static_cast<std::size_t>(i)];
        t.w += w;
        t.wx += w * x;
        t.wy += w * v;
        t.wxx += w * x * x;
        t.wxy += w * x * v;
        t.wyy += w * v * v;
        sums_[static_cast<std::size_t>(i) + 1] = t;
    }
    return true;
}

int TraceReading::Index(double pos) const {
    const model::SamplingTable& s = rec_->Sampling;
    const int count = std::clamp<int>(s.SegmentCount, 0, model::kMaxSegments);
    double index = (pos - rec_->StartPos) / std::max(1, static_cast<int>(rec_->PointStep));
    for (int i = 0; i < count; ++i) {
        const model::SamplingSegment& g = s.Segments[i];
        if (g.Interval <= 0) continue;
        index = g.FirstPoint + (pos - g.FirstPos) / g.Interval;
        if (g.LastPos >= pos) break;
    }
    return std::clamp(static_cast<int>(std::lround(index)), 0, n_ - 1);
}

double TraceReading::PositionOf(int i) const {
    const model::SamplingTable& s = rec_->Sampling;
    const int count = std::clamp<int>(s.SegmentCount, 0, model::kMaxSegments);
    double pos = rec_->StartPos + static_cast<double>(i) * std::max(1, static_cast<int>(rec_->PointStep));
    for (int k = 0; k < count; ++k) {
        const model::SamplingSegment& g = s.Segments[k];
        if (g.Interval <= 0) continue;
        pos = g.FirstPos + (i - g.FirstPoint) * g.Interval;
        if (g.LastPoint >= i) break;
    }
    return pos;
}

double TraceReading::Km(double pos) const {
    const double ior = rec_->IOR > 0 ? rec_->IOR / 1e6 : 1.4677;
    return pos * 1.5 / (ior * 1e5);
}

double TraceReading::NoiseAt(double level) const {
    // 5 log10 of a power: a noise power's share of the power at `level`.
    const double s = 5000.0 / std::log(10.0) * floorPower_ * std::pow(10.0, (floor_ - level) / 5000.0);
    return std::clamp(s, kLeastSpread, kMostSpread);
}

double TraceReading::SteepestFibreDbPerKm() const {
    const int wl = rec_->Wavelength;
    if (wl > 0 && wl < 1000) return 3.5;  // multimode at 850 nm
    if (wl == 1300) return 1.5;           // multimode at 1300 nm
    return 1.0;                           // single-mode, bent or old cable included
}

bool TraceReading::NoiseAlone() const {
    std::vector<double> levels(y_, y_ + n_);
    const double median = Median(levels);
    const int w = std::max(16, 2 * p_);
    double high = -1e300, jumps = 0;
    for (int a = 0; a + w <= n_; a += w / 2) {
        double sum = 0;
        for (int i = a; i < a + w; ++i) sum += y_[i];
        high = std::max(high, sum / w);
    }
    for (int i = 1; i < n_; ++i) jumps += std::abs(static_cast<int>(y_[i]) - static_cast<int>(y_[i - 1]));
    return high - median < 3000.0 && jumps / (n_ - 1) > 500.0;
}

TraceReading::Sums TraceReading::Between(int a, int b) const {
    const Sums& hi = sums_[static_cast<std::size_t>(b) + 1];
    const Sums& lo = sums_[static_cast<std::size_t>(a)];
    return {hi.w - lo.w, hi.wx - lo.wx, hi.wy - lo.wy, hi.wxx - lo.wxx, hi.wxy - lo.wxy, hi.wyy - lo.wyy};
}

Line TraceReading::Fit(int a, int b) const {
    Line l;
    a = std::max(a, 0);
    b = std::min(b, n_ - 1);
    if (b - a + 1 < 4) return l;
    const Sums s = Between(a, b);
    l.a = a;
    l.b = b;
    l.mid = s.wx / s.w;
    l.level = s.wy / s.w;
    const double sxx = s.wxx - s.wx * s.wx / s.w, sxy = s.wxy - s.wx * s.wy / s.w, syy = s.wyy - s.wy * s.wy / s.w;
    l.slope = sxx > 0 ? sxy / sxx : 0.0;
    const double rss = std::max(0.0, syy - l.slope * sxy);
    const double chi = rss / (b - a - 1);  // the points' spread against the noise's
    l.levelVar = chi * corr_ / s.w;
    l.slopeVar = sxx > 0 ? chi * corr_ / sxx : 0.0;
    l.rms = std::sqrt(rss / s.w);
    return l;
}

void TraceReading::SplitInto(int a, int b, std::vector<Line>& out, int depth) const {
    const int least = std::max(2 * p_, 16);
    const Line one = Fit(a, b);
    if (!one.Ok()) return;
    const auto rssOf = [this](int x, int y) {
        const Sums s = Between(x, y);
        const double sxx = s.wxx - s.wx * s.wx / s.w, sxy = s.wxy - s.wx * s.wy / s.w, syy = s.wyy - s.wy * s.wy / s.w;
        return std::max(0.0, syy - (sxx > 0 ? sxy * sxy / sxx : 0.0));
    };
    int best = -1;
    double bestRss = std::numeric_limits<double>::infinity();
    if (depth < 8 && b - a + 1 >= 2 * least)
        for (int k = a + least; k + least <= b + 1; k += std::max(1, p_ / 4)) {
            const double r = rssOf(a, k - 1) + rssOf(k, b);
            if (r < bestRss) {
                bestRss = r;
                best = k;
            }
        }
    if (best >= 0) {
        const double chi = bestRss / (b - a - 3) * corr_;
        const Line l = Fit(a, best - 1), r = Fit(best, b);
        const double jump = std::fabs(l.At(best - 0.5) - r.At(best - 0.5));
        const double bend = std::fabs(l.slope - r.slope) * std::min(best - a, b - best + 1);
        if (chi > 0 && (rssOf(a, b) - bestRss) / chi > kSplitChi2 && std::max(jump, bend) >= 20.0) {
            SplitInto(a, best - 1, out, depth + 1);
            SplitInto(best, b, out, depth + 1);
            return;
        }
    }
    out.push_back(one);
}

std::vector<Line> TraceReading::FibreLines(int a, int b, bool afterEvent) const {
    std::vector<Line> lines;
    a = std::max(a, 0);
    b = std::min(b, n_ - 1);
    if (b - a + 1 < 16) return lines;
    if (afterEvent) {
        // An event's tail: the points from its start that lie off the
        // line of the stretch's latter half by more than its scatter.
        const Line late = Fit(a + (b - a) / 2, b);
        const int w = std::max(2, p_ / 2);
        const bool fibre = late.Ok() && late.At(late.b) >= floor_ + std::max(kClearOfNoise, 2.0 * late.rms) &&
                           late.rms <= kScatterOfFibre * NoiseAt(late.level) + 30.0;
        if (fibre)
            while (a + w < late.a) {
                double m = 0;
                for (int i = a; i < a + w; ++i) m += y_[i];
                if (std::fabs(m / w - late.At(a + 0.5 * (w - 1))) <= std::max(100.0, 4.0 * late.rms)) break;
                ++a;
            }
    }
    SplitInto(a, b, lines, 0);
    // Past the noise no line is fibre; after an event, lines falling faster
    // than any fibre are its tail or the receiver's recovery (and rising
    // ones its peak).
    std::vector<Line> out;
    const double steepest = SteepestFibreDbPerKm() * kmPerPoint_ * 1000.0;  // 0.001 dB per point
    bool recovering = afterEvent;
    for (const Line& l : lines) {
        // Noise: a line near its level, one its points scatter about by
        // more than it stands over it, or one where the trace rests at the
        // receiver's bottom (fibre's light holds it over the noise).
        if (l.At(l.b) < floor_ + std::max(kClearOfNoise, 2.0 * l.rms) ||
            atBottom_[static_cast<std::size_t>(l.b) + 1] > atBottom_[static_cast<std::size_t>(l.a)]) {
            recovering = true;
            continue;
        }
        // Falling or rising faster than fibre, or scattered about its line
        // far beyond the noise: an event's shape, not fibre.
        if (std::fabs(l.slope) - 2.0 * std::sqrt(l.slopeVar) > steepest ||
            l.rms > kScatterOfFibre * NoiseAt(l.At(l.mid)) + 30.0) {
            recovering = true;
            continue;
        }
        // A receiver's recovery eases as it nears the noise: a line there
        // is not yet the fibre's.
        if (recovering && l.At(l.a) < floor_ + kClearOfRecovery) continue;
        recovering = false;
        out.push_back(l);
    }
    // A receiver's recovery eases onto the fibre's line: its fall slows
    // all along it, while a fibre's holds (a fibre may change its
    // attenuation anywhere, however steep either line, and wanders along
    // a cable by a few hundredths of a dB/km). After an event, a first line
    // falling faster than the one after it is the recovery where its own
    // halves' rates part by more than that wander and three of their
    // errors, the earlier faster; it is fibre where they stay within three
    // errors of half its excess over the next line's rate (a recovery
    // easing onto that line shows that at least); between the two the
    // trace does not tell.
    const double wander = kFibreWander * kmPerPoint_ * 1000.0;  // 0.001 dB per point
    while (afterEvent && out.size() >= 2) {
        Line &l = out[0], &m = out[1];
        const double excess = m.slope - l.slope;
        if (excess <= std::max(wander, 2.0 * std::sqrt(l.slopeVar + m.slopeVar))) break;
        const int mid = (l.a + l.b) / 2;
        const Line early = Fit(l.a, mid), late = Fit(mid + 1, l.b);
        if (!early.Ok() || !late.Ok()) break;
        const double eases = late.slope - early.slope, err = std::sqrt(early.slopeVar + late.slopeVar);
        if (eases <= wander + 3.0 * err) {
            l.mayEase = eases + 3.0 * err >= 0.5 * excess;
            break;
        }
        out.erase(out.begin());
    }
    return out;
}

void TraceReading::Stretch(int k, const std::vector<int>& events, int& a, int& b) const {
    if (k < 0) {
        // From past the launch's peak (short of the first event's).
        int top = 0;
        const int first = events.empty() ? n_ : events.front() - p_;
        for (int i = 0; i < std::min({n_, 4 * p_ + 8, first}); ++i)
            if (y_[i] > y_[top]) top = i;
        a = top + 2 * p_;
    } else
        a = events[static_cast<std::size_t>(k)] + 2 * p_ + 2;
    const std::size_t next = static_cast<std::size_t>(k + 1);
    b = next < events.size() ? events[next] - p_ - 1 : n_ - 1;
}

Step TraceReading::StepAt(int q, const std::vector<int>& events) const {
    Step s;
    const auto it = std::lower_bound(events.begin(), events.end(), q);
    const int k = static_cast<int>(it - events.begin());  // events[k] == q where listed
    const bool listed = it != events.end() && *it == q;
    int a0, b0, a1, b1;
    Stretch(k - 1, events, a0, b0);
    if (listed)
        Stretch(k, events, a1, b1);
    else {
        b0 = std::min(b0, q - p_ - 1);
        a1 = q + 2 * p_ + 2;
        b1 = it != events.end() ? *it - p_ - 1 : n_ - 1;
    }
    const std::vector<Line> before = FibreLines(a0, b0, true);
    if (before.empty()) return s;
    const Line& l = before.back();
    const std::vector<Line> after = FibreLines(a1, b1, true);
    if (!after.empty()) {
        const Line& r = after.front();
        s.db = (l.At(q) - r.At(q)) / 1000.0;
        s.errDb = std::hypot(l.ErrAt(q), r.ErrAt(q)) / 1000.0;
        if (r.mayEase) {
            // Read on the next line as well: the step lies between the two
            // readings, their half difference three errors.
            const Line& r2 = after[1];
            const double other = (l.At(q) - r2.At(q)) / 1000.0;
            s.errDb = std::hypot(s.errDb, (other - s.db) / 6.0);
            s.db = 0.5 * (s.db + other);
        }
        return s;
    }
    // Too little fibre after it for a line (the next event a few pulses
    // on): the points from where a line after it would start (two pulses
    // past it, its own fall over; nearer the next event, its last three,
    // and never within a pulse of it) to the next event, where no peak
    // rises over them, against the line before carried on at its slope.
    const int next = it == events.end() ? n_
                     : listed           ? (k + 1 < static_cast<int>(events.size()) ? events[k + 1] : n_)
                                        : *it;
    const int to = std::min(next, n_) - 1;
    const int from = std::max(q + p_, std::min(q + 2 * p_ + 2, to - 2));
    const Peak pk = PeakAt(q, events);
    if (to - from + 1 < 3 || std::isnan(pk.heightDb) || pk.heightDb > 0.5) return s;
    double sum = 0, fitted = 0;
    for (int i = from; i <= to; ++i) {
        sum += y_[i];
        fitted += l.At(i);
    }
    const int m = to - from + 1;
    const double spread = NoiseAt(sum / m) * std::sqrt(std::min<double>(corr_, m) / m);
    s.db = (fitted - sum) / m / 1000.0;
    s.errDb = std::hypot(l.ErrAt(0.5 * (from + to)), spread) / 1000.0;
    return s;
}

Peak TraceReading::PeakAt(int q, const std::vector<int>& events, bool end) const {
    Peak pk;
    const auto it = std::lower_bound(events.begin(), events.end(), q);
    const int k = static_cast<int>(it - events.begin());
    int a, b;
    Stretch(k - 1, events, a, b);
    b = std::min(b, q - p_ - 1);
    const std::vector<Line> before = FibreLines(a, b, true);
    // The highest point about q: a pulse before it (where it is placed
    // early) to two after, and the receiver's few points of rise
    // (short of the next event).
    const auto next = std::upper_bound(events.begin(), events.end(), q);
    const int bound = next == events.end() ? n_ - 1 : std::max(q, *next - 1);
    int last = std::min({n_ - 1, q + 2 * p_ + 8, bound});
    // Over the fibre before it; at the launch, where no fibre comes
    // before, over the fibre after it carried back.
    double base = before.empty() ? NAN : before.back().At(q);
    if (before.empty() && q <= 4 * p_) {
        int a1 = q + 2 * p_ + 2, b1 = n_ - 1;
        if (it != events.end() && *it == q)
            Stretch(k, events, a1, b1);
        else if (it != events.end())
            b1 = *it - p_ - 1;
        const std::vector<Line> after = FibreLines(a1, b1, true);
        if (!after.empty()) base = after.front().At(q);
    }
    if (std::isnan(base)) return pk;
    // The fibre's end reflects where its light leaves the glass: past
    // reflections a few metres apart (a cord at the end) the last before
    // the trace falls away from the fibre's level for good.
    if (end)
        for (int i = last + 1, below = 0; i <= bound && below < std::max(2, p_ / 2); ++i) {
            below = y_[i] < base - kFallenFromFibre ? below + 1 : 0;
            last = i;
        }
    int top = std::clamp(q, 0, n_ - 1);
    for (int i = std::max(0, q - std::max(p_, 4)); i <= last; ++i)
        if (y_[i] > y_[top]) top = i;
    pk.heightDb = (y_[top] - base) / 1000.0;
    const double half = base + 0.5 * (y_[top] - base);
    int lo = top, hi = top;
    while (lo > 0 && y_[lo - 1] >= half) --lo;
    while (hi + 1 < n_ && y_[hi + 1] >= half) ++hi;
    pk.width = hi - lo + 1;
    // At the receiver's ceiling, and no narrower than the pulse: a spike
    // of one or two points is noise however high it reaches.
    pk.clipped = y_[top] >= ceiling_ - kAtCeiling && pk.heightDb > 0.5 && pk.width >= std::max(2, p_);
    return pk;
}

Fall TraceReading::FallBetween(int from, int to, const std::vector<int>& events) const {
    Fall f;
    // The fibre lines between `from` and `to`, stretch by stretch. Where
    // an event lies at `from` (half a pulse before it to four pulses past
    // it) the first is the line before that event, whose loss the fall
    // then holds.
    const std::vector<int>& ev = events;
    int k0 = -1;
    for (std::size_t i = 0; i < ev.size(); ++i)
        if (ev[i] < from - p_ / 2) k0 = static_cast<int>(i);
    const bool atFrom = k0 + 1 < static_cast<int>(ev.size()) && ev[static_cast<std::size_t>(k0) + 1] <= from + 4 * p_ &&
                        ev[static_cast<std::size_t>(k0) + 1] > 2 * p_;  // past the launch's dead zone
    std::vector<Line> lines;
    for (int k = k0; k < static_cast<int>(ev.size()); ++k) {
        if (k >= 0 && ev[static_cast<std::size_t>(k)] >= to - p_) break;
        int a, b;
        Stretch(k, ev, a, b);
        b = std::min(b, to - p_);
        const bool before = k == k0 && atFrom;
        std::vector<Line> here = FibreLines(before ? a : std::max(a, from), b, true);
        if (before && !here.empty()) here.erase(here.begin(), here.end() - 1);
        if (before && here.empty()) f.leftOut = ev[static_cast<std::size_t>(k0) + 1];
        lines.insert(lines.end(), here.begin(), here.end());
    }
    // Events between `from` and the first line (on a recovery): their steps
    // are not read, but a recovery only lies over the fibre, so together
    // they step no more than the trace just before the first of them lies
    // over the first line.
    double unread = 0.0;
    if (!lines.empty())
        for (int q : ev)
            if (q > from + 4 * p_ && q < lines.front().a) {
                double m = 0;
                const int a = std::max(0, q - p_);
                for (int i = a; i < q; ++i) m += y_[i];
                m /= std::max(1, q - a);
                unread = std::max(0.0, m - lines.front().At(q)) / 1000.0;
                break;
            }
    if (lines.empty()) {
        // No fibre shows (a receiver's recovery all the way): with no event
        // between, the fibre there falls no faster than fibre does.
        if (std::any_of(ev.begin(), ev.end(), [&](int q) { return q > from + 4 * p_ && q < to - p_; })) return f;
        f.lo = 0.0;
        f.hi = SteepestFibreDbPerKm() * kmPerPoint_ * std::max(0, to - from);
        // A recovery eases: from the first piece of the trace falling
        // faster than fibre, each falls slower than the one before. Where
        // a piece falls faster again, the trace steps (an event no table
        // lists): the fall from where the recovery had eased to the end is
        // the fibre's, with what fibre may fall besides.
        int a = 0, b = 0, at = -1;
        for (std::size_t i = 0; i < ev.size() && ev[i] <= from + 4 * p_; ++i) at = static_cast<int>(i);
        Stretch(at, ev, a, b);
        std::vector<Line> pieces;
        SplitInto(std::max(a, from), std::min(b, to - p_), pieces, 0);
        const double steepest = SteepestFibreDbPerKm() * kmPerPoint_ * 1000.0;
        std::size_t k = 0;
        while (k < pieces.size() && -pieces[k].slope - 2.0 * std::sqrt(pieces[k].slopeVar) <= steepest) ++k;
        while (k + 1 < pieces.size() &&
               pieces[k + 1].slope > pieces[k].slope + 2.0 * std::sqrt(pieces[k].slopeVar + pieces[k + 1].slopeVar))
            ++k;
        if (k + 1 < pieces.size()) {
            const Line &eased = pieces[k], &last = pieces.back();
            const double drop = (eased.At(eased.b) - last.At(to)) / 1000.0;
            const double err = std::hypot(eased.ErrAt(eased.b), last.ErrAt(to)) / 1000.0;
            if (drop > 3.0 * err) {
                f.lo = std::max(0.0, drop - 2.0 * err);
                f.hi += drop + 2.0 * err;
            }
        }
        return f;
    }
    // Each end's line carried to it at its own slope where that is read
    // well enough over the distance, else at the slope of the nearest line
    // that is; held within fibre's (no fibre gains, none falls faster than
    // the steepest).
    const double steepest = SteepestFibreDbPerKm() * kmPerPoint_ * 1000.0;  // 0.001 dB per point
    const auto level = [&](bool atStart, double& var, std::size_t skip = 0) {
        // From the line's middle, where its level is read best.
        const Line& l = atStart ? lines[skip] : lines.back();
        const double x = atStart ? from : to, dist = std::fabs(x - l.mid);
        double slope = l.slope, slopeVar = l.slopeVar;
        if (std::sqrt(slopeVar) * dist > 20.0) {
            double best = std::numeric_limits<double>::infinity();
            for (std::size_t i = atStart ? skip : 0; i < lines.size(); ++i) {
                const Line& o = atStart ? lines[i] : lines[lines.size() - 1 - i];
                if (std::sqrt(o.slopeVar) < best) {
                    best = std::sqrt(o.slopeVar);
                    slope = o.slope;
                    slopeVar = o.slopeVar;
                }
                if (best * dist <= 20.0) break;
            }
        }
        slope = std::clamp(slope, -steepest, 0.0);
        var = l.levelVar + slopeVar * dist * dist;
        return l.level + slope * (x - l.mid);
    };
    double v0 = 0, v1 = 0;
    double end = level(false, v1);
    // An event between the last line and `to` (the stretch after it too
    // short for a line): the level there is the mean of the points two
    // pulses past it, where it holds three and lies no higher than a
    // gainer leaves the line before (not a reflection's tail); else the
    // fall is not read.
    int lastEvent = -1;
    for (int q : ev)
        if (q > lines.back().b && q < to - p_) lastEvent = q;
    if (lastEvent >= 0) {
        const int a = lastEvent + 2 * p_, b = to - p_;
        if (b - a + 1 < 3) return Fall{};
        double sum = 0, sum2 = 0;
        for (int i = a; i <= b; ++i) {
            sum += y_[i];
            sum2 += static_cast<double>(y_[i]) * y_[i];
        }
        const double n = b - a + 1, mean = sum / n;
        if (mean > lines.back().At(a) + kMostGainDb * 1000.0) return Fall{};
        end = mean;
        v1 = std::max(0.0, sum2 / n - mean * mean) / (n - 1);
    }
    const double fall = (level(true, v0) - end) / 1000.0;
    const double err = std::sqrt(v0 + v1) / 1000.0;
    f.lo = fall - 2.0 * err;
    f.hi = fall + 2.0 * err + unread;
    // A first line that may be a recovery's easing: the fall read from the
    // line after it as well, the trace bearing out either.
    if (lines.front().mayEase && lines.size() >= 2) {
        double w0 = 0;
        const double other = (level(true, w0, 1) - end) / 1000.0, otherErr = std::sqrt(w0 + v1) / 1000.0;
        f.lo = std::min(f.lo, other - 2.0 * otherErr);
        f.hi = std::max(f.hi, other + 2.0 * otherErr + unread);
    }
    return f;
}

bool TraceReading::FibreGoesOnPast(int e) const {
    const int w = std::max(4 * p_, 32);
    // The last point over the noise, held over a window.
    int last = -1;
    double sum = 0;
    for (int i = n_ - 1; i >= 0; --i) {
        sum += y_[i];
        if (i + w < n_) sum -= y_[i + w];
        if (i + w <= n_ && sum / w >= floor_ + kClearOfNoise) {
            last = i + w - 1;
            break;
        }
    }
    if (last < e + 2 * p_ + w) return false;
    return !FibreLines(e + 2 * p_ + 2, last, true).empty();
}

int TraceReading::NoiseEnd(const std::vector<int>& events) const {
    // The last fibre line, stretch by stretch, and where the trace leaves it.
    Line fibre;
    for (int k = -1; k < static_cast<int>(events.size()); ++k) {
        int a, b;
        Stretch(k, events, a, b);
        const std::vector<Line> lines = FibreLines(a, b, true);
        if (!lines.empty()) fibre = lines.back();
    }
    if (!fibre.Ok()) return -1;
    const int i = LeavesLine(fibre, std::max(fibre.a, fibre.b - 2 * p_));
    return i < 0 || i >= n_ - 2 * p_ - 2 ? -1 : i;
}

int TraceReading::EventStart(int q, const std::vector<int>& events) const {
    const auto it = std::lower_bound(events.begin(), events.end(), q);
    int a, b;
    Stretch(static_cast<int>(it - events.begin()) - 1, events, a, b);
    const std::vector<Line> before = FibreLines(a, std::min(b, q - p_ - 1), true);
    if (before.empty()) return q;
    const int i = LeavesLine(before.back(), std::max(before.back().a, q - 2 * p_));
    return i < 0 || i > q + p_ ? q : i;
}

int TraceReading::LeavesLine(const Line& l, int from) const {
    // Half a pulse's points four of their spreads off the line (the
    // noise's or the line's own scatter, whichever is wider), 0.3 dB at
    // least.
    const int run = std::max(1, p_ / 2);
    for (int i = from; i + run < n_; ++i) {
        double m = 0;
        for (int k = i; k < i + run; ++k) m += y_[k];
        m /= run;
        const double at = l.At(i);
        if (std::fabs(m - at) > std::max(300.0, 4.0 * std::max(NoiseAt(at) / std::sqrt(run), l.rms))) return i;
    }
    return -1;
}

}  // namespace judge
