/*
 * Turns scales and values into the numbers and texts of the graph, in free functions that hold no
 * state. MakeVertScale comes first for the vertical axis, as VertLabels and MakeCurveScale work
 * from its result. For the horizontal axis the caller passes unit, start and step: unit 0 is nm,
 * rising to the right, any other is THz, falling to the right, so the start is the left end in
 * both. CentredStart places the axis for a step, ScaleScroll turns that start into a scroll bar
 * position and StartFromScroll turns a position back into a start.
 */
#include "dispersion/core/cd_graph_rules.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "model/rounding.h"
#include "model/units.h"

namespace dispersion {

namespace {

// Widest first: NextStep goes down the index for a wider step. ScaleSpinStates repeats the two
// values at each end as literals, which must change with these lists.
constexpr double kNmSteps[] = {40, 30, 20, 10, 5, 3, 2, 1};
constexpr double kThzSteps[] = {5, 2.5, 1, 0.5, 0.3, 0.2, 0.1};
// ScaleScroll holds the widths of these bands, 450 nm and 60 THz, as literals.
constexpr double kNmLow = 1250.0, kNmHigh = 1700.0;
constexpr double kThzLow = 180.0, kThzHigh = 240.0;

double RoundTo(double v, double scale) { return model::RoundHalfEven(v * scale) / scale; }

int Int16Property(double v) { return model::RoundToInt16(v); }

}  // namespace

double SnapToZero(double v) { return v > -1e-15 && v < 1e-15 ? 0.0 : v; }

VertScale MakeVertScale(double step, double bottom) {
    VertScale v;
    v.Step = step;
    v.Bottom = SnapToZero(bottom);
    v.Top = SnapToZero(5.0 * step + v.Bottom);
    const double range = v.Top - v.Bottom;
    // A zero step gives range 0 and returns before the division below; a range that is infinite or
    // not a number stops here too.
    v.Drawable = std::isfinite(range) && range > 0.0;
    if (!v.Drawable) return v;
    // Range 10 gives factor 10, range 25000 gives 0.8, and anything from 100 to 20000 keeps 1.
    v.Factor = range >= 100.0 ? 1.0 : 100.0 / range;
    if (range > 20000.0) v.Factor = 20000.0 / range;
    return v;
}

std::array<QString, 6> VertLabels(const VertScale& v) {
    std::array<QString, 6> l;
    l[0] = model::GeneralNumberText(v.Bottom);
    // Sums such as 3 * 0.1 - 0.3 leave about 5.6e-17, which the snap turns into a plain 0.
    for (int k = 1; k <= 4; ++k)
        l[static_cast<std::size_t>(k)] = model::GeneralNumberText(SnapToZero(k * v.Step + v.Bottom));
    l[5] = model::GeneralNumberText(v.Top);
    return l;
}

// A division is rounded to whole units, so the height is five equal divisions plus one. Step 2 and
// Bottom -4 give Factor 10, a division of 20, Top 60 and Height -101.
CurveScale MakeCurveScale(const VertScale& v) {
    const double h = model::RoundHalfEven((v.Factor * v.Top - v.Factor * v.Bottom) / 5.0);
    return {std::floor(v.Factor * v.Top + 0.5), -(5.0 * h + 1.0)};
}

QString CDUnitText(int kind, QChar midDot) {
    switch (kind) {
    case 2: return QStringLiteral("[ps/km]");
    case 3: return QStringLiteral("[ps/(nm") + midDot + QStringLiteral("km)]");
    case 4: return QStringLiteral("[ps/(nm") + midDot + QStringLiteral("nm") + midDot + QStringLiteral("km)]");
    default: return {};
    }
}

QString PlainNumber(double value, const char* pattern) {
    return model::FormatValue(value, QString::fromLatin1(pattern)).remove(QLatin1Char(' '));
}

std::array<QString, 4> WaveLabels(int unit, double start, double step) {
    std::array<QString, 4> l;
    for (int k = 0; k < 4; ++k)
        l[static_cast<std::size_t>(k)] =
            unit == 0 ? PlainNumber(start + 3 * k * step, "#0.0") : PlainNumber(start - 3 * k * step, "#0.000");
    return l;
}

// With start 1250 and step 40, x = 225 is half of the 360 nm span and gives 1430.0.
double AxisValue(int unit, double start, double step, double x) {
    const double span = x / 450.0 * (kAxisDivisions * step);
    return unit == 0 ? RoundTo(start + span, 10.0) : RoundTo(start - span, 1000.0);
}

bool OnAxis(int unit, double start, double step, double value) {
    const double end = kAxisDivisions * step;
    return unit == 0 ? start <= value && value <= start + end : start - end <= value && value <= start;
}

QString ResultText(const QString& number, const QString& unit) {
    return number + QString(std::max<int>(0, 10 - static_cast<int>(number.size())), QLatin1Char(' ')) + unit;
}

QString ZeroDispersionText(int unit, bool found, double value) {
    if (unit != 0) return found ? PlainNumber(value, "0.000") + QStringLiteral(" THz") : QStringLiteral("****   THz");
    return found ? PlainNumber(value, "0.0") + QStringLiteral(" nm") : QStringLiteral("****   nm");
}

QString CursorLabel(int unit, double value) { return PlainNumber(value, unit == 0 ? "#0.0" : "#0.000"); }

QString CursorResult(int unit, double value) {
    return CursorLabel(unit, value) + (unit == 0 ? QStringLiteral(" nm") : QStringLiteral(" THz"));
}

QString NowPosText(int unit, double value) {
    return unit == 0 ? PlainNumber(value, "###0.0") + QStringLiteral("nm")
                     : PlainNumber(value, "###0.000") + QStringLiteral("THz");
}

double NextStep(int unit, double step, bool wider) {
    const double* list = unit == 0 ? kNmSteps : kThzSteps;
    const int n = unit == 0 ? static_cast<int>(std::size(kNmSteps)) : static_cast<int>(std::size(kThzSteps));
    for (int i = 0; i < n; ++i) {
        // An exact comparison: the step must be one of the list's own values to move.
        if (list[i] != step) continue;
        const int j = wider ? i - 1 : i + 1;
        return j >= 0 && j < n ? list[j] : step;
    }
    return step;
}

// Cursor 1550 with step 40 would start at 1370 and end at 1730, so the start moves back to 1340.
// The widest span, 360 nm or 45 THz, is smaller than the band, so the second limit cannot break
// the first.
double CentredStart(int unit, double cursor, double step) {
    const double span = kAxisDivisions * step;
    if (unit == 0) {
        double start = cursor - span / 2.0;
        if (start < kNmLow) start = kNmLow;
        if (start + span > kNmHigh) start = kNmHigh - span;
        return start;
    }
    double start = cursor + span / 2.0;
    if (start > kThzHigh) start = kThzHigh;
    if (start - span < kThzLow) start = kThzLow + span;
    return start;
}

double StartFromScroll(int unit, int value, int min) {
    return unit == 0 ? RoundTo(kNmLow + (value - min) / 100.0, 10.0)
                     : RoundTo(kThzHigh - (value - min) / 1000.0, 1000.0);
}

double LimitToBand(int unit, double value) {
    const double low = unit == 0 ? kNmLow : kThzLow, high = unit == 0 ? kNmHigh : kThzHigh;
    // Negated because a comparison with NaN is false: value < low would let it through.
    if (!(value >= low)) return low;
    return value > high ? high : value;
}

ScrollRange ScaleScroll(int unit, double step, double start) {
    ScrollRange r;
    double h = 0.0, large = 0.0, small = 0.0, pos = 0.0;
    if (unit == 0) {
        // Half the travel in hundredths of a nm. Centring the range on 0 keeps it within 16 bits:
        // step 1 gives -22050 to 22050, where a range from 0 would need 44100.
        h = (450.0 - kAxisDivisions * step) * 100.0 / 2.0;
        large = step * 100.0;
        small = step * 10.0;
        pos = -h + (start - kNmLow) * 100.0;
    } else {
        h = (60.0 - kAxisDivisions * step) * 1000.0 / 2.0;
        large = step * 1000.0;
        small = step * 100.0;
        pos = -h + (kThzHigh - start) * 1000.0;
    }
    r.Min = Int16Property(-h);
    r.Max = Int16Property(h);
    r.LargeChange = Int16Property(large);
    r.SmallChange = Int16Property(small);
    r.Value = std::clamp(Int16Property(pos), r.Min, r.Max);
    return r;
}

SpinStates ScaleSpinStates(int unit, double step, SpinStates was) {
    // A button switched off at one end comes on again at the neighbouring step, so this relies on
    // the step moving one list entry at a time.
    SpinStates s = was;
    const double widest = unit == 0 ? 40 : 5, second = unit == 0 ? 30 : 2.5;
    const double narrowest = unit == 0 ? 1 : 0.1, secondLast = unit == 0 ? 2 : 0.2;
    if (step == widest) {
        s.Wider = false;
        s.Narrower = true;
    } else if (step == second) {
        s.Wider = true;
    }
    if (step == narrowest)
        s.Narrower = false;
    else if (step == secondLast)
        s.Narrower = true;
    return s;
}

double CursorStep(int unit, double cursor, double step, int index, bool up) {
    const bool coarse = index == (up ? 1 : 0);
    const double by = coarse ? step / 10.0 : (unit == 0 ? 0.1 : 0.001);
    // In THz the axis falls to the right.
    const double moved = (up == (unit == 0)) ? cursor + by : cursor - by;
    // The move goes toward one end of the band, so that end alone is tested.
    if (unit == 0) return up ? std::min(moved, kNmHigh) : std::max(moved, kNmLow);
    return up ? std::max(moved, kThzLow) : std::min(moved, kThzHigh);
}

QString ScaleLabel(int unit, double step) {
    return unit == 0 ? PlainNumber(step, "##") + QStringLiteral("nm")
                     : PlainNumber(step, "#0.0") + QStringLiteral("THz");
}

}  // namespace dispersion
