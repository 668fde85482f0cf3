#include "reportrun/core/report_numbers.h"

#include "model/units.h"

namespace reportrun {

namespace {

// The distance with as many decimals as the length + 1 characters that
// CutNumText keeps of its text, rounded rather than cut off: 10.39999 km in
// seven characters reads 10.4000, not 10.3999. A carry into a new integer
// digit takes a decimal back; a distance whose integer part is longer than
// that keeps its whole integer part, so no digit of it is lost.
QString RoundToLength(double distance, const QString& text, int length) {
    QString cut = text;
    CutNumText(length, cut);
    if (cut == text) return text;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    for (qsizetype decimals = point < 0 ? 0 : length - point; decimals >= 0; --decimals) {
        const QString rounded =
            model::FormatPattern(distance, decimals > 0 ? QStringLiteral("#0.") + QString(decimals, QLatin1Char('0'))
                                                        : QStringLiteral("#0"));
        if (rounded.size() <= length + 1 || decimals == 0) return rounded;
    }
    return cut;
}

}  // namespace

QString FormatReportDist(const model::UnitFormatState& units, double distance, bool withUnit, int length) {
    const bool small = units.DistUnit == 1 || units.DistUnit == 3;  // m and ft
    const QString format = small ? QStringLiteral("#0.00") : QStringLiteral("#0.00000");
    const double threshold = small ? 1000000.0 : 1000.0;
    QString text;
    if (distance == 0.0) {
        text = QStringLiteral("0.0");
    } else {
        // The number as the pattern writes it, without aligning blanks: the
        // report layouts pad it to their columns themselves.
        text = model::FormatPattern(distance, format);
        if (length != 8 || distance > threshold) text = RoundToLength(distance, text, length);
    }
    if (withUnit) text += units.UnitText;
    return text;
}

QString FormatReportDist8(const model::UnitFormatState& units, double distance, bool withUnit) {
    return FormatReportDist(units, distance, withUnit, 8);
}

QString FormatReportDist6(const model::UnitFormatState& units, double distance, bool withUnit) {
    return FormatReportDist(units, distance, withUnit, 6);
}

void CutNumText(int length, QString& text) {
    if (length < 0 || text.size() <= length) return;
    text = text.left(length + 1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
}

QString PadLeft(const QString& text, int length) {
    if (text.size() >= length) return text;
    return QString(length - text.size(), QLatin1Char(' ')) + text;
}

}  // namespace reportrun
