// Number texts of report distances, shared by the printed reports and the
// workbook sheets.
#pragma once

#include <QString>

namespace model {
struct UnitFormatState;
}

namespace reportrun {

// A report distance (already in the unit of the report rows) as text: m and
// ft with "#0.00", km, kf and mi with "#0.00000", written without aligning
// blanks (1 km reads "1.00000"), rounded to the characters CutNumText
// keeps of it (length + 1, a trailing point dropped) except that length 8
// keeps a distance at or below 1,000,000 (m, ft) or 1,000 (km, kf, mi)
// whole. 0 gives "0.0" in every unit. withUnit puts the
// unit text right behind the number.
QString FormatReportDist(const model::UnitFormatState& units, double distance, bool withUnit, int length);
QString FormatReportDist8(const model::UnitFormatState& units, double distance, bool withUnit);
QString FormatReportDist6(const model::UnitFormatState& units, double distance, bool withUnit);

// Keeps at most length + 1 characters of a longer text, and only length when
// the kept text ends in ".". Texts of at most length characters stay.
void CutNumText(int length, QString& text);

// The text right-justified to length characters with leading blanks; a
// longer text is returned as it is.
QString PadLeft(const QString& text, int length);

}  // namespace reportrun
