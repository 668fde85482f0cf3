// Numbers as the dialogs show and read them: a value with a number pattern
// as a text box holds it, the leading number of a text, and the decimals of
// a pattern.
#pragma once

#include <QString>

namespace dialogs {

// The value with the pattern, without the padding the table columns get:
// the "-" stands right before the digits, so the text reads back as typed
// ("##0.00000" gives "-0.12345", not "- 0.12345").
QString PlainFormat(double value, const QString& format);

// The number at the start of the text, leading blanks skipped; a "," ends
// it (it is not read as a decimal sign); 0 when the text starts with none.
double LeadingNumber(const QString& text);

// The digit places after the pattern's "." (0 when it has none).
int PatternDecimals(const QString& format);

}  // namespace dialogs
