#include "reportrun/core/report_numbers.h"

#include "model/units.h"

namespace reportrun {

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
        if (length != 8 || distance > threshold) CutNumText(length, text);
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
