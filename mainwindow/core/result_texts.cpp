/*
 * Turns stored measurement numbers into the finished strings of the result and parameter panels.
 * The functions keep no state: callers pass in the record, the unit formats and the language
 * offset, and get a new string back. Levels and losses arrive in thousandths of a dB and are
 * divided by 1000 just before formatting, after a check for the missing-value marker, which must
 * not be formatted as a number. Small helpers shared by several texts handle zero padding, the
 * language test and the bound sign. The functions at the end supply sample texts for measuring how
 * wide a label must be.
 */
#include "mainwindow/core/result_texts.h"

#include <QDate>
#include <cmath>
#include <cstdlib>

#include "model/trace_record.h"
#include "model/units.h"
#include "platform/strings.h"

namespace mainwindow {

namespace {

// An integer with at least `digits` digits, a "-" in front of a negative one.
QString Digits(long value, int digits) {
    // Padding only fills up and never cuts: with two digits 7 gives "07" and 2024 stays "2024".
    // The sign is added after padding, so -5 gives "-05" and not "0-5".
    const QString abs = QString::number(std::labs(value)).rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + abs : abs;
}

// An offset of 0 counts as English too, so it also gives named months and the English word order.
bool EnglishTexts(int langOffset) { return langOffset == platform::kLangEnglish || langOffset == 0; }

// "<" before a bound, a blank otherwise, then the value in dB.
QString BoundText(const model::UnitFormatState& u, bool bound, std::int32_t value) {
    // The blank takes the place of "<", so exact values and bounds both begin with one sign
    // character. A value of 12345 is formatted as 12.345.
    return QString(bound ? QLatin1Char('<') : QLatin1Char(' ')) + model::FormatValue(value / 1000.0, u.LevelFormat);
}

}  // namespace

QString MonthName(int month) {
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Steps of 30 days land inside the wanted month for 1 to 12: month 1 is 29 January 1900, month
    // 2 is 28 February and month 12 is 25 December. Numbers outside that range still give a name,
    // 13 being January again.
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(month) * 30);
    return day.isValid() ? QString::fromLatin1(names[day.month() - 1]) : QString();
}

QString EventCountText(int count, int langOffset) {
    if (count == 0) return platform::LoadResString(langOffset + 4387);
    if (count == 1) return platform::LoadResString(langOffset + 4388);
    // The count has at most two digits: "##" shows it as it is.
    const QString n = QString::number(count);
    // English sets the count between two texts; the other languages put it first and use only the
    // second text, so 4389 is not loaded for them.
    if (EnglishTexts(langOffset))
        return platform::LoadResString(langOffset + 4389) + n + platform::LoadResString(langOffset + 4390);
    return n + platform::LoadResString(langOffset + 4390);
}

QString DistanceText(double distance, const QString& format) {
    // The magnitude is formatted and trimmed first and the sign set afterwards, so no padding can
    // come between "-" and the digits.
    const QString digits = model::FormatValue(std::fabs(distance), format).trimmed();
    return distance < 0.0 ? QLatin1Char('-') + digits : digits;
}

QString ShortDistanceText(const QString& text) {
    if (text.size() <= 9) return text;
    // The text is cut, not rounded, and a sign or unit counts towards the nine characters.
    // "123.456789" becomes "123.45678", while "12345678.9" would end in a bare point and becomes
    // "12345678".
    QString cut = text.left(9);
    if (cut.endsWith(QLatin1Char('.')) || cut.endsWith(QLatin1Char(','))) cut.chop(1);
    return cut;
}

bool FiberLengthOutOfRange(const model::TraceRecord& rec) {
    // A fibre end equal to the zero offset is out of range as well, since the length would be 0
    // and AverageLossText divides by the length.
    return rec.FiberEndPos == model::kNoValue || rec.ZeroOffset >= rec.FiberEndPos;
}

QString TotalReturnLossText(const model::UnitFormatState& units, const model::TraceRecord& rec) {
    // A flag of 0 means no result even when a number is stored, and 2 marks a bound. Unlike
    // TorlText, an exact value gets no blank in front here.
    if (rec.TotalReturnLoss == model::kNoValue || rec.TORLFlag == 0) return units.NoValueText;
    const QString value = model::FormatValue(rec.TotalReturnLoss / 1000.0, units.LevelFormat);
    return rec.TORLFlag == 2 ? QLatin1Char('<') + value : value;
}

QString TorlText(const model::UnitFormatState& units, const model::LossResultBlock& lr) {
    if (lr.TORL == model::kNoValue || lr.TORLState == 0) return units.NoValueText;
    return BoundText(units, lr.TORLState == 2, lr.TORL);
}

QString ReflectionText(const model::UnitFormatState& units, const model::TraceRecord& rec) {
    // Method 1 shows the height, any other method the return loss. Both share the one BoundFlag of
    // the splice result.
    const std::int32_t v = rec.MeasMethod == 1 ? rec.SpliceResult.Height : rec.SpliceResult.ReturnLoss;
    if (v == model::kNoValue) return units.NoValueText;
    return BoundText(units, rec.SpliceResult.BoundFlag != 0, v);
}

FifthLineTexts FifthLineCaptions(bool totalReturnLoss, int langOffset, const QString& baseUnitText) {
    // Title and unit are chosen together by the same flag, so they cannot disagree about which
    // quantity the line shows.
    if (totalReturnLoss) return {platform::LoadResString(langOffset + 4320), QStringLiteral("dB")};
    return {platform::LoadResString(langOffset + 4465), QStringLiteral("dB/") + baseUnitText};
}

QString AverageLossText(const model::UnitFormatState& units, const model::TraceRecord& rec, double baseLength) {
    if (rec.TotalLoss == model::kNoValue) return units.NoValueText;
    // The loss is divided by the fibre length: without a length there is no
    // average to show.
    if (FiberLengthOutOfRange(rec) || !(baseLength > 0.0) || !std::isfinite(baseLength)) return units.NoValueText;
    // A loss of 3800 over a base length of 20 gives 3.8 / 20 = 0.19 dB per unit. The test above is
    // written as "not greater than 0" so that it also turns away a length that is not a number.
    return model::FormatValue(rec.TotalLoss / 1000.0 / baseLength, units.LevelFormat);
}

// The index is stored in millionths: 1465000 reads "1.465000".
QString IorText(std::int32_t ior) { return model::FormatValue(ior / 1000000.0, QStringLiteral("#.000000")); }

QString WavelengthText(const model::TraceRecord& rec) {
    return Digits(rec.Wavelength, 3) + (rec.SingleModeFiber != 0 ? QStringLiteral("nm(SM)") : QStringLiteral("nm(GI)"));
}

QString PulseWidthText(const model::TraceRecord& rec) {
    // The stars need both conditions: no points and mode 0. With points, mode 0 shows the width
    // followed by "(A)"; with another mode the width is shown even without points.
    if (rec.HasWaveData == 0 && rec.PulseWidthMode == 0) return QStringLiteral("*****");
    QString text = QString::number(rec.PulseWidth) + QStringLiteral("ns");
    if (rec.PulseWidthMode == 0) text += QStringLiteral("(A)");
    return text;
}

QString AveragesText(const model::TraceRecord& rec) {
    if (rec.FileKind == 7) return QString();
    return QString::number(rec.Averages) + QLatin1Char('(') + QString::number(rec.AverageTime) + QStringLiteral("s)");
}

QString AcqRangeText(const model::UnitFormatState& units, const model::TraceRecord& rec, double distance,
                     bool fiberEndView) {
    // In the fibre-end view the distance is shown even without points, so that view never gets the
    // stars.
    if (rec.HasWaveData == 0 && rec.AcqRangeMode == 0 && !fiberEndView) return QStringLiteral("*****");
    QString text = DistanceText(distance, units.DistFormat) + units.UnitText;
    if (rec.AcqRangeMode == 0) text += QStringLiteral("(A)");
    return text;
}

QString DateText(int dateFormat, int langOffset, const std::int16_t dateTime[6]) {
    const int day = dateTime[0];
    const int month = dateTime[1];
    const int year = dateTime[2];
    const QString dayText = Digits(day, 2);
    const QString yearText = Digits(year, 2);
    // The month carries its own trailing "-", which is why the cases below add none after it. For
    // day 5, month 3, year 2024 the English results are "05-Mar-2024", "Mar-05-2024" and
    // "2024-Mar-05".
    const QString monthText = (EnglishTexts(langOffset) ? MonthName(month) : Digits(month, 2)) + QLatin1Char('-');
    QString date;
    switch (dateFormat) {
    case 0: date = dayText + QLatin1Char('-') + monthText + yearText; break;
    case 1: date = monthText + dayText + QLatin1Char('-') + yearText; break;
    case 2: date = yearText + QLatin1Char('-') + monthText + dayText; break;
    // The date stays empty here, but the blank before the time is still added, as in " 14:07".
    default: break;
    }
    // Elements 4 and 5 supply the time; element 3 is not used.
    return date + QLatin1Char(' ') + Digits(dateTime[4], 2) + QLatin1Char(':') + Digits(dateTime[5], 2);
}

std::pair<QString, QString> CommentLines(const QString& prefix, const QString& comment, int w0, int w1,
                                         const std::function<int(const QString&)>& width) {
    // The simple layouts are tried first: everything on the first line, then the prefix alone with
    // the whole comment below it. Both tests are strict, so a text exactly as wide as its line
    // does not count as fitting.
    if (w0 > width(prefix + comment)) return {prefix + comment, QString()};
    if (w1 > width(comment)) return {prefix, comment};

    // As many characters as fit behind the prefix on the first line.
    qsizetype k = 0;
    while (k < comment.size() && width(prefix + comment.left(k + 1)) <= w0) ++k;
    // k can be 0 when the prefix already fills the line; the whole comment is then the tail. A
    // tail wider than w1 is returned uncut.
    QString head = comment.left(k);
    QString tail = comment.mid(k);

    // The word cut at the end of the first line moves down when the second
    // line can take it; the blank before it is dropped.
    if (w1 > width(tail)) {
        // Blanks at the end are ignored when looking for the last word, so a head ending in a
        // blank moves the word before that blank down together with it.
        QString trimmed = head;
        while (trimmed.endsWith(QLatin1Char(' '))) trimmed.chop(1);
        const qsizetype b = trimmed.lastIndexOf(QLatin1Char(' ')) + 1;  // 1-based, 0 for none
        // With b at 0 or 1 nothing stands before the word, and moving it would empty the first
        // line, so the cut stays inside the word.
        if (b > 1) {
            const QString word = head.mid(b);
            // The joined text is measured again, as the tail may fit alone but not with the word
            // in front. For head "alpha be" and tail "ta", b is 6, so the lines become "alpha" and
            // "beta".
            if (w1 > width(word + tail)) {
                tail = word + tail;
                head = head.left(b - 1);
                while (head.endsWith(QLatin1Char(' '))) head.chop(1);
            }
        }
    }
    return {prefix + head, tail};
}

QStringList WidestDistanceTexts(const QString& suffix) {
    QStringList texts;
    // Five units with two digit patterns give ten texts. Both patterns are kept because which one
    // is wider depends on the font and the unit.
    for (const char* unit : {"km", "m", "kf", "ft", "mi"})
        for (const char* digits : {"-888.88888", "-888888.88"})
            texts << QLatin1String(digits) + QLatin1String(unit) + suffix;
    return texts;
}

QStringList WidestDistanceNumbers() { return {QStringLiteral("-888.88888"), QStringLiteral("-888888.88")}; }

QStringList WidestLevelTexts() {
    return {QStringLiteral("-888.888"), QStringLiteral("<888.888"), QStringLiteral(" **.***")};
}

QStringList WidestLengthTexts() { return {QStringLiteral("8888.8888"), QStringLiteral("888888.88")}; }

QStringList DistanceUnitTexts() {
    return {QStringLiteral("km"), QStringLiteral("m"), QStringLiteral("kf"), QStringLiteral("ft"),
            QStringLiteral("mi")};
}

QStringList LossPerDistanceUnitTexts() {
    return {QStringLiteral("dB/km"), QStringLiteral("dB/kf"), QStringLiteral("dB/mi")};
}

QStringList WidestDateTexts(int langOffset) {
    QStringList texts;
    // Without month names the three date orders use the same digits and dashes, so one sample
    // stands for them. In English the width depends on the month's letters, hence twelve months in
    // three orders, 36 texts.
    if (!EnglishTexts(langOffset)) return {QStringLiteral("2088-88-28 28:88")};
    for (int m = 1; m <= 12; ++m) {
        const QString month = MonthName(m);
        texts << QStringLiteral("28-%1-2088 28:88").arg(month) << QStringLiteral("%1-28-2088 28:88").arg(month)
              << QStringLiteral("2088-%1-28 28:88").arg(month);
    }
    return texts;
}

}  // namespace mainwindow
