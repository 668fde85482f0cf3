/*
 * Formats and reads dialog numbers on top of the model's own text functions, handling the sign and
 * the comma here.
 */
#include "dialogs/core/dialog_numbers.h"

#include <cmath>

#include "model/text_fields.h"
#include "model/units.h"

namespace dialogs {

QString PlainFormat(double value, const QString& format) {
    // Formatting the absolute value keeps the pattern's padding from coming between sign and
    // digits.
    const QString digits = model::FormatValue(std::fabs(value), format).trimmed();
    return value < 0.0 ? QLatin1Char('-') + digits : digits;
}

double LeadingNumber(const QString& text) {
    // "12,5" is cut to "12" and reads as 12.
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // Without a "," ValDecimalComma reads the leading number as it stands.
    return model::ValDecimalComma(comma < 0 ? text : text.left(comma));
}

int PatternDecimals(const QString& format) {
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    // For "##0.000" this is 7 - 3 - 1 = 3.
    return point < 0 ? 0 : static_cast<int>(format.size() - point - 1);
}

}  // namespace dialogs
