/*
 * Builds the dispersion result table and its texts. A plan number is turned into frequencies in
 * rows 1 to ResultCount, the library fits its formula once, and each row is then filled from that
 * fit, so the fit has to succeed before any row is computed. The entry rules check and trim what
 * the user types for the custom plan and hold it to the table's capacity. The clipboard and CSV
 * texts share one row writer and differ in separator, header blanks and the lines in front.
 */
#include "dispersion/core/freq_plans.h"

#include <QRegularExpression>
#include <cmath>

#include "dispersion/core/cd_text_file.h"
#include "libs/cdcalc/cdcalc.h"
#include "model/rounding.h"
#include "model/units.h"
#include "platform/strings.h"

namespace dispersion {

namespace {

// Three decimals, halves to even.
double Round3(double x) { return model::RoundHalfEven(x * 1000.0) / 1000.0; }

// The row count comes from the array's length, so editing a plan's list needs no other change.
// Entry i goes to row i + 1, as row 0 is unused; rows past the count keep old values and must not
// be read.
template <std::size_t N>
void Store(ResultTableRows& t, const double (&list)[N]) {
    for (std::size_t i = 0; i < N; ++i) t.Rows[i + 1].Freq = list[i];
    t.ResultCount = static_cast<std::int16_t>(N);
}

// From f towards e by s; each row's value rounded to three decimals, the next
// one its value plus the step.
void Step(ResultTableRows& t, double f, double e, double s, int limit) {
    int n = 0;
    // The sign of s picks the comparison, so the same loop runs up or down. The limit keeps n
    // inside the table and also ends the loop for a step of 0, where f would never pass e.
    while ((s > 0.0 ? f <= e : f >= e) && n < limit) {
        // Rounding before the next step keeps binary errors from adding up over many rows. From
        // 196.1 to 192.1 by -0.1 this gives 41 rows, both ends included.
        f = Round3(f);
        ++n;
        t.Rows[static_cast<std::size_t>(n)].Freq = f;
        f += s;
    }
    t.ResultCount = static_cast<std::int16_t>(n);
}

constexpr double kPlan1[] = {196.1, 196.0, 195.9, 195.8, 195.7, 195.6, 195.5, 195.4, 195.3, 195.2, 195.1,
                             195.0, 194.9, 194.8, 194.7, 194.6, 194.5, 194.4, 194.3, 194.2, 194.1, 194.0,
                             193.9, 193.8, 193.7, 193.6, 193.5, 193.4, 193.3, 193.2, 193.1, 193.0, 192.9,
                             192.8, 192.7, 192.6, 192.5, 192.4, 192.3, 192.2, 192.1};
constexpr double kPlan2[] = {196.1, 195.9, 195.7, 195.5, 195.3, 195.1, 194.9, 194.7, 194.5, 194.3, 194.1,
                             193.9, 193.7, 193.5, 193.3, 193.1, 192.9, 192.7, 192.5, 192.3, 192.1};
constexpr double kPlan3[] = {193.9, 193.5, 193.1, 192.7};
constexpr double kPlan4[] = {193.7, 193.3, 192.9, 192.5};
// The gaps are uneven here (0.5, 0.5, 0.4, 0.5 and so on), so this plan cannot be produced by Step
// and has to be listed.
constexpr double kPlan5[] = {195.3, 194.8, 194.3, 193.9, 193.4, 193.0, 192.5, 192.1};
constexpr double kPlan6[] = {195.5, 194.9, 194.3, 193.7, 193.1, 192.5};
constexpr double kPlan7[] = {195.5, 194.5, 193.5, 192.5};
constexpr double kPlan10[] = {193.9, 193.675, 193.525, 193.35, 193.1, 192.9, 192.625, 192.5};
constexpr double kPlan11[] = {194.45, 194.2, 193.7, 193.3, 193.1, 192.75, 192.45, 192.3};

}  // namespace

int PlanTextNumber(int plan) {
    if (plan == 0) return 7331;
    // Plans 1 to 12 map to 7318 to 7329. Any other number gets the text of plan 0, matching the
    // default grid in MakeGridFrequencies.
    return plan > 0 && plan < kFreqPlans ? 7317 + plan : 7331;
}

void MakeGridFrequencies(const DispersionState& state, ResultTableRows& t) {
    switch (state.FreqPlanNo) {
    case 1: Store(t, kPlan1); break;
    case 2: Store(t, kPlan2); break;
    case 3: Store(t, kPlan3); break;
    case 4: Store(t, kPlan4); break;
    case 5: Store(t, kPlan5); break;
    case 6: Store(t, kPlan6); break;
    case 7: Store(t, kPlan7); break;
    case 8: Step(t, 196.1, 192.1, -0.1, kMaxResultRows); break;
    case 9: Step(t, 195.9, 192.1, -0.2, kMaxResultRows); break;
    case 10: Store(t, kPlan10); break;
    case 11: Store(t, kPlan11); break;
    case kCustomPlan: {
        // GHz to THz. The spacing is stored without a sign; the order of start and end decides the
        // direction, so 196.1 to 192.1 at 100 steps by -0.1.
        const double spacing = state.CustomFreqSpacing / 1000.0;
        const double f = state.CustomStartFreq, e = state.CustomEndFreq;
        Step(t, f, e, f < e ? spacing : -spacing, kMaxResultRows);
        break;
    }
    default:
        // Computed in whole hundredths and divided once, so no error builds up: j = 1 gives 196.10
        // and j = 81 gives 192.10, in steps of 0.05.
        for (int j = 1; j <= 81; ++j) t.Rows[static_cast<std::size_t>(j)].Freq = (19615 - 5 * j) / 100.0;
        t.ResultCount = 81;
        break;
    }
}

bool CalcResultTable(const DispersionState& state, ResultTableRows& t) {
    MakeGridFrequencies(state, t);
    // Must run before the loop, since a_CDCalcLevel evaluates the coefficients fitted here. On
    // failure the count is cleared, though the frequencies stay in the rows.
    if (cdcalc::a_CDCalcCoef() != 0) {
        t.ResultCount = 0;
        return false;
    }
    for (int i = 1; i <= t.ResultCount; ++i) {
        ResultRow& r = t.Rows[static_cast<std::size_t>(i)];
        cdcalc::a_CDCalcLevel(cdcalc::a_FreqToWlen(r.Freq, 3), &r.Delay, &r.Dispersion, &r.Slope);
    }
    return true;
}

bool ParseFreqText(const QString& text, double& value) {
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(text).hasMatch()) return false;
    value = text.toDouble();  // QString::toDouble reads "." whatever the locale
    return true;
}

bool FreqIntervalValid(const QString& text) {
    double v = 0.0;
    return ParseFreqText(text, v) && v >= 1.0 && v <= 999.0;
}

bool FreqValid(const QString& text) {
    double v = 0.0;
    return ParseFreqText(text, v) && v >= 180.0 && v <= 240.0;
}

bool FreqKeyAccepted(QChar key, bool decimalBox) {
    // Judges the key alone, without the text already in the box, so a second "." gets through here
    // and is turned down by ParseFreqText.
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9')) return true;
    if (key == QChar(8)) return true;
    return decimalBox && key == QLatin1Char('.');
}

bool CutToThreeDecimals(const QString& text, QString& cut) {
    const QString t = text.trimmed();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    // Cuts rather than rounds: "193.12389" has five digits after the point and becomes "193.123".
    // When nothing needs cutting, cut is not written, even if the text had blanks around it.
    if (point < 0 || t.size() - point - 1 <= 3) return false;
    cut = t.left(point + 4);
    return true;
}

bool AdjustCustomRange(double& start, double& end, int spacing, int mode) {
    // 1001 rows span 1000 intervals, and the division turns GHz into THz, so a spacing of 1 allows
    // 1 THz.
    const double span = spacing / 1000.0 * 1000.0;
    bool moved = false;
    if (mode == 1) {
        // With start 196.1, end 192.1 and spacing 1, mode 1 moves the end to 195.1; mode 2 would
        // move the start to 193.1. The direction of the range is kept either way.
        const double limit = Round3(start <= end ? start + span : start - span);
        if (start <= end ? limit < end : limit > end) {
            end = limit;
            moved = true;
        }
    } else {
        const double limit = Round3(start <= end ? end - span : end + span);
        if (start <= end ? limit > start : limit < start) {
            start = limit;
            moved = true;
        }
    }
    return !moved;
}

QString SpacingText(double spacing) { return model::FormatPattern(spacing, QStringLiteral("###")); }
QString FreqText(double freq) { return model::FormatPattern(freq, QStringLiteral("#0.000")); }

QString ResultHeader(int column, int sizeMode, int langOffset) {
    static const int kLead[3][4] = {{0, 0, 0, 1}, {1, 1, 1, 3}, {1, 1, 1, 3}};
    static const int kMid[3][4] = {{1, 2, 1, 3}, {2, 2, 2, 3}, {3, 3, 3, 4}};
    // A size mode or column out of range falls back to 0, so the blank tables are never read
    // outside their bounds.
    const int m = sizeMode >= 0 && sizeMode <= 2 ? sizeMode : 0;
    const int c = column >= 0 && column <= 3 ? column : 0;
    // Each column uses two consecutive strings, from 7302 and 7303 for column 0 to 7308 and 7309
    // for column 3.
    return QString(kLead[m][c], QLatin1Char(' ')) + platform::LoadResString(langOffset + 7302 + 2 * c) +
           QString(kMid[m][c], QLatin1Char(' ')) + platform::LoadResString(langOffset + 7303 + 2 * c);
}

std::array<QString, 4> ResultCells(const ResultRow& r) {
    // The order must match the columns of ResultHeader, because Rows pairs them by position only.
    return {model::FormatPattern(r.Freq, QStringLiteral("#0.000")),
            model::FormatPattern(r.Delay, QStringLiteral("#0.000")),
            model::FormatPattern(r.Dispersion, QStringLiteral("#0.00")),
            model::FormatPattern(r.Slope, QStringLiteral("0.00000"))};
}

namespace {

QString Rows(const ResultTableRows& t, const QStringList& header, QChar separator) {
    const QString crlf = QStringLiteral("\r\n");
    QString out = header.join(separator) + crlf;
    for (int i = 1; i <= t.ResultCount; ++i) {
        const std::array<QString, 4> cells = ResultCells(t.Rows[static_cast<std::size_t>(i)]);
        out += cells[0] + separator + cells[1] + separator + cells[2] + separator + cells[3] + crlf;
    }
    return out;
}

}  // namespace

QString ResultClipText(const ResultTableRows& t, int sizeMode, int langOffset) {
    QStringList header;
    // Takes out the blanks inside the loaded strings too, not just the padding ResultHeader adds.
    for (int c = 0; c < 4; ++c) header << ResultHeader(c, sizeMode, langOffset).remove(QLatin1Char(' '));
    return Rows(t, header, QLatin1Char('\t'));
}

QString ResultCsvText(const ResultTableRows& t, const DispersionState& state, const QString& fileName,
                      const QString& title, int sizeMode, int langOffset) {
    const QString crlf = QStringLiteral("\r\n");
    QString plan;
    if (state.FreqPlanNo == kCustomPlan)
        plan = model::FormatPattern(state.CustomStartFreq, QStringLiteral("0.000")) + QStringLiteral("THz - ") +
               model::FormatPattern(state.CustomEndFreq, QStringLiteral("0.000")) + QStringLiteral("THz  ") +
               SpacingText(state.CustomFreqSpacing) + QStringLiteral("GHz ") +
               platform::LoadResString(langOffset + 7330);
    else
        plan = platform::LoadResString(langOffset + PlanTextNumber(state.FreqPlanNo));
    QStringList header;
    for (int c = 0; c < 4; ++c) header << ResultHeader(c, sizeMode, langOffset);
    // Only the trace texts are guarded. The number cells are written as they are, so a negative
    // dispersion keeps its plain minus sign.
    return GuardTraceText(fileName) + crlf + plan + crlf + GuardTraceText(title) + crlf +
           Rows(t, header, QLatin1Char(','));
}

}  // namespace dispersion
