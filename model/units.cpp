/*
 * Converts between trace positions and distances in the display units, and turns numbers into
 * text. SetUnitFormat fills the workspace's unit state from the unit table and the current
 * record's acquisition range; it has to run first, because the conversions use its factors.
 * Positions become distances in ConvertPosition, distances become positions in PositionMagnitude,
 * and the pattern formatters share FormatDigits. Both rounding paths work on a 15-digit decimal
 * form of the double, so a result follows the decimal a number stands for and not its binary
 * error.
 */
#include "model/units.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "model/rounding.h"
#include "model/trace_record.h"
#include "model/workspace.h"

namespace model {

namespace {

// Factors of the last SetUnitFormat, for conversions that get no workspace.
double g_unitFactor = 0.0;
// Both stay 0 until the first SetUnitFormat, and the latest call wins whichever workspace it was
// given.
double g_baseUnitFactor = 0.0;

// Both factors are per centimetre. maxLength is indexed directly by the range class 1..9, so entry
// 0 is only a filler.
struct UnitRow {
    const char* unitText;
    const char* baseText;
    double unitFactor;
    double baseFactor;
    const char* distFormat;
    std::array<std::int16_t, 10> maxLength;
};

// The row order is the DistUnit code. Metres and feet have km and kf as their base units, so only
// in those two rows do the two factors differ.
constexpr UnitRow kUnitRows[5] = {
    {"km", "km", 1e-05, 1e-05, "##0.00000", {0, 7, 7, 8, 8, 8, 9, 9, 9, 9}},
    {"m", "km", 0.01, 1e-05, "#####0.00", {0, 10, 7, 8, 8, 8, 9, 9, 9, 9}},
    {"kf", "kf", 3.2808399e-05, 3.2808399e-05, "##0.00000", {0, 7, 8, 8, 8, 9, 9, 9, 9, 10}},
    {"ft", "kf", 0.032808399, 3.2808399e-05, "#####0.00", {0, 10, 8, 8, 8, 9, 9, 9, 9, 10}},
    {"mi", "mi", 6.213711922e-06, 6.213711922e-06, "##0.00000", {0, 7, 7, 7, 8, 8, 8, 9, 9, 9}},
};

// Upper bounds of the acquisition-range classes 1..8; above the last is class 9.
constexpr std::int32_t kRangeClassBound[8] = {250000, 500000, 1000000, 2500000, 5000000, 10000000, 20000000, 25000000};

// Bounds are inclusive: 250000 is class 1 and 250001 is class 2. Zero and negative ranges also
// fall in class 1.
int RangeClass(std::int32_t acqRange) {
    for (int i = 0; i < 8; ++i)
        if (acqRange <= kRangeClassBound[i]) return i + 1;
    return 9;
}

// A finite double as the decimal of 15 significant digits nearest to it:
// |x| = mant x 10^exp with mant < 10^15 (0 for x = 0).
struct Decimal15 {
    std::int64_t mant = 0;
    int exp = 0;
};

// The sign is dropped, and the input has to be finite. 1.005 gives mant 100500000000000 and exp
// -14.
Decimal15 ToDecimal15(double x) {
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    Decimal15 d;
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.mant = d.mant * 10 + (*p - '0');
    *res.ptr = '\0';
    // to_chars writes no terminator, so the one set just above is what lets atoi stop.
    const int e = (p < res.ptr) ? std::atoi(p + 1) : 0;
    d.exp = e - 14;
    return d;
}

using Int128 = __int128;

Int128 Pow10(int n) {
    Int128 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

// n / d rounded to the nearest integer, halves to even (n >= 0, d > 0).
Int128 DivHalfEven(Int128 n, Int128 d) {
    Int128 q = n / d;
    const Int128 r2 = (n % d) * 2;
    // A tie moves up only from an odd quotient: 5 / 2 gives 2, 7 / 2 gives 4.
    if (r2 > d || (r2 == d && (q & 1) != 0)) ++q;
    return q;
}

constexpr std::int64_t kMaxPos = 2147483647;

// The rounded position of |distance| / unitFactor x (ior / 1e6) / 1.5,
// saturating at 2147483647 in magnitude. The quotient is evaluated exactly on
// the 15-digit decimal forms of the two doubles.
std::int64_t PositionMagnitude(double absDistance, double unitFactor, std::int32_t ior) {
    if (absDistance == 0.0 || ior == 0 || std::isnan(absDistance)) return 0;
    // The floating-point estimate only sorts out the extremes and the sign. A unit factor of 0
    // makes it infinite, which saturates below.
    const double estimate = absDistance / unitFactor * (ior / 1000000.0) / 1.5;
    if (std::isnan(estimate)) return 0;
    const bool negative = estimate < 0.0;  // only with a negative IOR or unit factor
    const double magnitude = std::fabs(estimate);
    // Both limits leave a margin around the true ones (2147483647 and 0.5), so an error in the
    // estimate cannot decide a borderline case; the exact division does.
    if (magnitude > 2.2e9) return negative ? -kMaxPos : kMaxPos;
    if (magnitude < 0.25) return 0;

    // Here both doubles are finite and non-zero, and the quotient lies
    // between 0.25 and 2.2e9, which keeps every product below 1e35.
    const Decimal15 d = ToDecimal15(absDistance);
    const Decimal15 u = ToDecimal15(unitFactor);
    const int shift = d.exp - u.exp;
    if (shift > 24 || shift < -24) return negative ? -kMaxPos : kMaxPos;  // unreachable
    // Widened before the negation, since the lowest 32-bit value has no positive counterpart in 32
    // bits.
    const Int128 iorAbs = ior < 0 ? -static_cast<Int128>(ior) : static_cast<Int128>(ior);
    // Dividing by 1.5 becomes times 2 over 3, which keeps both sides integers. For 1 km at IOR
    // 1500000 the mantissas are equal and shift is 5, so num / den is 3000000 x 10^5 / 3000000 =
    // 100000.
    Int128 num = static_cast<Int128>(d.mant) * iorAbs * 2;
    Int128 den = static_cast<Int128>(u.mant) * 3 * 1000000;
    if (shift >= 0)
        num *= Pow10(shift);
    else
        den *= Pow10(-shift);

    // Large positions are rounded more coarsely: to hundreds above 10,000,000 and to tens above
    // 1,000,000. 12345678 becomes 12345700, and 1234565 becomes 1234560 because the tie goes to
    // even. Just under the ceiling the hundreds round down to 2147483600, so the result still fits
    // 32 bits.
    Int128 result;
    if (num > kMaxPos * den)
        result = kMaxPos;
    else if (num > Int128{10000000} * den)
        result = DivHalfEven(num, den * 100) * 100;
    else if (num > Int128{1000000} * den)
        result = DivHalfEven(num, den * 10) * 10;
    else
        result = DivHalfEven(num, den);
    const auto r = static_cast<std::int64_t>(result);
    return negative ? -r : r;
}

double ConvertPosition(std::int32_t zeroOffset, std::int32_t ior, double unitFactor, double baseUnitFactor, int mode,
                       std::int32_t position) {
    double factor = 0.0;
    // Held in 64 bits so that subtracting the zero offset cannot overflow.
    std::int64_t p = position;
    switch (mode) {
    case 0: factor = unitFactor; break;
    case 1: factor = baseUnitFactor; break;
    case 2:
        p -= zeroOffset;
        factor = unitFactor;
        break;
    case 3:
        p -= zeroOffset;
        factor = baseUnitFactor;
        break;
    default: return 0.0;
    }
    // A record without an IOR (nothing loaded) has no distances.
    if (ior == 0) return 0.0;
    // Position 100000 at IOR 1500000 with factor 1e-05 gives 1 km, the reverse of
    // PositionMagnitude.
    return ((static_cast<double>(p) * 1.5) / (ior / 1000000.0)) * factor;
}

// The digits of a non-negative value with the pattern: "0" places fix the
// least number of digits, "#" places are optional, all places after "."
// give the digits kept. No sign and no padding.
QString FormatDigits(double magnitude, const QString& format) {
    // Infinity and NaN have no digits to lay out, so they bypass the pattern.
    if (!std::isfinite(magnitude)) return QString::number(magnitude);

    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const QStringView intPart = point < 0 ? QStringView(format) : QStringView(format).left(point);
    const QStringView fracPart = point < 0 ? QStringView() : QStringView(format).mid(point + 1);

    int intRequired = 0;
    bool zeroSeen = false;
    for (QChar c : intPart) {
        if (c == QLatin1Char('0')) zeroSeen = true;
        // Once a "0" is seen, each later place counts as well: "##0" requires one digit, "0#" two.
        if (zeroSeen && (c == QLatin1Char('0') || c == QLatin1Char('#'))) ++intRequired;
    }
    int fracPlaces = 0;
    int fracRequired = 0;
    for (QChar c : fracPart) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) ++fracPlaces;
        if (c == QLatin1Char('0')) fracRequired = fracPlaces;
    }

    // The value x 10^fracPlaces rounded to an integer, as a digit string. The
    // rounding works on the 15-digit decimal form of the double so that a
    // value such as 1.005 is cut as the decimal it stands for.
    const Decimal15 d = ToDecimal15(magnitude);
    std::string scaled;
    const int shift = d.exp + fracPlaces;
    if (d.mant == 0) {
        scaled = "0";
    } else if (shift >= 0) {
        scaled = std::to_string(d.mant) + std::string(static_cast<std::size_t>(shift), '0');
    } else if (shift >= -15) {
        // For 2.347 with two places, shift is -12: kept is 234, cut is 0.7, and the result is 235.
        // At shift -15 the divisor exceeds every mantissa, so only the rounding can yield a 1.
        std::int64_t div = 1;
        for (int i = 0; i < -shift; ++i) div *= 10;
        const std::int64_t kept = d.mant / div;
        const double cut = static_cast<double>(d.mant % div) / static_cast<double>(div);
        scaled = std::to_string(kept + static_cast<std::int64_t>(RoundHalfAway(cut)));
    } else {
        scaled = "0";  // below half a unit of the last place
    }

    // 0.05 with two places arrives as "5" and needs the leading zero to split into "" and "05".
    // Without the padding the subtraction below would wrap around.
    if (scaled.size() < static_cast<std::size_t>(fracPlaces))
        scaled.insert(0, static_cast<std::size_t>(fracPlaces) - scaled.size(), '0');
    std::string intDigits = scaled.substr(0, scaled.size() - static_cast<std::size_t>(fracPlaces));
    std::string fracDigits = scaled.substr(intDigits.size());
    const auto firstNonZero = intDigits.find_first_not_of('0');
    intDigits = firstNonZero == std::string::npos ? std::string() : intDigits.substr(firstNonZero);
    if (intDigits.size() < static_cast<std::size_t>(intRequired))
        intDigits.insert(0, static_cast<std::size_t>(intRequired) - intDigits.size(), '0');
    while (fracDigits.size() > static_cast<std::size_t>(fracRequired) && fracDigits.back() == '0')
        fracDigits.pop_back();

    QString out = QString::fromLatin1(intDigits.data(), static_cast<qsizetype>(intDigits.size()));
    // The point stays even when no decimals are left: 1 with "0.#" gives "1.".
    if (point >= 0) {
        out += QLatin1Char('.');
        out += QString::fromLatin1(fracDigits.data(), static_cast<qsizetype>(fracDigits.size()));
    }
    return out;
}

}  // namespace

void SetUnitFormat(Workspace& ws) {
    UnitFormatState& u = ws.Units;
    // An unknown unit code keeps the texts, factors and lengths of the earlier call; the level
    // resolution below is treated likewise.
    if (u.DistUnit >= 0 && u.DistUnit <= 4) {
        const UnitRow& row = kUnitRows[u.DistUnit];
        u.UnitText = QString::fromLatin1(row.unitText);
        u.BaseUnitText = QString::fromLatin1(row.baseText);
        u.DistFormat = QString::fromLatin1(row.distFormat);
        u.UnitFactor = row.unitFactor;
        u.BaseUnitFactor = row.baseFactor;
        u.DistKeyMode = 1;
        u.DistMaxLengthTbl = row.maxLength;
    }

    const bool extendedIor = u.IorMode >= 0 && u.IorMode <= 3;
    if (u.LevelResolution == 0) {
        u.LevelFormat = QStringLiteral("#0.00");
        u.NoValueText = QStringLiteral(" **.**");
        u.LossPerDistFormat = extendedIor ? QStringLiteral("##0.00") : QStringLiteral("#0.00");
    } else if (u.LevelResolution == 1) {
        u.LevelFormat = QStringLiteral("#0.000");
        u.NoValueText = QStringLiteral(" **.***");
        u.LossPerDistFormat = extendedIor ? QStringLiteral("##0.000") : QStringLiteral("#0.000");
    }

    const int rangeClass = RangeClass(ws.CurWaveRec().AcqRange);
    // The shortest ranges need fewer integer places in metres and feet; for the other units this
    // is the table's own format. It has to follow the table copy, which would otherwise overwrite
    // it.
    if (rangeClass == 1) {
        const bool small = u.DistUnit == 1 || u.DistUnit == 3;  // m and ft
        u.DistFormat = small ? QStringLiteral("###0.00") : QStringLiteral("##0.00000");
        u.DistKeyMode = 1;
    }
    u.DistMaxLength = u.DistMaxLengthTbl[static_cast<std::size_t>(rangeClass)];

    g_unitFactor = u.UnitFactor;
    g_baseUnitFactor = u.BaseUnitFactor;
}

QString DistFormatForRange(const UnitFormatState& units, std::int32_t acqRange) {
    QString format = units.DistFormat;
    // Starts from the table and not from units.DistFormat, which may already hold the short form
    // chosen for the current record's range.
    if (units.DistUnit >= 0 && units.DistUnit <= 4) format = QString::fromLatin1(kUnitRows[units.DistUnit].distFormat);
    if (RangeClass(acqRange) == 1) {
        const bool small = units.DistUnit == 1 || units.DistUnit == 3;  // m and ft
        format = small ? QStringLiteral("###0.00") : QStringLiteral("##0.00000");
    }
    return format;
}

double PosToDist(const Workspace& ws, int mode, std::int32_t position) {
    const TraceRecord& rec = ws.CurWaveRec();
    return ConvertPosition(rec.ZeroOffset, rec.IOR, ws.Units.UnitFactor, ws.Units.BaseUnitFactor, mode, position);
}

double PosToDistTrace(const Workspace& ws, int slot, int mode, std::int32_t position) {
    // The current slot is read through CurWaveRec and so skips the display-slot test.
    if (slot == ws.SelState.CurWave[0]) return PosToDist(ws, mode, position);
    return PosToDistRecord(ws, slot, mode, position);
}

double PosToDistTraceCurZero(const Workspace& ws, int slot, int mode, std::int32_t position) {
    if (slot == ws.SelState.CurWave[0]) return PosToDist(ws, mode, position);
    if (!IsDisplaySlot(slot)) return 0.0;
    // The slot's own IOR is combined with the current trace's zero offset, so modes 2 and 3
    // measure from the current trace's origin.
    return ConvertPosition(ws.CurWaveRec().ZeroOffset, ws.WaveRec(slot).IOR, ws.Units.UnitFactor,
                           ws.Units.BaseUnitFactor, mode, position);
}

double PosToDistParam(std::int32_t zeroOffset, std::int32_t ior, int mode, std::int32_t position) {
    return ConvertPosition(zeroOffset, ior, g_unitFactor, g_baseUnitFactor, mode, position);
}

double PosToDistParam(const UnitFormatState& units, std::int32_t zeroOffset, std::int32_t ior, int mode,
                      std::int32_t position) {
    return ConvertPosition(zeroOffset, ior, units.UnitFactor, units.BaseUnitFactor, mode, position);
}

double PosToDistRecord(const Workspace& ws, int slot, int mode, std::int32_t position) {
    if (!IsDisplaySlot(slot)) return 0.0;
    const TraceRecord& rec = ws.WaveRec(slot);
    return ConvertPosition(rec.ZeroOffset, rec.IOR, ws.Units.UnitFactor, ws.Units.BaseUnitFactor, mode, position);
}

std::int32_t DistToPos(const Workspace& ws, int mode, double distance) {
    const TraceRecord& rec = ws.CurWaveRec();
    std::int64_t result = PositionMagnitude(std::fabs(distance), ws.Units.UnitFactor, rec.IOR);
    if (distance < 0.0) result = -result;
    // Mode 1 here means that the distance counts from the zero offset; it does not select the base
    // unit as in ConvertPosition. The distance is in display units in either case.
    if (mode == 1) {
        const std::int64_t zeroOffset = rec.ZeroOffset;
        // The sum is clamped at both ends in 64 bits, before the narrowing cast.
        result = result < kMaxPos - zeroOffset ? result + zeroOffset : kMaxPos;
        if (result < std::numeric_limits<std::int32_t>::min()) result = std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(result);
}

QString FormatValue(double value, const QString& format) {
    // Zero is returned without padding, so "##0.00" gives "0.00" and not six characters.
    if (value == 0.0) return FormatDigits(0.0, format);
    const bool negative = value < 0.0;
    const QString digits = FormatDigits(std::fabs(value), format);
    // Blanks go between the sign and the digits to fill the pattern's length: -1.5 with "##0.00"
    // gives "- 1.50". A longer number is not cut.
    const qsizetype pad = format.size() - (negative ? 1 : 0) - digits.size();
    QString out;
    if (negative) out += QLatin1Char('-');
    if (pad > 0) out += QString(pad, QLatin1Char(' '));
    out += digits;
    return out;
}

QString FormatDb(const UnitFormatState& units, std::int32_t value) {
    // Tested before scaling, or a missing value would print as a level of 2147483.647.
    if (value == kNoValue) return units.NoValueText;
    return FormatValue(value / 1000.0, units.LevelFormat);
}

QString FormatCDValue(double value, int width) {
    const double magnitude = std::fabs(value);
    int n = 1;
    // Zero and infinity are kept out because their logarithm is infinite and cannot be cast to
    // int.
    if (magnitude > 0.0 && std::isfinite(magnitude))
        n = static_cast<int>(std::floor(std::log(magnitude) / std::log(10.0))) + 1;
    if (n < 1) n = 1;
    QString format(n, QLatin1Char('0'));
    // The point counts towards width but a minus sign does not: 12.3456 at width 6 uses "00.000"
    // and gives "12.346". With no room for a decimal, the point is left out too.
    if (n < width - 1) {
        format += QLatin1Char('.');
        format += QString(width - n - 1, QLatin1Char('0'));
    }
    const QString digits = FormatDigits(magnitude, format);
    return value < 0.0 ? QLatin1Char('-') + digits : digits;
}

QString GeneralNumberText(double value) {
    // QString::number never uses the locale's decimal sign; the exponent is
    // written with a capital "E" ("1E-05", "1E+15").
    return QString::number(value, 'g', 15).toUpper();
}

QString FormatPattern(double value, const QString& pattern) {
    auto isPlace = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.'); };
    qsizetype first = 0;
    while (first < pattern.size() && !isPlace(pattern[first])) ++first;
    // Text around the places is kept, with the sign ahead of it: -2.5 with "x 0.0 y" gives "-x 2.5
    // y".
    qsizetype last = pattern.size();
    while (last > first && !isPlace(pattern[last - 1])) --last;
    const QString number = FormatDigits(std::fabs(value), pattern.mid(first, last - first));
    QString out;
    if (value < 0.0) out += QLatin1Char('-');
    out += pattern.left(first);
    out += number;
    out += pattern.mid(last);
    return out;
}

QString DirectNumberText(std::int64_t value) {
    // A blank stands where the minus would be: 5 gives " 5 " and -5 gives "-5 ".
    return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value) + QLatin1Char(' ');
}

QString CDCsvQuote(const QString& text, bool traceText) {
    QString body = text;
    // The apostrophe keeps a spreadsheet from taking such text as a formula. Without traceText a
    // leading minus is left alone.
    if (traceText && !body.isEmpty()) {
        const QChar c = body[0];
        if (c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@'))
            body.prepend(QLatin1Char('\''));
    }
    // Doubling is the CSV escape for a quote inside a quoted field. The result starts with the
    // separating comma, so it can only follow another field.
    body.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral(",\"") + body + QLatin1Char('"');
}

}  // namespace model
