/*
 * Fits one of three delay formulas to the registered set's delays, then derives dispersion, slope,
 * graph samples, axis positions and a vertical scale from the fit. a_CDCalcCoef fills a Fit
 * through FitDelays and SolveMinNorm; Evaluate turns it into values for the level calls, the zero
 * search and the graph. The a_ functions share one Library object, so order matters: a fit, an
 * array and a step must exist before a_CDMakeGraph, and the graph before a_CDGetVertScale can
 * describe it.
 */
#include "libs/cdcalc/cdcalc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "libs/tracestore/tracestore.h"

namespace cdcalc {

namespace {

// Over 1250 to 1700 nm, x runs from about 0.81 to 1.10, so powers from -4 to 4 stay within about
// 0.4 to 2.4. Raw nm would put the matrix columns many orders of magnitude apart, and the relative
// tolerance in SolveMinNorm could then drop real terms.
constexpr double kScaleWavelength = 1550.0;
constexpr double kLightNmThz = 299792.458;
constexpr int kMaxRows = 8;
constexpr int kMaxCols = 5;

// Powers of wavelength of each formula's terms a, b, c, d, e.
constexpr std::array<std::array<int, kMaxCols>, 3> kPowers{{
    {0, 2, -2, 0, 0},
    {2, 1, 0, 0, 0},
    {4, 2, 0, -2, -4},
}};
// Columns in use per formula. The trailing zeros of the first two kPowers rows are padding, not
// constant terms, so loops must stop at this count.
constexpr std::array<int, 3> kTerms{3, 3, 5};

// The three pointers are borrowed: the caller must keep their targets alive while they are
// registered. Current has meaning once HasFit is set.
struct Library {
    double* GraphData = nullptr;
    std::int16_t* UnitFlag = nullptr;
    double* ScaleStep = nullptr;
    bool HasFit = false;
    Fit Current;
    double MeasuredDelays[4] = {};
    bool MeasuredValid[4] = {};
    // The graph last made: its unit, element spacing, last element and range.
    bool HasGraph = false;
    int GraphUnit = 0;
    double GraphSpacing = 0.0;
    int GraphLast = 0;
    int GraphKind = 0;
    double GraphMin = 0.0;
    double GraphMax = 0.0;
};

Library& Lib() {
    static Library lib;
    return lib;
}

// Solves min |A x - b| with the smallest |x| by a one-sided Jacobi SVD;
// singular values below a relative tolerance are treated as zero.
bool SolveMinNorm(double a[kMaxRows][kMaxCols], const double* b, int m, int n, double* x) {
    // v gathers the same column rotations as a, so the rotated a stays equal to the input matrix
    // times v. The last loop relies on this to get back to the original coefficients.
    double v[kMaxCols][kMaxCols] = {};
    for (int i = 0; i < n; ++i) v[i][i] = 1.0;
    for (int sweep = 0; sweep < 60; ++sweep) {
        bool rotated = false;
        for (int p = 0; p < n - 1; ++p) {
            for (int q = p + 1; q < n; ++q) {
                double alpha = 0.0, beta = 0.0, gamma = 0.0;
                for (int r = 0; r < m; ++r) {
                    alpha += a[r][p] * a[r][p];
                    beta += a[r][q] * a[r][q];
                    gamma += a[r][p] * a[r][q];
                }
                if (gamma == 0.0 || std::fabs(gamma) <= 1e-15 * std::sqrt(alpha * beta)) continue;
                rotated = true;
                const double zeta = (beta - alpha) / (2.0 * gamma);
                // Takes the smaller root of t^2 + 2*zeta*t - 1 = 0, the tangent of a turn of at
                // most 45 degrees that makes the two columns orthogonal. With alpha equal to beta,
                // zeta is 0, t is 1 and c = s = 0.7071.
                const double t = std::copysign(1.0, zeta) / (std::fabs(zeta) + std::sqrt(1.0 + zeta * zeta));
                const double c = 1.0 / std::sqrt(1.0 + t * t);
                const double s = c * t;
                for (int r = 0; r < m; ++r) {
                    const double ap = a[r][p], aq = a[r][q];
                    a[r][p] = c * ap - s * aq;
                    a[r][q] = s * ap + c * aq;
                }
                for (int r = 0; r < n; ++r) {
                    const double vp = v[r][p], vq = v[r][q];
                    v[r][p] = c * vp - s * vq;
                    v[r][q] = s * vp + c * vq;
                }
            }
        }
        if (!rotated) break;
    }
    double sigma[kMaxCols] = {};
    double largest = 0.0;
    for (int j = 0; j < n; ++j) {
        double sum = 0.0;
        for (int r = 0; r < m; ++r) sum += a[r][j] * a[r][j];
        sigma[j] = std::sqrt(sum);
        largest = std::max(largest, sigma[j]);
    }
    if (!(largest > 0.0) || !std::isfinite(largest)) return false;
    const double tolerance = largest * 1e-12 * std::max(m, n);
    for (int i = 0; i < n; ++i) x[i] = 0.0;
    for (int j = 0; j < n; ++j) {
        // Directions the points do not fix are left out, which makes x the shortest solution. Five
        // terms through four points leave at least one such direction.
        if (sigma[j] <= tolerance) continue;
        double ub = 0.0;
        for (int r = 0; r < m; ++r) ub += a[r][j] * b[r];
        // Column j is now sigma times a unit vector u, so ub already holds one factor sigma;
        // dividing by sigma squared gives (u.b) / sigma.
        const double w = ub / (sigma[j] * sigma[j]);
        for (int i = 0; i < n; ++i) x[i] += w * v[i][j];
    }
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(x[i])) return false;
    return true;
}

// x to a small integer power, by multiplication (the graph evaluates the
// curve at up to 35,001 points).
double IntPow(double x, int p) {
    const double base = p < 0 ? 1.0 / x : x;
    double r = 1.0;
    for (int i = p < 0 ? -p : p; i > 0; --i) r *= base;
    return r;
}

bool ValidStep(const double* step) { return step && std::isfinite(*step) && *step > 0.0; }

// Axis value of graph element k.
double ElementValue(int unit, double spacing, int k) {
    // Frequency counts down from 240 THz, so in both units a higher index means a longer
    // wavelength. A step of 5 THz gives a spacing of 0.1, and element 100 is 230 THz.
    return unit == 1 ? kMaxFrequency - k * spacing : kMinWavelength + k * spacing;
}

// Nearest element to an axis value, within 0..last.
int NearestElement(int unit, double spacing, int last, double value) {
    if (!std::isfinite(value) || !(spacing > 0.0)) return 0;
    const double k = unit == 1 ? (kMaxFrequency - value) / spacing : (value - kMinWavelength) / spacing;
    if (!(k > 0.0)) return 0;
    // Clamped before the cast, so a quotient too large for int does not reach it.
    if (k >= last) return last;
    return static_cast<int>(std::lround(k));
}

// The graph layout in force: the made graph's, else the registered values'.
bool GraphLayout(int& unit, double& spacing, int& last) {
    const Library& lib = Lib();
    // A made graph keeps its own unit and spacing, so positions still match the array after the
    // caller changes the registered unit or step.
    if (lib.HasGraph) {
        unit = lib.GraphUnit;
        spacing = lib.GraphSpacing;
        last = lib.GraphLast;
        return true;
    }
    if (!ValidStep(lib.ScaleStep)) return false;
    unit = lib.UnitFlag && *lib.UnitFlag == 1 ? 1 : 0;
    spacing = *lib.ScaleStep / 50.0;
    const double band = unit == 1 ? kMaxFrequency - kMinFrequency : kMaxWavelength - kMinWavelength;
    // Rounds up so that, short of the cap, the last element reaches the end of the band: 450 / 0.8
    // = 562.5 becomes 563, at 1700.4 nm. The 1e-9 stops rounding noise above a whole quotient from
    // adding an element.
    last = static_cast<int>(std::min<double>(std::ceil(band / spacing - 1e-9), kGraphDataPoints - 1));
    return true;
}

int Position(double value, bool frequency) {
    int unit = 0, last = 0;
    double spacing = 0.0;
    if (!GraphLayout(unit, spacing, last)) return 0;
    if (frequency && unit == 0) value = a_FreqToWlen(value, 3);
    if (!frequency && unit == 1) value = a_WlenToFreq(value, 3);
    return NearestElement(unit, spacing, last, value);
}

// The 1-2-5 step at or above a value.
double Step125(double value) {
    if (!(value > 0.0) || !std::isfinite(value)) return 1.0;
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    // For 0.034 the decade is 0.01, and 0.05 is the first candidate large enough. The 1e-12 margin
    // keeps rounding in pow from pushing an exact 0.2 up to 0.5.
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * decade >= value * (1.0 - 1e-12)) return m * decade;
    return 10.0 * decade;
}

}  // namespace

// Keeps the addresses, not the values, so the next a_CDMakeGraph sees later changes of unit and
// step. The old layout is dropped because it describes the previous array; the fit stays.
int a_SetCdGraphDataPos(double* graphData, std::int16_t* unitFlag, double* scaleStep) {
    Library& lib = Lib();
    lib.GraphData = graphData;
    lib.UnitFlag = unitFlag;
    lib.ScaleStep = scaleStep;
    lib.HasGraph = false;
    return 0;
}

double* RegisteredGraphData() { return Lib().GraphData; }
std::int16_t* RegisteredUnitFlag() { return Lib().UnitFlag; }
double* RegisteredScaleStep() { return Lib().ScaleStep; }

bool FitDelays(int formula, const double* wavelength, const double* delay, int n, Fit& fit) {
    if (formula < 0 || formula > 2 || n < 2 || n > kMaxRows) return false;
    const int cols = kTerms[static_cast<std::size_t>(formula)];
    const auto& powers = kPowers[static_cast<std::size_t>(formula)];
    double a[kMaxRows][kMaxCols] = {};
    double b[kMaxRows] = {};
    for (int r = 0; r < n; ++r) {
        if (!(wavelength[r] > 0.0) || !std::isfinite(wavelength[r]) || !std::isfinite(delay[r])) return false;
        const double x = wavelength[r] / kScaleWavelength;
        for (int c = 0; c < cols; ++c) a[r][c] = IntPow(x, powers[static_cast<std::size_t>(c)]);
        b[r] = delay[r];
    }
    // Built apart from fit so that a failure leaves the caller's fit as it was. The reference
    // length comes from the incoming fit, so a_CDCalcCoef sets it first.
    Fit result;
    result.Formula = formula;
    result.Count = cols;
    result.RefLengthKm = fit.RefLengthKm;
    if (!SolveMinNorm(a, b, n, cols, result.X)) return false;
    fit = result;
    return true;
}

void Evaluate(const Fit& fit, double wavelength, double& delay, double& dispersion, double& slope) {
    delay = dispersion = slope = 0.0;
    if (!(wavelength > 0.0) || fit.Formula < 0 || fit.Formula > 2) return;
    const auto& powers = kPowers[static_cast<std::size_t>(fit.Formula)];
    const double x = wavelength / kScaleWavelength;
    // The derivatives are taken over x, so each order divides by 1550 once. A term k = 1, p = 2 at
    // 1550 nm adds 1 to the delay, 2 / 1550 to the dispersion and 2 / 1550^2 to the slope.
    for (int c = 0; c < fit.Count; ++c) {
        const int p = powers[static_cast<std::size_t>(c)];
        const double k = fit.X[c];
        delay += k * IntPow(x, p);
        if (p != 0) dispersion += k * p * IntPow(x, p - 1) / kScaleWavelength;
        if (p != 0 && p != 1) slope += k * p * (p - 1) * IntPow(x, p - 2) / (kScaleWavelength * kScaleWavelength);
    }
}

void CoefficientsNm(const Fit& fit, double* coef) {
    for (int c = 0; c < 5; ++c) coef[c] = 0.0;
    if (fit.Formula < 0 || fit.Formula > 2) return;
    const auto& powers = kPowers[static_cast<std::size_t>(fit.Formula)];
    for (int c = 0; c < fit.Count; ++c)
        coef[c] = fit.X[c] / IntPow(kScaleWavelength, powers[static_cast<std::size_t>(c)]);
}

bool ZeroDispersion(const Fit& fit, double& wavelength) {
    auto dispersionAt = [&fit](double wl) {
        double t = 0.0, d = 0.0, s = 0.0;
        Evaluate(fit, wl, t, d, s);
        return d;
    };
    constexpr double kScan = 0.5;
    double lo = kMinWavelength;
    double dLo = dispersionAt(lo);
    if (dLo == 0.0) {
        wavelength = lo;
        return true;
    }
    // Scanning upwards and stopping at the first exact zero or sign change is what yields the
    // lowest zero found.
    for (int i = 1; i <= static_cast<int>((kMaxWavelength - kMinWavelength) / kScan); ++i) {
        const double hi = kMinWavelength + i * kScan;
        const double dHi = dispersionAt(hi);
        if (dHi == 0.0) {
            wavelength = hi;
            return true;
        }
        if ((dLo < 0.0) != (dHi < 0.0)) {
            double a = lo, b = hi, da = dLo;
            // a keeps the sign of the interval's left end and b the other one. Sixty halvings
            // shrink 0.5 nm below the resolution of a double at these wavelengths.
            for (int k = 0; k < 60; ++k) {
                const double mid = 0.5 * (a + b);
                const double dm = dispersionAt(mid);
                if ((dm < 0.0) == (da < 0.0)) {
                    a = mid;
                    da = dm;
                } else {
                    b = mid;
                }
            }
            wavelength = 0.5 * (a + b);
            return true;
        }
        lo = hi;
        dLo = dHi;
    }
    return false;
}

// Packs the valid members to the front, fits them and stores the outcome on success. A graph made
// earlier keeps its old data until a_CDMakeGraph runs again.
int a_CDCalcCoef() {
    tracestore::CdSet set;
    if (!tracestore::CdReadSet(set)) return kErrCannotCalculate;
    double wl[4] = {};
    double delay[4] = {};
    int n = 0;
    for (const auto& m : set.Members) {
        if (!m.Valid) continue;
        wl[n] = m.WavelengthNm;
        delay[n] = m.DelayPsPerKm;
        ++n;
    }
    Fit fit;
    fit.RefLengthKm = set.RefLengthKm;
    if (!FitDelays(tracestore::dg_cdSelectAprox(0, 0), wl, delay, n, fit)) return kErrCannotCalculate;
    Library& lib = Lib();
    lib.Current = fit;
    lib.HasFit = true;
    for (int i = 0; i < 4; ++i) {
        // Stored by member number, not by packed index, so each delay lines up with its own valid
        // flag.
        lib.MeasuredDelays[i] = set.Members[i].DelayPsPerKm;
        lib.MeasuredValid[i] = set.Members[i].Valid;
    }
    return 0;
}

int a_CDMakeGraph() {
    Library& lib = Lib();
    const int kind = tracestore::dg_cdSelectGraph(0, 0);
    // The preconditions are tested before the first write, so a refused call leaves the array and
    // the previous layout alone.
    if (!lib.HasFit || !lib.GraphData || !ValidStep(lib.ScaleStep) || kind < 1 || kind > 3) return 1;
    const int unit = lib.UnitFlag && *lib.UnitFlag == 1 ? 1 : 0;
    const double spacing = *lib.ScaleStep / 50.0;
    const double band = unit == 1 ? kMaxFrequency - kMinFrequency : kMaxWavelength - kMinWavelength;
    // Must match the count in GraphLayout, or positions asked before and after the graph is made
    // would disagree.
    const int last = static_cast<int>(std::min<double>(std::ceil(band / spacing - 1e-9), kGraphDataPoints - 1));
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    for (int k = 0; k <= last; ++k) {
        const double axis = ElementValue(unit, spacing, k);
        const double wl = unit == 1 ? a_FreqToWlen(axis, 3) : axis;
        double values[3] = {};
        Evaluate(lib.Current, wl, values[0], values[1], values[2]);
        const double value = values[kind - 1];
        lib.GraphData[k] = value;
        // With no finite value the range stays inverted, infinity to minus infinity, and
        // a_CDGetVertScale falls back to zero.
        if (std::isfinite(value)) {
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
    }
    lib.HasGraph = true;
    lib.GraphUnit = unit;
    lib.GraphSpacing = spacing;
    lib.GraphLast = last;
    lib.GraphKind = kind;
    lib.GraphMin = lowest;
    lib.GraphMax = highest;
    return 0;
}

int a_CDGetVertScale(double* step, double* bottom) {
    const Library& lib = Lib();
    double lowest = lib.HasGraph ? lib.GraphMin : 0.0;
    double highest = lib.HasGraph ? lib.GraphMax : 0.0;
    if (lib.HasGraph && lib.GraphKind == 1) {
        for (int i = 0; i < 4; ++i) {
            if (!lib.MeasuredValid[i] || !std::isfinite(lib.MeasuredDelays[i])) continue;
            lowest = std::min(lowest, lib.MeasuredDelays[i]);
            highest = std::max(highest, lib.MeasuredDelays[i]);
        }
    }
    if (!std::isfinite(lowest) || !std::isfinite(highest) || lowest > highest) lowest = highest = 0.0;
    double span = highest - lowest;
    // A flat curve has no span, so it gets a tenth of its height, at least 0.001: a constant 200
    // gets span 20 and step 5.
    if (!(span > 0.0)) span = std::max(std::fabs(highest) * 0.1, 1e-3);
    double s = Step125(span / 5.0);
    double b = std::floor(lowest / s) * s;
    // Flooring the bottom can leave the top of the curve above five divisions. For 0.9 to 5.8 the
    // first step is 1 and the bottom 0, covering 0 to 5; the factor 1.000001 moves Step125 on to
    // 2, covering 0 to 10.
    while (b + 5.0 * s < highest * (1.0 - 1e-12) - 1e-300 && std::isfinite(s)) {
        s = Step125(s * 1.000001);
        b = std::floor(lowest / s) * s;
    }
    if (!(s > 0.0) || !std::isfinite(s) || !std::isfinite(b)) {
        s = 1.0;
        b = 0.0;
    }
    if (step) *step = s;
    if (bottom) *bottom = b;
    return 0;
}

int a_WlenToPosition(double wavelength) { return Position(wavelength, false); }
int a_FreqToPosition(double frequency) { return Position(frequency, true); }

double a_WlenToFreq(double wavelength, int /*digits*/) {
    return wavelength > 0.0 && std::isfinite(wavelength) ? kLightNmThz / wavelength : 0.0;
}

double a_FreqToWlen(double frequency, int /*digits*/) {
    return frequency > 0.0 && std::isfinite(frequency) ? kLightNmThz / frequency : 0.0;
}

int a_CDCalcLevel(double wavelength, double* delay, double* dispersion, double* slope) {
    double t = 0.0, d = 0.0, s = 0.0;
    const bool ok = Lib().HasFit;
    if (ok) Evaluate(Lib().Current, wavelength, t, d, s);
    if (delay) *delay = t;
    if (dispersion) *dispersion = d;
    if (slope) *slope = s;
    return ok ? 0 : 1;
}

int a_CDGetCoef(double* coef) {
    if (!coef) return 1;
    if (!Lib().HasFit) {
        for (int c = 0; c < 5; ++c) coef[c] = 0.0;
        return 1;
    }
    CoefficientsNm(Lib().Current, coef);
    return 0;
}

int a_CDGetZeroDispWavelen(double* wavelength) {
    double wl = 0.0;
    // No fit and no zero in the band give the same code, and the output is left untouched.
    if (!Lib().HasFit || !ZeroDispersion(Lib().Current, wl)) return 1;
    if (wavelength) *wavelength = wl;
    return 0;
}

int a_CDGetTotalDispersion(double wavelength, double* total) {
    double t = 0.0, d = 0.0, s = 0.0;
    const bool ok = Lib().HasFit;
    if (ok) Evaluate(Lib().Current, wavelength, t, d, s);
    // A dispersion of 17 ps/(nm*km) over a 50 km reference gives 850 ps/nm.
    if (total) *total = d * (ok ? Lib().Current.RefLengthKm : 0.0);
    return ok ? 0 : 1;
}

}  // namespace cdcalc
