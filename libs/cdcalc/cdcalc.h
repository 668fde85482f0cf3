// The dispersion library: fits the selected approximation formula to the
// delays of the four-member set registered with the data library, makes the
// graph data in the program's array and converts between wavelength (nm),
// optical frequency (THz) and graph position.
//
// Delay (ps/km, wavelength in nm): SMF a + b*wl^2 + c*wl^-2; DSF a*wl^2 +
// b*wl + c; Any a*wl^4 + b*wl^2 + c + d*wl^-2 + e*wl^-4. Dispersion is the
// delay's first derivative, slope the second.
#pragma once

#include <cstdint>

namespace cdcalc {

// Points of the program's graph data array (CDGraphDataPos).
inline constexpr int kGraphDataPoints = 35001;

// The band the graph data cover.
inline constexpr double kMinWavelength = 1250.0;  // nm
inline constexpr double kMaxWavelength = 1700.0;  // nm
inline constexpr double kMinFrequency = 180.0;    // THz
inline constexpr double kMaxFrequency = 240.0;    // THz

// Code a_CDCalcCoef returns when the set cannot be fitted.
inline constexpr int kErrCannotCalculate = 1;

// Registers the graph data (kGraphDataPoints doubles), the unit flag (0 nm,
// 1 THz) and the axis step per division. Returns 0.
int a_SetCdGraphDataPos(double* graphData, std::int16_t* unitFlag, double* scaleStep = nullptr);

// What was registered last; nullptr before the first registration.
double* RegisteredGraphData();
std::int16_t* RegisteredUnitFlag();
double* RegisteredScaleStep();

// Fits the selected formula to the valid members. 0 = done; non-zero when
// fewer than two members are valid, the reference length is not positive or
// the result is not finite, and the last good fit stays.
int a_CDCalcCoef();

// Fills the graph data with the selected graph (1 delay, 2 dispersion,
// 3 slope) over the whole band, one element every step/50 of the axis:
// nm 1250 + k*step/50, THz 240 - k*step/50. 0 = done; non-zero without a
// fit, a registration, a positive step or with graph 0 (nothing written).
int a_CDMakeGraph();

// Vertical scale of the made graph: a 1-2-5 step per division and a bottom
// value so that five divisions cover the curve (and, for the delay graph,
// the measured delays). The step is always positive.
int a_CDGetVertScale(double* step, double* bottom);

// Index of the element nearest to a wavelength or frequency in the made
// graph, within the filled elements.
int a_WlenToPosition(double wavelength);
int a_FreqToPosition(double frequency);

// Wavelength (nm) <-> optical frequency (THz), f = 299,792.458 / wl. The
// integer argument is ignored (the conversion is exact); 0 for a value that
// is not positive.
double a_WlenToFreq(double wavelength, int digits);
double a_FreqToWlen(double frequency, int digits);

// Delay (ps/km), dispersion (ps/(nm*km)) and slope (ps/(nm*nm*km)) of the
// fit at a wavelength. 0 = done, non-zero without a fit (outputs 0).
int a_CDCalcLevel(double wavelength, double* delay, double* dispersion, double* slope);

// Coefficients a..e of the fitted formula in nm units (unused ones 0).
int a_CDGetCoef(double* coef);

// Lowest wavelength in 1250..1700 nm where the dispersion is zero.
// 0 = found, non-zero = none.
int a_CDGetZeroDispWavelen(double* wavelength);

// Dispersion times the reference length (ps/nm) at a wavelength.
int a_CDGetTotalDispersion(double wavelength, double* total);

// The fit itself, apart from the registered set: coefficients of
// formula 0..2 over x = wl/1550 by rank-revealing least squares (the
// minimum-norm solution when the points do not fix every coefficient).
struct Fit {
    int Formula = 0;
    int Count = 0;           // coefficients in use: 3 or 5
    double X[5] = {};        // coefficients over x = wl / 1550
    double RefLengthKm = 0;  // for the total dispersion
};

// Fits n points (wavelength nm, delay ps/km). false for an unknown formula,
// fewer than two points or a result that is not finite.
bool FitDelays(int formula, const double* wavelength, const double* delay, int n, Fit& fit);

// Delay, dispersion and slope of a fit at a wavelength.
void Evaluate(const Fit& fit, double wavelength, double& delay, double& dispersion, double& slope);

// Coefficients of a fit in nm units, a..e.
void CoefficientsNm(const Fit& fit, double* coef);

// Lowest zero of the fit's dispersion in 1250..1700 nm.
bool ZeroDispersion(const Fit& fit, double& wavelength);

}  // namespace cdcalc
