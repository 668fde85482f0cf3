// The dispersion graph's arithmetic without widgets: the vertical scale and
// its labels, the curve scale, the axis labels and values, the cursor and
// result texts, and the horizontal scale's steps, band and scroll range.
#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>

namespace dispersion {

inline constexpr int kCurvePoints = 451;  // curve scale: data points 0 .. 450
inline constexpr int kAxisDivisions = 9;
inline constexpr int kGridWidth = 361;  // grid scale: 40 units a division
inline constexpr int kGridHeight = 201;

// 0 for a value within 1e-15 of 0.
double SnapToZero(double v);

// The vertical scale from the library's step per division and bottom value.
struct VertScale {
    double Step = 0.0;
    double Bottom = 0.0;
    double Top = 0.0;
    double Factor = 1.0;    // curve values times Factor span 100 .. 20000
    bool Drawable = false;  // a positive, finite range: a curve can be drawn
};
VertScale MakeVertScale(double step, double bottom);

// Labels (0) bottom to (5) top in the general number form.
std::array<QString, 6> VertLabels(const VertScale& v);

// The curve scale in the picture: top edge and height (negative: values grow
// upward), over kCurvePoints across.
struct CurveScale {
    double Top = 0.0;
    double Height = -1.0;
};
CurveScale MakeCurveScale(const VertScale& v);

// Whether the curve's points first .. first + 450 lie in the graph data
// (elements 0 .. last).
inline bool CurveFits(int first, int last) { return first >= 0 && first + (kCurvePoints - 1) <= last; }

// The vertical axis unit: "[ps/km]", "[ps/(nm.km)]", "[ps/(nm.nm.km)]" with
// the middle dot for graph kinds 2, 3, 4.
QString CDUnitText(int kind, QChar midDot);

// A number with a pattern, without the blanks that align it.
QString PlainNumber(double value, const char* pattern);

// Axis labels under grid lines 0, 3, 6 and 9: nm "#0.0" rising, THz "#0.000"
// falling.
std::array<QString, 4> WaveLabels(int unit, double start, double step);

// The axis value at x (0 .. 450 of the curve scale), rounded half to even to
// 0.1 nm or 0.001 THz.
double AxisValue(int unit, double start, double step, double x);
// Whether a value lies on the shown part of the axis.
bool OnAxis(int unit, double start, double step, double value);

// N, blanks up to ten characters, then the unit.
QString ResultText(const QString& number, const QString& unit);
// The zero-dispersion wavelength, nm or THz; found false gives "****".
QString ZeroDispersionText(int unit, bool found, double value);

// The cursor value under the graph and in the results.
QString CursorLabel(int unit, double value);
QString CursorResult(int unit, double value);
// The pointer's value in the position readout: "1550.0nm", "193.414THz".
QString NowPosText(int unit, double value);

// ---- The horizontal scale ----
// The next step along the unit's list: wider or narrower; a step at the end
// of the list or not in it stays.
double NextStep(int unit, double step, bool wider);
// The axis centred on the cursor and held inside the band.
double CentredStart(int unit, double cursor, double step);
// The axis start for a scroll bar value.
double StartFromScroll(int unit, int value, int min);
// The cursor limited to the band (a value that is not a number goes to the
// band's low end).
double LimitToBand(int unit, double value);

struct ScrollRange {
    int Min = 0;
    int Max = 0;
    int LargeChange = 0;
    int SmallChange = 0;
    int Value = 0;
};
ScrollRange ScaleScroll(int unit, double step, double start);

// The two scale buttons' enabled states after a step change; a step inside
// the list leaves a button as it was (`wasWider`, `wasNarrower`).
struct SpinStates {
    bool Wider = true;
    bool Narrower = true;
};
SpinStates ScaleSpinStates(int unit, double step, SpinStates was);

// The cursor one step toward the left (up false) or right edge of the axis:
// a tenth of a division with the outer buttons (index 0 left, 1 right), the
// finest step with the middle one, limited to the band.
double CursorStep(int unit, double cursor, double step, int index, bool up);

// The step label: "40nm", "2.5THz".
QString ScaleLabel(int unit, double step);

}  // namespace dispersion
