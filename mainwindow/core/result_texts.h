// The texts of the main window's result and parameter panels: the event
// count, the fibre length, the total return loss and the average loss, the
// measurement parameters, the measurement date and the event comment broken
// over two lines.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>

namespace model {
struct LossResultBlock;
struct TraceRecord;
struct UnitFormatState;
}  // namespace model

namespace mainwindow {

// "No Event", "Total 1 Event", "Total 12 Events" (the Japanese texts put
// the count first).
QString EventCountText(int count, int langOffset);

// A distance with the distance pattern, without the padding of a level
// value: 5 km with "##0.00000" reads "5.00000".
QString DistanceText(double distance, const QString& format);

// A distance text longer than nine characters is cut to nine, and to eight
// when the ninth is "." or ",".
QString ShortDistanceText(const QString& text);

// The fibre end is missing or lies at or before the zero offset.
bool FiberLengthOutOfRange(const model::TraceRecord& rec);

// The total return loss with "<" before a bound; NoValueText when there is
// none.
QString TotalReturnLossText(const model::UnitFormatState& units, const model::TraceRecord& rec);

// The total return loss between two markers with "<" before a bound (a blank
// otherwise); NoValueText when there is none.
QString TorlText(const model::UnitFormatState& units, const model::LossResultBlock& lr);

// The return loss at the markers, or the reflection height when the trace
// shows heights, with "<" before a bound (a blank otherwise); NoValueText
// when there is none.
QString ReflectionText(const model::UnitFormatState& units, const model::TraceRecord& rec);

// The title and the unit of a results frame's fifth line: the total return
// loss in dB, or the average loss in dB per base unit.
struct FifthLineTexts {
    QString Title;
    QString Unit;
};
FifthLineTexts FifthLineCaptions(bool totalReturnLoss, int langOffset, const QString& baseUnitText);

// Loss per base unit of fibre length; NoValueText when the loss is missing
// or the length is out of range or zero.
QString AverageLossText(const model::UnitFormatState& units, const model::TraceRecord& rec, double baseLength);

// The parameter labels: "1.465000", "1310nm(SM)", "100ns(A)" or "*****",
// "1024(30s)" (empty for kind 7).
QString IorText(std::int32_t ior);
QString WavelengthText(const model::TraceRecord& rec);
QString PulseWidthText(const model::TraceRecord& rec);
QString AveragesText(const model::TraceRecord& rec);
// The acquisition range: the distance text with its unit and "(A)" for an
// automatic range, or "*****" for a trace without points whose range was
// chosen automatically (outside the fibre-end view).
QString AcqRangeText(const model::UnitFormatState& units, const model::TraceRecord& rec, double distance,
                     bool fiberEndView);

// The month as the English texts show it, whatever the system's locale: the
// month of the day month x 30 counted from 30 December 1899 (1 Jan ... 12
// Dec, 0 Dec).
QString MonthName(int month);

// The measurement date and time by the date-format setting (0 D-M-Y, 1 M-D-Y,
// 2 Y-M-D, other: the time only). The English texts name the month.
QString DateText(int dateFormat, int langOffset, const std::int16_t dateTime[6]);

// The current event's comment on two lines of widths w0 and w1 behind the
// prefix, measured with `width`; a word cut at the end of the first line
// moves to the second when it fits there.
std::pair<QString, QString> CommentLines(const QString& prefix, const QString& comment, int w0, int w1,
                                         const std::function<int(const QString&)>& width);

}  // namespace mainwindow

namespace mainwindow {

// The widest texts the value labels show, for making room for them: a
// distance of eight digits with its sign and each distance unit followed by
// `suffix`, or without a unit; a level, loss or loss per distance with its sign or bound; the
// date with a four-digit year in each month.
QStringList WidestDistanceTexts(const QString& suffix = QString());
QStringList WidestDistanceNumbers();
QStringList WidestLevelTexts();
// The widest fibre lengths, the distance units, and the units of the
// average loss (dB per base unit).
QStringList WidestLengthTexts();
QStringList DistanceUnitTexts();
QStringList LossPerDistanceUnitTexts();
QStringList WidestDateTexts(int langOffset);

}  // namespace mainwindow
