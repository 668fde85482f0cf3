// Display units, position <-> distance conversion and number formats.
#pragma once

#include <QString>
#include <cstdint>

#include "model/unit_format.h"

namespace model {

class Workspace;

// Sets the unit texts, factors and formats from DistUnit, LevelResolution and
// IorMode, and the entry-box length from the current trace's AcqRange. A
// DistUnit outside 0..4 or a LevelResolution outside 0..1 leaves its group of
// words unchanged.
void SetUnitFormat(Workspace& ws);
// The distance format SetUnitFormat would set for a trace of the given
// acquisition range, without changing anything: the unit's own format, or
// the narrower one of the shortest range class. A DistUnit outside 0..4
// starts from the format in use.
QString DistFormatForRange(const UnitFormatState& units, std::int32_t acqRange);

// Distance modes: 0 position in the display unit, 1 position in the base
// unit, 2 and 3 the same counted from the zero offset; any other mode gives 0.

// Distance of a position of the current trace (slot 200).
double PosToDist(const Workspace& ws, int mode, std::int32_t position);
// Distance in the trace of slot 0..7 with its own zero offset and IOR; the
// current slot (SelState.CurWave[0]) is read from the current record.
double PosToDistTrace(const Workspace& ws, int slot, int mode, std::int32_t position);
// As PosToDistTrace, but modes 2 and 3 count from the current trace's zero offset.
double PosToDistTraceCurZero(const Workspace& ws, int slot, int mode, std::int32_t position);
// Distance for a record in no slot. Uses the factors of the last SetUnitFormat.
double PosToDistParam(std::int32_t zeroOffset, std::int32_t ior, int mode, std::int32_t position);
// The same with the factors of the given unit state.
double PosToDistParam(const UnitFormatState& units, std::int32_t zeroOffset, std::int32_t ior, int mode,
                      std::int32_t position);
// Distance from the record of slot 0..7, also for the current slot.
double PosToDistRecord(const Workspace& ws, int slot, int mode, std::int32_t position);

// Position of the current trace for a distance in the display unit. Mode 1
// counts the distance from the zero offset; any other mode is absolute.
// Positions above 1,000,000 are rounded to tens, above 10,000,000 to hundreds;
// the result saturates at 2147483647.
std::int32_t DistToPos(const Workspace& ws, int mode, double distance);

// Formats a value with a digit-placeholder pattern ("#" optional digit, "0"
// required digit, "." decimal point; "." is always the decimal character;
// other characters are not part of a pattern and are not copied).
// Digits cut by the pattern round half away from zero. A non-zero value is
// right-aligned with blanks to the pattern's length, its "-" standing in front
// of the blanks; 0 is formatted without padding.
// A pattern with an exponent (" 0.00000E+00": mantissa, "E", "+" for a sign
// always written or "-" for one only when negative, exponent digits) writes
// the scientific form, rounded half away from zero; a second section after
// ";" formats negative values ("...;-0.00000E+00"). Such patterns write their
// other characters as they stand and pad nothing: 0.0025 with
// " 0.00000E+00;-0.00000E+00" gives " 2.50000E-03", -1234.5 "-1.23450E+03".
QString FormatValue(double value, const QString& format);
// A level in 0.001 dB with LevelFormat; NoValueText for 2147483647.
QString FormatDb(const UnitFormatState& units, std::int32_t value);
// A value with as many decimals as fit the width.
QString FormatCDValue(double value, int width);
// A value as plain number text: up to 15 significant digits, no trailing
// zeros, "." as the decimal sign whatever the locale (25 reads "25", 25.5
// reads "25.5"), the exponent form below 1E-4 and from 1E15 ("1E-05").
QString GeneralNumberText(double value);

// Number forms of the text files. A pattern ("0" digit always written, "#"
// digit written only when significant, "." the decimal point) without the
// aligning blanks of FormatValue: characters before the first and after the
// last placeholder are written literally, and a negative value has its "-" in
// front of everything (" ####0.00" gives " 123.45" and "- 123.45").
QString FormatPattern(double value, const QString& pattern);
// A whole number as a number item: a blank (or "-"), the digits, a blank.
QString DirectNumberText(std::int64_t value);
// The quoted field of a text file: a comma, then the text in double quotes
// with each double quote doubled. A text taken from a trace (traceText) that
// starts with "=", "+", "-" or "@" gets an apostrophe in front, inside the
// quotes, so that a spreadsheet does not read it as a formula.
QString CDCsvQuote(const QString& text, bool traceText = false);

}  // namespace model
